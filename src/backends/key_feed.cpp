/*
 * Keeps, for each key, the call and frame of its last press and the call of its last release, plus
 * a queue of keys held back in arrival order. due decides whether a key may go now, deliver
 * records it and sends its bytes, and beginCall drains the queue at the start of each call.
 */
#include "backends/key_feed.h"

#include <algorithm>

#include "machine/keyboard.h"

namespace qv {

// A release is due when its key was never pressed through the feed, or was pressed in an earlier
// call and an earlier frame. A press is due unless its key was released in this same call.
bool KeyFeed::due(const Key& k, uint64_t frame) const {
    if (k.frame > frame) return false;
    const KeyState& s = states_[keyIndex(k.code, k.extended)];
    if (k.down) return s.releaseCall != call_;
    return s.pressCall == 0 || (s.pressCall < call_ && s.pressFrame < frame);
}

void KeyFeed::deliver(Keyboard& keyboard, const Key& k, uint64_t frame) {
    KeyState& s = states_[keyIndex(k.code, k.extended)];
    if (k.down) {
        s.pressCall = call_;
        s.pressFrame = frame;
    } else {
        // A release of a key not pressed through the feed leaves releaseCall alone, so it makes no
        // later press wait.
        if (s.pressCall != 0) s.releaseCall = call_;
        s.pressCall = 0;
    }
    // An extended key goes out as E0h and then its code; a release sets bit 7.
    if (k.extended) keyboard.deliverScanCode(0xE0);
    keyboard.deliverScanCode(static_cast<uint8_t>(k.down ? k.code : k.code | 0x80));
}

void KeyFeed::beginCall(Keyboard& keyboard, uint64_t frame) {
    ++call_;
    // Draining stops at the first key not yet due, so every later key stays behind it and the
    // order holds.
    while (!waiting_.empty() && due(waiting_.front(), frame)) {
        const Key k = waiting_.front();
        waiting_.pop_front();
        deliver(keyboard, k, std::max(frame, k.frame));
    }
}

void KeyFeed::key(Keyboard& keyboard, uint8_t code, bool extended, bool down, uint64_t frame) {
    const Key k{frame, code, extended, down};
    if (waiting_.empty() && due(k, frame))
        deliver(keyboard, k, frame);
    else
        waiting_.push_back(k);
}

void KeyFeed::scanCode(Keyboard& keyboard, uint8_t code, uint64_t frame) {
    if (code == 0xE0) {
        prefixE0_ = true;
        return;
    }
    const bool extended = prefixE0_;
    prefixE0_ = false;
    key(keyboard, static_cast<uint8_t>(code & 0x7F), extended, (code & 0x80) == 0, frame);
}

void KeyFeed::taps(uint8_t code, bool extended, int count, uint64_t frame) {
    // With frame 10, count 2 and an empty queue: press at 10, release at 11, press at 12, release
    // at 13.
    if (!waiting_.empty()) frame = std::max(frame, waiting_.back().frame + 1);
    for (int i = 0; i < count; ++i) {
        const uint64_t at = frame + 2 * static_cast<uint64_t>(i);
        waiting_.push_back({at, code, extended, true});
        waiting_.push_back({at + 1, code, extended, false});
    }
}

}  // namespace qv
