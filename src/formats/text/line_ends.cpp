#include "formats/text/line_ends.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "formats/sauce/sauce_record.h"

namespace qv {

namespace {

// How often each kind of line end stands in the file.
struct LineEndCounts {
    int64_t pairs = 0, bareLf = 0, bareCr = 0;
    bool crPending = false;  // the last byte counted was a CR

    void add(const uint8_t* bytes, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const uint8_t b = bytes[i];
            if (b == '\n') {
                ++(crPending ? pairs : bareLf);
            } else if (crPending) {
                ++bareCr;
            }
            crPending = b == '\r';
        }
    }
    void finish() {
        if (crPending) ++bareCr;
        crPending = false;
    }
};

}  // namespace

LineEnds lineEndsOf(ByteStream& file) {
    const int64_t start = file.tell();
    const int64_t length = file.length();
    if (start < 0 || length <= 0) return LineEnds::AsWritten;
    int64_t left = readSauce(file).dataEnd - start;
    LineEndCounts counts;
    if (file.seekStart(start)) {
        constexpr size_t kChunk = 65536;
        std::unique_ptr<uint8_t[]> chunk(new uint8_t[kChunk]);
        while (left > 0) {
            size_t n = file.read(chunk.get(), left < int64_t(kChunk) ? size_t(left) : kChunk);
            if (n == 0) break;
            left -= int64_t(n);
            const void* eof = std::memchr(chunk.get(), 26, n);
            if (eof != nullptr) n = size_t(static_cast<const uint8_t*>(eof) - chunk.get());
            counts.add(chunk.get(), n);
            if (eof != nullptr) break;
        }
    }
    counts.finish();
    file.seekStart(start);
    // The most common kind decides; the odd line end of another kind (a CR drawn as a cell
    // of a character table, an LF pasted from elsewhere) keeps its own meaning. Ties go to
    // the bytes as written, then to LF: a file of LF CR ends reads right either way.
    if (counts.pairs >= std::max(counts.bareLf, counts.bareCr)) return LineEnds::AsWritten;
    return counts.bareLf >= counts.bareCr ? LineEnds::LfNewLine : LineEnds::CrNewLine;
}

}  // namespace qv
