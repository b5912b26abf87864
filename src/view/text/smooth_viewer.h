// The smooth scrolling viewer: moves the 80x25 view of the scroll-back buffer by single scan
// lines with momentum. Whole lines move by copying the buffer window again, the scan lines
// within a line through the preset row scan; the start address stays at the screen's top.
#pragma once

#include "view/text/line_viewer.h"

namespace qv {

constexpr int kSmoothTopSpeed = 30;  // scan lines per frame
constexpr int kScanLinesPerRow = 16;

// Runs until Esc, Space or Enter is down; waits for their release and returns.
void runSmoothViewer(TextViewing& v);

}  // namespace qv
