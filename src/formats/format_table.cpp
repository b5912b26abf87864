#include "formats/format_table.h"

#include <cctype>
#include <iterator>

#include "dos/files.h"
#include "formats/sauce/sauce_record.h"
#include "formats/text/xbin_decoder.h"

namespace qv {

namespace {

// Table order matters for what a file's content claims: the first entry whose record or
// signature claims it wins, so a BinaryText record comes after the XBin header (an XBin
// with a BinaryText record is an XBin).
const FileFormat kFormats[] = {
    {"ANSI", {}, Presentation::TextStream},
    {"XBin",
     {".XB"},
     Presentation::Canvas,
     TextCodes::Ansi,
     CanvasFormat::XBin,
     PictureFormat::Unknown,
     kSauceXBin,
     FileFormat::kAnyFileType,
     isXBin},
    {"TundraDraw",
     {".TND"},
     Presentation::Canvas,
     TextCodes::Ansi,
     CanvasFormat::Tundra,
     PictureFormat::Unknown,
     kSauceCharacter,
     kSauceTundra},
    {"BIN",
     {".BIN"},
     Presentation::BinDump,
     TextCodes::Ansi,
     CanvasFormat::None,
     PictureFormat::Unknown,
     kSauceBinaryText},
    {"Artworx", {".ADF"}, Presentation::Canvas, TextCodes::Ansi, CanvasFormat::Adf},
    {"iCE Draw", {".IDF"}, Presentation::Canvas, TextCodes::Ansi, CanvasFormat::Idf},
    {"PCBoard", {".PCB"}, Presentation::TextStream, TextCodes::PCBoard},
    {"Avatar", {".AVT"}, Presentation::TextStream, TextCodes::Avatar},
    {"RIPscrip", {".RIP"}, Presentation::Rip},
    {"GIF",
     {".GIF"},
     Presentation::Picture,
     TextCodes::Ansi,
     CanvasFormat::None,
     PictureFormat::Gif},
    {"BMP",
     {".BMP"},
     Presentation::Picture,
     TextCodes::Ansi,
     CanvasFormat::None,
     PictureFormat::Bmp},
    {"PCX",
     {".PCX"},
     Presentation::Picture,
     TextCodes::Ansi,
     CanvasFormat::None,
     PictureFormat::Pcx},
    {"JPEG",
     {".JPG", ".JPEG"},
     Presentation::Picture,
     TextCodes::Ansi,
     CanvasFormat::None,
     PictureFormat::Jpeg},
    {"PNG",
     {".PNG"},
     Presentation::Picture,
     TextCodes::Ansi,
     CanvasFormat::None,
     PictureFormat::Png},
    {"DOS program", {".EXE", ".COM"}, Presentation::Program},
};

// PCBoard and Avatar files are text either way: the interpreter takes their codes from
// the record's Character file type (textCodesOf) as well as from these entries' names.

bool claims(const FileFormat& f, const SauceRecord& sauce, const uint8_t* head, size_t n) {
    if (f.sauceDataType != 0 && sauce.present && sauce.dataType == f.sauceDataType &&
        (f.sauceFileType == FileFormat::kAnyFileType || sauce.fileType == f.sauceFileType)) {
        return true;
    }
    return f.signature != nullptr && f.signature(head, n);
}

}  // namespace

const FileFormat* formatTable(size_t* count) {
    *count = std::size(kFormats);
    return kFormats;
}

std::string upperExtension(const std::string& fileName) {
    std::string ext = splitPath(fileName).extension;
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext;
}

const FileFormat& formatOfName(const std::string& fileName) {
    const std::string ext = upperExtension(fileName);
    if (!ext.empty()) {
        for (const FileFormat& f : kFormats)
            for (const char* e : f.extensions)
                if (ext == e) return f;
    }
    return kFormats[0];
}

const FileFormat& formatOfFile(const std::string& path) {
    const FileFormat& named = formatOfName(path);
    if (named.presentation != Presentation::TextStream) return named;
    File file;
    if (!file.open(path, File::Mode::Read)) return named;
    const SauceRecord sauce = readSauce(file);
    uint8_t head[8] = {};
    const size_t n = file.read(head, sizeof head);
    for (const FileFormat& f : kFormats)
        if (f.presentation != Presentation::TextStream && claims(f, sauce, head, n)) return f;
    return named;
}

}  // namespace qv
