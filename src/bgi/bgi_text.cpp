// Text: the 8x8 default font (the ROM font, magnified by the character size) and the
// stroked fonts 1-10 from their tables.
#include <algorithm>
#include <cmath>

#include "bgi/bgi.h"
#include "bgi/stroke_fonts.h"
#include "data/fonts.h"

namespace qv {

using namespace bgi;

namespace {

// The character sizes 1-10 as fractions of the fonts' own size (size 4); 0 is size 4.
constexpr int kScaleNum[11] = {1, 3, 2, 3, 1, 4, 5, 2, 5, 3, 4};
constexpr int kScaleDen[11] = {1, 5, 3, 4, 1, 3, 3, 1, 2, 1, 1};

// The code whose glyph a character draws: -1 for codes the font lacks; control codes that
// it has draw its "?".
int glyphCode(const StrokeFont& font, uint8_t c) {
    if (c < font.first || c >= font.first + font.count) return -1;
    return c < 32 ? '?' : c;
}

}  // namespace

const StrokeFont* Bgi::strokedFont() const {
    if (text_.font < TRIPLEX_FONT || text_.font > BOLD_FONT) return nullptr;
    return &kStrokeFonts[text_.font - 1];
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
}

void Bgi::settextjustify(int horiz, int vert) {
    if (horiz < LEFT_TEXT || horiz > RIGHT_TEXT || vert < BOTTOM_TEXT || vert > TOP_TEXT) {
        result_ = grError;
        return;
    }
    text_.horiz = horiz;
    text_.vert = vert;
}

// A length in font units at the current size, cut toward zero as the classic library does.
int Bgi::strokeScaled(int units) const {
    size_t size = static_cast<size_t>(text_.charsize);
    return units * kScaleNum[size] / kScaleDen[size];
}

int Bgi::textwidth(const std::string& text) {
    const StrokeFont* font = strokedFont();
    if (!font) return 8 * std::max(text_.charsize, 1) * static_cast<int>(text.size());
    int units = 0;
    for (unsigned char c : text) {
        int code = glyphCode(*font, c);
        if (code >= 0) units += font->widths[code - 32];
    }
    return strokeScaled(units);
}

// The stroked fonts' height reaches from the capitals' top to the lowest descender.
int Bgi::textheight(const std::string& /*text*/) {
    const StrokeFont* font = strokedFont();
    if (!font) return 8 * std::max(text_.charsize, 1);
    return strokeScaled(font->top - font->descender);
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
    if (const StrokeFont* font = strokedFont())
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

// Stroked glyphs are drawn from the baseline, which lies the text's height below the top of
// its box, each point scaled and cut toward zero on its own; every glyph starts where the
// previous one's scaled advance ended. Vertical text is turned a quarter counter-clockwise
// and runs upward from the bottom of its box. Lines are solid, thin and copied.
void Bgi::drawStrokedText(int x, int y, const std::string& text, const StrokeFont& font) {
    const bool vertical = text_.direction == VERT_DIR;
    const int height = textheight(text);
    int ox = vertical ? x + height : x, oy = vertical ? y + textwidth(text) : y + height;
    for (unsigned char c : text) {
        int code = glyphCode(font, c);
        if (code < 0) continue;
        size_t i = static_cast<size_t>(code - 32);
        int px = ox, py = oy;
        for (uint16_t k = font.glyphs[i]; k < font.glyphs[i + 1]; ++k) {
            const StrokePoint& p = font.points[k];
            int dx = strokeScaled(p.x), dy = strokeScaled(p.y);
            int nx = vertical ? ox - dy : ox + dx, ny = vertical ? oy - dx : oy - dy;
            if (!p.move) drawLine(px, py, nx, ny, 0xFFFF, false, false);
            px = nx, py = ny;
        }
        int advance = strokeScaled(font.widths[i]);
        if (vertical)
            oy -= advance;
        else
            ox += advance;
    }
}

}  // namespace qv
