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

// Shows the file at path with the row's picture decoder, whatever its first bytes are.
Result viewPicture(ViewingContext& p, const std::string& path, const FileFormat& format);

}  // namespace qv
