// The picture formats and their decoders: which decoder reads a file (the one its
// extension names, unless the file does not begin with that format's signature and does
// begin with another's: a JPEG named .GIF is read as a JPEG), and the call that runs it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/byte_stream.h"
#include "formats/picture/picture_sink.h"

namespace qv {

enum class PictureFormat { Unknown, Gif, Jpeg, Png, Bmp, Pcx };

// The format an upper-case extension (".GIF") names; Unknown for any other.
PictureFormat pictureFormatOfExtension(const std::string& upperExtension);
// The format whose signature the first bytes of a file carry; Unknown when none does.
PictureFormat sniffPictureFormat(const uint8_t* head, size_t count);
// The decoder for a file whose name says named and whose first bytes are head: a file of
// no known signature goes to the named decoder, which refuses it in its own way.
PictureFormat pictureFormatOf(PictureFormat named, const uint8_t* head, size_t count);
// Reads the whole picture from the stream's start into the sink: a ViewResult, with the
// decoder's own words in reason where it has them.
int decodePicture(PictureFormat format, ByteStream& in, PictureSink& sink, std::string* reason);
// Reads the file's first bytes, picks its decoder and runs it from the start.
int decodePictureFile(ByteStream& in, PictureFormat named, PictureSink& sink, std::string* reason);

}  // namespace qv
