/*
 * Runs the program from start to end. startUp loads the settings and reads the command line. It
 * records the start drive and directory with an exit hook that restores them and the cursor, and
 * it stops on video class 0 (fatal error 1) or a mono card. Then either the command-line files are
 * shown, or the splash stays up while the list is read and SAUCE records are scanned until a key
 * arrives, after which the browser runs. shutDown fades to the exit screen and frees any EMS
 * pages.
 */
#include "app/startup.h"

#include "app/browser.h"
#include "app/command_line.h"
#include "app/file_list.h"
#include "app/settings_file.h"
#include "app/splash.h"
#include "app/view_files.h"
#include "data/crunch.h"
#include "data/screens.h"
#include "screen/fatal.h"
#include "screen/machine_setup.h"
#include "screen/toolkit.h"
#include "screen/video_modes.h"

namespace qv {

namespace {

constexpr int kHighlightRegister = 58;  // the DAC register text colour 10 shows through

// Only the saved palette copy changes here; the colour shows when a fade brings that palette in.
void setHighlight(Program& p, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t* e = &p.savedTextPalette[kHighlightRegister * 3];
    e[0] = r;
    e[1] = g;
    e[2] = b;
}

void runBrowse(Program& p) {
    showSplash(p);
    readFileList(p);
    while (!keyWaiting(p)) {
        if (!p.files.sauceDone) {
            scanNextSauce(p);
            p.pc.pauseMs(0);  // lets a key arrive between two files
        } else {
            p.pc.idle();
        }
    }
    waitKey(p);
    endSplash(p);
    runBrowser(p);
}

}  // namespace

void drawExitScreen(Program& p, int firstRow) {
    Video& v = p.pc.video();
    fillRect(p, 1, 1, 80, v.textRows(), 0x07, ' ');
    // Each text row is 160 bytes, a character and an attribute per column, so firstRow 5 starts at
    // byte 640.
    size_t offset = static_cast<size_t>(firstRow - 1) * 160;
    uncrunchScreen(kExitScreen.bytes, kExitScreen.length, v.textMemory() + offset,
                   Video::kTextMemoryBytes - offset);
}

void startUp(Program& p) {
    if (!loadSettings(p)) p.pc.process().exitProcess(2);
    parseCommandLine(p);
    Dos& dos = p.pc.dos();
    p.startDirectory = dos.currentDirectory();
    p.startDrive = dos.currentDrive();
    p.pc.process().addExitHook([&p] {
        p.pc.dos().selectDrive(p.startDrive);
        p.pc.dos().changeDirectory(p.startDirectory);
        p.pc.video().setCursorVisible(true);
    });
    classifyVideo(p);
    if (p.videoClass == 0) fatalError(p, 1);
    if (p.videoClass == 1) {
        p.pc.process().writeError("Quorvane has not been tested on mono cards yet.");
        p.pc.process().exitProcess(0);
    }
    setUpMachine(p);
    p.pc.process().setBreakIgnored(true);
    hideCursor(p);
    setHighlight(p, 63, 0, 0);
}

void shutDown(Program& p, bool browseRun) {
    setHighlight(p, 63, 0, 0);
    fadePalette(p, 2, kFadeOut, 64, p.savedTextPalette.data());
    if (browseRun) {
        setTextRows(p, 25);
        fadePalette(p, 0, kFadeOut, 64, p.savedTextPalette.data());
        hideCursor(p);
    }
    drawExitScreen(p, 5);
    setHighlight(p, 21, 63, 21);
    fadePalette(p, 2, kFadeIn, 64, p.savedTextPalette.data());
    setCursorPos(p, 1, 24);
    p.pc.process().setBreakIgnored(false);
    // Pages are released only while any are allocated, and the count is zeroed afterwards.
    if (p.ems.present && p.ems.allocatedPages > 0) {
        p.pc.ems().release(p.ems.handle);
        p.ems.allocatedPages = 0;
    }
}

void runQuorvane(Program& p) {
    startUp(p);
    if (p.viewFilesMode) {
        viewCommandLineFiles(p);
        shutDown(p, false);
    } else {
        runBrowse(p);
        shutDown(p, true);
    }
}

}  // namespace qv
