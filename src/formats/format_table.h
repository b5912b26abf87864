// The formats the program reads, in one table: for each its name, its extensions, what in a
// file claims it whatever its name (a SAUCE record's type, a signature), and how it is shown
// and written out. The browser's dispatch, the view-files run, the export and the fuzz
// targets all ask here; a new format is one entry here and one decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "formats/picture/picture_decoder.h"
#include "formats/text/canvas_file.h"
#include "formats/text/text_codes.h"

namespace qv {

// How a format is shown (and written out): a stream of text through the ANSI interpreter
// into the line viewer, a BIN dump or a fixed canvas in the gliding view, a RIPscrip
// drawing, a picture, or a program to run.
enum class Presentation : uint8_t { TextStream, BinDump, Canvas, Rip, Picture, Program };

struct FileFormat {
    const char* name;
    std::initializer_list<const char*> extensions;  // upper case, with the dot
    Presentation presentation;
    TextCodes codes = TextCodes::Ansi;               // TextStream
    CanvasFormat canvas = CanvasFormat::None;        // Canvas
    PictureFormat picture = PictureFormat::Unknown;  // Picture
    // A SAUCE record claims the file when its DataType is this (0: never) and, unless
    // sauceFileType is kAnyFileType, its FileType this one.
    uint8_t sauceDataType = 0;
    int sauceFileType = kAnyFileType;
    // A signature at the start of the file that claims it (null: none).
    bool (*signature)(const uint8_t* head, size_t count) = nullptr;

    static constexpr int kAnyFileType = -1;
};

// Every format, text art first (ANSI, the entry for every name no other entry claims).
const FileFormat* formatTable(size_t* count);
// The format of a file by its name alone: the entry its extension names, else ANSI.
const FileFormat& formatOfName(const std::string& fileName);
// The format of a file by its name and, for a name that says text, by what its SAUCE record
// and first bytes claim.
const FileFormat& formatOfFile(const std::string& path);
// The extension of a file name in capitals, with its dot (".GIF"); empty when it has none.
std::string upperExtension(const std::string& fileName);

}  // namespace qv
