/*
 * Draws the browser's text screen and runs its command loop. redrawBrowser sets up the text mode
 * (or only clears the screen), sets or fades the palette, unpacks the background and then draws
 * the list window, the settings line, the directory line and the cursor bar over it. runBrowser
 * then repeatedly reads the next SAUCE record while any are left, opens dropped files and hands
 * each key to handleBrowserKey until Esc is pressed outside search results.
 */
#include "app/browser.h"

#include "app/browser_keys.h"
#include "app/browser_list.h"
#include "app/browser_panel.h"
#include "app/browser_search.h"
#include "app/file_list.h"
#include "data/crunch.h"
#include "data/screens.h"
#include "screen/toolkit.h"
#include "screen/video_modes.h"

namespace qv {

namespace {

constexpr int kBrowserRows = 28;

// With setMode false the mode and row count stay as they are and the screen is only blanked in
// grey on black.
void setUpTextScreen(Program& p, bool setMode) {
    if (setMode) {
        setVideoMode(p, 3);
        setTextRows(p, kBrowserRows);
        // The 8x14 user font is loaded only when the browser font setting is on.
        if (p.settings.browserFont()) p.pc.video().biosLoadUserFont(kBrowserFont8x14, 14);
    } else {
        fillRect(p, 1, 1, 80, p.pc.video().textRows(), 0x07, ' ');
    }
    hideCursor(p);
}

void drawBackground(Program& p) {
    uint8_t* screen = p.pc.video().textMemory();
    // The background overwrites every text cell, so it must come before the list, lines and cursor
    // bar are drawn.
    uncrunchScreen(kBrowserScreen.bytes, kBrowserScreen.length, screen, Video::kTextMemoryBytes);
    setBlink(p, false);
}

}  // namespace

void redrawBrowser(Program& p, bool setMode, bool fadeIn) {
    p.browserShown = true;
    setUpTextScreen(p, setMode);
    if (fadeIn) {
        fadePalette(p, 0, kFadeOut, 64, p.savedTextPalette.data());
    } else {
        // Without a fade, colour register 58 (the one the cursor bar's attribute shows through) is
        // set directly.
        setPaletteEntry(p, 58, 63, 0, 0);
    }
    drawBackground(p);
    blankListArea(p);
    drawListWindow(p);
    writeSettingsLine(p);
    writeDirectoryLine(p);
    highlightRow(p, p.files.cursorRow);
    // Fading in only after all drawing makes the finished screen appear at once.
    if (fadeIn) fadePalette(p, 1, kFadeIn, 64, p.savedTextPalette.data());
    flushKeys(p);
}

void runBrowser(Program& p) {
    p.files.cursorRow = 1;
    redrawBrowser(p, true, true);
    flushKeys(p);
    double lastPollMs = p.pc.nowMs();
    for (;;) {
        // One SAUCE record is read per pass, so keys are checked between records.
        if (!p.files.sauceDone) {
            scanNextSauce(p);
            // Once a frame of the backend's clock, a short pause lets it hand over keys that
            // have arrived, so a key never waits for the whole scan.
            if (p.pc.nowMs() - lastPollMs >= kFrameMs) {
                p.pc.pauseMs(1);
                lastPollMs = p.pc.nowMs();
            }
        } else if (!keyWaiting(p)) {
            p.pc.idle();  // nothing left to scan: wait for a key without spinning
        }
        // A dropped file is handled before any key, and the key check waits for the next pass.
        if (std::string dropped; p.pc.host().takeDroppedFile(&dropped)) {
            openDroppedFile(p, dropped);
            highlightRow(p, p.files.cursorRow);
            continue;
        }
        if (!keyWaiting(p)) continue;
        const uint16_t key = waitKey(p);
        // Esc in search results lists the directory again instead of leaving the browser.
        if (key == kKeyEsc && p.searchResults) {
            leaveSearchResults(p);
            continue;
        }
        if (key == kKeyEsc) return;
        handleBrowserKey(p, key);
        highlightRow(p, p.files.cursorRow);
    }
}

}  // namespace qv
