// The viewers' keyboard hook: while a text or BIN viewer runs it receives the raw scan
// codes instead of the BIOS and keeps ViewerKeys, one flag per key that is down now.
#pragma once

#include <cstdint>

#include "machine/keyboard.h"

namespace qv {

struct ViewerKeys {
    volatile uint8_t up = 0, down = 0, left = 0, right = 0;
    volatile uint8_t pageUp = 0, pageDown = 0, home = 0, end = 0;
    volatile uint8_t escape = 0, enter = 0, space = 0, padStar = 0;
    volatile uint8_t f2 = 0, f3 = 0, f4 = 0, altI = 0, altA = 0;
    volatile uint8_t altDown = 0;
    volatile uint8_t arrowUsed = 0;
};

// Applies one scan code to the flags: presses set, releases clear, the pair rule cancels
// opposite keys held together.
void applyViewerScanCode(ViewerKeys& keys, uint8_t code);

class Pc;

// Installs the hook for as long as it lives: every path out of a viewer removes it.
class ViewerKeyboardHook : public KeyboardHook {
  public:
    ViewerKeyboardHook(Pc& pc, ViewerKeys& keys);
    ~ViewerKeyboardHook() override;
    ViewerKeyboardHook(const ViewerKeyboardHook&) = delete;
    ViewerKeyboardHook& operator=(const ViewerKeyboardHook&) = delete;
    void onScanCode(uint8_t code) override { applyViewerScanCode(keys_, code); }
    // Puts the previous handler back now (before a BIOS keyboard wait).
    void remove();

  private:
    Pc& pc_;
    ViewerKeys& keys_;
    bool installed_ = true;
};

}  // namespace qv
