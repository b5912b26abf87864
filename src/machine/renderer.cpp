#include "machine/renderer.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace qv {

namespace {

constexpr uint32_t kTextCells = Video::kTextMemoryBytes / 2;  // a power of two: addresses wrap

uint32_t rgbWord(uint8_t r, uint8_t g, uint8_t b) {
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}

void dacColors(const Video& v, uint32_t* out256) {
    const auto& dac = v.dac();
    for (int i = 0; i < 256; ++i)
        out256[i] = rgbWord(dacTo8(dac[i * 3]), dacTo8(dac[i * 3 + 1]), dacTo8(dac[i * 3 + 2]));
}

// Each byte of a glyph row spread into eight pixel masks, leftmost pixel first: a cell's
// pixels are then two vector operations instead of eight shifts and tests.
constexpr auto kGlyphRowMasks = [] {
    std::array<std::array<uint32_t, 8>, 256> masks{};
    for (int bits = 0; bits < 256; ++bits)
        for (int i = 0; i < 8; ++i) masks[bits][i] = ((bits >> (7 - i)) & 1) ? ~0u : 0u;
    return masks;
}();

// Where the cells of one scan line come from and how they look.
struct TextLineSource {
    const uint8_t* cells;       // character and attribute bytes
    uint32_t wrapMask;          // cell addresses wrap with this mask (text memory) or not at all
    const uint8_t* font;        // 32 bytes a glyph
    const uint8_t* secondFont;  // the glyphs of cells with bit 3 set, or null
    uint8_t foregroundMask;     // the colour plane enable
    bool nine;                  // 9-pixel cells
    bool blinkMode;             // attribute bit 7 blinks instead of brightening the background
    bool blinkHidden;           // blinking characters are in their hidden phase
    const uint32_t* colors;
    const uint32_t* own;  // colours of the cells' own, or null
    OwnColorLook look;
    const ExtraGlyph* const* extra = nullptr;  // glyphs in place of the font's, or null
};

// Writes the cells of one scan line. The ninth pixel of a 9-pixel cell is the background,
// except for the line-drawing characters C0h-DFh, which repeat their eighth pixel so that
// horizontal lines join.
void renderTextLine(const TextLineSource& s, uint32_t rowCell, int glyphLine, int cells,
                    uint32_t* dst) {
    const uint8_t* mem = s.cells;
    const uint32_t* colors = s.colors;
    const bool font512 = s.secondFont != nullptr;
    // Chosen once a line, so that a cell takes its glyph without a branch.
    const uint8_t* const fonts[2] = {s.font, font512 ? s.secondFont : s.font};
    for (int col = 0; col < cells; ++col) {
        uint32_t cell = (rowCell + static_cast<uint32_t>(col)) & s.wrapMask;
        uint8_t ch = mem[cell * 2];
        uint8_t attr = mem[cell * 2 + 1];
        uint32_t bg = colors[s.blinkMode ? (attr >> 4) & 7 : attr >> 4];
        uint32_t fg = colors[attr & s.foregroundMask];
        if (s.own != nullptr) {
            const uint32_t ownFg = s.own[cell * 2], ownBg = s.own[cell * 2 + 1];
            if (ownFg != 0) fg = ownColor(ownFg, s.look, false);
            if (ownBg != 0) bg = ownColor(ownBg, s.look, true);
        }
        if (s.blinkMode && (attr & 0x80) && s.blinkHidden) fg = bg;
        const uint8_t* font = fonts[(attr >> 3) & 1];
        uint8_t bits = font[ch * 32 + glyphLine];
        bool joins = ch >= 0xC0 && ch <= 0xDF;
        if (s.extra != nullptr && s.extra[cell] != nullptr) {
            bits = s.extra[cell]->rows[glyphLine];
            joins = s.extra[cell]->joinsNinth;
        }
        const uint32_t* mask = kGlyphRowMasks[bits].data();
        uint32_t diff = fg ^ bg;
        for (int i = 0; i < 8; ++i) dst[i] = bg ^ (diff & mask[i]);
        if (s.nine) {
            dst[8] = joins ? dst[7] : bg;
            dst += 9;
        } else {
            dst += 8;
        }
    }
}

void renderText(const Video& v, uint64_t frame, int firstY, int endY, RgbImage* out) {
    uint32_t colors[16];
    textColors(v, colors);
    const bool blinkHidden = (frame / 16) & 1;
    const TextLineSource source{
        v.textMemory(),     kTextCells - 1, v.font(),    v.secondFont(), v.colorPlaneEnable(),
        v.cellWidth() == 9, v.blink(),      blinkHidden, colors,         v.cellColorsOrNull(),
        v.ownColorLook()};
    const int cw = v.cellWidth(), chh = v.charHeight(), cols = v.textColumns();
    const int w = out->width;
    std::vector<uint32_t> line(static_cast<size_t>((cols + 2) * cw));
    for (int y = firstY; y < endY; ++y) {
        int scan = y + v.presetRowScan();
        uint32_t row = static_cast<uint32_t>(scan / chh);
        int glyphLine = scan % chh;
        uint32_t rowCell = v.startAddress() + row * v.lineOffset();
        uint32_t* dst = out->pixels.data() + static_cast<size_t>(y) * w;
        if (v.pixelPan() == 0) {
            renderTextLine(source, rowCell, glyphLine, cols, dst);
        } else {
            renderTextLine(source, rowCell, glyphLine, cols + 1, line.data());
            std::memcpy(dst, line.data() + v.pixelPan() % cw, static_cast<size_t>(w) * 4);
        }
    }
    // The cursor blinks every 16 frames in the last two scan lines but one of its cell.
    if (v.cursorVisible() && ((frame / 8) & 1) == 0 && v.cursorColumn() < cols &&
        v.cursorRow() * chh < out->height) {
        uint32_t cell =
            (v.startAddress() + v.cursorRow() * v.lineOffset() + v.cursorColumn()) % kTextCells;
        uint32_t fg = colors[v.textMemory()[cell * 2 + 1] & v.colorPlaneEnable() & 15];
        for (int gl = chh - 3; gl <= chh - 2; ++gl) {
            int y = v.cursorRow() * chh + gl - v.presetRowScan();
            if (y < firstY || y >= endY) continue;
            uint32_t* dst = out->pixels.data() + static_cast<size_t>(y) * w + v.cursorColumn() * cw;
            for (int i = 0; i < cw; ++i) dst[i] = fg;
        }
    }
}

void renderGraphics(const Video& v, const uint32_t* dac, RgbImage* out) {
    const uint8_t* mem = v.graphicsMemory();
    const int w = out->width, h = out->height;
    uint32_t* dst = out->pixels.data();
    switch (v.kind()) {
        case ScreenKind::Planar16: {
            uint32_t colors[16];
            for (int i = 0; i < 16; ++i) colors[i] = dac[v.attributePalette(i)];
            for (int i = 0; i < w * h; ++i) dst[i] = colors[mem[i] & 15];
            break;
        }
        case ScreenKind::Packed8:
            for (int y = 0; y < h; ++y) {
                const uint8_t* src = mem + static_cast<size_t>(y) * v.bytesPerLine();
                for (int x = 0; x < w; ++x) *dst++ = dac[src[x]];
            }
            break;
        case ScreenKind::Direct15:
        case ScreenKind::Direct16: {
            const bool is15 = v.kind() == ScreenKind::Direct15;
            for (int y = 0; y < h; ++y) {
                const uint8_t* src = mem + static_cast<size_t>(y) * v.bytesPerLine();
                for (int x = 0; x < w; ++x) {
                    uint32_t p = src[x * 2] | (src[x * 2 + 1] << 8);
                    *dst++ =
                        is15 ? rgbWord(fiveTo8((p >> 10) & 31), fiveTo8((p >> 5) & 31),
                                       fiveTo8(p & 31))
                             : rgbWord(fiveTo8(p >> 11), dacTo8((p >> 5) & 63), fiveTo8(p & 31));
                }
            }
            break;
        }
        case ScreenKind::Direct24:
            for (int y = 0; y < h; ++y) {
                const uint8_t* src = mem + static_cast<size_t>(y) * v.bytesPerLine();
                for (int x = 0; x < w; ++x)
                    *dst++ = rgbWord(src[x * 3 + 2], src[x * 3 + 1], src[x * 3]);
            }
            break;
        case ScreenKind::Text:
            break;
    }
}

}  // namespace

uint32_t ownColor(uint32_t c, OwnColorLook look, bool background) {
    c &= 0xFFFFFF;
    if (look == OwnColorLook::AsChosen) return c;
    if (look == OwnColorLook::Plain) return background ? 0 : 0xAAAAAA;
    const uint32_t y = (((c >> 16) & 255) * 77 + ((c >> 8) & 255) * 150 + (c & 255) * 29) >> 8;
    return (y << 16) | (y << 8) | y;
}

void textColors(const Video& video, uint32_t* out16) {
    uint32_t dac[256];
    dacColors(video, dac);
    for (int i = 0; i < 16; ++i) out16[i] = dac[video.attributePalette(i)];
}

void renderCellGrid(const CellGrid& grid, RgbImage* out) {
    const int cw = grid.nineDotCells ? 9 : 8;
    out->width = grid.columns * cw;
    out->height = grid.rows * grid.charHeight;
    out->pixels.resize(static_cast<size_t>(out->width) * out->height);
    const TextLineSource source{grid.cells,
                                UINT32_MAX,
                                grid.font,
                                grid.secondFont,
                                static_cast<uint8_t>(grid.colorPlaneEnable & 15),
                                grid.nineDotCells,
                                grid.blinkMode,
                                grid.blinkHidden,
                                grid.colors,
                                grid.cellColors,
                                grid.ownColorLook,
                                grid.extraGlyphs};
    for (int y = 0; y < out->height; ++y) {
        uint32_t rowCell = static_cast<uint32_t>(y / grid.charHeight * grid.columns);
        renderTextLine(source, rowCell, y % grid.charHeight, grid.columns,
                       out->pixels.data() + static_cast<size_t>(y) * out->width);
    }
}

void renderScreen(const Video& video, uint64_t frameCount, RgbImage* out) {
    out->width = video.pixelWidth();
    out->height = video.pixelHeight();
    out->pixels.resize(static_cast<size_t>(out->width) * out->height);
    uint32_t dac[256];
    dacColors(video, dac);
    if (video.isText())
        renderText(video, frameCount, 0, out->height, out);
    else
        renderGraphics(video, dac, out);
}

void renderTextRows(const Video& video, uint64_t frameCount, int firstY, int endY, RgbImage* out) {
    out->width = video.pixelWidth();
    out->height = video.pixelHeight();
    out->pixels.resize(static_cast<size_t>(out->width) * out->height);
    renderText(video, frameCount, std::max(firstY, 0), std::min(endY, out->height), out);
}

}  // namespace qv
