// One file to one PNG picture, through the viewers' own reading code and the one renderer:
// text art as the whole scroll-back buffer, a BIN dump whole at its SAUCE width, a RIPscrip
// file as its finished screen, a picture at its own size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/format_table.h"
#include "formats/view_result.h"
#include "screen/viewing_context.h"

namespace qv {

// Result codes beyond the viewers' own.
enum ExportResult : int {
    kExportNotAPicture = 100,  // a DOS program
    kExportNeedsVesa = 101,    // pictures need a VESA BIOS
    kExportWriteFailed = 102,
    kExportBinTooLarge = 103,  // a BIN dump past the 64 MB read at once
    kExportTooLarge = 104,     // past a bound on memory; the reason names it
};

// Whether text rows are stretched to the 4:3 screen of a CRT, which showed the text
// modes' pixels taller than wide.
enum class ExportAspect {
    FromFile,  // stretched when the file's SAUCE record asks for the legacy aspect
    Legacy,    // always stretched
    Square,    // never: square pixels
};

struct ExportStyle {
    int cellWidth = 0;  // 0: what the screen and the file's SAUCE choose; 8 or 9
    ExportAspect aspect = ExportAspect::FromFile;
    // 0: the whole picture at its own size. Else a thumbnail: text art and BIN dumps from
    // their first screen only, and every picture scaled so its longer side is at most this.
    int thumbnailSize = 0;
};

// Reads the file at path (as given, not joined to currentDirectory) and writes its picture
// to outPath, the file read as format when one is given, else as its name and content say.
// Returns kViewOk, or the code of why it could not with the decoder's words where it has
// them.
Result exportFile(ViewingContext& p, const std::string& path, const std::string& outPath,
                  const ExportStyle& style, const FileFormat* format = nullptr);
// The same for a file's bytes that come without a name (standard input): read as format when
// one is given, else as their content says.
Result exportBytes(ViewingContext& p, const std::vector<uint8_t>& bytes, const std::string& outPath,
                   const ExportStyle& style, const FileFormat* format = nullptr);

// What a result means, for the message on standard error.
std::string exportResultText(int result);

}  // namespace qv
