// The picture viewer: a picture file full-screen, in the mode that suits it, drawn row by
// row as its decoder reads it (Esc while drawing returns at once; an animation stops for
// any key), then a wait for a key. Returns a result and leaves the screen in the
// picture's mode.
#pragma once

#include <string>

#include "formats/format_table.h"
#include "formats/view_result.h"
#include "screen/viewing_context.h"

namespace qv {

// The reason that goes with kViewOk when a picture that needs true colour (a GIF whose
// images bring colour tables of their own) was shown through a palette, because the card
// has no direct-colour mode of its size.
extern const char* const kColoursReducedNote;

// Shows the file at path with the row's picture decoder, whatever its first bytes are.
Result viewPicture(ViewingContext& p, const std::string& path, const FileFormat& format);

}  // namespace qv
