// Choosing the reader of a picture file: the one its extension names, unless the file does
// not begin with that format's signature and does begin with another's (a JPEG named .GIF
// is shown as a JPEG).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "frame/program.h"

namespace qv {

enum class PictureFormat { Unknown, Gif, Jpeg, Png, Bmp, Pcx };

// The format an upper-case extension (".GIF") names; Unknown for any other.
PictureFormat pictureFormatOfExtension(const std::string& upperExtension);
// The format whose signature the first bytes of a file carry; Unknown when none does.
PictureFormat sniffPictureFormat(const uint8_t* head, size_t count);
// Shows the file with the reader of its format as named, or as its first bytes show it.
// A file of no known signature goes to the named reader, which refuses it in its own way.
int viewPictureOfFormat(Program& p, const std::string& fileName, PictureFormat named);

}  // namespace qv
