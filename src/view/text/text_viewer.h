// The text viewer's entry point: opens a text file (ANSI art, plain text, anything the
// dispatcher does not hand elsewhere), interprets it into the scroll-back buffer and shows
// it, or plays it live onto the screen when the animation setting is on.
#pragma once

#include <string>

#include "formats/format_table.h"
#include "formats/view_result.h"
#include "screen/viewing_context.h"

namespace qv {

// Reads the file at path as text in the row's codes. Returns kViewOpenFailed when the file
// cannot be opened, kViewOk in every other case.
Result viewText(ViewingContext& p, const std::string& path, const FileFormat& format);

}  // namespace qv
