/*
 * Turns a key script, whitespace-separated tokens, into a list of timed events. These are scan
 * codes, with E0h prefixes, for presses and releases, plus shot, dump and drop markers that carry
 * absolute file names. A running time t_ starts at 0 and is moved on by waits and by full taps, so
 * events are appended in the order of their times. nextDue then hands them out one by one as the
 * clock passes them.
 */
#include "backends/key_script.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "dos/files.h"

namespace qv {

namespace {

// A full tap keeps its key down 100 ms, then waits 100 ms more, so each one takes 200 ms of script
// time.
constexpr double kHoldMs = 100;
constexpr double kGapMs = 100;

struct NamedKey {
    const char* name;
    uint8_t scan;
    bool extended;
};

const NamedKey kNamedKeys[] = {
    {"Esc", 0x01, false},    {"Enter", 0x1C, false},     {"Space", 0x39, false},
    {"Tab", 0x0F, false},    {"Backspace", 0x0E, false}, {"Up", 0x48, true},
    {"Down", 0x50, true},    {"Left", 0x4B, true},       {"Right", 0x4D, true},
    {"PgUp", 0x49, true},    {"PgDn", 0x51, true},       {"Home", 0x47, true},
    {"End", 0x4F, true},     {"Ins", 0x52, true},        {"Del", 0x53, true},
    {"KpStar", 0x37, false}, {"F1", 0x3B, false},        {"F2", 0x3C, false},
    {"F3", 0x3D, false},     {"F4", 0x3E, false},        {"F5", 0x3F, false},
    {"F6", 0x40, false},     {"F7", 0x41, false},        {"F8", 0x42, false},
    {"F9", 0x43, false},     {"F10", 0x44, false},       {"F11", 0x57, false},
    {"F12", 0x58, false},
};

// Characters of the main keyboard: unshifted and shifted rows by scan code.
const char kPlainRow[] =
    "\0\0"
    "1234567890-=\0\0qwertyuiop[]\0\0asdfghjkl;'`\0\\zxcvbnm,./";
const char kShiftRow[] =
    "\0\0"
    "!@#$%^&*()_+\0\0QWERTYUIOP{}\0\0ASDFGHJKL:\"~\0|ZXCVBNM<>?";

}  // namespace

// A character's index in a row is its scan code. The search starts at 2 and skips the zero
// entries. Space is handled first, since it is not in the rows. A character found in the shifted
// row also reports that Shift is needed.
bool charToScanCode(char c, uint8_t* scan, bool* shift) {
    if (c == ' ') {
        *scan = 0x39;
        *shift = false;
        return true;
    }
    for (size_t i = 2; i < sizeof(kPlainRow) - 1; ++i) {
        if (kPlainRow[i] == c && c != 0) {
            *scan = static_cast<uint8_t>(i);
            *shift = false;
            return true;
        }
        if (kShiftRow[i] == c && c != 0) {
            *scan = static_cast<uint8_t>(i);
            *shift = true;
            return true;
        }
    }
    return false;
}

// Named keys are matched exactly, case included. Otherwise a single character is lowered first, so
// "A" and "a" give the same key. A shifted character such as "!" gives its key with the shift
// dropped.
bool keyNameToScanCode(const std::string& name, uint8_t* scan, bool* extended) {
    for (const NamedKey& k : kNamedKeys) {
        if (name == k.name) {
            *scan = k.scan;
            *extended = k.extended;
            return true;
        }
    }
    if (name.size() == 1) {
        bool shift = false;
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        *extended = false;
        return charToScanCode(c, scan, &shift);
    }
    return false;
}

void KeyScript::scan(uint8_t code, bool extended) {
    if (extended) events_.push_back({t_, ScriptEvent::Kind::ScanCode, 0xE0, {}});
    events_.push_back({t_, ScriptEvent::Kind::ScanCode, code, {}});
}

bool KeyScript::tap(const std::string& keyName, bool press, bool release, std::string* error) {
    std::vector<uint8_t> modifiers;
    std::string name = keyName;
    for (;;) {
        // Prefixes are peeled off in any order and number: "Ctrl+Alt+Del" gives the Ctrl and Alt
        // codes and the name "Del". The size check keeps a bare "Alt+" as a name, which then fails
        // as unknown.
        if (name.rfind("Alt+", 0) == 0 && name.size() > 4) {
            modifiers.push_back(0x38);
            name = name.substr(4);
        } else if (name.rfind("Ctrl+", 0) == 0 && name.size() > 5) {
            modifiers.push_back(0x1D);
            name = name.substr(5);
        } else if (name.rfind("Shift+", 0) == 0 && name.size() > 6) {
            modifiers.push_back(0x2A);
            name = name.substr(6);
        } else {
            break;
        }
    }
    uint8_t code = 0;
    bool extended = false;
    if (!keyNameToScanCode(name, &code, &extended)) {
        *error = "unknown key name '" + keyName + "'";
        return false;
    }
    // Modifiers go down before the key and come up after it, in reverse order.
    if (press) {
        for (uint8_t m : modifiers) scan(m, false);
        scan(code, extended);
    }
    // Time moves only on a full tap; a press or a release alone, from +Key or -Key, happens at the
    // current time.
    if (press && release) t_ += kHoldMs;
    if (release) {
        scan(static_cast<uint8_t>(code | 0x80), extended);
        for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
            scan(static_cast<uint8_t>(*it | 0x80), false);
    }
    if (press && release) t_ += kGapMs;
    return true;
}

bool KeyScript::parseToken(const std::string& token, std::string* error) {
    if (token.rfind("wait:", 0) == 0) {
        char* end = nullptr;
        double ms = std::strtod(token.c_str() + 5, &end);
        if (*end != '\0' || ms < 0) {
            *error = "bad wait '" + token + "'";
            return false;
        }
        t_ += ms;
        return true;
    }
    if (token.rfind("shot:", 0) == 0 || token.rfind("dump:", 0) == 0 ||
        token.rfind("drop:", 0) == 0) {
        ScriptEvent e;
        e.timeMs = t_;
        // The first letters tell the kinds apart: 's' is a shot, 'u' in second place is a dump,
        // and anything else is a drop.
        e.kind = token[0] == 's'   ? ScriptEvent::Kind::Shot
                 : token[1] == 'u' ? ScriptEvent::Kind::Dump
                                   : ScriptEvent::Kind::Drop;
        // The file name is made absolute when the script is parsed, not when the event plays.
        e.file = absoluteFromHere(token.substr(5));
        events_.push_back(e);
        return true;
    }
    if (token.rfind("type:", 0) == 0) {
        for (char c : token.substr(5)) {
            uint8_t code = 0;
            bool shift = false;
            if (!charToScanCode(c, &code, &shift)) {
                *error = std::string("cannot type '") + c + "'";
                return false;
            }
            if (shift) scan(0x2A, false);
            scan(code, false);
            t_ += kHoldMs;
            scan(static_cast<uint8_t>(code | 0x80), false);
            // 0xAA is the release of the Shift code 0x2A (0x2A | 0x80).
            if (shift) scan(0xAA, false);
            t_ += kGapMs;
        }
        return true;
    }
    if (token[0] == '+' && token.size() > 1) return tap(token.substr(1), true, false, error);
    if (token[0] == '-' && token.size() > 1) return tap(token.substr(1), false, true, error);
    // The last '*' splits off a count: "Down*3" taps Down three times and "Down*0" taps nothing.
    // If what follows is not a whole number, the whole token stays a key name, and tap reports it
    // as unknown.
    size_t star = token.rfind('*');
    int times = 1;
    std::string name = token;
    if (star != std::string::npos && star > 0 && star + 1 < token.size()) {
        char* end = nullptr;
        long n = std::strtol(token.c_str() + star + 1, &end, 10);
        if (*end == '\0' && n >= 0) {
            times = static_cast<int>(n);
            name = token.substr(0, star);
        }
    }
    for (int i = 0; i < times; ++i)
        if (!tap(name, true, true, error)) return false;
    return true;
}

bool KeyScript::parse(const std::string& script, std::string* error) {
    size_t i = 0;
    while (i < script.size()) {
        while (i < script.size() && std::isspace(static_cast<unsigned char>(script[i]))) ++i;
        size_t j = i;
        while (j < script.size() && !std::isspace(static_cast<unsigned char>(script[j]))) ++j;
        // Each run of non-space characters is one token; the first bad token stops the parse with
        // its message.
        if (j > i && !parseToken(script.substr(i, j - i), error)) return false;
        i = j;
    }
    // endMs_ is the time after the last token, trailing waits and taps included.
    endMs_ = t_;
    return true;
}

bool KeyScript::nextDue(double nowMs, ScriptEvent* event) {
    // Only the next event is looked at: events were appended as t_ moved on, so none further down
    // the list is due earlier.
    if (next_ >= events_.size() || events_[next_].timeMs > nowMs) return false;
    *event = events_[next_++];
    return true;
}

}  // namespace qv
