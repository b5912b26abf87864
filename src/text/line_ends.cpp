/*
 * Decides how a text file's line ends are read. It scans the art bytes from the current position
 * for CR and LF, stopping before any SAUCE record and comment block or at the first byte 26. Only
 * LF gives LfNewLine, only CR gives CrNewLine, and both or neither give AsWritten. The file
 * position is put back afterwards.
 */
#include "text/line_ends.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace qv {

namespace {

constexpr int64_t kSauceBytes = 128;
constexpr int64_t kCommentLineBytes = 64;

// Where the art's bytes end: before a SAUCE record and its comment block, when present.
int64_t artEnd(File& file, int64_t length) {
    // A file shorter than the record, or a failed seek or read, counts whole as art.
    if (length < kSauceBytes || !file.seekStart(length - kSauceBytes)) return length;
    char sauce[kSauceBytes];
    if (file.read(sauce, sizeof sauce) != sizeof sauce) return length;
    if (std::string_view(sauce, 7) != "SAUCE00") return length;
    int64_t end = length - kSauceBytes;
    // The comment block is a 5-byte id plus 64 bytes per line, its count taken from byte 104.
    // Three lines give 197 bytes, so the art ends 325 bytes before the file's end.
    const int64_t comments = 5 + kCommentLineBytes * static_cast<uint8_t>(sauce[104]);
    char id[5];
    // The block is taken off only when its id is really there; otherwise only the record is.
    if (sauce[104] != 0 && end >= comments && file.seekStart(end - comments) &&
        file.read(id, sizeof id) == sizeof id && std::string_view(id, 5) == "COMNT") {
        end -= comments;
    }
    return end;
}

}  // namespace

LineEnds lineEndsOf(File& file) {
    const int64_t start = file.tell();
    const int64_t length = file.length();
    if (start < 0 || length <= 0) return LineEnds::AsWritten;
    // A start past the art's end leaves left at 0 or less, so nothing is scanned and AsWritten
    // results.
    int64_t left = artEnd(file, length) - start;
    bool cr = false, lf = false;
    if (file.seekStart(start)) {
        constexpr size_t kChunk = 65536;
        std::unique_ptr<uint8_t[]> chunk(new uint8_t[kChunk]);
        // Once both have been seen the answer cannot change, so reading stops.
        while (left > 0 && !(cr && lf)) {
            size_t n = file.read(chunk.get(), left < int64_t(kChunk) ? size_t(left) : kChunk);
            if (n == 0) break;
            left -= int64_t(n);
            const void* eof = std::memchr(chunk.get(), 26, n);
            // Bytes after the end-of-file mark 26 are not counted.
            if (eof != nullptr) n = size_t(static_cast<const uint8_t*>(eof) - chunk.get());
            cr = cr || std::memchr(chunk.get(), '\r', n) != nullptr;
            lf = lf || std::memchr(chunk.get(), '\n', n) != nullptr;
            if (eof != nullptr) break;
        }
    }
    // The position is restored even when the seek or the scan failed.
    file.seekStart(start);
    if (lf && !cr) return LineEnds::LfNewLine;
    if (cr && !lf) return LineEnds::CrNewLine;
    return LineEnds::AsWritten;
}

}  // namespace qv
