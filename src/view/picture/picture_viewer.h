// The picture viewer: a picture file full-screen, in the mode that suits it, drawn row by
// row as its decoder reads it (Esc while drawing returns at once; an animation stops for
// any key), then a wait for a key. Returns a ViewResult and leaves the screen in the
// picture's mode.
#pragma once

#include <string>

#include "formats/picture/picture_decoder.h"
#include "screen/program.h"

namespace qv {

// Shows p.currentDirectory + fileName with the decoder its name says, or the one its first
// bytes show it needs.
int viewPictureOfFormat(Program& p, const std::string& fileName, PictureFormat named);
// Shows the file with this format's decoder whatever its first bytes are.
int viewPictureAs(Program& p, const std::string& fileName, PictureFormat format);

int viewGif(Program& p, const std::string& fileName);
int viewBmp(Program& p, const std::string& fileName);
int viewPcx(Program& p, const std::string& fileName);
int viewJpeg(Program& p, const std::string& fileName);
int viewPng(Program& p, const std::string& fileName);

}  // namespace qv
