// Between a backend and the emulated keyboard. The viewers look at the keys held once a
// frame, after the backend has handed control back; a key pressed and released before that
// look would never be seen. So keys go to the keyboard in the order they came, except that a
// release waits until the program has had control back at least once since its press, and
// the frame has moved on since then: every tap, however short, is seen down for a frame. A
// press waits likewise for a call after the release of the same key, so that two quick taps
// are seen as two.
// Whatever comes after a release that waits, waits behind it (a Shift tapped before a letter
// still comes first). Both backends feed their keys, and their scripts' keys, through it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

namespace qv {

class Keyboard;

class KeyFeed {
  public:
    // The program hands control to the backend (a pause, a frame wait, an idle wait) in the
    // given frame: what waited and is due now goes to the keyboard.
    void beginCall(Keyboard& keyboard, uint64_t frame);
    // A key the user pressed or released in the given frame, during the current call.
    void key(Keyboard& keyboard, uint8_t code, bool extended, bool down, uint64_t frame);
    // A key's set-1 byte as the keyboard receives it (E0h prefixes included).
    void scanCode(Keyboard& keyboard, uint8_t code, uint64_t frame);
    // Taps made by the backend itself (steps of the mouse wheel), after every one already
    // waiting: each pressed at one call from the frame given on, released at a later call in
    // a later frame.
    void taps(uint8_t code, bool extended, int count, uint64_t frame);
    bool waiting() const { return !waiting_.empty(); }

  private:
    struct Key {
        uint64_t frame;  // not before this frame
        uint8_t code;
        bool extended;
        bool down;
    };
    struct KeyState {
        uint64_t pressCall = 0;  // 0: not held down through the feed
        uint64_t pressFrame = 0;
        uint64_t releaseCall = 0;
    };
    static int keyIndex(uint8_t code, bool extended) { return code + (extended ? 128 : 0); }
    bool due(const Key& k, uint64_t frame) const;
    void deliver(Keyboard& keyboard, const Key& k, uint64_t frame);

    std::deque<Key> waiting_;
    std::array<KeyState, 256> states_{};
    uint64_t call_ = 0;
    bool prefixE0_ = false;
};

}  // namespace qv
