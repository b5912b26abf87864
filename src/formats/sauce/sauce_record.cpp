/*
 * Reads the SAUCE record that may close a file. parseSauceRecord decodes the fixed record's
 * fields; readSauce finds the record at the file's end, adds its COMNT comment block and works out
 * where the art ends, then returns the source to where it found it. The template works on File or
 * ByteStream. sauceTypeName and sauceFlagsText turn the type and flag bytes into display text.
 */
#include "formats/sauce/sauce_record.h"

#include <cstring>

#include "formats/byte_stream.h"
#include "formats/little_endian.h"

namespace qv {

namespace {

// A text field: cut at its first NUL (real files have junk after one) and its blank
// padding removed.
std::string field(const uint8_t* bytes, size_t size) {
    // The cut at NUL comes before the trim: "Moon  " then NUL and junk gives "Moon".
    size_t n = 0;
    while (n < size && bytes[n] != 0) ++n;
    while (n > 0 && bytes[n - 1] == ' ') --n;
    return std::string(reinterpret_cast<const char*>(bytes), n);
}

template <typename Source>
void readComments(Source& file, int64_t recordStart, SauceRecord& r) {
    if (r.commentLines == 0) return;
    const int64_t blockBytes = 5 + int64_t{r.commentLines} * kSauceCommentLineBytes;
    // A block longer than the data before the record, a failed seek or a short read leaves the
    // record without comments.
    if (recordStart < blockBytes || !file.seekStart(recordStart - blockBytes)) return;
    std::vector<uint8_t> block(static_cast<size_t>(blockBytes));
    if (file.read(block.data(), block.size()) != block.size()) return;
    // A block without its ID is not there: the record stays, the comments are dropped.
    if (std::memcmp(block.data(), "COMNT", 5) != 0) return;
    for (int i = 0; i < r.commentLines; ++i)
        r.comments.push_back(
            field(block.data() + 5 + i * kSauceCommentLineBytes, kSauceCommentLineBytes));
    // Only a complete block moves dataEnd back, so the art ends before the comments.
    r.dataEnd = recordStart - blockBytes;
}

}  // namespace

SauceRecord parseSauceRecord(const uint8_t* b) {
    SauceRecord r;
    // Without the ID, present stays false and every other field keeps SauceRecord's defaults.
    if (std::memcmp(b, "SAUCE00", 7) != 0) return r;
    r.present = true;
    r.title = field(b + 7, kSauceTitleBytes);
    r.author = field(b + 42, kSauceAuthorBytes);
    r.group = field(b + 62, 20);
    r.date = field(b + 82, 8);
    r.fileSize = le32(b + 90);
    r.dataType = b[94];
    r.fileType = b[95];
    for (int i = 0; i < 4; ++i) r.tInfo[i] = le16(b + 96 + i * 2);
    r.commentLines = b[104];
    r.flags = b[105];
    r.font = field(b + 106, 22);
    return r;
}

template <typename Source>
SauceRecord readSauce(Source& file) {
    // Saved so the caller goes on reading where it was; a negative tell is not restored.
    const int64_t start = file.tell();
    const int64_t length = file.length();
    uint8_t b[kSauceRecordBytes];
    SauceRecord r;
    if (length >= static_cast<int64_t>(kSauceRecordBytes) &&
        file.seekStart(length - static_cast<int64_t>(kSauceRecordBytes)) &&
        file.read(b, sizeof b) == sizeof b)
        r = parseSauceRecord(b);
    // Without a record, the whole file is data; a negative length counts as 0.
    r.dataEnd = length > 0 ? length : 0;
    if (!r.present) {
        if (start >= 0) file.seekStart(start);
        return r;
    }
    const int64_t recordStart = length - static_cast<int64_t>(kSauceRecordBytes);
    r.dataEnd = recordStart;
    readComments(file, recordStart, r);
    uint8_t eof = 0;
    // A ^Z just before the record or comments marks the end of the file, not art, so dataEnd steps
    // back past it.
    if (r.dataEnd > 0 && file.seekStart(r.dataEnd - 1) && file.read(&eof, 1) == 1 && eof == 26)
        --r.dataEnd;
    if (start >= 0) file.seekStart(start);
    return r;
}

// The platform's files and the decoders' byte streams.
template SauceRecord readSauce<File>(File& file);
template SauceRecord readSauce<ByteStream>(ByteStream& file);

// False only when the file cannot be opened; a file without a record still gives true, with
// present false.
bool readSauceFile(const std::string& path, SauceRecord* record) {
    File file;
    if (!file.open(path, File::Mode::Read)) return false;
    *record = readSauce(file);
    return true;
}

std::string sauceTypeName(const SauceRecord& r) {
    // In the order of the data types and of the Character file types.
    static const char* const kData[kSauceExecutable + 1] = {"None",   "Character", "Bitmap",
                                                            "Vector", "Audio",     "BinaryText",
                                                            "XBin",   "Archive",   "Executable"};
    static const char* const kCharacter[kSauceTundra + 1] = {
        "ASCII", "ANSi", "ANSiMation", "RIP", "PCBoard", "Avatar", "HTML", "Source", "TundraDraw"};
    // Data types past Executable show their number.
    std::string text =
        r.dataType <= kSauceExecutable ? kData[r.dataType] : "type " + std::to_string(r.dataType);
    // None and BinaryText show no file type; other types show theirs as a number, and so do
    // Character types past TundraDraw.
    if (r.dataType == kSauceCharacter && r.fileType <= kSauceTundra)
        text += std::string(" / ") + kCharacter[r.fileType];
    else if (r.dataType != kSauceBinaryText && r.dataType != kSauceNone)
        text += " / " + std::to_string(r.fileType);
    return text;
}

std::string sauceFlagsText(const SauceRecord& r) {
    if (!r.hasAnsiFlags()) return r.flags == 0 ? "none" : std::to_string(r.flags);
    std::string text = r.iceColors() ? "iCE colours" : "blink";
    const int ls = r.letterSpacing();
    if (ls != 0) text += ", " + std::to_string(ls) + "-pixel letters";
    // Bits 3 and 4: flags 0x0A gives 1, legacy aspect; 3 adds nothing.
    const int ar = (r.flags >> 3) & 3;
    if (ar == 1) text += ", legacy aspect";
    if (ar == 2) text += ", square pixels";
    return text;
}

}  // namespace qv
