// The emulated VGA card with its BIOS and VESA BIOS: text memory, graphics memory behind a
// 64 KB banked window, the DAC and the attribute palette, the character generator and the
// display fields (start address, line offset, preset row scan, pixel pan) that the viewers
// move. The renderer (renderer.h) turns this state into a picture; nothing here draws.
//
// Everything is typed state and operations; no port numbers. Callers own nothing inside.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/zeroed_bytes.h"

namespace qv {

// The fields of the VESA mode information block that the program reads or writes.
struct VideoModeInfo {
    uint16_t winGranularity = 64;  // KB
    uint16_t winASegment = 0xA000;
    uint16_t bytesPerScanLine = 160;
    uint16_t xResolution = 80;
    uint16_t yResolution = 25;
    uint8_t bitsPerPixel = 4;
    uint8_t memoryModel = 0;  // 0 text, 3 planar, 4 packed pixel, 6 direct colour
};

// How text cells with colours of their own (24-bit art) look: as chosen, turned grey, or
// plain (light grey letters on black).
enum class OwnColorLook : uint8_t { AsChosen, Grey, Plain };

// How the screen memory is interpreted by the renderer.
enum class ScreenKind : uint8_t {
    Text,      // cells in textMemory
    Planar16,  // one byte per pixel holding a colour 0-15, through the attribute palette
    Packed8,   // one byte per pixel, DAC index
    Direct15,  // 5:5:5, two bytes per pixel, little endian
    Direct16,  // 5:6:5
    Direct24,  // blue, green, red
};

// VESA status words (AX after the call).
constexpr uint16_t kVesaOk = 0x004F;
constexpr uint16_t kVesaFailed = 0x014F;
constexpr uint16_t kVesaUnsupported = 0x0000;  // no VESA BIOS: AL is not 4Fh

class Video {
  public:
    static constexpr uint32_t kTextMemoryBytes = 32768;
    static constexpr uint32_t kGraphicsMemoryBytes = 1280 * 1024 * 3;
    static constexpr uint32_t kWindowBytes = 65536;

    Video();

    // --- BIOS video services ---------------------------------------------------------
    // BIOS function 00h: sets a standard mode (text modes 0-3 and 7, graphics 0Dh, 0Eh,
    // 10h, 12h, 13h; any other number becomes mode 3's layout under that number). Resets
    // DAC, attribute palette, blink, font, cursor and display fields, clears the screen.
    void biosSetMode(uint8_t mode);
    // BIOS function 12h, BL=30h: 0 = 200, 1 = 350, 2 = 400, 3 = 480 scan lines for the
    // next text mode set.
    void biosSelectScanLines(uint8_t code);
    // BIOS functions 1111h, 1112h, 1114h: load a ROM font (height 14, 8 or 16) and
    // recompute the row count from the scan lines.
    void biosLoadRomFont(int heightPixels);
    // BIOS function 1110h: load a user font of 256 glyphs of the given height into font
    // bank 0 or 1 (the block in BL). The height is the screen's, whichever bank it loads.
    void biosLoadUserFont(const uint8_t* glyphs, int heightPixels, int bank = 0);
    // BIOS function 1103h, the character map select: the font bank that cells with attribute
    // bit 3 clear and those with it set draw from. Two different banks make a 512-character
    // font: bit 3 then picks the glyph's bank, and still brightens the foreground unless the
    // colour plane enable leaves plane 3 out. A mode set selects bank 0 for both.
    void biosSelectCharacterMaps(int bankBit3Clear, int bankBit3Set);
    // BIOS function 1003h: true makes attribute bit 7 blink, false gives bright backgrounds.
    void biosSetBlink(bool on) {
        blink_ = on;
        ++changes_;
    }
    // BIOS function 1A00h: the active display code (8 colour VGA, 7 mono VGA, 0 none).
    uint8_t biosDisplayCode() const { return displayCode_; }
    void setCursorPosition(int col0, int row0);
    void setCursorVisible(bool visible) {
        cursorVisible_ = visible;
        ++changes_;
    }

    // DAC: 256 registers of 6-bit red, green, blue.
    void setDacRegister(int index, uint8_t r, uint8_t g, uint8_t b);
    void setDacBlock(int first, int count, const uint8_t* rgb);  // BIOS 1012h
    void getDacBlock(int first, int count, uint8_t* rgb) const;  // BIOS 1017h
    const std::array<uint8_t, 768>& dac() const { return dac_; }
    // Attribute controller palette: text colour (or planar colour) 0-15 -> DAC register.
    void setAttributePalette(int index, uint8_t dacIndex) {
        attrPalette_[index & 15] = dacIndex & 63;
        ++changes_;
    }
    uint8_t attributePalette(int index) const { return attrPalette_[index & 15]; }

    // --- VESA BIOS ----------------------------------------------------------------------
    bool vesaBiosPresent() const { return vesaPresent_; }
    uint16_t vesaCurrentMode(uint16_t* mode) const;             // 4F03h: status
    uint16_t vesaModeList(std::vector<uint16_t>* modes) const;  // 4F00h: list ends in FFFFh
    uint16_t vesaModeInformation(uint16_t mode, VideoModeInfo* info) const;  // 4F01h
    uint16_t vesaSetMode(uint16_t mode);                                     // 4F02h
    uint16_t vesaSetWindow(int window, uint16_t position);                   // 4F05h

    // --- VGA display registers ------------------------------------------------------------
    void setStartAddress(uint16_t cell) { startAddress_ = cell, ++changes_; }  // CRTC 0Ch/0Dh
    void setLineOffset(uint16_t cells) { lineOffset_ = cells, ++changes_; }    // CRTC 13h, cells
    void setPresetRowScan(uint8_t lines) { presetRowScan_ = lines & 31, ++changes_; }  // CRTC 08h
    void setPixelPan(uint8_t pixels) { pixelPan_ = pixels & 15, ++changes_; }  // attribute 13h
    void setEightPixelCells(bool on) { eightPixelCells_ = on, ++changes_; }    // sequencer 1 bit 0
    // Attribute register 12h: the colour planes a text foreground takes its colour from,
    // 0Fh after a mode set. Programs showing a 512-character font set 07h, so that the bit
    // that picks the bank leaves the eight colours of bits 0-2. Backgrounds keep all their
    // planes here, as the art made for such fonts expects.
    void setColorPlaneEnable(uint8_t planes) { colorPlaneEnable_ = planes & 15, ++changes_; }
    // What a loaded glyph stands for, for backends that show characters rather than pixels:
    // 0 (as after a mode set or a font load into that bank) is the code page's own character.
    void setGlyphCodePoint(int bank, uint8_t code, char32_t c) {
        glyphCodePoints_[size_t(bank & 1) * 256 + code] = c;
    }
    // The same for a cell: its code in the bank its attribute draws from.
    char32_t glyphCodePoint(uint8_t code, uint8_t attr) const {
        const int bank = (attr & 8) ? fontBankBit3Set_ : fontBankBit3Clear_;
        return glyphCodePoints_[size_t(bank) * 256 + code];
    }
    uint8_t colorPlaneEnable() const { return colorPlaneEnable_; }

    // --- memory -----------------------------------------------------------------------------
    // Text screen cell buffer (B800h / B000h); cells are character, attribute.
    uint8_t* textMemory() { return textMemory_.data(); }
    const uint8_t* textMemory() const { return textMemory_.data(); }
    // The 64 KB window at A000h: writes land at windowBase() + offset of graphics memory.
    // Copies are clipped to the window and to graphics memory; nothing is written outside.
    void writeWindow(uint32_t offset, const uint8_t* bytes, uint32_t count);
    uint32_t windowBase() const { return windowBase_; }
    uint8_t* graphicsMemory() {
        ++changes_;
        graphicsWritten_ = kGraphicsMemoryBytes;  // the caller may write anywhere
        return graphicsMemory_.data();
    }
    const uint8_t* graphicsMemory() const { return graphicsMemory_.data(); }
    // Beside text memory, a layer of colours of their own for text cells: two words a cell
    // (foreground, background), each 0x01RRGGBB or 0 for the attribute's colour. It does
    // not exist until asked for (the first call makes it, cleared) and a mode set removes it.
    uint32_t* cellColors();
    const uint32_t* cellColorsOrNull() const {
        return cellColorsOn_ ? cellColors_.data() : nullptr;
    }
    void setOwnColorLook(OwnColorLook look) { ownColorLook_ = look, ++changes_; }
    OwnColorLook ownColorLook() const { return ownColorLook_; }

    // --- state the renderer and the dumps read -----------------------------------------
    uint16_t mode() const { return mode_; }
    ScreenKind kind() const { return kind_; }
    bool isText() const { return kind_ == ScreenKind::Text; }
    int textColumns() const { return cols_; }
    int textRows() const { return rows_; }
    int scanLines() const { return scanLines_; }
    int charHeight() const { return charHeight_; }
    int cellWidth() const;  // 9 or 8 pixels
    // The 256 glyphs (32 bytes each, charHeight of them used) of cells with bit 3 clear, and
    // with a 512-character font those of cells with bit 3 set; null without one.
    const uint8_t* font() const { return &fonts_[size_t(fontBankBit3Clear_) * kFontBankBytes]; }
    const uint8_t* secondFont() const {
        return fontBankBit3Set_ == fontBankBit3Clear_
                   ? nullptr
                   : &fonts_[size_t(fontBankBit3Set_) * kFontBankBytes];
    }
    bool blink() const { return blink_; }
    int cursorColumn() const { return cursorCol_; }
    int cursorRow() const { return cursorRow_; }
    bool cursorVisible() const { return cursorVisible_; }
    uint16_t startAddress() const { return startAddress_; }
    uint16_t lineOffset() const { return lineOffset_; }
    uint8_t presetRowScan() const { return presetRowScan_; }
    uint8_t pixelPan() const { return pixelPan_; }
    int pixelWidth() const;   // the picture's width in pixels
    int pixelHeight() const;  // and height
    int bytesPerLine() const { return bytesPerLine_; }
    // Counts every change made through the operations above, so a window redraws only
    // when needed. Writes straight into text memory are not counted: compare it instead.
    uint64_t changeCount() const { return changes_; }

    // --- machine variants (host option --machine) --------------------------------------
    void setVesaBiosPresent(bool present) { vesaPresent_ = present; }
    void setDisplayCode(uint8_t code) { displayCode_ = code; }
    void setWindowGranularityKb(uint16_t kb) { granularityKb_ = kb; }  // 64 unless a test asks

  private:
    void resetDisplayState();
    void setTextLayout(int cols, int scanLines, int fontHeight, bool vesa);
    void setGraphicsLayout(ScreenKind kind, int width, int height, int bytesPerLine);
    void loadFontGlyphs(const uint8_t* glyphs, int height, int bank = 0);
    void clearMemory();

    uint16_t mode_ = 3;
    ScreenKind kind_ = ScreenKind::Text;
    int cols_ = 80, rows_ = 25, scanLines_ = 400, charHeight_ = 16;
    int width_ = 720, height_ = 400, bytesPerLine_ = 160;
    uint8_t nextScanLineCode_ = 2;
    bool nineDotMode_ = true;
    bool eightPixelCells_ = false;
    static constexpr size_t kFontBankBytes = 256 * 32;
    std::array<uint8_t, 2 * kFontBankBytes> fonts_{};  // two banks of 256 glyphs
    int fontBankBit3Clear_ = 0, fontBankBit3Set_ = 0;
    uint8_t colorPlaneEnable_ = 0x0F;
    std::array<char32_t, 512> glyphCodePoints_{};
    std::array<uint8_t, kTextMemoryBytes> textMemory_{};
    ZeroedBytes graphicsMemory_;
    // Bytes below this offset may be non-zero; a mode set clears only those.
    uint32_t graphicsWritten_ = 0;
    std::array<uint8_t, 768> dac_{};
    std::array<uint8_t, 16> attrPalette_{};
    bool blink_ = true;
    int cursorCol_ = 0, cursorRow_ = 0;
    bool cursorVisible_ = true;
    uint16_t startAddress_ = 0, lineOffset_ = 80;
    uint8_t presetRowScan_ = 0, pixelPan_ = 0;
    uint32_t windowBase_ = 0;
    uint16_t granularityKb_ = 64;
    bool vesaPresent_ = true;
    uint8_t displayCode_ = 8;
    uint64_t changes_ = 0;
    std::vector<uint32_t> cellColors_;
    bool cellColorsOn_ = false;
    OwnColorLook ownColorLook_ = OwnColorLook::AsChosen;
};

}  // namespace qv
