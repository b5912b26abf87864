// A deflate compressor for pictures of few colours, such as text art: rows of such pictures
// repeat the row above or the one above that, or parts of themselves, so a greedy match
// finder that looks one and two rows up first, then in a one-entry hash table, finds nearly
// all that zlib's fastest levels find in a fraction of their time. Its output is one block
// with its own Huffman codes, so the files stay about as small.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv {

// Raw deflate data (no zlib header) for bytes, with no match reaching before them. rowBytes
// is the distance from one row to the next (0 when the data has no rows). When last is
// false the data ends on a byte boundary in a non-final block (as zlib's full flush ends),
// so that bands compressed apart join into one stream; when true it ends the stream.
std::vector<uint8_t> deflateRows(const uint8_t* bytes, size_t size, size_t rowBytes, bool last);

}  // namespace qv
