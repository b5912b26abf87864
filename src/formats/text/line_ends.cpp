#include "formats/text/line_ends.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "formats/sauce/sauce_record.h"

namespace qv {

LineEnds lineEndsOf(ByteStream& file) {
    const int64_t start = file.tell();
    const int64_t length = file.length();
    if (start < 0 || length <= 0) return LineEnds::AsWritten;
    int64_t left = readSauce(file).dataEnd - start;
    bool cr = false, lf = false;
    if (file.seekStart(start)) {
        constexpr size_t kChunk = 65536;
        std::unique_ptr<uint8_t[]> chunk(new uint8_t[kChunk]);
        while (left > 0 && !(cr && lf)) {
            size_t n = file.read(chunk.get(), left < int64_t(kChunk) ? size_t(left) : kChunk);
            if (n == 0) break;
            left -= int64_t(n);
            const void* eof = std::memchr(chunk.get(), 26, n);
            if (eof != nullptr) n = size_t(static_cast<const uint8_t*>(eof) - chunk.get());
            cr = cr || std::memchr(chunk.get(), '\r', n) != nullptr;
            lf = lf || std::memchr(chunk.get(), '\n', n) != nullptr;
            if (eof != nullptr) break;
        }
    }
    file.seekStart(start);
    if (lf && !cr) return LineEnds::LfNewLine;
    if (cr && !lf) return LineEnds::CrNewLine;
    return LineEnds::AsWritten;
}

}  // namespace qv
