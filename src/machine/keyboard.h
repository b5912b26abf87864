// The emulated keyboard: backends deliver scan-code make and break bytes (with the E0h
// prefix for extended keys) through deliverScanCode. With no hook installed the BIOS
// translation turns them into 16-bit key codes (scan code * 256 + character) in a queue of
// 15 keys, tracking Shift, Ctrl and Alt. With a hook installed the hook receives every raw
// byte instead, as the keyboard interrupt would, and the queue receives nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace qv {

// The viewers' keyboard interrupt handler. Called synchronously by deliverScanCode.
class KeyboardHook {
  public:
    virtual ~KeyboardHook() = default;
    virtual void onScanCode(uint8_t code) = 0;
};

class Keyboard {
  public:
    static constexpr size_t kQueueKeys = 15;

    void deliverScanCode(uint8_t code);

    // BIOS keyboard services (function 01h, 00h) and DOS flush (0Ch).
    bool keyWaiting() const { return !queue_.empty(); }
    uint16_t peekKey() const { return queue_.empty() ? 0 : queue_.front(); }
    uint16_t takeKey();  // 0 when the queue is empty
    void flush() { queue_.clear(); }
    // Puts a key code into the queue as the BIOS would (also used to keep the second byte
    // of an extended key waiting).
    void pushKey(uint16_t code);
    void pushFront(uint16_t code);

    // Interrupt vector 9.
    void installHook(KeyboardHook* hook) { hook_ = hook; }
    void removeHook() { hook_ = nullptr; }
    bool hookInstalled() const { return hook_ != nullptr; }

    bool shiftDown() const { return leftShift_ || rightShift_; }
    bool ctrlDown() const { return ctrl_; }
    bool altDown() const { return alt_; }

    // The BIOS key code a make code gives with the given shift states; 0 for none.
    static uint16_t translate(uint8_t scan, bool shift, bool ctrl, bool alt);

  private:
    void biosTranslate(uint8_t code);

    std::deque<uint16_t> queue_;
    KeyboardHook* hook_ = nullptr;
    bool prefixE0_ = false;
    bool leftShift_ = false, rightShift_ = false, ctrl_ = false, alt_ = false;
};

}  // namespace qv
