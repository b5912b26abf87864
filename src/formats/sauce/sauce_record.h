// SAUCE records: the 128 bytes at the end of a file that start with "SAUCE00", and the
// comment block of 64-byte lines that may stand before them. Every reader of the program
// (browser, viewers, export) takes the record from here, and with it where the art ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dos/files.h"

namespace qv {

constexpr size_t kSauceRecordBytes = 128;
constexpr size_t kSauceTitleBytes = 35;
constexpr size_t kSauceAuthorBytes = 20;
constexpr size_t kSauceCommentLineBytes = 64;

// SAUCE data types, the kind of data a record describes.
enum : uint8_t {
    kSauceNone = 0,
    kSauceCharacter = 1,
    kSauceBitmap = 2,
    kSauceVector = 3,
    kSauceAudio = 4,
    kSauceBinaryText = 5,  // its file type is not a type but half the width
    kSauceXBin = 6,
    kSauceArchive = 7,
    kSauceExecutable = 8,
};
// File types of Character data.
enum : uint8_t {
    kSauceAscii = 0,
    kSauceAnsi = 1,
    kSauceAnsiMation = 2,
    kSauceRip = 3,
    kSaucePcBoard = 4,
    kSauceAvatar = 5,
    kSauceHtml = 6,
    kSauceSource = 7,
    kSauceTundra = 8,
};

struct SauceRecord {
    bool present = false;  // a record of version 00 ends the file
    // Text fields cut at their first NUL, trailing blanks removed.
    std::string title, author, group, date, font;
    uint32_t fileSize = 0;
    uint8_t dataType = 0;
    uint8_t fileType = 0;
    uint16_t tInfo[4] = {};
    uint8_t commentLines = 0;  // as the record says, whether or not the block is there
    uint8_t flags = 0;
    std::vector<std::string> comments;  // the comment block's lines, trimmed like the fields
    // Where the art's bytes end: the start of the comment block or the record, less the ^Z
    // before it. The file's length when there is no record.
    int64_t dataEnd = 0;

    // A Character file whose width the record gives (ASCII, ANSi, ANSiMation).
    bool isCharacterArt() const {
        return present && dataType == kSauceCharacter && fileType <= kSauceAnsiMation;
    }
    // The canvas width of Character art: TInfo1 from 1 to 255, 80 otherwise.
    int characterWidth() const {
        return isCharacterArt() && tInfo[0] >= 1 && tInfo[0] <= 255 ? tInfo[0] : 80;
    }
    // The ANSi flags, for the types that carry them (Character and BinaryText).
    bool hasAnsiFlags() const {
        return present && (dataType == kSauceBinaryText ||
                           (dataType == kSauceCharacter && fileType <= kSauceAnsiMation));
    }
    bool iceColors() const { return hasAnsiFlags() && (flags & 1); }
    // Letter spacing: 8 or 9 pixel cells, 0 for no preference.
    int letterSpacing() const {
        if (!hasAnsiFlags()) return 0;
        const int ls = (flags >> 1) & 3;
        return ls == 1 ? 8 : ls == 2 ? 9 : 0;
    }
    bool legacyAspect() const { return hasAnsiFlags() && ((flags >> 3) & 3) == 1; }
    // A BinaryText record keeps half the canvas width in its file type byte.
    int binaryTextWidth() const { return fileType * 2; }
};

// The record's fields from its 128 bytes (no comments; dataEnd left 0); present is false
// when they are no version-00 record.
SauceRecord parseSauceRecord(const uint8_t* bytes);
// Reads the record of an open file (a platform File or a ByteStream); the position is put
// back where it was. A file that cannot be read is taken as having no record.
template <typename Source>
SauceRecord readSauce(Source& file);
// Opens the file first; false when it cannot be opened.
bool readSauceFile(const std::string& path, SauceRecord* record);

// Names for the SAUCE box: the data and file type, and the flag bits in words.
std::string sauceTypeName(const SauceRecord& record);
std::string sauceFlagsText(const SauceRecord& record);

}  // namespace qv
