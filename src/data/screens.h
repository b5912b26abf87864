// The program's own artwork: crunched text screens, the splash picture and the browser font.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv {

// A text screen in crunched form, decoded by uncrunchScreen.
struct CrunchedScreen {
  const uint8_t* bytes;
  size_t length;
};

extern const CrunchedScreen kBrowserScreen;  // 28 rows, drawn from row 1
extern const CrunchedScreen kOptionsScreen;  // 28 rows
extern const CrunchedScreen kExitScreen;     // 12 rows

// 320x200 pixels, one palette index each, rows top to bottom.
extern const uint8_t kSplashPicture[64000];
// 256 colours of red, green, blue, each 0-63.
extern const uint8_t kSplashPalette[768];

// The browser's own 8x14 character set: 256 glyphs, 14 rows of one byte, bit 7 leftmost.
extern const uint8_t kBrowserFont8x14[256 * 14];

}  // namespace qv
