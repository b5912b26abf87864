// The browser's list window: eight screen rows (20-27) onto the file list, with the tag
// mark, the name, title and author columns and the cursor bar.
#pragma once

#include "app/program.h"

namespace qv {

constexpr int kListFirstRow = 20;
constexpr int kListRows = 8;

// The number of the entry on window row 1.
int windowFirstEntry(const Program& p);
// Writes the tag mark, name (12 cells), title (35) and author (20) of an entry on a window
// row (1-8); the row keeps its attributes.
void drawEntryRow(Program& p, int windowRow, const FileEntry& entry);
// Draws the window from its first entry on; stops at the end of the list, leaving the rows
// below as they were.
void drawListWindow(Program& p);
// Blanks the three list columns of rows 20-27 in red on black.
void blankListArea(Program& p);
void highlightRow(Program& p, int windowRow);
void unhighlightRow(Program& p, int windowRow);
// The "(reading)" and "(sorting)" note at column 34 of row 22, and its removal.
void showListNote(Program& p, const char* note);
void clearListNote(Program& p);

}  // namespace qv
