/*
 * Carries out the browser's keys: moving in the file list, tagging, opening entries, changing
 * directory, drive and settings. The list keeps a 1-based selectedIndex into its entries and a
 * cursorRow from 1 to kListRows in the window, whose first entry is selectedIndex - cursorRow + 1.
 * Each move changes both and redraws the window only when its first entry changes.
 * handleBrowserKey tries the movement keys first, then the setting keys, then the rest; the caller
 * highlights the cursor row again after each key.
 */
#include "app/browser_keys.h"

#include "app/browser.h"
#include "app/browser_list.h"
#include "app/browser_panel.h"
#include "app/browser_search.h"
#include "app/browser_words.h"
#include "app/dispatch.h"
#include "app/external_programs.h"
#include "app/file_list.h"
#include "app/options_screen.h"
#include "dos/files.h"
#include "machine/cp437.h"
#include "machine/key_codes.h"
#include "screen/message_box.h"
#include "screen/toolkit.h"

namespace qv {

namespace {

FileList& list(Program& p) {
    return p.files;
}

// Puts the cursor on an entry and window row and redraws the window.
void moveTo(Program& p, int selected, int cursorRow) {
    // The old bar is removed before the row changes; runBrowser draws the new one after the key.
    unhighlightRow(p, list(p).cursorRow);
    list(p).selectedIndex = selected;
    list(p).cursorRow = cursorRow;
    drawListWindow(p);
}

void lineUp(Program& p) {
    FileList& l = list(p);
    // At entry 1 nothing moves; on window row 1 the window scrolls up one entry by redrawing,
    // otherwise only the cursor row moves.
    if (l.selectedIndex <= 1) return;
    unhighlightRow(p, l.cursorRow);
    --l.selectedIndex;
    if (l.cursorRow == 1) {
        drawListWindow(p);
    } else {
        --l.cursorRow;
    }
}

void lineDown(Program& p) {
    FileList& l = list(p);
    if (l.selectedIndex >= l.fileCount()) return;
    unhighlightRow(p, l.cursorRow);
    ++l.selectedIndex;
    if (l.cursorRow == kListRows) {
        drawListWindow(p);
    } else {
        ++l.cursorRow;
    }
}

void pageUp(Program& p) {
    const FileList& l = list(p);
    // Moves seven entries back; the min keeps the window's first entry at 1 or later. Example:
    // selected 10 on row 5 becomes selected 3 on row 3, window starting at entry 1.
    if (l.selectedIndex > 7) {
        const int selected = l.selectedIndex - 7;
        moveTo(p, selected, std::min(l.cursorRow, selected));
    } else if (l.selectedIndex > 1) {
        moveTo(p, 1, 1);
    }
}

void pageDown(Program& p) {
    const FileList& l = list(p);
    const int count = l.fileCount();
    // Moves seven entries on but stops at count - 7. Example with 20 entries: selected 10 would be
    // 17, 25 > 20, so it becomes 13. From selected 12 or later it jumps to entry 20 on row 8.
    if (l.selectedIndex < count - 8) {
        int selected = l.selectedIndex + 7;
        if (selected + 8 > count) selected = count - 7;
        moveTo(p, selected, l.cursorRow);
    } else if (l.selectedIndex < count) {
        moveTo(p, count, std::min(count, kListRows));
    }
}

void home(Program& p) {
    const FileList& l = list(p);
    // An empty list or a cursor already at the top leaves the screen alone.
    if (l.fileCount() == 0 || (l.selectedIndex == 1 && l.cursorRow == 1)) return;
    moveTo(p, 1, 1);
}

void end(Program& p) {
    const FileList& l = list(p);
    const int count = l.fileCount();
    // A list shorter than the window puts its last entry on its own row, so the window still
    // starts at entry 1.
    const int row = std::min(count, kListRows);
    if (count == 0 || (l.selectedIndex == count && l.cursorRow == row)) return;
    moveTo(p, count, row);
}

void toggleTag(Program& p) {
    FileList& l = list(p);
    if (l.fileCount() == 0) return;
    FileEntry& entry = l.entry(l.selectedIndex);
    // Directories are never tagged, but the cursor still moves down.
    if (!entry.isDirectory) {
        entry.isTagged = !entry.isTagged;
        drawEntryRow(p, l.cursorRow, entry);
    }
    lineDown(p);
}

// Reads a new directory into the list and shows it from its first row.
void changeList(Program& p) {
    FileList& l = list(p);
    // Search results are dropped and the old entries cleared before readFileList fills the list
    // again.
    p.searchResults = false;
    l.entries.clear();
    l.dirCount = 0;
    unhighlightRow(p, l.cursorRow);
    blankListArea(p);
    // Written before reading too, so the new path shows while the directory is read.
    writeDirectoryLine(p);
    readFileList(p);
    l.cursorRow = 1;
    writeDirectoryLine(p);  // the reading may have fallen back to the root
    drawListWindow(p);
}

std::string withSeparator(std::string path) {
    // An empty path becomes "/".
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// Lists another directory; one that cannot be read leaves the list where it is, and a
// notice says why (rather than the fall-back to the root an empty list takes).
void goToDirectory(Program& p, const std::string& directory) {
    // A non-empty problem means the directory cannot be read; currentDirectory is then left
    // unchanged.
    const std::string problem = directoryProblem(directory);
    if (!problem.empty()) {
        showCenteredNotice(p, "Cannot read " + utf8ToCp437(directory) + ": " + problem);
        return;
    }
    p.currentDirectory = directory;
    changeList(p);
}

void enterDirectory(Program& p, const std::string& name) {
    // The name is joined to the current directory and resolved by absolutePath, which also handles
    // the ".." entry.
    goToDirectory(p,
                  withSeparator(p.pc.dos().absolutePath(withSeparator(p.currentDirectory + name))));
}

void parentDirectory(Program& p) {
    // An empty currentDirectory stands for the DOS current directory, resolved from ".". At the
    // root there is no parent.
    const std::string here =
        p.pc.dos().absolutePath(p.currentDirectory.empty() ? "." : p.currentDirectory);
    if (here == "/") return;
    goToDirectory(p, withSeparator(p.pc.dos().absolutePath(withSeparator(here) + "..")));
}

void openEntry(Program& p, bool directoriesOnly) {
    FileList& l = list(p);
    if (l.fileCount() == 0) return;
    const FileEntry& entry = l.entry(l.selectedIndex);
    if (entry.isDirectory) {
        // Right arrow opens only directories, and not the ".." entry.
        if (directoriesOnly && entry.name == "..") return;
        // The name is copied because changeList clears the entries, which would leave the entry
        // reference dangling.
        const std::string name = entry.name;
        enterDirectory(p, name);
    } else if (!directoriesOnly) {
        // Copied for the same reason: dispatching may replace the list's entries.
        const std::string name = entry.name, directory = entry.directory;
        dispatchFile(p, name, directory);
    }
}

// Drive letters: the host has only drive C, the root directory.
void changeDrive(Program& p, int letter) {
    Dos& dos = p.pc.dos();
    const int current = dos.currentDrive();
    int highest = 0;
    // Probes drives from Z down to find the highest one that can be selected, then reselects the
    // drive that was current.
    for (int drive = 25; drive >= 0; --drive) {
        if (dos.selectDrive(drive)) {
            highest = drive;
            break;
        }
    }
    dos.selectDrive(current);
    // Letters count from 1 for A, drive numbers from 0.
    const int drive = letter - 1;
    if (drive > highest || !dos.driveReady(drive)) return;
    p.currentDirectory.assign(1, '/');  // drive C is the root
    changeList(p);
}

void cycleSort(Program& p) {
    // Sort modes cycle 0, 1, 2, 0.
    const int mode = p.settings.sortMode() >= 2 ? 0 : p.settings.sortMode() + 1;
    p.settings.setSortMode(mode);
    writeSortMode(p);
    FileList& l = list(p);
    // Mode 0 leaves the order as it is and does not resort.
    if (l.fileCount() == 0 || mode == 0) return;
    blankListArea(p);
    sortFileList(p);
    // The cursor lands on the first file after the directories, or on entry 1 when there are only
    // directories. Example: 3 directories among 10 entries selects entry 4.
    l.selectedIndex = l.fileCount() > l.dirCount ? l.dirCount + 1 : 1;
    l.cursorRow = 1;
    drawListWindow(p);
}

void cycleFontSize(Program& p) {
    Settings& s = p.settings;
    const int next = s.fontIndex() + 1;
    // Wraps to 0 at the limit the resolution and VESA presence allow.
    s.setFontIndex(next >= fontSizeLimit(s.resolution(), p.vesaPresent) ? 0 : next);
    writeFontSize(p, true);
}

void toggleNotice(Program& p, bool autoScroll) {
    Settings& s = p.settings;
    if (autoScroll) {
        s.setAutoScroll(!s.autoScroll());
        showTimedNotice(p, 27, 53, 29,
                        "Auto scroll is now " + settingWord(WordTable::OnOff, s.autoScroll()));
    } else {
        s.setIceColor(!s.iceColor());
        showTimedNotice(p, 28, 52, 31,
                        "IceColor is now " + settingWord(WordTable::OnOff, s.iceColor()));
    }
}

bool handleMoveKey(Program& p, uint16_t key) {
    switch (key) {
        case kKeyUp:
            lineUp(p);
            return true;
        case kKeyDown:
            lineDown(p);
            return true;
        case kKeyPgUp:
            pageUp(p);
            return true;
        case kKeyPgDn:
            pageDown(p);
            return true;
        case kKeyHome:
        case kKeyCtrlHome:
        case kKeyCtrlPgUp:
            home(p);
            return true;
        case kKeyEnd:
        case kKeyCtrlEnd:
        case kKeyCtrlPgDn:
            end(p);
            return true;
        case kKeySpace:
            toggleTag(p);
            return true;
        default:
            return false;
    }
}

bool handleSettingKey(Program& p, uint16_t key) {
    Settings& s = p.settings;
    switch (key) {
        case kKeyF3:
            cycleFontSize(p);
            return true;
        case kKeyF4:
            // F4 cycles colour types 0-2, F6 baud indices 0-9.
            s.setColorType(s.colorType() >= 2 ? 0 : s.colorType() + 1);
            writeColorType(p);
            return true;
        case kKeyF5:
            s.setAnimation(!s.animation());
            writeAnimation(p);
            return true;
        case kKeyF6:
            s.setBaudIndex(s.baudIndex() >= 9 ? 0 : s.baudIndex() + 1);
            writeBaud(p);
            return true;
        case kKeyF7:
            s.setSmoothScroll(!s.smoothScroll());
            writeScrolling(p);
            return true;
        case kKeyF8:
            cycleSort(p);
            return true;
        case kKeyAltA:
            toggleNotice(p, true);
            return true;
        case kKeyAltI:
            toggleNotice(p, false);
            return true;
        default:
            return false;
    }
}

}  // namespace

int ctrlLetterDrive(uint16_t key) {
    // The low byte is the character, 1 to 26 for Ctrl-A to Ctrl-Z; the high byte must be that
    // letter's scan code. Example: Ctrl-C gives 3, drive C; Tab, also character 9, has another
    // scan code and gives 0.
    const int character = key & 0xFF;
    if (character < 1 || character > 26) return 0;
    return (key >> 8) == scan::kLetters[character - 1] ? character : 0;
}

void openDroppedFile(Program& p, const std::string& path) {
    if (p.pc.dos().isDirectory(path)) {
        goToDirectory(p, withSeparator(p.pc.dos().absolutePath(path)));
        return;
    }
    // A path with no slash or ending in one names no file. The directory part keeps its slash.
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash + 1 == path.size()) return;
    dispatchFile(p, path.substr(slash + 1), path.substr(0, slash + 1));
}

void handleBrowserKey(Program& p, uint16_t key) {
    if (handleMoveKey(p, key) || handleSettingKey(p, key)) return;
    switch (key) {
        case kKeyEnter:
            openEntry(p, false);
            return;
        case kKeyRight:
            openEntry(p, true);
            return;
        case kKeyLeft:
            parentDirectory(p);
            return;
        case kKeyF9:
            searchIndex(p);
            return;
        case kKeyF1:
            runOptionsScreen(p);
            // After the options screen the mode is kept; after the shell or editor the text mode
            // is set again and the palette faded in.
            redrawBrowser(p, false, false);
            return;
        case kKeyAltJ:
            runShell(p);
            redrawBrowser(p, true, true);
            return;
        case kKeyAltE:
            runEditor(p);
            redrawBrowser(p, true, true);
            return;
        default:
            // Any other key does something only when it is a Ctrl-letter drive key.
            if (const int drive = ctrlLetterDrive(key)) changeDrive(p, drive);
            return;
    }
}

}  // namespace qv
