// The line viewer: shows the filled scroll-back buffer one screenful per frame in the text
// size of the settings and moves through it by whole lines while keys are held. A canvas
// wider than the screen pans by columns with Left and Right, gliding while they are held as
// the BIN viewer does. With smooth scrolling chosen, an 80x25 screen and a text longer than
// the screen, the smooth viewer runs instead (and pans the same way).
#pragma once

#include <cstdint>

#include "formats/text/text_art.h"
#include "screen/beyond_banks.h"
#include "screen/text_modes.h"
#include "screen/viewing_context.h"
#include "view/glide.h"
#include "view/text/scrollback_buffer.h"

namespace qv {

// Everything one viewing of the buffer shares between the line and the smooth viewer.
struct TextViewing {
    ViewingContext& p;
    ScrollbackBuffer& buffer;
    const ViewerPalettes& pals;
    uint32_t lines = 0;
    ScreenSize screen;
    bool autoscroll = false;
    GlideAxis pan;  // pixels, eight a column, for a canvas wider than the screen
    int panTick = 0;
    const TextArt* art = nullptr;  // what the file's SAUCE record says, when known
    // Glyphs of characters code page 437 lacks, loaded with every text size, or none.
    const BeyondBanks* beyond = nullptr;
};

constexpr int kPanTopSpeed = 16;  // pixels a frame: two columns

// The first canvas column on the screen.
int panColumn(const TextViewing& v);
// Left and Right: one frame of the glide across a canvas wider than the screen.
void panByKeys(TextViewing& v);

// Returns when Esc, Space or Enter has been pressed and released.
void runLineViewer(ViewingContext& p, ScrollbackBuffer& buffer, const ViewerPalettes& pals,
                   uint32_t lines, const TextArt* art = nullptr,
                   const BeyondBanks* beyond = nullptr);

// Sets the viewing screen in the text size of the settings, with the file's font and letter
// spacing and the glyphs of its characters code page 437 lacks.
// The font named by the record is loaded at its own height on the first screen, at the
// size's height after F3.
void enterViewingScreen(TextViewing& v, bool firstScreen);

// F4 (next colour type), Alt+A (auto scroll), Alt+I (iCE colours) and F2 (the SAUCE box),
// each acted on once its key is up.
void actOnToggleKeys(TextViewing& v);

// Copies one screenful of buffer lines from byte offset top to the screen, with the cells'
// own colours when the text has any. A canvas narrower than the screen sits in the middle of
// an 80-column area (so 80 columns sit in the middle of 132) and the other columns are left
// alone; a wider one shows from the pan column on.
void copyScreenful(TextViewing& v, uint32_t top, int lineCount);

}  // namespace qv
