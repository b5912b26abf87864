// The line viewer: shows the filled scroll-back buffer one screenful per frame in the text
// size of the settings and moves through it by whole lines while keys are held. With smooth
// scrolling chosen, an 80x25 screen and a text longer than the screen, the smooth viewer
// runs instead.
#pragma once

#include <cstdint>

#include "frame/program.h"
#include "text/scrollback_buffer.h"
#include "text/text_modes.h"

namespace qv {

// Everything one viewing of the buffer shares between the line and the smooth viewer.
struct TextViewing {
    Program& p;
    ScrollbackBuffer& buffer;
    const ViewerPalettes& pals;
    uint32_t lines = 0;
    ScreenSize screen;
    bool autoscroll = false;
};

// Returns when Esc, Space or Enter has been pressed and released.
void runLineViewer(Program& p, ScrollbackBuffer& buffer, const ViewerPalettes& pals,
                   uint32_t lines);

// F4 (next colour type), Alt+A (auto scroll) and Alt+I (iCE colours), each acted on once
// its key is up.
void actOnToggleKeys(TextViewing& v);

// Copies one screenful of buffer lines from byte offset top to the screen; on 132-column
// screens the 80 columns sit in the middle and the other columns are left alone.
void copyScreenful(TextViewing& v, uint32_t top, int lineCount);

}  // namespace qv
