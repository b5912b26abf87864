/*
 * Checks whether text art reads as UTF-8, one chunk at a time. A character cut at a chunk's end is
 * carried over to the next read, and the stream is put back where it started.
 */
#include "formats/text/text_art.h"

#include <cstring>
#include <vector>

namespace qv {

bool isUtf8Text(ByteStream& file, int64_t end) {
    const int64_t start = file.tell();
    if (start < 0) return false;
    constexpr size_t kChunk = 65536;
    // The 4 spare bytes make room for carried bytes in front of a full chunk.
    std::vector<uint8_t> chunk(kChunk + 4);
    size_t carried = 0;  // bytes of a character cut at the end of the chunk before
    int64_t left = end - start;
    bool valid = true, multiByte = false;
    while (left > 0 && valid) {
        const size_t want = left < int64_t(kChunk) ? size_t(left) : kChunk;
        size_t n = file.read(chunk.data() + carried, want);
        if (n == 0) break;
        left -= int64_t(n);
        n += carried;
        const void* eof = std::memchr(chunk.data(), 26, n);
        if (eof != nullptr) n = size_t(static_cast<const uint8_t*>(eof) - chunk.data());
        size_t lead = n;
        valid = validUtf8(chunk.data(), n, &lead, &multiByte);
        // A ^Z ends the text there, so a character cut just before it makes the text invalid.
        if (eof != nullptr) {
            valid = valid && lead == n;
            carried = 0;
            break;
        }
        carried = n - lead;
        std::memmove(chunk.data(), chunk.data() + lead, carried);
    }
    if (carried != 0) valid = false;  // the text ends inside a character
    file.seekStart(start);
    return valid && multiByte;
}

}  // namespace qv
