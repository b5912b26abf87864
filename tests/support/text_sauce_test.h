// SAUCE records for test files: the record (and comment block) a file ends with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv::texttest {

// Values for a SAUCE record. Text fields are padded with spaces or cut to their width in the
// record, so the date must be eight characters to fill its field.
struct SauceFields {
    std::string title = "Title", author = "Author", group = "Group", date = "20240102";
    uint8_t dataType = 1, fileType = 1;  // Character, ANSi
    uint16_t tInfo1 = 0;
    uint16_t tInfo2 = 0;
    uint8_t flags = 0;
    std::string font;
    std::vector<std::string> comments;
    std::string version = "00";
    bool commentId = true;  // the block starts with COMNT
};

inline std::string sauceTail(const SauceFields& f) {
    // The tail begins with the 0x1A end-of-file byte, followed by any comment block and then the
    // 128-byte record.
    std::string tail = "\x1a";
    if (!f.comments.empty()) {
        // With commentId false the block starts with XXXXX, giving a comment block without its
        // proper identifier.
        tail += f.commentId ? "COMNT" : "XXXXX";
        for (const std::string& line : f.comments)
            tail += (line + std::string(64, ' ')).substr(0, 64);
    }
    std::string rec(128, '\0');
    auto put = [&rec](size_t at, const std::string& text, size_t size) {
        std::string padded = (text + std::string(size, ' ')).substr(0, size);
        rec.replace(at, size, padded);
    };
    rec.replace(0, 7, "SAUCE" + f.version);
    put(7, f.title, 35);
    put(42, f.author, 20);
    put(62, f.group, 20);
    put(82, f.date, 8);
    // Bytes 94 to 99 hold the two types and the two info words, low byte first. The file-size
    // bytes 90 to 93 and bytes 100 to 103 stay zero.
    rec[94] = static_cast<char>(f.dataType);
    rec[95] = static_cast<char>(f.fileType);
    rec[96] = static_cast<char>(f.tInfo1 & 0xFF);
    rec[97] = static_cast<char>(f.tInfo1 >> 8);
    rec[98] = static_cast<char>(f.tInfo2 & 0xFF);
    rec[99] = static_cast<char>(f.tInfo2 >> 8);
    // The comment count byte matches the lines written above. The font name fills at most 22 bytes
    // and is zero-padded rather than space-padded.
    rec[104] = static_cast<char>(f.comments.size());
    rec[105] = static_cast<char>(f.flags);
    rec.replace(106, f.font.size() < 22 ? f.font.size() : 22, f.font.substr(0, 22));
    return tail + rec;
}

}  // namespace qv::texttest
