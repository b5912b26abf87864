#include "screen/viewer_keys.h"

#include "machine/key_codes.h"
#include "machine/pc.h"

namespace qv {

namespace {

// Keys not listed give nullptr, so their codes change no flag.
volatile uint8_t* flagFor(ViewerKeys& k, uint8_t pressCode) {
    switch (pressCode) {
        case scan::kUp:
            return &k.up;
        case scan::kDown:
            return &k.down;
        case scan::kLeft:
            return &k.left;
        case scan::kRight:
            return &k.right;
        case scan::kPgUp:
            return &k.pageUp;
        case scan::kPgDn:
            return &k.pageDown;
        case scan::kHome:
            return &k.home;
        case scan::kEnd:
            return &k.end;
        case scan::kEsc:
            return &k.escape;
        case scan::kEnter:
            return &k.enter;
        case scan::kSpace:
            return &k.space;
        case scan::kPadStar:
            return &k.padStar;
        case scan::kF2:
            return &k.f2;
        case scan::kF3:
            return &k.f3;
        case scan::kF4:
            return &k.f4;
        default:
            return nullptr;
    }
}

// With Up held and Down pressed, both flags become 0, so a viewer sees neither; the later releases
// clear flags that are already clear.
void cancelPair(volatile uint8_t& a, volatile uint8_t& b) {
    if (a && b) {
        a = 0;
        b = 0;
    }
}

}  // namespace

void applyViewerScanCode(ViewerKeys& k, uint8_t c) {
    if (c == scan::kAlt) k.altDown = 1;
    if (c == (scan::kAlt | scan::kBreakBit)) k.altDown = 0;
    if (c & scan::kBreakBit) {
        // The mask brings the value back to 8 bits after ~ promotes it to int.
        uint8_t press = c & ~scan::kBreakBit & 0xFF;
        if (volatile uint8_t* f = flagFor(k, press)) *f = 0;
        if (press == scan::kI) k.altI = 0;
        if (press == scan::kA) k.altA = 0;
    } else {
        if (volatile uint8_t* f = flagFor(k, c)) *f = 1;
        // Set by any arrow press and never cleared here.
        if (c == scan::kUp || c == scan::kDown || c == scan::kLeft || c == scan::kRight)
            k.arrowUsed = 1;
        if (c == scan::kI && k.altDown) k.altI = 1;
        if (c == scan::kA && k.altDown) k.altA = 1;
    }
    // Run after every code, so a cancelled pair cannot survive to the next one.
    cancelPair(k.up, k.down);
    cancelPair(k.left, k.right);
    cancelPair(k.home, k.end);
    cancelPair(k.pageUp, k.pageDown);
}

ViewerKeyboardHook::ViewerKeyboardHook(Pc& pc, ViewerKeys& keys) : pc_(pc), keys_(keys) {
    pc_.keyboard().installHook(this);
}

ViewerKeyboardHook::~ViewerKeyboardHook() {
    remove();
}

void ViewerKeyboardHook::remove() {
    // The guard keeps the destructor from calling removeHook a second time after an explicit
    // remove().
    if (!installed_) return;
    installed_ = false;
    pc_.keyboard().removeHook();
}

}  // namespace qv
