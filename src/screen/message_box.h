// Framed message boxes over the text screen: the box frame every overlay draws, the
// result boxes the dispatcher shows after a viewer, and the short notices of the browser.
// Each box saves exactly the screen rows it covers and puts them back when it goes away.
#pragma once

#include <cstdint>
#include <string>

#include "formats/view_result.h"
#include "screen/machine_state.h"

namespace qv {

// Draws a frame from column x1 up to (not including) column x2, rows y1 to y2: single
// lines on the top and left, double lines on the right and bottom, blanks inside. Every
// cell takes the attribute.
void drawBox(MachineState& p, int x1, int y1, int x2, int y2, uint8_t attr);

// The box of a viewer's result code, with the reader's reason on a line of its own when it
// gives one; codes without a box show nothing. Waits for a key.
void showResultBox(MachineState& p, int resultCode, const std::string& reason = "");
// The box that says pictures need a VESA BIOS. Waits for a key.
void showVesaBox(MachineState& p);
// A notice that stays for 750 ms without waiting for a key (the browser's Alt-A and
// Alt-I): box from column x1 to x2 on rows 12-16, the text at (textCol, 14).
void showTimedNotice(MachineState& p, int x1, int x2, int textCol, const std::string& text);
// The same notice in a box fitted round the text in the middle of an 80-column screen.
void showCenteredNotice(MachineState& p, const std::string& text);

}  // namespace qv
