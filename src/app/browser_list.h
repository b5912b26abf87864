// The browser's list window: eight screen rows (20-27) onto the file list, with the tag
// mark, the name, title and author columns and the cursor bar.
#pragma once

#include "app/program.h"

namespace qv {

constexpr int kListFirstRow = 20;
constexpr int kListRows = 8;

// The number of the entry on window row 1.
int windowFirstEntry(const Program& p);
// Writes the tag mark, name (12 cells, a mark after them when it is longer), title (35) and
// author (20) of an entry on a window row (1-8); the row keeps its attributes.
void drawEntryRow(Program& p, int windowRow, const FileEntry& entry);
// Draws the window from its first entry on; stops at the end of the list, leaving the rows
// below as they were.
void drawListWindow(Program& p);
// Blanks the three list columns of rows 20-27 in red on black.
void blankListArea(Program& p);
// The cursor bar; highlighting also writes the status line.
void highlightRow(Program& p, int windowRow);
void unhighlightRow(Program& p, int windowRow);
// The status line in the window's bottom frame (row 28): the whole name of the selected
// entry when its column cuts it, else the bare frame.
void writeNameStatus(Program& p);
// The "(reading)" and "(sorting)" note at column 34 of row 22, and its removal.
void showListNote(Program& p, const char* note);
void clearListNote(Program& p);

}  // namespace qv
