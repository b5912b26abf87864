// A RIPscrip file drawn on the 640x350, 16-colour graphics screen through the drawing
// library, with the pauses and the Esc check the caller's pacing gives: what the viewer
// shows and the export renders.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "formats/rip/rip_interpreter.h"
#include "formats/view_result.h"
#include "machine/renderer.h"
#include "screen/viewing_context.h"

namespace qv {

// Draws the file at path; `finished` gets the interpreter's stop flag and runs
// on the finished picture before the screen returns to text mode. kViewOk, kViewOpenFailed
// or kViewEgaFailed.
int drawRip(ViewingContext& p, const std::string& path, RipPacing& pacing, uint8_t lineDelayMs,
            const std::function<void(uint8_t stop)>& finished);

// Draws the file with no pauses and nothing to stop it, and renders the finished 640x350
// screen into out. Same results as drawRip.
int drawRipPicture(ViewingContext& p, const std::string& path, RgbImage* out);

}  // namespace qv
