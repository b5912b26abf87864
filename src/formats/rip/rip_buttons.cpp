// Level 1 drawing: button styles and buttons, icons and text regions. Buttons are drawn
// pixel by pixel in copy mode whatever the current write mode and line style: recess, bevel,
// base image, sunken edge, chisel, autostamp, label with its hotkey, and the selected state.
#include <algorithm>
#include <cctype>

#include "formats/rip/rip_icons.h"
#include "formats/rip/rip_interpreter.h"

namespace qv {

namespace {

enum : int {
    kClipboardButton = 1,
    kChisel = 8,
    kRecess = 16,
    kDropShadow = 32,
    kAutostamp = 64,
    kIconButton = 128,
    kPlainButton = 256,
    kBevel = 512,
    kMouseButton = 1024,
    kUnderline = 2048,
    kHotIcons = 4096,
    kAdjustVertical = 8192,
    kRadioGroup = 16384,
    kSunken = 32768,
};
enum : int { kCheckGroup = 1, kHighlight = 2, kLeftJustify = 8, kRightJustify = 16 };

// Rows from the top of a text cell to the capitals' top, the baseline and the lowest
// descender pixel, per font and size 1-10, as the format publishes them (three of its
// misprints mended from their neighbours).
struct Metric {
    uint16_t top, base, drop;
};
constexpr Metric kMetrics[11][10] = {
    {{0, 6, 7},
     {0, 13, 15},
     {0, 20, 23},
     {0, 27, 31},
     {0, 34, 39},
     {0, 41, 47},
     {0, 48, 55},
     {0, 55, 63},
     {0, 62, 71},
     {0, 69, 79}},
    {{6, 18, 22},
     {6, 20, 24},
     {8, 23, 28},
     {10, 31, 38},
     {13, 41, 50},
     {16, 51, 62},
     {20, 62, 76},
     {25, 77, 94},
     {30, 93, 114},
     {40, 124, 152}},
    {{2, 5, 6},
     {2, 6, 7},
     {2, 6, 7},
     {3, 9, 11},
     {4, 12, 14},
     {5, 15, 18},
     {6, 18, 22},
     {7, 22, 27},
     {9, 27, 33},
     {12, 36, 44}},
    {{7, 19, 23},
     {7, 21, 25},
     {9, 24, 29},
     {11, 32, 39},
     {14, 42, 51},
     {18, 53, 64},
     {22, 64, 78},
     {28, 80, 97},
     {33, 96, 117},
     {44, 128, 156}},
    {{7, 19, 23},
     {7, 21, 25},
     {9, 24, 29},
     {11, 32, 39},
     {14, 42, 51},
     {18, 53, 64},
     {22, 64, 78},
     {28, 80, 97},
     {33, 96, 117},
     {44, 128, 156}},
    {{10, 22, 29},
     {10, 24, 32},
     {12, 27, 36},
     {16, 37, 49},
     {21, 49, 65},
     {26, 61, 80},
     {32, 74, 98},
     {40, 92, 122},
     {48, 111, 147},
     {63, 147, 195}},
    {{9, 21, 25},
     {9, 23, 27},
     {11, 26, 31},
     {14, 35, 42},
     {18, 46, 56},
     {23, 58, 69},
     {28, 70, 84},
     {35, 87, 104},
     {42, 105, 126},
     {56, 140, 168}},
    {{5, 17, 21},
     {5, 19, 23},
     {7, 22, 27},
     {9, 30, 37},
     {12, 40, 49},
     {15, 50, 61},
     {19, 61, 75},
     {24, 77, 93},
     {29, 92, 113},
     {39, 123, 151}},
    {{8, 20, 24},
     {8, 22, 26},
     {10, 25, 30},
     {13, 34, 41},
     {17, 45, 54},
     {22, 57, 68},
     {27, 69, 83},
     {34, 86, 103},
     {41, 104, 125},
     {54, 139, 167}},
    {{7, 32, 38},
     {7, 35, 41},
     {9, 40, 47},
     {12, 54, 64},
     {16, 72, 85},
     {20, 96, 106},
     {25, 109, 129},
     {31, 136, 161},
     {38, 164, 194},
     {51, 219, 259}},
    {{11, 35, 39},
     {13, 39, 43},
     {14, 44, 49},
     {19, 59, 66},
     {27, 79, 88},
     {33, 99, 110},
     {39, 119, 133},
     {49, 149, 166},
     {59, 179, 200},
     {79, 239, 267}},
};

Metric metricOf(const bgi::textsettingstype& t) {
    int size = t.charsize;
    if (size == 0) size = t.font == bgi::DEFAULT_FONT ? 1 : 4;
    return kMetrics[std::clamp(t.font, 0, 10)][std::clamp(size, 1, 10) - 1];
}

// Characters that reach below the baseline.
bool hasDescender(const std::string& text) {
    for (unsigned char c : text) {
        if (c == 'Q' || c == 'g' || c == 'j' || c == 'p' || c == 'q' || c == 'y' || c == 0x80 ||
            c == 0x87 || c == 0x98 || c == 0x9F || c == 0xAB || c == 0xAC ||
            (c >= 0xB0 && c <= 0xDF) || c == 0xE6 || c == 0xF4)
            return true;
    }
    return false;
}

// Where left and right labels sit against the centred position, as the classic terminal's
// screenshots show them: a row lower beside plain buttons; level beside icon and clipboard
// buttons, a row higher when those are bevelled. A label with descenders and no vertical
// adjustment sits half the descenders' depth lower still.
int sideLabelShift(const Metric& m, bool image, int bevel, bool adjust, bool descender) {
    int shift = image ? (bevel > 0 ? -1 : 0) : 1;
    if (descender && !adjust) shift += (m.drop - m.base) / 2;
    return shift;
}

// The chisel's insets by the base's height.
void chiselInsets(int height, int* xi, int* yi) {
    static const int kRows[][3] = {{12, 1, 1},   {25, 3, 2},   {40, 4, 3},
                                   {75, 6, 5},   {150, 7, 5},  {200, 8, 6},
                                   {250, 10, 7}, {300, 11, 8}, {1 << 30, 13, 9}};
    for (const auto& r : kRows) {
        if (height < r[0]) {
            *xi = r[1], *yi = r[2];
            return;
        }
    }
}

// The pieces of a button's text: icon, label and host command, split at the first two "<>".
void splitButtonText(const std::string& text, std::string* icon, std::string* label) {
    size_t first = text.find("<>");
    *icon = text.substr(0, first);
    if (first == std::string::npos) return;
    size_t second = text.find("<>", first + 2);
    *label = text.substr(first + 2,
                         second == std::string::npos ? std::string::npos : second - first - 2);
}

// Pixel drawing in copy mode, clipped to the viewport.
struct Painter {
    Bgi& bgi;
    void pixel(int x, int y, int c) const { bgi.putpixel(x, y, c); }
    void hline(int x1, int x2, int y, int c) const {
        for (int x = x1; x <= x2; ++x) pixel(x, y, c);
    }
    void vline(int x, int y1, int y2, int c) const {
        for (int y = y1; y <= y2; ++y) pixel(x, y, c);
    }
    void outline(int l, int t, int r, int b, int c) const {
        hline(l, r, t, c), hline(l, r, b, c);
        vline(l, t, b, c), vline(r, t, b, c);
    }
    // Top and left edges in `topLeft`, bottom and right in `bottomRight`, corners apart.
    void ring(int l, int t, int r, int b, int topLeft, int bottomRight, int corner) const {
        hline(l + 1, r - 1, t, topLeft), vline(l, t + 1, b - 1, topLeft);
        hline(l + 1, r - 1, b, bottomRight), vline(r, t + 1, b - 1, bottomRight);
        pixel(l, t, corner), pixel(r, t, corner), pixel(l, b, corner), pixel(r, b, corner);
    }
};

int blockWidth(const std::vector<uint8_t>& b) {
    return (b[0] | (b[1] << 8)) + 1;
}
int blockHeight(const std::vector<uint8_t>& b) {
    return (b[2] | (b[3] << 8)) + 1;
}

}  // namespace

void RipInterpreter::buttonStyle() {
    RipButtonStyle s;
    s.width = number(), s.height = number(), s.orient = number();
    int high = number();
    s.flags = high * 36 * 36 + number();
    s.bevel = number(), s.fore = number() & 15, s.shadow = number() & 15;
    s.bright = number() & 15, s.dark = number() & 15, s.surface = number() & 15;
    s.group = number(), s.flags2 = number(), s.underline = number() & 15;
    s.corner = number() & 15;
    style_ = s;
}

void RipInterpreter::button() {
    int x0 = number(), y0 = number(), x1 = number(), y1 = number();
    int hotkey = number();
    int flags = reader_.readRipDigit();
    reader_.readRipDigit();
    std::string icon, label;
    splitButtonText(reader_.readRipText(), &icon, &label);
    if (viewportOff_) return;
    const RipButtonStyle& s = style_;
    std::vector<uint8_t> image;
    int left = x0, top = y0, right, bottom;
    if (s.flags & kClipboardButton) {
        if (clipboard_.empty()) return;
        image = clipboard_;
    } else if (s.flags & kIconButton) {
        if (!findIcon(icon, &image)) return;
    } else if (!(s.flags & kPlainButton)) {
        return;
    }
    if (!image.empty()) {
        right = left + blockWidth(image) - 1, bottom = top + blockHeight(image) - 1;
    } else if (s.width > 0 && s.height > 0) {
        right = left + s.width - 1, bottom = top + s.height - 1;
    } else {
        // The far corner given is one past the last pixel. Corners given the wrong way round
        // are put in order, and the face is at least one pixel wide and high, so that the
        // thin ridges art files draw this way keep their face.
        left = std::min(x0, x1), top = std::min(y0, y1);
        right = std::max(left, std::max(x0, x1) - 1);
        bottom = std::max(top, std::max(y0, y1) - 1);
    }
    const int b = (s.flags & kBevel) ? std::max(s.bevel, 1) : 0;
    const Painter paint{bgi_};
    if (s.flags & kRecess) {
        paint.outline(left - b - 1, top - b - 1, right + b + 1, bottom + b + 1, 0);
        paint.ring(left - b - 2, top - b - 2, right + b + 2, bottom + b + 2, s.dark, s.bright,
                   s.corner);
    }
    for (int k = 1; k <= b; ++k)
        paint.ring(left - k, top - k, right + k, bottom + k, s.bright, s.dark, s.corner);
    if (image.empty()) {
        for (int y = top; y <= bottom; ++y) paint.hline(left, right, y, s.surface);
    } else {
        bgi_.putimage(left, top, image.data(), image.size(), bgi::COPY_PUT);
    }
    if (s.flags & kSunken) paint.ring(left, top, right, bottom, s.dark, s.bright, s.corner);
    if (s.flags & kChisel) {
        int xi = 1, yi = 1;
        chiselInsets(bottom - top + 1, &xi, &yi);
        paint.outline(left + xi, top + yi, right - xi - 1, bottom - yi - 1, s.dark);
        paint.pixel(right - xi, top + yi, s.dark);
        paint.pixel(left + xi, bottom - yi, s.dark);
        paint.outline(left + xi + 1, top + yi + 1, right - xi, bottom - yi, s.bright);
    }
    const bool stamped = (s.flags & kAutostamp) != 0;
    if (stamped) {
        clipboard_.assign(bgi_.imageBytes(left - b, top - b, right + b, bottom + b), 0);
        if (!bgi_.getimage(left - b, top - b, right + b, bottom + b, clipboard_.data(),
                           clipboard_.size()))
            clipboard_.clear();
        style_.flags &= ~(kIconButton | kPlainButton | kChisel | kBevel | kAutostamp | kSunken);
        style_.flags |= kClipboardButton;
    }
    if (!label.empty())
        drawButtonLabel(label, hotkey, left, top, right, bottom, b + ((s.flags & kRecess) ? 2 : 0),
                        !image.empty() || stamped);
    bool selectable = (s.flags & kRadioGroup) || (s.flags2 & kCheckGroup);
    if ((flags & 1) && selectable && (s.flags & kIconButton) && (s.flags & kHotIcons)) {
        // A selected hot icon shows its .HIC picture, or the icon inverted without one.
        std::vector<uint8_t> hot;
        std::string hotName = icon.substr(0, icon.find('.')) + ".HIC";
        if (findIcon(hotName, &hot))
            bgi_.putimage(left, top, hot.data(), hot.size(), bgi::COPY_PUT);
        else
            bgi_.putimage(left, top, image.data(), image.size(), bgi::NOT_PUT);
    } else if ((flags & 1) && selectable) {
        for (int y = top - b; y <= bottom + b; ++y)
            for (int x = left - b; x <= right + b; ++x) paint.pixel(x, y, bgi_.getpixel(x, y) ^ 15);
    }
}

// The label in the current font and size, always horizontal, placed by the style's
// orientation around the base (left, top)-(right, bottom); `outer` is the bevel and recess
// around it, `image` says the base is an icon or the clipboard (its centred label sits a
// row lower).
void RipInterpreter::drawButtonLabel(const std::string& label, int hotkey, int left, int top,
                                     int right, int bottom, int outer, bool image) {
    const RipButtonStyle& s = style_;
    bgi::textsettingstype saved;
    bgi_.gettextsettings(&saved);
    bgi_.settextstyle(saved.font, bgi::HORIZ_DIR, saved.charsize);
    const Metric m = metricOf(saved);
    const int tw = bgi_.textwidth(label);
    const int orient = s.orient;
    const bool side = orient == 1 || orient == 3;
    const bool adjust = (s.flags & kAdjustVertical) != 0;
    const int bevel = outer - ((s.flags & kRecess) ? 2 : 0);
    // Centred on the capitals' height, from their top to the baseline; above, centred and
    // below, the vertical adjustment counts the descenders in.
    int h = m.base - m.top;
    if (adjust && !side && hasDescender(label)) h = m.drop - m.top;
    int middle = top + ((bottom - top) - h) / 2 - m.top;
    int lx = left + ((right - left + 1) - tw) / 2, ly = middle + (image ? 1 : 0);
    if (orient == 0) ly = top - outer - 3 - m.drop;
    if (orient == 4) ly = bottom + outer + 2 - m.top;
    if (side) {
        lx = orient == 1 ? left - outer - 8 - tw : right + outer + 8;
        ly = middle + sideLabelShift(m, image, bevel, adjust, hasDescender(label));
    }
    if (!side) {
        if (s.flags2 & kLeftJustify) lx = left - bevel + ((s.flags & kChisel) ? 20 : 10);
        if (s.flags2 & kRightJustify) lx = right + 1 + bevel - 10 - tw;
    }
    const int savedColor = bgi_.getcolor();
    const int savedX = bgi_.getx(), savedY = bgi_.gety();
    if (s.flags & kDropShadow) {
        bgi_.setcolor(s.shadow);
        bgi_.outtextxy(lx + 1, ly + 1, label);
    }
    bgi_.setcolor(s.fore);
    bgi_.outtextxy(lx, ly, label);
    size_t at = label.find(static_cast<char>(hotkey));
    if ((s.flags & kMouseButton) && at != std::string::npos) {
        const int cx = lx + bgi_.textwidth(label.substr(0, at));
        const std::string ch = label.substr(at, 1);
        if (s.flags2 & kHighlight) {
            bgi_.setcolor(s.underline);
            bgi_.outtextxy(cx, ly, ch);
        }
        if (s.flags & kUnderline) {
            const int y = ly + m.base + (hasDescender(ch) ? 4 : 3);
            const int x2 = cx + bgi_.textwidth(ch) - 2;
            const Painter paint{bgi_};
            if (s.flags & kDropShadow) paint.hline(cx + 1, x2 + 1, y + 1, s.shadow);
            paint.hline(cx, x2, y, s.underline);
        }
    }
    bgi_.setcolor(savedColor);
    bgi_.moveto(savedX, savedY);
    bgi_.settextstyle(saved.font, saved.direction, saved.charsize);
}

// |1I: the icon at (x, y) in the put mode; one that would cross the screen's left or right
// edge is not drawn. A missing icon draws nothing and says nothing.
void RipInterpreter::loadIcon() {
    int x = number(), y = number(), mode = number();
    int toClipboard = reader_.readRipDigit();
    number();
    std::string name = reader_.readRipText();
    if (viewportOff_) return;
    std::vector<uint8_t> image;
    if (!findIcon(name, &image)) return;
    bgi::viewporttype v;
    bgi_.getviewsettings(&v);
    int screenX = x + v.left;
    if (screenX < 0 || screenX + blockWidth(image) > Bgi::kWidth) return;
    bgi_.putimage(x, y, image.data(), image.size(), std::clamp(mode, 0, 4));
    if (toClipboard) clipboard_ = image;
}

namespace {

std::string iconKey(const std::string& name) {
    std::string key = name.find('.') == std::string::npos ? name + ".ICN" : name;
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

}  // namespace

// |1W: a file must not write files on the viewer's disk; the clipboard is kept under the
// name for this viewing, so that later icons of that name find it.
void RipInterpreter::writeIcon() {
    reader_.readRipDigit();
    std::string name = reader_.readRipText();
    if (!clipboard_.empty() && !name.empty()) sessionIcons_[iconKey(name)] = clipboard_;
}

bool RipInterpreter::findIcon(const std::string& name, std::vector<uint8_t>* block) const {
    auto kept = sessionIcons_.find(iconKey(name));
    if (kept != sessionIcons_.end()) {
        *block = kept->second;
        return true;
    }
    return loadRipIcon(iconDirectories_, name, block);
}

// |1T: the region's rectangle; its lines start at its top.
void RipInterpreter::beginTextRegion() {
    int x1 = number(), y1 = number(), x2 = number(), y2 = number();
    number();
    if (viewportOff_) return;
    regionOpen_ = true;
    regionLeft_ = x1, regionRight_ = x2, regionBottom_ = y2, regionY_ = y1;
}

// |1t: one line, always horizontal, one text height below the one before; a line that would
// end below the region is dropped. Justified lines spread the spare pixels over their gaps.
void RipInterpreter::regionText() {
    int justify = reader_.readRipDigit();
    std::string line = reader_.readRipText();
    if (!regionOpen_ || viewportOff_) return;
    bgi::textsettingstype saved;
    bgi_.gettextsettings(&saved);
    bgi_.settextstyle(saved.font, bgi::HORIZ_DIR, saved.charsize);
    const int height = bgi_.textheight(line);
    if (regionY_ + height - 1 <= regionBottom_) {
        int extra = (regionRight_ - regionLeft_ + 1) - bgi_.textwidth(line);
        int gaps = static_cast<int>(std::count(line.begin(), line.end(), ' '));
        if (justify && extra > 0 && gaps > 0) {
            int x = regionLeft_, gap = 0;
            size_t start = 0;
            for (;;) {
                size_t end = line.find(' ', start);
                std::string word = line.substr(start, end - start);
                bgi_.outtextxy(x, regionY_, word);
                if (end == std::string::npos) break;
                x += bgi_.textwidth(word + " ") + extra / gaps + (gap < extra % gaps ? 1 : 0);
                ++gap;
                start = end + 1;
            }
        } else {
            bgi_.outtextxy(regionLeft_, regionY_, line);
        }
    }
    regionY_ += height;
    bgi_.settextstyle(saved.font, saved.direction, saved.charsize);
}

}  // namespace qv
