// A text file's look on the emulated VGA: the font its SAUCE record names and its letter
// spacing, loaded as a DOS viewer would load a user font, so that the one renderer draws it.
#pragma once

#include "formats/text/text_art.h"
#include "formats/text/text_font.h"
#include "machine/video.h"

namespace qv {

// Loads the font into the text screen just set: at its own cell height when fileHeight (the
// first screen of a viewing), else at the screen's (after the user changed the text size).
// The default font changes nothing.
void applyTextFont(Video& video, const TextFont& font, bool fileHeight);

// The record's font and letter spacing on the screen just set (the font at its own height
// on the first screen of a viewing): 8-pixel cells when it asks for them; 9-pixel cells come
// only with the 80-column sizes, which have them already.
void applyTextArtLook(Video& video, const TextArt& art, bool firstScreen);

}  // namespace qv
