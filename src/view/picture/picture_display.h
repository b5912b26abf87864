// Putting pictures on the screen: the choice of a video mode for a picture's size and pixel
// type, the two tables of picture modes, row output through the 64 KB window and palette
// loading. The viewers decode rows and hand them here; nothing else touches video memory.
#pragma once

#include <array>
#include <cstdint>

#include "formats/picture/picture_sink.h"
#include "formats/picture/pixel_rows.h"
#include "screen/picture_modes.h"
#include "screen/viewing_context.h"

namespace qv {

// Writes count pixels (already in the mode's own byte layout) at screen position x, y.
using PutRowRoutine = void (*)(ViewingContext& p, const uint8_t* pixels, int count, int x, int y);
// Loads count RGB triples of 8-bit components (0 means 256).
using SetPaletteRoutine = void (*)(ViewingContext& p, const uint8_t* rgb, int count);

struct ModeRoutines {
    uint16_t mode = 0;
    PutRowRoutine putRow = nullptr;
    PutRowRoutine readBackRow = nullptr;  // never called
    SetPaletteRoutine setPalette = nullptr;
    SetPaletteRoutine readBackPalette = nullptr;  // never called
};

// The routines of the 21 picture modes and one all-zero row for a mode that is not in the
// table.
const std::array<ModeRoutines, kPictureModeCount + 1>& modeRoutines();
// The row for a mode, or the all-zero row.
const ModeRoutines& findModeRoutines(uint16_t mode);

// Positions both VESA windows at a 64 KB bank, in units of the mode's window granularity.
void setBank(ViewingContext& p, uint16_t bank);
// Row output through the banked window, for every picture mode including 13h. Pixels
// outside the screen of the current mode are dropped.
void putRowBanked(ViewingContext& p, const uint8_t* pixels, int count, int x, int y);
// Row output for mode 13h: 320 bytes a line, no banks. Clipped like putRowBanked.
void putRow13h(ViewingContext& p, const uint8_t* pixels, int count, int x, int y);
// Loads RGB triples with 8-bit components into the DAC (shifted to 6 bits); 0 means 256.
void setDacPalette(ViewingContext& p, const uint8_t* rgb, int count);
// Writes all 256 DAC registers from 768 bytes of 6-bit values.
void dacSetAll(ViewingContext& p, const uint8_t* rgb6);

// The display for one picture in one mode. Construction enters the mode.
class PictureDisplay {
  public:
    PictureDisplay(ViewingContext& p, uint16_t mode);

    bool failed() const { return failed_ != 0; }
    uint16_t mode() const { return mode_; }
    const ModeDescriptor& descriptor() const { return descriptor_; }
    bool hasPalette() const { return routines_.setPalette != nullptr; }
    void setPalette(const uint8_t* rgb, int count);
    void putRow(const uint8_t* pixels, int count, int x, int y) {
        if (routines_.putRow) routines_.putRow(p_, pixels, count, x, y);
    }
    // The offsets that centre a picture of this size, halved towards zero; negative when
    // the picture is larger than the screen (putRow clips).
    int centreX(uint16_t pictureWidth) const { return (descriptor_.width - pictureWidth) / 2; }
    int centreY(uint16_t pictureHeight) const { return (descriptor_.height - pictureHeight) / 2; }

  private:
    ViewingContext& p_;
    uint8_t failed_ = 0;
    uint16_t mode_ = 0;
    ModeDescriptor descriptor_;
    ModeRoutines routines_;
};

}  // namespace qv
