// Text sizes and colour types of the text viewers: the eight viewing sizes (four 80-column
// sizes through the scan-line count and ROM font, four 132-column VESA modes), the grey and
// flat palettes, and the key actions shared by the line and smooth viewers.
#pragma once

#include <array>
#include <cstdint>

#include "formats/text/file_ice.h"
#include "screen/toolkit.h"
#include "screen/viewing_context.h"

namespace qv {

// The colour register each text colour 0-15 shows through.
inline constexpr std::array<uint8_t, 16> textPaletteIndex = {0,  1,  2,  3,  4,  5,  20, 7,
                                                             56, 57, 58, 59, 60, 61, 62, 63};

// The palettes of colour types Gray and Ascii; Ansi is Program::savedTextPalette.
struct ViewerPalettes {
    Palette gray{};
    Palette ascii{};
};

void buildViewerPalettes(ViewerPalettes& pals);
// The palette of colour type 0 Ansi, 1 Gray, 2 Ascii.
const uint8_t* colorTypePalette(const ViewingContext& p, const ViewerPalettes& pals, int colorType);

struct ScreenSize {
    int rows = 25;
    int columns = 80;
};

constexpr int kLargestTextSize = 7;
constexpr int kLargestTextSizeWithoutVesa = 3;

// The screen of text size fontIndex (0-7): 80 columns at 25, 28, 43 and 50 rows, then 132
// columns at 25, 43, 50 and 60.
ScreenSize textSizeOf(int fontIndex);

// Sets the screen for viewing in size fontIndex (0-7), hides the cursor, switches to bright
// backgrounds for iCE colours, reads the mode's palette into savedTextPalette and fades in
// the palette of the colour type. With a graphics resolution nothing changes and the size
// of the current text screen is returned.
ScreenSize setViewerTextMode(ViewingContext& p, const ViewerPalettes& pals, int resolution,
                             int fontIndex);
// The same without the fade: the palette is left black for the caller to set.
ScreenSize enterViewerTextMode(ViewingContext& p, int resolution, int fontIndex);

// The largest size the text-size key reaches.
int largestTextSize(const ViewingContext& p);

// Key actions shared by the viewers, each after its key has been released.
void nextColorType(ViewingContext& p, const ViewerPalettes& pals);  // F4, with its cross-fade
void toggleIceColor(ViewingContext& p);                             // Alt+I
bool toggleAutoScroll(ViewingContext& p, bool autoscroll);          // Alt+A: the new flag

// For one viewing of a file that chooses iCE colours itself: the setting follows the file,
// and afterwards goes back to what it was, unless Alt+I changed it meanwhile.
class FileIceScope {
  public:
    FileIceScope(ViewingContext& p, FileIce ice);
    ~FileIceScope();
    FileIceScope(const FileIceScope&) = delete;
    FileIceScope& operator=(const FileIceScope&) = delete;

  private:
    ViewingContext& p_;
    FileIce ice_;
    bool before_;
};

// Spins frame by frame until the flag is 0.
void waitKeyUp(ViewingContext& p, const volatile uint8_t& flag);
// Until Esc, Space and Enter are all up.
void waitEndKeysUp(ViewingContext& p);
inline bool endKeyDown(const ViewerKeys& k) {
    return k.escape || k.space || k.enter;
}

}  // namespace qv
