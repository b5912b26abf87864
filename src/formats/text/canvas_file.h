// Text pictures of a fixed size that bring their own colours and font (XBin, Artworx, iCE Draw,
// TundraDraw), read whole from a file.
#pragma once

#include <cstdint>
#include <string>

#include "dos/files.h"
#include "formats/text/canvas_picture.h"
#include "machine/video.h"

namespace qv {

enum class CanvasFormat { None, XBin, Adf, Idf, Tundra };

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
