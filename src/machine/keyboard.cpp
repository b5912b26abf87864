/*
 * Turns raw scan-code bytes into 16-bit BIOS key codes and queues them, or passes every byte to an
 * installed hook instead. deliverScanCode routes each byte. biosTranslate keeps the E0h prefix
 * flag and the Shift, Ctrl and Alt states between bytes, and passes make codes to the static
 * translate. translate tries the function-key, navigation, keypad and main-key rules in that
 * order. Reads take codes from the front of the queue.
 */
#include "machine/keyboard.h"

#include "machine/key_codes.h"

namespace qv {

namespace {

// Character codes of the main keys (scan codes 02h-39h) without and with Shift.
const char kPlain[] =
    "\0\x1b"
    "1234567890-=\b\tqwertyuiop[]\r\0asdfghjkl;'`\0\\zxcvbnm,./\0*\0 ";
const char kShifted[] =
    "\0\x1b"
    "!@#$%^&*()_+\b\0QWERTYUIOP{}\r\0ASDFGHJKL:\"~\0|ZXCVBNM<>?\0*\0 ";

constexpr uint8_t kLeftShift = 0x2A, kRightShift = 0x36, kCtrl = 0x1D, kAlt = scan::kAlt;

bool isLetter(char c) {
    return c >= 'a' && c <= 'z';
}

// Packs the scan code into the high byte and the character into the low byte: code(0x1E, 'a')
// gives 1E61h.
uint16_t code(uint8_t scan, uint8_t ch) {
    return static_cast<uint16_t>((scan << 8) | ch);
}

uint16_t functionKey(uint8_t scan, bool shift, bool ctrl, bool alt) {
    // F1-F10 are 3Bh-44h; F11 and F12 57h and 58h.
    if (scan >= 0x3B && scan <= 0x44) {
        // Alt is tested before Ctrl and Ctrl before Shift, so only one modifier moves the code: F3
        // (3Dh) with Alt gives n 2 and 6A00h.
        int n = scan - 0x3B;
        if (alt) return code(static_cast<uint8_t>(0x68 + n), 0);
        if (ctrl) return code(static_cast<uint8_t>(0x5E + n), 0);
        if (shift) return code(static_cast<uint8_t>(0x54 + n), 0);
        return code(scan, 0);
    }
    int n = scan - 0x57;
    if (alt) return code(static_cast<uint8_t>(0x8B + n), 0);
    if (ctrl) return code(static_cast<uint8_t>(0x89 + n), 0);
    if (shift) return code(static_cast<uint8_t>(0x87 + n), 0);
    return code(static_cast<uint8_t>(0x85 + n), 0);
}

uint16_t navigationKey(uint8_t scan, bool ctrl) {
    if (!ctrl) return code(scan, 0);
    switch (scan) {
        case 0x47:
            return kKeyCtrlHome;
        case 0x48:
            return 0x8D00;
        case 0x49:
            return kKeyCtrlPgUp;
        case 0x4B:
            return 0x7300;
        case 0x4D:
            return 0x7400;
        case 0x4F:
            return kKeyCtrlEnd;
        case 0x50:
            return 0x9100;
        case 0x51:
            return kKeyCtrlPgDn;
        case 0x52:
            return 0x9200;
        case 0x53:
            return 0x9300;
        default:
            return code(scan, 0);
    }
}

}  // namespace

uint16_t Keyboard::translate(uint8_t scan, bool shift, bool ctrl, bool alt) {
    if ((scan >= 0x3B && scan <= 0x44) || scan == 0x57 || scan == 0x58)
        return functionKey(scan, shift, ctrl, alt);
    if (scan >= 0x47 && scan <= 0x53 && scan != 0x4A && scan != 0x4E)
        return navigationKey(scan, ctrl);
    if (scan == 0x4A) return code(scan, '-');
    if (scan == 0x4E) return code(scan, '+');
    // Scan codes at or past the length of kPlain, its terminator excluded, give no key code.
    if (scan >= sizeof(kPlain) - 1) return 0;
    char plain = kPlain[scan];
    if (scan == 0x01) return alt ? 0x0100 : 0x011B;
    if (scan == 0x0E) return alt ? 0x0E00 : ctrl ? 0x0E7F : 0x0E08;
    if (scan == 0x0F) return alt ? 0xA500 : ctrl ? 0x9400 : shift ? 0x0F00 : 0x0F09;
    if (scan == 0x1C) return alt ? 0x1C00 : ctrl ? 0x1C0A : 0x1C0D;
    if (scan == 0x39) return 0x3920;
    if (scan == 0x37) return alt ? 0x3700 : ctrl ? 0x9600 : 0x372A;
    if (plain == 0) return 0;
    if (alt) {
        // Scan codes 02h-0Dh move up by 76h under Alt, so 02h gives 7800h; other keys keep their
        // scan code with character 0.
        if (scan >= 0x02 && scan <= 0x0D) return code(static_cast<uint8_t>(scan + 0x76), 0);
        return code(scan, 0);
    }
    if (ctrl) {
        // Ctrl turns a letter into its position in the alphabet: 'a' on 1Eh gives 1E01h.
        if (isLetter(plain)) return code(scan, static_cast<uint8_t>(plain - 'a' + 1));
        switch (plain) {
            case '2':
                return 0x0300;
            case '6':
                return 0x071E;
            case '-':
                return 0x0C1F;
            case '[':
                return 0x1A1B;
            case ']':
                return 0x1B1D;
            case '\\':
                return 0x2B1C;
            default:
                return 0;
        }
    }
    return code(scan, static_cast<uint8_t>(shift ? kShifted[scan] : plain));
}

void Keyboard::deliverScanCode(uint8_t c) {
    // While a hook is installed biosTranslate never runs, so the E0h flag and the modifier states
    // keep the values they had before the hook.
    if (hook_) {
        hook_->onScanCode(c);
        return;
    }
    biosTranslate(c);
}

void Keyboard::biosTranslate(uint8_t c) {
    if (c == 0xE0) {
        prefixE0_ = true;
        return;
    }
    // The flag applies to this one byte only and is cleared before anything else, so an E0h
    // affects just the next byte.
    const bool extended = prefixE0_;
    prefixE0_ = false;
    const bool release = c & 0x80;
    const uint8_t scan = c & 0x7F;
    switch (scan) {
        case kLeftShift:
            // An E0h-prefixed 2Ah leaves the left Shift state alone; the other modifier bytes set
            // or clear their state with or without the prefix.
            if (!extended) leftShift_ = !release;
            return;
        case kRightShift:
            rightShift_ = !release;
            return;
        case kCtrl:
            ctrl_ = !release;
            return;
        case kAlt:
            alt_ = !release;
            return;
        default:
            break;
    }
    if (release) return;
    // The grey keypad's divide key comes as E0 35; the others map like their keypad twins.
    if (extended && scan == 0x35) {
        pushKey(0xE02F);
        return;
    }
    uint16_t key = translate(scan, shiftDown(), ctrl_, alt_);
    // A zero code is dropped except for Ctrl with 46h, which queues 0000h.
    if (key != 0 || (ctrl_ && scan == 0x46)) pushKey(key);
}

uint16_t Keyboard::takeKey() {
    if (queue_.empty()) return 0;
    uint16_t k = queue_.front();
    queue_.pop_front();
    return k;
}

void Keyboard::pushKey(uint16_t key) {
    // Codes that arrive while kQueueKeys are waiting are dropped.
    if (queue_.size() < kQueueKeys) queue_.push_back(key);
}

void Keyboard::pushFront(uint16_t key) {
    // Unlike pushKey, this does not check kQueueKeys, so the queue can hold more than 15 codes.
    queue_.push_front(key);
}

}  // namespace qv
