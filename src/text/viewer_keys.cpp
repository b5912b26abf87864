/*
 * Turns raw scan codes into the held-key flags that the viewers poll. A press sets a flag, and the
 * same code with the top bit set clears it. The hook is installed on construction and stays until
 * remove or destruction.
 */
#include "text/viewer_keys.h"

#include "platform/pc.h"

namespace qv {

namespace {

volatile uint8_t* flagFor(ViewerKeys& k, uint8_t pressCode) {
    switch (pressCode) {
        case 0x48:
            return &k.up;
        case 0x50:
            return &k.down;
        case 0x4B:
            return &k.left;
        case 0x4D:
            return &k.right;
        case 0x49:
            return &k.pageUp;
        case 0x51:
            return &k.pageDown;
        case 0x47:
            return &k.home;
        case 0x4F:
            return &k.end;
        case 0x01:
            return &k.escape;
        case 0x1C:
            return &k.enter;
        case 0x39:
            return &k.space;
        case 0x37:
            return &k.padStar;
        case 0x3C:
            return &k.f2;
        case 0x3D:
            return &k.f3;
        case 0x3E:
            return &k.f4;
        default:
            return nullptr;
    }
}

void cancelPair(volatile uint8_t& a, volatile uint8_t& b) {
    if (a && b) {
        a = 0;
        b = 0;
    }
}

}  // namespace

void applyViewerScanCode(ViewerKeys& k, uint8_t c) {
    if (c == 0x38) k.altDown = 1;
    if (c == 0xB8) k.altDown = 0;
    if (c & 0x80) {
        uint8_t press = c & 0x7F;
        if (volatile uint8_t* f = flagFor(k, press)) *f = 0;
        if (press == 0x17) k.altI = 0;
        if (press == 0x1E) k.altA = 0;
    } else {
        if (volatile uint8_t* f = flagFor(k, c)) *f = 1;
        // Only this line sets arrowUsed; the viewers reset it, and the glide needs it before it
        // slows down or bounces.
        if (c == 0x48 || c == 0x50 || c == 0x4B || c == 0x4D) k.arrowUsed = 1;
        if (c == 0x17 && k.altDown) k.altI = 1;
        if (c == 0x1E && k.altDown) k.altA = 1;
    }
    // Opposite keys held together cancel: both flags drop, so neither direction wins.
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
    if (!installed_) return;
    installed_ = false;
    pc_.keyboard().removeHook();
}

}  // namespace qv
