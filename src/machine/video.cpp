/*
 * Keeps the emulated VGA's state and applies BIOS and VESA mode sets, font loads, DAC writes and
 * window writes to it. A mode set runs in a fixed order: resetDisplayState, then clearMemory, then
 * setTextLayout or setGraphicsLayout, which load the font and set the geometry the renderer reads.
 * Most operations that change what is shown bump changes_. graphicsWritten_ records how far
 * graphics memory may hold non-zero bytes, so clearing touches only that front part.
 */
#include "machine/video.h"

#include <algorithm>
#include <cstring>

#include "data/fonts.h"
#include "machine/video_tables.h"

namespace qv {

// Starts in mode 3; with nextScanLineCode_ at 2 that is 80 columns of 400 scan lines with the
// 16-pixel font.
Video::Video() : graphicsMemory_(kGraphicsMemoryBytes) {
    biosSetMode(3);
}

int Video::cellWidth() const {
    return (nineDotMode_ && !eightPixelCells_) ? 9 : 8;
}

int Video::pixelWidth() const {
    return isText() ? cols_ * cellWidth() : width_;
}

int Video::pixelHeight() const {
    return isText() ? scanLines_ : height_;
}

// Turning cellColorsOn_ off hides the cell colour layer without freeing it; the next cellColors
// call clears it again.
void Video::resetDisplayState() {
    ++changes_;
    loadDefaultTextDac(dac_.data());
    for (int i = 0; i < 16; ++i) attrPalette_[i] = kDefaultAttributePalette[i];
    blink_ = true;
    cursorCol_ = cursorRow_ = 0;
    cursorVisible_ = true;
    startAddress_ = 0;
    presetRowScan_ = 0;
    pixelPan_ = 0;
    eightPixelCells_ = false;
    windowBase_ = 0;
    cellColorsOn_ = false;
    fontBankBit3Clear_ = fontBankBit3Set_ = 0;
    colorPlaneEnable_ = 0x0F;
    glyphCodePoints_.fill(0);
}

// The layer holds kTextMemoryBytes words, two for each of the 16384 cells. Every call counts as a
// change, since the caller gets a writable pointer.
uint32_t* Video::cellColors() {
    if (!cellColorsOn_) {
        cellColors_.assign(kTextMemoryBytes, 0);  // two words for each of the cells
        cellColorsOn_ = true;
    }
    ++changes_;
    return cellColors_.data();
}

// Each glyph gets a 32-byte slot, and rows beyond height stay zero after the memset. charHeight_
// takes the new height whichever bank is loaded.
void Video::loadFontGlyphs(const uint8_t* glyphs, int height, int bank) {
    uint8_t* font = &fonts_[size_t(bank & 1) * kFontBankBytes];
    std::memset(font, 0, kFontBankBytes);
    for (int c = 0; c < 256; ++c) std::memcpy(font + c * 32, glyphs + c * height, height);
    charHeight_ = height;
    ++changes_;
}

void Video::setTextLayout(int cols, int scanLines, int fontHeight, bool vesa) {
    kind_ = ScreenKind::Text;
    cols_ = cols;
    scanLines_ = scanLines;
    // Nine-pixel cells only for non-VESA 80-column modes. rows_ follows from the font: 400 lines
    // of 16 give 25 rows, and 350 of 14 also give 25.
    nineDotMode_ = !vesa && cols == 80;
    const uint8_t* rom = fontHeight == 16 ? kFont8x16 : fontHeight == 14 ? kFont8x14 : kFont8x8;
    loadFontGlyphs(rom, fontHeight);
    rows_ = scanLines_ / charHeight_;
    lineOffset_ = static_cast<uint16_t>(cols);
    bytesPerLine_ = cols * 2;
}

void Video::setGraphicsLayout(ScreenKind kind, int width, int height, int bytesPerLine) {
    kind_ = kind;
    width_ = width;
    height_ = height;
    bytesPerLine_ = bytesPerLine;
    // The 8x8 character grid of a graphics mode: 640x480 gives 80 columns and 60 rows.
    cols_ = width / 8;
    rows_ = height / 8;
    loadFontGlyphs(kFont8x8, 8);
    charHeight_ = 8;
    // A picture is about to fill the screen: take its pages in one go.
    graphicsMemory_.prefault(static_cast<size_t>(bytesPerLine) * static_cast<size_t>(height));
}

void Video::clearMemory() {
    // Every cell becomes a space with attribute 07h; graphics memory is zeroed only up to
    // graphicsWritten_, which then starts over at 0.
    for (uint32_t i = 0; i < kTextMemoryBytes; i += 2) {
        textMemory_[i] = 0x20;
        textMemory_[i + 1] = 0x07;
    }
    graphicsMemory_.zeroFront(graphicsWritten_);
    graphicsWritten_ = 0;
}

void Video::biosSetMode(uint8_t mode) {
    mode_ = mode;
    resetDisplayState();
    clearMemory();
    static const int kScanLines[4] = {200, 350, 400, 480};
    // The scan-line choice made through biosSelectScanLines applies here and stays set for later
    // mode sets.
    int lines = kScanLines[nextScanLineCode_ & 3];
    switch (mode) {
        case 0x0D:
            setGraphicsLayout(ScreenKind::Planar16, 320, 200, 40);
            break;
        case 0x0E:
            setGraphicsLayout(ScreenKind::Planar16, 640, 200, 80);
            break;
        case 0x10:
            setGraphicsLayout(ScreenKind::Planar16, 640, 350, 80);
            break;
        case 0x12:
            setGraphicsLayout(ScreenKind::Planar16, 640, 480, 80);
            break;
        case 0x13:
            // Replaces the text DAC loaded by resetDisplayState with the VGA default.
            loadDefaultVgaDac(dac_.data());
            setGraphicsLayout(ScreenKind::Packed8, 320, 200, 320);
            break;
        case 0x00:
        case 0x01:
            // The font height follows the scan lines: 350 gives 14, 200 gives 8, and 400 and 480
            // give 16.
            setTextLayout(40, lines, lines == 350 ? 14 : lines == 200 ? 8 : 16, false);
            break;
        default:
            // Text modes 2, 3 and 7, and every mode this card does not draw, keep the
            // 80-column text layout.
            setTextLayout(80, lines, lines == 350 ? 14 : lines == 200 ? 8 : 16, false);
            break;
    }
}

void Video::biosSelectScanLines(uint8_t code) {
    nextScanLineCode_ = code & 3;
}

void Video::biosLoadRomFont(int heightPixels) {
    const uint8_t* rom = heightPixels == 14 ? kFont8x14 : heightPixels == 8 ? kFont8x8 : kFont8x16;
    // Any height but 14 or 8 loads the 16-pixel ROM font.
    biosLoadUserFont(rom, heightPixels == 14 || heightPixels == 8 ? heightPixels : 16);
}

void Video::biosLoadUserFont(const uint8_t* glyphs, int heightPixels, int bank) {
    // Clamped to 1-32 because each glyph slot holds 32 rows. rows_ is recomputed only in text
    // modes.
    heightPixels = std::clamp(heightPixels, 1, 32);
    loadFontGlyphs(glyphs, heightPixels, bank);
    std::fill_n(glyphCodePoints_.begin() + (bank & 1) * 256, 256, U'\0');
    if (isText()) rows_ = scanLines_ / charHeight_;
}

void Video::biosSelectCharacterMaps(int bankBit3Clear, int bankBit3Set) {
    fontBankBit3Clear_ = bankBit3Clear & 1;
    fontBankBit3Set_ = bankBit3Set & 1;
    ++changes_;
}

void Video::setCursorPosition(int col0, int row0) {
    cursorCol_ = col0;
    cursorRow_ = row0;
    ++changes_;
}

void Video::setDacRegister(int index, uint8_t r, uint8_t g, uint8_t b) {
    // The index wraps to 0-255 and each component keeps its low six bits, so 255 is stored as 63.
    uint8_t* e = &dac_[(index & 255) * 3];
    e[0] = r & 63;
    e[1] = g & 63;
    e[2] = b & 63;
    ++changes_;
}

void Video::setDacBlock(int first, int count, const uint8_t* rgb) {
    // Stops at register 255: first 250 with count 10 sets six registers.
    for (int i = 0; i < count && first + i < 256; ++i)
        setDacRegister(first + i, rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
}

void Video::getDacBlock(int first, int count, uint8_t* rgb) const {
    for (int i = 0; i < count && first + i < 256; ++i)
        std::memcpy(rgb + i * 3, &dac_[(first + i) * 3], 3);
}

uint16_t Video::vesaCurrentMode(uint16_t* mode) const {
    if (!vesaPresent_) return kVesaUnsupported;
    *mode = mode_;
    return kVesaOk;
}

uint16_t Video::vesaModeList(std::vector<uint16_t>* modes) const {
    if (!vesaPresent_) return kVesaUnsupported;
    modes->clear();
    for (const VesaMode& m : kVesaModes) modes->push_back(m.number);
    modes->push_back(0xFFFF);
    return kVesaOk;
}

uint16_t Video::vesaModeInformation(uint16_t mode, VideoModeInfo* info) const {
    if (!vesaPresent_) return kVesaUnsupported;
    const VesaMode* m = findVesaMode(mode);
    if (!m) return kVesaFailed;
    *info = vesaModeInfoFor(*m, granularityKb_);
    return kVesaOk;
}

uint16_t Video::vesaSetMode(uint16_t mode) {
    if (!vesaPresent_) return kVesaUnsupported;
    // Bits above bit 8 of the mode number are ignored, so 4101h looks up 101h; mode_ takes the
    // table's number.
    const VesaMode* m = findVesaMode(mode & 0x1FF);
    if (!m) return kVesaFailed;
    mode_ = m->number;
    resetDisplayState();
    clearMemory();
    if (m->text) {
        // 43 rows get 350 lines and 60 rows 480, anything else 400; the font height is lines /
        // rows, so 25 rows give 16 and 43 rows give 8.
        int lines = m->rows == 43 ? 350 : m->rows == 60 ? 480 : 400;
        setTextLayout(m->width, lines, lines / m->rows, true);
        return kVesaOk;
    }
    // Any bit count other than 8, 15 or 16 is drawn as 24-bit.
    ScreenKind kind = m->bits == 8    ? ScreenKind::Packed8
                      : m->bits == 15 ? ScreenKind::Direct15
                      : m->bits == 16 ? ScreenKind::Direct16
                                      : ScreenKind::Direct24;
    loadDefaultVgaDac(dac_.data());
    // Bytes per line round the bits up to whole bytes: 640 pixels at 15 bits give 1280.
    setGraphicsLayout(kind, m->width, m->height, m->width * ((m->bits + 7) / 8));
    return kVesaOk;
}

uint16_t Video::vesaSetWindow(int window, uint16_t position) {
    if (!vesaPresent_) return kVesaUnsupported;
    // Only window 0 moves the base, by granularity KB a step: position 3 at 64 KB gives 196608.
    // Other windows still report success.
    if (window == 0) windowBase_ = static_cast<uint32_t>(position) * granularityKb_ * 1024u;
    ++changes_;
    return kVesaOk;
}

void Video::writeWindow(uint32_t offset, const uint8_t* bytes, uint32_t count) {
    // Clipped first to the 64 KB window, then to graphics memory: offset 65000 with 1000 bytes
    // copies 536. graphicsWritten_ grows to the end of the copy, so the next mode set clears it.
    if (offset >= kWindowBytes) return;
    count = std::min(count, kWindowBytes - offset);
    uint64_t at = static_cast<uint64_t>(windowBase_) + offset;
    if (at >= graphicsMemory_.size()) return;
    count = static_cast<uint32_t>(std::min<uint64_t>(count, graphicsMemory_.size() - at));
    std::memcpy(graphicsMemory_.data() + at, bytes, count);
    graphicsWritten_ = std::max(graphicsWritten_, static_cast<uint32_t>(at + count));
    ++changes_;
}

}  // namespace qv
