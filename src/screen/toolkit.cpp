/*
 * Text-screen and palette helpers over the emulated PC. Cell writes and reads take 1-based columns
 * and rows on a fixed 160-byte row of character and attribute pairs from the start of text memory,
 * and drop any cell outside it. The rest wrap the video's BIOS-style calls for modes, scan lines,
 * fonts, blink and cursor, step the DAC through 64-step fades, and read the keyboard.
 */
#include "screen/toolkit.h"

#include <algorithm>
#include <cstring>

#include "screen/video_modes.h"

namespace qv {

namespace {

constexpr int kRowBytes = 160;

// The byte offset of a cell; cells outside the text memory are never written.
bool cellOffset(int col, int row, size_t* offset) {
    // Column or row 0 or below gives no cell.
    if (col < 1 || row < 1) return false;
    // Example: column 3, row 2 is 1 * 160 + 2 * 2 = 164, the character byte; 165 holds its
    // attribute.
    size_t at = static_cast<size_t>(row - 1) * kRowBytes + static_cast<size_t>(col - 1) * 2;
    // Both bytes of the cell must lie inside text memory.
    if (at + 1 >= Video::kTextMemoryBytes) return false;
    *offset = at;
    return true;
}

}  // namespace

void putText(MachineState& p, int col, int row, uint8_t attr, int count, const char* text) {
    uint8_t* mem = p.pc.video().textMemory();
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        // The first cell outside memory ends the write; the rest of the text is dropped.
        if (!cellOffset(col + i, row, &at)) return;
        mem[at] = static_cast<uint8_t>(text[i]);
        mem[at + 1] = attr;
    }
}

void putText(MachineState& p, int col, int row, uint8_t attr, const std::string& text) {
    putText(p, col, row, attr, static_cast<int>(text.size()), text.data());
}

void putChars(MachineState& p, int col, int row, int count, const char* text) {
    uint8_t* mem = p.pc.video().textMemory();
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        if (!cellOffset(col + i, row, &at)) return;
        // Only characters change; attributes stay as they were.
        mem[at] = static_cast<uint8_t>(text[i]);
    }
}

void putChars(MachineState& p, int col, int row, const std::string& text) {
    putChars(p, col, row, static_cast<int>(text.size()), text.data());
}

void setAttrRect(MachineState& p, int col, int row, int width, int height, uint8_t attr) {
    uint8_t* mem = p.pc.video().textMemory();
    size_t at = 0;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            if (cellOffset(col + c, row + r, &at)) mem[at + 1] = attr;
}

void fillRect(MachineState& p, int col, int row, int width, int height, uint8_t attr, uint8_t ch) {
    uint8_t* mem = p.pc.video().textMemory();
    size_t at = 0;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            // Cells outside memory are skipped here, where putText stops at the first.
            if (!cellOffset(col + c, row + r, &at)) continue;
            mem[at] = ch;
            mem[at + 1] = attr;
        }
    }
}

uint8_t cellChar(const MachineState& p, int col, int row) {
    size_t at = 0;
    // Reads outside memory give 0.
    return cellOffset(col, row, &at) ? p.pc.video().textMemory()[at] : 0;
}

uint8_t cellAttr(const MachineState& p, int col, int row) {
    size_t at = 0;
    return cellOffset(col, row, &at) ? p.pc.video().textMemory()[at + 1] : 0;
}

void setCursorPos(MachineState& p, int col, int row) {
    // The video takes 0-based positions.
    p.pc.video().setCursorPosition(col - 1, row - 1);
}

void hideCursor(MachineState& p) {
    p.pc.video().setCursorVisible(false);
}

void showCursor(MachineState& p) {
    p.pc.video().setCursorVisible(true);
}

void classifyVideo(MachineState& p) {
    uint8_t display = p.pc.video().biosDisplayCode();
    // Display code 8 gives class 2, 7 gives 1, anything else 0; class 2 later makes setTextRows
    // set mode 3 rather than 2.
    p.videoClass = display == 8 ? 2 : display == 7 ? 1 : 0;
}

void setTextRows(MachineState& p, int rows) {
    struct RowSetup {
        int rows;
        uint8_t scanLineCode;
        int fontHeight;
    };
    static const RowSetup kSetups[] = {{25, 2, 16}, {28, 2, 14}, {30, 3, 16}, {34, 3, 14},
                                       {43, 1, 8},  {50, 2, 8},  {60, 3, 8}};
    // An unlisted row count falls back to 25 rows with the 16-line font; 28 rows, for instance,
    // take scan-line code 2 and the 14-line font.
    RowSetup setup = kSetups[0];
    for (const RowSetup& s : kSetups)
        if (s.rows == rows) setup = s;
    Video& v = p.pc.video();
    // The order is scan lines, then the mode set, then the ROM font.
    v.biosSelectScanLines(setup.scanLineCode);
    setVideoMode(p, p.videoClass == 2 ? 3 : 2);
    v.biosLoadRomFont(setup.fontHeight);
}

void setBlink(MachineState& p, bool on) {
    p.pc.video().biosSetBlink(on);
}

void waitRetrace(MachineState& p) {
    p.pc.waitRetrace();
}

void saveTextPalette(MachineState& p) {
    p.pc.video().getDacBlock(0, 256, p.savedTextPalette.data());
}

void setPaletteEntry(MachineState& p, int index, uint8_t r, uint8_t g, uint8_t b) {
    p.pc.video().setDacRegister(index, r, g, b);
}

void fadePalette(MachineState& p, int pauseMs, int direction, int count, const uint8_t* palette) {
    if (direction != kFadeIn && direction != kFadeOut) return;
    // Counts are clamped to 0-256, so at most 768 bytes are read or written.
    count = std::clamp(count, 0, 256);
    const int n = count * 3;
    Palette work{};
    // A fade-in starts from black, a fade-out from the palette itself.
    if (direction == kFadeOut) std::memcpy(work.data(), palette, static_cast<size_t>(n));
    // Sixty-four steps of one level cover the whole 0-63 DAC range, so each component reaches its
    // target on the way in or 0 on the way out.
    for (int step = 0; step < 64; ++step) {
        for (int i = 0; i < n; ++i) {
            if (direction == kFadeIn) {
                if (work[i] < palette[i]) ++work[i];
            } else if (work[i] >= 1) {
                --work[i];
            }
        }
        // Each step pauses, then loads the first count registers.
        p.pc.pauseMs(pauseMs);
        p.pc.video().setDacBlock(0, count, work.data());
    }
}

void crossFadePalette(MachineState& p, int pauseMs, int count, const uint8_t* from,
                      const uint8_t* to) {
    count = std::clamp(count, 0, 256);
    const int n = count * 3;
    Palette work{};
    std::memcpy(work.data(), from, static_cast<size_t>(n));
    for (int step = 0; step < 64; ++step) {
        for (int i = 0; i < n; ++i) {
            // Each component moves one level a step toward its target, so within 64 steps any two
            // 6-bit levels meet.
            if (work[i] > to[i])
                --work[i];
            else if (work[i] < to[i])
                ++work[i];
        }
        p.pc.pauseMs(pauseMs);
        p.pc.video().setDacBlock(0, count, work.data());
    }
}

uint16_t waitKey(MachineState& p) {
    return p.pc.biosWaitKey();
}

bool keyWaiting(MachineState& p) {
    return p.pc.keyboard().keyWaiting();
}

void flushKeys(MachineState& p) {
    p.pc.keyboard().flush();
}

void waitAnyKey(MachineState& p) {
    // The whole key is taken, extended keys included, so that no half of a key is left
    // behind to end the next wait at once.
    flushKeys(p);
    waitKey(p);
}

}  // namespace qv
