// The animated export: a file shown by its viewer on the virtual clock, every frame the
// screen showed written to a GIF, APNG or WebP file, from the moment the file is opened
// until it has been shown whole and held (export/frame_capture).
#pragma once

#include <string>

#include "app/program.h"
#include "app/run_options.h"
#include "formats/view_result.h"

namespace qv {

// What an animation written holds: its frames as captured (before frames too short for
// the format are merged), the virtual time its first frame starts, and its length.
struct AnimationStats {
    uint64_t frames = 0;
    double startMs = 0;
    double lengthMs = 0;
};

// Writes the animation of file to out (its extension names the format). A file the viewer
// cannot show gives the reason the still export gives, and nothing is written. With
// progress, a line on standard error tells the frames and the time played.
Result animateFile(Program& p, const std::string& file, const std::string& out,
                   const RunOptions& options, bool progress, AnimationStats* stats = nullptr);

// Sets the baud rate of --baud; a playback at a baud rate is shown live, as it arrives.
void applyAnimationSettings(Program& p, const RunOptions& options);

// The run of --export-animation OUT FILE: 0 when written, 1 when the file cannot be
// animated, 2 on a bad command line.
int runAnimationExport(Pc& pc, const RunOptions& options);

}  // namespace qv
