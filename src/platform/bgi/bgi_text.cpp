// Text: the 8x8 default font (the ROM font, magnified by the character size) and the
// stroked fonts 1-10, read from Hershey font files when first chosen. A font that cannot be
// read leaves the default font in use; drawing goes on.
#include <algorithm>
#include <cmath>

#include "platform/bgi/bgi.h"
#include "platform/bgi/hershey_font.h"
#include "platform/cp437.h"

namespace qv {

using namespace bgi;

namespace {

// The Hershey file behind each stroked font number.
constexpr const char* kFontFiles[11] = {"",          "rowmant", "futural", "futuram",
                                        "gothiceng", "scripts", "rowmans", "scriptc",
                                        "rowmand",   "timesi",  "timesrb"};
// Pixels per font unit at character size 1 (size 4 gives capitals about 25 pixels high).
constexpr double kStrokeUnit = 0.3;
constexpr int kCapHeightUnits = HersheyFont::kBaseline - HersheyFont::kCapTop;

}  // namespace

const HersheyFont* Bgi::strokedFont() {
    size_t f = static_cast<size_t>(text_.font);
    if (f == 0 || f >= fonts_.size()) return nullptr;
    return fonts_[f].get();
}

void Bgi::settextstyle(int font, int direction, int charsize) {
    if (font < DEFAULT_FONT || font > BOLD_FONT ||
        (direction != HORIZ_DIR && direction != VERT_DIR)) {
        result_ = grError;
        return;
    }
    text_.direction = direction;
    text_.charsize = std::clamp(charsize, 0, 10);
    text_.font = font;
    size_t f = static_cast<size_t>(font);
    if (f == 0) return;
    if (!fontTried_[f]) {
        fontTried_[f] = true;
        auto loaded = std::make_unique<HersheyFont>();
        if (loaded->load(fontDirectory_ + "/" + kFontFiles[f] + ".jhf"))
            fonts_[f] = std::move(loaded);
    }
    if (!fonts_[f]) {
        result_ = grFontNotFound;
        text_.font = DEFAULT_FONT;
    }
}

void Bgi::settextjustify(int horiz, int vert) {
    if (horiz < LEFT_TEXT || horiz > RIGHT_TEXT || vert < BOTTOM_TEXT || vert > TOP_TEXT) {
        result_ = grError;
        return;
    }
    text_.horiz = horiz;
    text_.vert = vert;
}

double Bgi::strokeScale() const {
    return (text_.charsize == 0 ? 4 : text_.charsize) * kStrokeUnit;
}

int Bgi::textwidth(const std::string& text) {
    const HersheyFont* font = strokedFont();
    if (!font) return 8 * std::max(text_.charsize, 1) * static_cast<int>(text.size());
    int units = 0;
    for (unsigned char c : text) units += font->advance(c);
    return static_cast<int>(std::lround(units * strokeScale()));
}

int Bgi::textheight(const std::string& /*text*/) {
    if (!strokedFont()) return 8 * std::max(text_.charsize, 1);
    return static_cast<int>(std::lround(kCapHeightUnits * strokeScale()));
}

// Moves (x, y) from the justification point to the top left corner of the text's box on
// the screen; vertical text has its box turned.
void Bgi::justify(int width, int height, int* x, int* y) const {
    int boxW = text_.direction == HORIZ_DIR ? width : height;
    int boxH = text_.direction == HORIZ_DIR ? height : width;
    if (text_.horiz == CENTER_TEXT) *x -= boxW / 2;
    if (text_.horiz == RIGHT_TEXT) *x -= boxW;
    if (text_.vert == CENTER_TEXT) *y -= boxH / 2;
    if (text_.vert == BOTTOM_TEXT) *y -= boxH;
}

void Bgi::outtextxy(int x, int y, const std::string& text) {
    if (!active_ || text.empty()) return;
    int width = textwidth(text), height = textheight(text);
    justify(width, height, &x, &y);
    if (const HersheyFont* font = strokedFont())
        drawStrokedText(x, y, text, *font);
    else
        drawBitmapText(x, y, text);
}

void Bgi::outtext(const std::string& text) {
    outtextxy(cpX_, cpY_, text);
    if (text_.direction == HORIZ_DIR && text_.horiz == LEFT_TEXT) cpX_ += textwidth(text);
}

// Characters of the default font are drawn whole or not at all: one that would cross the
// viewport's (or the screen's) edge is left out.
void Bgi::drawBitmapText(int x, int y, const std::string& text) {
    int size = std::max(text_.charsize, 1), cell = 8 * size;
    bool vertical = text_.direction == VERT_DIR;
    int total = cell * static_cast<int>(text.size());
    int sx = x + view_.left, sy = y + view_.top;
    for (size_t i = 0; i < text.size(); ++i) {
        int along = static_cast<int>(i) * cell;
        int cx = vertical ? sx : sx + along;
        int cy = vertical ? sy + total - along - cell : sy;
        if (!inClip(cx, cy) || !inClip(cx + cell - 1, cy + cell - 1)) continue;
        const uint8_t* glyph = kFont8x8 + static_cast<uint8_t>(text[i]) * 8;
        for (int fy = 0; fy < 8; ++fy)
            for (int fx = 0; fx < 8; ++fx) {
                if (!(glyph[fy] & (0x80 >> fx))) continue;
                for (int a = 0; a < size; ++a)
                    for (int b = 0; b < size; ++b) {
                        if (vertical)
                            plotCopy(cx + fy * size + b, cy + cell - 1 - (fx * size + a), color_);
                        else
                            plotCopy(cx + fx * size + a, cy + fy * size + b, color_);
                    }
            }
    }
}

// Stroked glyphs are polylines in font units, scaled and (for vertical text) turned a
// quarter counter-clockwise, clipped pixel by pixel.
void Bgi::drawStrokedText(int x, int y, const std::string& text, const HersheyFont& font) {
    double scale = strokeScale();
    bool vertical = text_.direction == VERT_DIR;
    int width = textwidth(text);
    double pen = 0;
    auto toScreen = [&](const HersheyFont::Point& p, int left) {
        double along = pen + (p.x - left) * scale;
        double across = (p.y - HersheyFont::kCapTop) * scale;
        int px = static_cast<int>(std::lround(vertical ? x + across : x + along));
        int py = static_cast<int>(std::lround(vertical ? y + width - along : y + across));
        return pointtype{px, py};
    };
    for (unsigned char c : text) {
        const HersheyFont::Glyph& g = font.glyph(c);
        for (const auto& stroke : g.strokes) {
            pointtype prev = toScreen(stroke[0], g.left);
            if (stroke.size() == 1) drawLine(prev.x, prev.y, prev.x, prev.y, 0xFFFF, false, false);
            for (size_t i = 1; i < stroke.size(); ++i) {
                pointtype next = toScreen(stroke[i], g.left);
                drawLine(prev.x, prev.y, next.x, next.y, 0xFFFF, false, false);
                prev = next;
            }
        }
        pen += (g.right - g.left) * scale;
    }
}

}  // namespace qv
