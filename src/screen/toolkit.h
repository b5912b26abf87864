// The text screen toolkit: cell writes straight into the 80-column text screen, screen
// set-up, palette fades and the keyboard primitives every loop uses. Columns and rows count
// from 1. All operations return when done.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "machine/key_codes.h"
#include "screen/program.h"

namespace qv {

using Palette = std::array<uint8_t, 768>;

// Text cells.
void putText(Program& p, int col, int row, uint8_t attr, int count, const char* text);
void putText(Program& p, int col, int row, uint8_t attr, const std::string& text);
void putChars(Program& p, int col, int row, int count, const char* text);
void putChars(Program& p, int col, int row, const std::string& text);
void setAttrRect(Program& p, int col, int row, int width, int height, uint8_t attr);
void fillRect(Program& p, int col, int row, int width, int height, uint8_t attr, uint8_t ch);
void setCursorPos(Program& p, int col, int row);
void hideCursor(Program& p);
void showCursor(Program& p);
// Reads the character and attribute of a cell.
uint8_t cellChar(const Program& p, int col, int row);
uint8_t cellAttr(const Program& p, int col, int row);

// Screen set-up.
void classifyVideo(Program& p);
void setTextRows(Program& p, int rows);
void setBlink(Program& p, bool on);
void waitRetrace(Program& p);

// Palette.
void saveTextPalette(Program& p);
void setPaletteEntry(Program& p, int index, uint8_t r, uint8_t g, uint8_t b);
constexpr int kFadeIn = -1;
constexpr int kFadeOut = 1;
void fadePalette(Program& p, int pauseMs, int direction, int count, const uint8_t* palette);
void crossFadePalette(Program& p, int pauseMs, int count, const uint8_t* from, const uint8_t* to);

// Keyboard.
uint16_t waitKey(Program& p);
bool keyWaiting(Program& p);
void flushKeys(Program& p);
void waitAnyKey(Program& p);

}  // namespace qv
