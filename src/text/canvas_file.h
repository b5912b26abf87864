// Text pictures of a fixed size that bring their own colours and font (XBin, Artworx, iCE Draw,
// TundraDraw), read whole from a file: which files they are, and their cells.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/video.h"
#include "text/canvas_picture.h"

namespace qv {

enum class CanvasFormat { None, XBin, Adf, Idf, Tundra };

// What a file is beside text art, from one opening of it: a picture of a fixed size by the
// extension (.XB, .ADF, .IDF, .TND), the SAUCE record's type (XBin, or TundraDraw among
// Character files) or the XBin signature; or a BIN dump by a BinaryText record, whatever
// the extension.
struct ContentKind {
    CanvasFormat canvas = CanvasFormat::None;
    bool binaryText = false;
};
ContentKind contentKindOf(const std::string& path);

// Reads the file's picture, its SAUCE record left out, at most maxRows rows. False, with the
// reason in *error, when it cannot be opened or read.
bool readCanvasFile(const std::string& path, CanvasFormat format, CanvasPicture* out,
                    std::string* error, uint32_t maxRows = UINT32_MAX);

// Sets the text screen just set up for the picture: its font into the font memory (a
// 512-character font into both banks, attribute bit 3 choosing between them), its palette into the
// DAC entries the attribute colours use, iCE colours when it asks for them, 8-pixel cells, and its
// cells' own colours shown as they are.
void applyCanvasLook(Video& video, const CanvasPicture& pic);

}  // namespace qv
