// The formats the program reads, in one table: for each its name, its MIME type, its
// extensions, what in a file claims it whatever its name (a SAUCE record's type, a
// signature), and how it is read: a picture decoder over a byte stream into a sink, a
// cell-picture decoder over bytes in memory, text codes for the text interpreter, the
// RIPscrip drawing, or a program to run. The browser's dispatch, the export, the fuzz
// targets and the tests ask here; a new format is one row here and one decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "formats/byte_stream.h"
#include "formats/picture/picture_sink.h"
#include "formats/sauce/sauce_record.h"
#include "formats/text/cell_picture.h"
#include "formats/text/text_codes.h"
#include "formats/view_result.h"

namespace qv {

// Reads a whole picture from the stream's start into the sink: a result, with the
// decoder's own words in its reason where it has them.
using PictureDecoder = Result (*)(ByteStream& in, PictureSink& sink);
// Reads the art's bytes of a file (its SAUCE record and comments left out; the record given
// apart) into cells, at most maxRows rows: a result, with the reason in words where the
// decoder has them.
using CellDecoder = Result (*)(const uint8_t* art, size_t size, const SauceRecord& sauce,
                               CellPicture* out, uint32_t maxRows);

struct FileFormat {
    static constexpr int kAnyFileType = -1;

    const char* name = "";
    const char* mimeType = nullptr;                 // null: none (a program)
    std::initializer_list<const char*> extensions;  // upper case, with the dot
    // A SAUCE record claims the file when its DataType is this (0: never) and, unless
    // sauceFileType is kAnyFileType, its FileType this one.
    uint8_t sauceDataType = 0;
    int sauceFileType = kAnyFileType;
    // A signature at the start of the file that claims it (null: none).
    bool (*signature)(const uint8_t* head, size_t count) = nullptr;

    // How it is read: one of these.
    PictureDecoder decodePicture = nullptr;
    CellDecoder decodeCells = nullptr;
    bool readsText = false;  // text through the interpreter, with these codes
    TextCodes codes = TextCodes::Ansi;
    bool ripDrawing = false;
    bool program = false;

    // The fuzz target that feeds its decoder (fuzz/targets.list); null for a program.
    const char* fuzzTarget = nullptr;
};

// Every format, text art first (ANSI, the row for every name no other row claims).
const FileFormat* formatTable(size_t* count);
// The row of that name; null when there is none.
const FileFormat* formatNamed(const std::string& name);
// The same whatever the case of the name ("xbin", "png"); null when there is none.
const FileFormat* formatNamedLoosely(const std::string& name);
// The names of the formats that are art, comma separated, for a message.
std::string artFormatNames();
// The format of bytes that come without a name (standard input): the row a SAUCE record's
// type or a signature claims (an XBin, a picture), else text.
const FileFormat& formatOfContent(const uint8_t* bytes, size_t size);
// The format of a file by its name alone: the row its extension names, else ANSI.
const FileFormat& formatOfName(const std::string& fileName);
// The format of a file by its name and its bytes (the whole file, or at least its start and
// its SAUCE record at the end): a name that says text is claimed by what its record or first
// bytes show (a BIN dump, an XBin, PCBoard text), a picture by the signature it carries (a
// JPEG named .GIF is read as a JPEG).
const FileFormat& formatOfFile(const std::string& fileName, const uint8_t* bytes, size_t size);
// The same for a file on disk or in an archive, reading only its start and its record: for
// the viewers that then stream it.
const FileFormat& formatOfFile(const std::string& path);
// The same over an open stream, read from its position, which is put back: the stream then
// goes to the row's decoder.
const FileFormat& formatOfStream(const std::string& fileName, ByteStream& in);
// The picture row whose signature the first bytes carry; null when none does.
const FileFormat* pictureOfSignature(const uint8_t* head, size_t count);
// Reads the whole of a cell file from its start into *bytes: kViewOutOfMemory, with the
// limit in the reason, for a file larger than kMaxCellFileBytes, kViewReadFailed when it
// cannot be read.
Result readCellFile(ByteStream& in, std::vector<uint8_t>* bytes);
// Reads a whole file's bytes into a cell picture with the row's decoder; a BIN dump whose
// record gives no width is read binWidth wide when that is not 0.
Result decodeCellFile(const FileFormat& format, const uint8_t* bytes, size_t size, CellPicture* out,
                      uint32_t maxRows = UINT32_MAX, uint16_t binWidth = 0);
// The extension of a file name in capitals, with its dot (".GIF"); empty when it has none.
std::string upperExtension(const std::string& fileName);

}  // namespace qv
