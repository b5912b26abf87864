#include "backends/terminal/terminal_keys.h"

#include <cstdlib>

#include "backends/key_script.h"
#include "machine/key_codes.h"

namespace qv {

namespace {

constexpr char kEsc = '\x1b';

TermKey key(uint8_t code, bool extended = false) {
    TermKey k;
    k.code = code;
    k.extended = extended;
    return k;
}

// A character typed on its own: the key that types it, with Shift or Ctrl as needed. False
// for bytes that name no key (other control codes).
bool charKey(unsigned char c, TermKey* k) {
    switch (c) {
        case '\r':
        case '\n':
            *k = key(scan::kEnter);
            return true;
        case '\t':
            *k = key(scan::kTab);
            return true;
        case 0x7F:
        case 0x08:
            *k = key(scan::kBackspace);
            return true;
        case kEsc:
            *k = key(scan::kEsc);
            return true;
        default:
            break;
    }
    if (c >= 1 && c <= 26) {
        *k = key(scan::letter(static_cast<char>('A' + c - 1)));
        k->ctrl = true;
        return true;
    }
    uint8_t code = 0;
    bool shift = false;
    if (c < 0x20 || c >= 0x7F || !charToScanCode(static_cast<char>(c), &code, &shift)) return false;
    *k = key(code);
    k->shift = shift;
    return true;
}

// The modifiers of xterm's second parameter: 1 + Shift 1, Alt 2, Ctrl 4.
void applyModifiers(int param, TermKey* k) {
    if (param < 2) return;
    const int m = param - 1;
    k->shift = m & 1;
    k->alt = m & 2;
    k->ctrl = m & 4;
}

// The keys of CSI n ~.
bool tildeKey(int n, TermKey* k) {
    struct Entry {
        int n;
        uint8_t code;
        bool extended;
    };
    static constexpr Entry kTilde[] = {
        {1, scan::kHome, true}, {2, 0x52, true},        {3, 0x53, true},
        {4, scan::kEnd, true},  {5, scan::kPgUp, true}, {6, scan::kPgDn, true},
        {7, scan::kHome, true}, {8, scan::kEnd, true},  {11, scan::kF1, false},
        {12, scan::kF2, false}, {13, scan::kF3, false}, {14, scan::kF4, false},
        {15, scan::kF5, false}, {17, scan::kF6, false}, {18, scan::kF7, false},
        {19, scan::kF8, false}, {20, 0x43, false},      {21, 0x44, false},
        {23, 0x57, false},      {24, 0x58, false},
    };
    for (const Entry& e : kTilde) {
        if (e.n == n) {
            *k = key(e.code, e.extended);
            return true;
        }
    }
    return false;
}

// The keys of a final letter (CSI x, SS3 x): arrows, Home, End, F1-F4.
bool letterKey(char c, TermKey* k) {
    switch (c) {
        case 'A':
            *k = key(scan::kUp, true);
            return true;
        case 'B':
            *k = key(scan::kDown, true);
            return true;
        case 'C':
            *k = key(scan::kRight, true);
            return true;
        case 'D':
            *k = key(scan::kLeft, true);
            return true;
        case 'H':
            *k = key(scan::kHome, true);
            return true;
        case 'F':
            *k = key(scan::kEnd, true);
            return true;
        case 'P':
            *k = key(scan::kF1);
            return true;
        case 'Q':
            *k = key(scan::kF2);
            return true;
        case 'R':
            *k = key(scan::kF3);
            return true;
        case 'S':
            *k = key(scan::kF4);
            return true;
        default:
            return false;
    }
}

// The numbers of a parameter string "a;b;c" (an empty one counts as 0).
std::vector<int> parameters(const std::string& text) {
    std::vector<int> out(1, 0);
    for (char c : text) {
        if (c == ';')
            out.push_back(0);
        else if (c >= '0' && c <= '9' && out.back() < 100000)
            out.back() = out.back() * 10 + (c - '0');
    }
    return out;
}

}  // namespace

void TermKeyDecoder::feed(const char* bytes, size_t size, double nowMs, std::vector<TermKey>* out) {
    if (buffer_.empty()) since_ = nowMs;
    buffer_.append(bytes, size);
    while (!buffer_.empty()) {
        const size_t used = decodeOne(out);
        if (used == 0) return;  // waits for the rest
        buffer_.erase(0, used);
        since_ = nowMs;
    }
}

void TermKeyDecoder::expire(double nowMs, std::vector<TermKey>* out) {
    if (buffer_.empty() || nowMs < since_ + kEscTimeoutMs) return;
    if (buffer_ == "\x1b") out->push_back(key(scan::kEsc));
    buffer_.clear();
}

size_t TermKeyDecoder::decodeOne(std::vector<TermKey>* out) {
    const auto c = static_cast<unsigned char>(buffer_[0]);
    if (c != kEsc) {
        if (c >= 0x80) {
            // A character beyond ASCII: the PC keyboard has no key for it; its bytes go.
            const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            return buffer_.size() >= length ? length : 0;
        }
        TermKey k;
        if (charKey(c, &k)) out->push_back(k);
        return 1;
    }
    if (buffer_.size() < 2) return 0;
    const char next = buffer_[1];
    if (next == '[') return decodeCsi(out);
    if (next == 'O') return decodeSs3(out);
    if (next == 'P' || next == ']' || next == '_' || next == '^' || next == 'X')
        return skipString();  // a late answer to a query, not keys
    if (next == kEsc) {
        // Esc pressed twice: the first is a key of its own.
        out->push_back(key(scan::kEsc));
        return 1;
    }
    TermKey k;
    if (charKey(static_cast<unsigned char>(next), &k)) {
        k.alt = true;
        out->push_back(k);
    }
    return 2;
}

size_t TermKeyDecoder::decodeCsi(std::vector<TermKey>* out) {
    // The Linux console's F1-F5: ESC [ [ A-E.
    if (buffer_.size() >= 3 && buffer_[2] == '[') {
        if (buffer_.size() < 4) return 0;
        const char f = buffer_[3];
        if (f >= 'A' && f <= 'E') out->push_back(key(static_cast<uint8_t>(scan::kF1 + (f - 'A'))));
        return 4;
    }
    size_t i = 2;
    while (i < buffer_.size() && buffer_[i] >= 0x20 && buffer_[i] <= 0x3F) ++i;
    if (i >= buffer_.size()) return 0;
    const char final = buffer_[i];
    if (final < 0x40 || final > 0x7E) return i;  // broken off: dropped, the byte after it kept
    const std::string params = buffer_.substr(2, i - 2);
    const std::vector<int> p = parameters(params);
    TermKey k;
    if (!params.empty() && params[0] == '<') {
        // SGR mouse report: button;x;y M or m. Buttons 64 and 65 are the wheel.
        if (final == 'M' && (p[0] == 64 || p[0] == 65)) {
            k.wheel = p[0] == 64 ? 1 : -1;
            out->push_back(k);
        }
        return i + 1;
    }
    if (!params.empty() && (params[0] < '0' || params[0] > ';')) return i + 1;  // ?, >, =: replies
    if (final == '~') {
        if (tildeKey(p[0], &k)) {
            applyModifiers(p.size() > 1 ? p[1] : 0, &k);
            out->push_back(k);
        }
    } else if (final == 'Z') {
        k = key(scan::kTab);
        k.shift = true;
        out->push_back(k);
    } else if (letterKey(final, &k)) {
        applyModifiers(p.size() > 1 ? p[1] : 0, &k);
        out->push_back(k);
    }
    return i + 1;
}

size_t TermKeyDecoder::decodeSs3(std::vector<TermKey>* out) {
    if (buffer_.size() < 3) return 0;
    TermKey k;
    const char final = buffer_[2];
    if (letterKey(final, &k)) {
        out->push_back(k);
    } else if (final == 'M') {
        out->push_back(key(scan::kEnter, true));  // keypad Enter in application mode
    }
    return 3;
}

size_t TermKeyDecoder::skipString() {
    // Up to the string terminator ESC \ or BEL.
    for (size_t i = 2; i < buffer_.size(); ++i) {
        if (buffer_[i] == '\a') return i + 1;
        if (buffer_[i] == kEsc && i + 1 < buffer_.size() && buffer_[i + 1] == '\\') return i + 2;
    }
    return 0;
}

}  // namespace qv
