/*
 * Picks the format of a file from one table of rows, each giving a format's name, MIME type,
 * extensions, SAUCE data and file type, signature test and decoder. A file's name chooses a row
 * first; for picture and text rows the SAUCE record and the first 32 bytes can then overrule it,
 * the earliest claiming row winning. Content alone, without a name, is judged the same way and
 * falls back to the table's first row. Cell pictures are then read whole into memory and decoded
 * up to the SAUCE record's data end.
 */
#include "formats/format_table.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "dos/files.h"
#include "formats/picture/bmp/bmp_decoder.h"
#include "formats/picture/gif/gif_file.h"
#include "formats/picture/jpeg/jpeg_decoder.h"
#include "formats/picture/pcx/pcx_decoder.h"
#include "formats/picture/png/png_decoder.h"
#include "formats/text/adf_decoder.h"
#include "formats/text/bin_picture.h"
#include "formats/text/idf_decoder.h"
#include "formats/text/tnd_decoder.h"
#include "formats/text/xbin_decoder.h"

namespace qv {

namespace {

// The first bytes a signature is looked for in.
constexpr size_t kHeadBytes = 32;

// Table order matters for what a file's content claims: the first row whose record or
// signature claims it wins, so a BinaryText record comes after the XBin header (an XBin
// with a BinaryText record is an XBin), and among pictures the order the signatures are
// tried in.
const FileFormat kFormats[] = {
    {.name = "ANSI",
     .mimeType = "text/x-ansi",
     .extensions = {},
     .readsText = true,
     .fuzzTarget = "ansi"},
    {.name = "XBin",
     .mimeType = "image/x-xbin",
     .extensions = {".XB"},
     .sauceDataType = kSauceXBin,
     .signature = isXBin,
     .decodeCells = decodeCanvas<decodeXBin>,
     .fuzzTarget = "xbin"},
    {.name = "TundraDraw",
     .mimeType = "image/x-tnd-art",
     .extensions = {".TND"},
     .sauceDataType = kSauceCharacter,
     .sauceFileType = kSauceTundra,
     .decodeCells = decodeTndCells,
     .fuzzTarget = "tnd"},
    {.name = "BIN",
     .mimeType = "image/x-binary-text",
     .extensions = {".BIN"},
     .sauceDataType = kSauceBinaryText,
     .decodeCells = decodeBin,
     .fuzzTarget = "bin_picture"},
    {.name = "Artworx",
     .mimeType = "image/x-adf-art",
     .extensions = {".ADF"},
     .decodeCells = decodeCanvas<decodeAdf>,
     .fuzzTarget = "adf"},
    {.name = "iCE Draw",
     .mimeType = "image/x-idf-art",
     .extensions = {".IDF"},
     .decodeCells = decodeCanvas<decodeIdf>,
     .fuzzTarget = "idf"},
    {.name = "PCBoard",
     .mimeType = "text/x-pcb-art",
     .extensions = {".PCB"},
     .sauceDataType = kSauceCharacter,
     .sauceFileType = kSaucePcBoard,
     .readsText = true,
     .codes = TextCodes::PCBoard,
     .fuzzTarget = "pcb"},
    {.name = "Avatar",
     .mimeType = "text/x-avatar-art",
     .extensions = {".AVT"},
     .sauceDataType = kSauceCharacter,
     .sauceFileType = kSauceAvatar,
     .readsText = true,
     .codes = TextCodes::Avatar,
     .fuzzTarget = "avt"},
    {.name = "RIPscrip",
     .mimeType = "application/x-ripscrip",
     .extensions = {".RIP"},
     .ripDrawing = true,
     .fuzzTarget = "rip_drawing"},
    {.name = "GIF",
     .mimeType = "image/gif",
     .extensions = {".GIF"},
     .signature = hasGifSignature,
     .decodePicture = decodeGif,
     .fuzzTarget = "gif_file"},
    {.name = "JPEG",
     .mimeType = "image/jpeg",
     .extensions = {".JPG", ".JPEG"},
     .signature = hasJpegSignature,
     .decodePicture = decodeJpeg,
     .fuzzTarget = "jpeg_file"},
    {.name = "PNG",
     .mimeType = "image/png",
     .extensions = {".PNG"},
     .signature = hasPngSignature,
     .decodePicture = decodePng,
     .fuzzTarget = "png_file"},
    {.name = "BMP",
     .mimeType = "image/bmp",
     .extensions = {".BMP"},
     .signature = hasBmpSignature,
     .decodePicture = decodeBmp,
     .fuzzTarget = "bmp_file"},
    {.name = "PCX",
     .mimeType = "image/vnd.zbrush.pcx",
     .extensions = {".PCX"},
     .signature = hasPcxSignature,
     .decodePicture = decodePcx,
     .fuzzTarget = "pcx_file"},
    {.name = "DOS program", .extensions = {".EXE", ".COM"}, .program = true},
};

// A row with sauceDataType 0 is never claimed by a record; one with kAnyFileType takes any file
// type of its data type.
bool claimedBySauce(const FileFormat& f, const SauceRecord& sauce) {
    return f.sauceDataType != 0 && sauce.present && sauce.dataType == f.sauceDataType &&
           (f.sauceFileType == FileFormat::kAnyFileType || sauce.fileType == f.sauceFileType);
}

// A row without a signature test never claims by content.
bool carries(const FileFormat& f, const uint8_t* head, size_t count) {
    return f.signature != nullptr && f.signature(head, count);
}

// A picture is read by the decoder of the signature it carries, its name's first. A name
// that says text is claimed by the record or signature of a row that is no picture (text
// may well begin with "BM"); any other name decides alone.
const FileFormat& claimedFormat(const FileFormat& named, const SauceRecord& sauce,
                                const uint8_t* head, size_t count) {
    // A name such as X.GIF whose bytes start with a PNG signature is read as PNG; with no known
    // signature the named decoder is kept and reports the failure.
    if (named.decodePicture != nullptr) {
        if (carries(named, head, count)) return named;
        const FileFormat* sniffed = pictureOfSignature(head, count);
        return sniffed != nullptr ? *sniffed : named;
    }
    // Rows that neither decode pictures nor read text, such as BIN or a DOS program, are taken on
    // their name alone.
    if (!named.readsText) return named;
    // Only rows that decode no picture are tried here, so a text file that happens to start like a
    // BMP stays text.
    for (const FileFormat& f : kFormats)
        if (f.decodePicture == nullptr && (claimedBySauce(f, sauce) || carries(f, head, count)))
            return f;
    return named;
}

}  // namespace

// The table and its row count, for callers that list every format.
const FileFormat* formatTable(size_t* count) {
    *count = std::size(kFormats);
    return kFormats;
}

// Exact, case-sensitive match on the row name; nullptr when no row has it.
const FileFormat* formatNamed(const std::string& name) {
    for (const FileFormat& f : kFormats)
        if (name == f.name) return &f;
    return nullptr;
}

const FileFormat* formatNamedLoosely(const std::string& name) {
    // The argument is taken by value, so each side is lowered on a copy: "ice draw" matches "iCE
    // Draw".
    auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    for (const FileFormat& f : kFormats)
        if (lower(name) == lower(f.name)) return &f;
    return nullptr;
}

// Rows marked program are left out, giving "ANSI, XBin, TundraDraw, …" with a comma and space
// between names.
std::string artFormatNames() {
    std::string names;
    for (const FileFormat& f : kFormats)
        if (!f.program) names += (names.empty() ? "" : ", ") + std::string(f.name);
    return names;
}

const FileFormat& formatOfContent(const uint8_t* bytes, size_t size) {
    ByteStream in;
    in.openMemory(bytes, size);
    const SauceRecord sauce = readSauce(in);
    // A 10-byte input is tested on its 10 bytes; a long one on its first 32.
    const size_t count = std::min(size, kHeadBytes);
    // Table order decides ties: an XBin carrying a BinaryText record is claimed by the XBin row
    // before the BIN row is reached.
    for (const FileFormat& f : kFormats)
        if (claimedBySauce(f, sauce) || carries(f, bytes, count)) return f;
    // Nothing claimed it, so it is taken as ANSI text, the first row.
    return kFormats[0];
}

// Upper-cased so that "art.xb" matches the ".XB" the table lists.
std::string upperExtension(const std::string& fileName) {
    std::string ext = splitPath(fileName).extension;
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext;
}

const FileFormat& formatOfName(const std::string& fileName) {
    const std::string ext = upperExtension(fileName);
    // A name without an extension, or one no row lists, gives the first row, ANSI.
    if (!ext.empty()) {
        for (const FileFormat& f : kFormats)
            for (const char* e : f.extensions)
                if (ext == e) return f;
    }
    return kFormats[0];
}

const FileFormat* pictureOfSignature(const uint8_t* head, size_t count) {
    for (const FileFormat& f : kFormats)
        if (f.decodePicture != nullptr && carries(f, head, count)) return &f;
    return nullptr;
}

const FileFormat& formatOfStream(const std::string& fileName, ByteStream& in) {
    const FileFormat& named = formatOfName(fileName);
    // Formats decided by name alone need no read, so nothing is read from the stream for them.
    if (named.decodePicture == nullptr && !named.readsText) return named;
    const SauceRecord sauce = readSauce(in);
    uint8_t head[kHeadBytes] = {};
    // The head is read from where the stream stands after the record is read, and the position is
    // put back so the caller finds the stream where it left it.
    const int64_t start = in.tell();
    const size_t n = in.read(head, sizeof head);
    in.seekStart(start);
    return claimedFormat(named, sauce, head, n);
}

const FileFormat& formatOfFile(const std::string& fileName, const uint8_t* bytes, size_t size) {
    ByteStream in;
    in.openMemory(bytes, size);
    return formatOfStream(fileName, in);
}

const FileFormat& formatOfFile(const std::string& path) {
    ByteStream in;
    // A file that cannot be opened is still given the format its name says.
    if (!in.open(path)) return formatOfName(path);
    return formatOfStream(path, in);
}

Result readCellFile(ByteStream& in, std::vector<uint8_t>* bytes) {
    const int64_t length = in.length();
    // Reading starts from byte 0 whatever the stream's position was; a length that cannot be told
    // is a read failure.
    if (length < 0 || !in.seekStart(0)) return kViewReadFailed;
    if (uint64_t(length) > kMaxCellFileBytes)
        return {kViewOutOfMemory, "larger than the " + std::to_string(kMaxCanvasBytes >> 20) +
                                      " MB a cell picture may have"};
    bytes->resize(static_cast<size_t>(length));
    // A short read, for a file that shrank since its length was taken, is a failure, not a cut
    // picture.
    if (in.read(bytes->data(), bytes->size()) != bytes->size()) return kViewReadFailed;
    return kViewOk;
}

Result decodeCellFile(const FileFormat& format, const uint8_t* bytes, size_t size, CellPicture* out,
                      uint32_t maxRows, uint16_t binWidth) {
    ByteStream in;
    in.openMemory(bytes, size);
    const SauceRecord sauce = readSauce(in);
    // The decoders see only the bytes before the SAUCE data end, kept within the input: for a
    // 1000-byte input an end of 872 decodes 872 bytes, an end of 5000 decodes all 1000.
    const int64_t end =
        sauce.present ? std::clamp<int64_t>(sauce.dataEnd, 0, int64_t(size)) : int64_t(size);
    // A width given by the caller applies only to the BIN row; every other format keeps its own
    // width rule.
    if (binWidth != 0 && format.decodeCells == decodeBin)
        return decodeBinAtWidth(bytes, static_cast<size_t>(end), sauce, binWidth, out, maxRows);
    return format.decodeCells(bytes, static_cast<size_t>(end), sauce, out, maxRows);
}

}  // namespace qv
