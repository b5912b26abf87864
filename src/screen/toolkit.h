// The text screen toolkit: cell writes straight into the 80-column text screen, screen
// set-up, palette fades and the keyboard primitives every loop uses. Columns and rows count
// from 1. All operations return when done.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "machine/key_codes.h"
#include "screen/machine_state.h"

namespace qv {

using Palette = std::array<uint8_t, 768>;

// Text cells.
void putText(MachineState& p, int col, int row, uint8_t attr, int count, const char* text);
void putText(MachineState& p, int col, int row, uint8_t attr, const std::string& text);
void putChars(MachineState& p, int col, int row, int count, const char* text);
void putChars(MachineState& p, int col, int row, const std::string& text);
void setAttrRect(MachineState& p, int col, int row, int width, int height, uint8_t attr);
void fillRect(MachineState& p, int col, int row, int width, int height, uint8_t attr, uint8_t ch);
void setCursorPos(MachineState& p, int col, int row);
void hideCursor(MachineState& p);
void showCursor(MachineState& p);
// Reads the character and attribute of a cell.
uint8_t cellChar(const MachineState& p, int col, int row);
uint8_t cellAttr(const MachineState& p, int col, int row);

// Screen set-up.
void classifyVideo(MachineState& p);
void setTextRows(MachineState& p, int rows);
void setBlink(MachineState& p, bool on);
void waitRetrace(MachineState& p);

// Palette.
void saveTextPalette(MachineState& p);
void setPaletteEntry(MachineState& p, int index, uint8_t r, uint8_t g, uint8_t b);
constexpr int kFadeIn = -1;
constexpr int kFadeOut = 1;
void fadePalette(MachineState& p, int pauseMs, int direction, int count, const uint8_t* palette);
void crossFadePalette(MachineState& p, int pauseMs, int count, const uint8_t* from,
                      const uint8_t* to);

// Keyboard.
uint16_t waitKey(MachineState& p);
bool keyWaiting(MachineState& p);
void flushKeys(MachineState& p);
void waitAnyKey(MachineState& p);

}  // namespace qv
