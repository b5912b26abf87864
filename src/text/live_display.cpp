/*
 * Builds the screen target that the ANSI interpreter draws into and plays a file through it. The
 * target clamps its size to text memory, scrolls by moving rows up in text memory after a retrace,
 * and maps iCE colours onto the blink setting.
 */
#include "text/live_display.h"

#include "frame/toolkit.h"

namespace qv {

ScreenTarget::ScreenTarget(Program& p, ScreenSize screen)
    : p_(p),
      keys_(p.viewerKeys),
      screen_(p.pc.video().textMemory()),
      rows_(std::max(screen.rows, 1)),
      columns_(std::max(screen.columns, 1)),
      margin_((columns_ - 80) / 2),
      ascii_(p.settings.colorType() == 2),
      delayMs_(p.charDelay) {
    // Never more cells than the text memory holds, whatever the current screen claims.
    constexpr int64_t kMaxCells = Video::kTextMemoryBytes / 2;
    // When the rows do not fit, only as many whole rows as fit are kept; if not one row fits, a
    // single row as wide as the memory is used.
    if (int64_t{rows_} * columns_ > kMaxCells) rows_ = static_cast<int>(kMaxCells / columns_);
    if (rows_ < 1) {
        rows_ = 1;
        columns_ = static_cast<int>(kMaxCells);
    }
    cells_ = int64_t{rows_} * columns_;
}

void ScreenTarget::iceColors(bool on) {
    setBlink(p_, !on);
}

void ScreenTarget::scrollUp() {
    p_.pc.waitRetrace();
    size_t rowBytes = size_t(columns_) * 2;
    std::memmove(screen_, screen_ + rowBytes, size_t(rows_ - 1) * rowBytes);
    std::memset(screen_ + size_t(rows_ - 1) * rowBytes, 0, rowBytes);
}

void playLive(Program& p, File& file, const ViewerPalettes& pals) {
    ScreenSize screen = setViewerTextMode(p, pals, p.settings.resolution(), p.settings.fontIndex());
    ByteReader reader(file);
    ScreenTarget target(p, screen);
    AnsiInterpreter<ScreenTarget> interpreter(reader, target);
    // Only a run that reads to its end waits here for an end key to go down.
    if (interpreter.run() == ReadEnd::Finished) {
        while (!endKeyDown(p.viewerKeys)) p.pc.waitRetrace();
    }
    waitEndKeysUp(p);
}

}  // namespace qv
