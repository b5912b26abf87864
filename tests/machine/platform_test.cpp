// The emulated PC: renderer, keyboard translation, masks, expanded memory, video modes.
#include <gtest/gtest.h>

#include <vector>

#include "app/startup.h"
#include "machine/cp437.h"
#include "machine/renderer.h"
#include "screen/machine_setup.h"
#include "screen/toolkit.h"
#include "screen/video_modes.h"
#include "screen/viewer_keys.h"
#include "support/machine.h"

namespace qv {
namespace {

using test::TestMachine;

// Each cell takes two bytes of text memory, the character at 2n and its attribute at 2n+1, so cell
// n of an 80-column screen sits at row n / 80.
void putCell(Video& v, int cell, uint8_t ch, uint8_t attr) {
    v.textMemory()[cell * 2] = ch;
    v.textMemory()[cell * 2 + 1] = attr;
}

// Follows a text colour through the attribute palette to its DAC register, whose three 6-bit
// entries are scaled to 8 bits and packed as 0xRRGGBB. For example, colour 10 goes to register 58,
// which holds (21, 63, 21), giving 0x55FF55.
uint32_t textColor(const Video& v, int color) {
    const auto& d = v.dac();
    int r = v.attributePalette(color) * 3;
    return (static_cast<uint32_t>(dacTo8(d[r])) << 16) | (dacTo8(d[r + 1]) << 8) | dacTo8(d[r + 2]);
}

// The default screen is 80 cells of 9 pixels by 25 rows of 16, hence 720 by 400. Cell 0's ninth
// pixel is x = 8, cell 1 starts at x = 9 and cell 2 at x = 18.
TEST(Renderer, NinePixelCellsRepeatTheEighthPixelOnlyForLineCharacters) {
    Video v;
    putCell(v, 0, 0xC4, 0x0F);  // horizontal line: joins into the ninth pixel
    putCell(v, 1, 0xDB, 0x0F);  // full block (inside C0h-DFh): also joins
    putCell(v, 2, 0xB0, 0x0F);  // light shade (outside): ninth pixel is background
    RgbImage img;
    renderScreen(v, 0, &img);
    ASSERT_EQ(img.width, 720);
    ASSERT_EQ(img.height, 400);
    const uint32_t white = textColor(v, 15), black = textColor(v, 0);
    // Row 8 of the 8x16 horizontal line glyph is lit across the cell.
    int lineRow = -1;
    // The lit row of the line glyph is found by scanning, not assumed, so the check does not
    // depend on the font's exact glyph.
    for (int y = 0; y < 16; ++y)
        if (img.at(0, y) == white) lineRow = y;
    ASSERT_GE(lineRow, 0);
    EXPECT_EQ(img.at(8, lineRow), white);
    // Row 5 lies inside the full block but does not have to be lit in the shade glyph. Attribute
    // 0x0F has background 0, so a ninth pixel that does not repeat the eighth is black.
    EXPECT_EQ(img.at(9 + 8, 5), white);
    EXPECT_EQ(img.at(18 + 8, 5), black);
}

// In attribute 0x8E, bit 7 makes the cell blink, the background is 0 and the foreground is 14.
TEST(Renderer, BlinkHidesForegroundHalfTheTimeAndBrightBackgroundsWithoutBlink) {
    Video v;
    putCell(v, 0, 0xDB, 0x8E);  // blinking yellow block on black
    RgbImage on, off;
    renderScreen(v, 0, &on);
    // At 0 the foreground is drawn and at 16 the background shows in its place.
    renderScreen(v, 16, &off);
    EXPECT_EQ(on.at(3, 3), textColor(v, 14));
    EXPECT_EQ(off.at(3, 3), textColor(v, 0));
    // With blinking off, bit 7 of 0x9E becomes part of the background, giving colour 9. The space
    // shows only that background.
    v.biosSetBlink(false);
    putCell(v, 0, ' ', 0x9E);  // bright blue background
    renderScreen(v, 16, &off);
    EXPECT_EQ(off.at(3, 3), textColor(v, 9));
}

// With two font banks selected, attribute bit 3 picks the bank of the glyph; it brightens
// the foreground until the colour plane enable leaves plane 3 out, and then the foreground
// keeps bits 0-2. The cell grid the export draws shows the same pixels as the screen.
TEST(Renderer, AttributeBit3PicksTheFontBankOfA512CharacterFont) {
    // Eight-pixel cells put cell 1 at x = 8. The left font lights pixels 0-3 of every row and the
    // right font lights pixels 4-7.
    Video v;
    v.setEightPixelCells(true);
    v.setCursorVisible(false);
    const std::vector<uint8_t> left(256 * 16, 0xF0), right(256 * 16, 0x0F);
    v.biosLoadUserFont(left.data(), 16, 0);
    v.biosLoadUserFont(right.data(), 16, 1);
    putCell(v, 0, 'A', 0x0C);  // bit 3 set
    putCell(v, 1, 'A', 0x04);
    RgbImage img;
    renderScreen(v, 0, &img);
    EXPECT_EQ(v.secondFont(), nullptr);
    EXPECT_EQ(img.at(0, 5), textColor(v, 12));  // one bank: bright red, left half
    EXPECT_EQ(img.at(7, 5), textColor(v, 0));

    // Once a second map is selected, cell 0 (bit 3 set) takes the right-half font from bank 1 and
    // cell 1 takes the left half from bank 0. Both keep their colours, 12 and 4.
    v.biosSelectCharacterMaps(0, 1);
    ASSERT_NE(v.secondFont(), nullptr);
    renderScreen(v, 0, &img);
    EXPECT_EQ(img.at(7, 5), textColor(v, 12));  // the second bank, still bright red
    EXPECT_EQ(img.at(8, 5), textColor(v, 4));   // the first bank
    // Leaving plane 3 out masks the foreground to bits 0-2, so cell 0's 12 becomes 4, while its
    // glyph stays in the right half.
    v.setColorPlaneEnable(0x07);
    renderScreen(v, 0, &img);
    EXPECT_EQ(img.at(0, 5), textColor(v, 0));  // the second bank: right half, in red
    EXPECT_EQ(img.at(7, 5), textColor(v, 4));
    EXPECT_EQ(img.at(8, 5), textColor(v, 4));  // the first bank: left half
    EXPECT_EQ(img.at(15, 5), textColor(v, 0));

    // The grid copies every setting the screen used, with nineDotCells false to match the
    // eight-pixel cells, so any difference in pixels comes from the drawing code alone.
    uint32_t colors[16];
    textColors(v, colors);
    CellGrid grid;
    grid.cells = v.textMemory();
    grid.columns = 80;
    grid.rows = 25;
    grid.font = v.font();
    grid.secondFont = v.secondFont();
    grid.colorPlaneEnable = v.colorPlaneEnable();
    grid.nineDotCells = false;
    grid.colors = colors;
    RgbImage drawn;
    renderCellGrid(grid, &drawn);
    EXPECT_EQ(drawn.pixels, img.pixels);

    v.biosSetMode(3);  // a mode set goes back to one bank and every plane
    EXPECT_EQ(v.secondFont(), nullptr);
    EXPECT_EQ(v.colorPlaneEnable(), 0x0F);
}

// The line offset of 160 makes each text row 160 cells long, so cell 161 is row 1, column 1.
TEST(Renderer, StartAddressRowScanAndPanMoveThePicture) {
    Video v;
    v.setEightPixelCells(true);
    v.setLineOffset(160);
    putCell(v, 160 + 1, 0xDB, 0x0C);  // row 1, column 1 of a 160-cell line
    RgbImage img;
    // Starting at cell 160 brings row 1 to the top, putting the block at x = 8, y = 0.
    v.setStartAddress(160);
    renderScreen(v, 0, &img);
    EXPECT_EQ(img.width, 640);
    EXPECT_EQ(img.at(8, 0), textColor(v, 12));
    EXPECT_EQ(img.at(7, 0), textColor(v, 0));
    // A pan of 3 moves the picture 3 pixels left, from x = 8 to x = 5.
    v.setPixelPan(3);
    renderScreen(v, 0, &img);
    EXPECT_EQ(img.at(5, 0), textColor(v, 12));
    EXPECT_EQ(img.at(4, 0), textColor(v, 0));
    v.setPixelPan(0);
    v.setStartAddress(0);
    v.setPresetRowScan(5);
    renderScreen(v, 0, &img);
    EXPECT_EQ(img.at(8, 16 - 5), textColor(v, 12));
    EXPECT_EQ(img.at(8, 16 - 6), textColor(v, 0));
}

// Mode 13h has one byte per pixel and 320 bytes per line, so offset 320*2+5 is pixel (5, 2). The
// DAC entry (63, 0, 21) scales to 0xFF0055.
TEST(Renderer, GraphicsModesThroughDacAndDirectColour) {
    Video v;
    v.biosSetMode(0x13);
    v.setDacRegister(7, 63, 0, 21);
    uint8_t px = 7;
    v.writeWindow(320 * 2 + 5, &px, 1);
    RgbImage img;
    renderScreen(v, 0, &img);
    EXPECT_EQ(img.width, 320);
    EXPECT_EQ(img.at(5, 2), 0xFF0055u);
    // Mode 112h uses 3 bytes per pixel in blue, green, red order, so offset 640*3+3 is pixel (1,
    // 1) and it reads back as 0x302010.
    ASSERT_EQ(v.vesaSetMode(0x112), kVesaOk);
    const uint8_t bgr[3] = {0x10, 0x20, 0x30};
    v.writeWindow(640 * 3 + 3, bgr, 3);
    renderScreen(v, 0, &img);
    EXPECT_EQ(img.width, 640);
    EXPECT_EQ(img.at(1, 1), 0x302010u);
}

// These pairs agree with v * 255 / 63; for example, 21 * 255 / 63 = 85.
TEST(Renderer, DacValuesScaleToEightBits) {
    EXPECT_EQ(dacTo8(63), 255);
    EXPECT_EQ(dacTo8(21), 85);
    EXPECT_EQ(dacTo8(0), 0);
}

TEST(Video, TextPaletteShowsColourTenThroughRegister58) {
    Video v;
    EXPECT_EQ(v.attributePalette(10), 58);
    EXPECT_EQ(v.dac()[58 * 3], 21);
    EXPECT_EQ(v.dac()[58 * 3 + 1], 63);
    EXPECT_EQ(v.dac()[58 * 3 + 2], 21);
}

// A window set far past the end of memory has to drop the whole write rather than wrap into
// memory.
TEST(Video, WindowWritesStayInsideTheWindowAndMemory) {
    Video v;
    ASSERT_EQ(v.vesaSetMode(0x11B), kVesaOk);
    std::vector<uint8_t> row(5000, 0xAB);
    v.vesaSetWindow(0, 0xFFFF);  // far past the end of video memory
    v.writeWindow(65000, row.data(), static_cast<uint32_t>(row.size()));
    v.vesaSetWindow(0, 0);
    // Of these 100 bytes, only the six that fit below 65536 land, because the write stops at the
    // end of the 64 KiB window.
    v.writeWindow(65530, row.data(), 100);
    EXPECT_EQ(v.graphicsMemory()[65535], 0xAB);
    EXPECT_EQ(v.graphicsMemory()[65536], 0);
}

struct ModeCase {
    uint16_t mode;
    int result, x, y, bits, bytesPerLine;
};

// Bytes per line follow from each mode. Text mode 3 has 80 cells of 2 bytes, and mode 10h has 640
// planar pixels at 8 per byte. Mode 110h stores 15-bit pixels in 2 bytes, and mode 10Ch has 132
// cells of 2 bytes.
TEST(VideoModes, SetVideoModeFillsModeInformation) {
    const ModeCase cases[] = {
        {0x03, 1, 80, 25, 4, 160},      {0x13, 1, 320, 200, 8, 320},
        {0x10, 1, 640, 350, 4, 80},     {0x101, 1, 640, 480, 8, 640},
        {0x112, 1, 640, 480, 24, 1920}, {0x110, 1, 640, 480, 15, 1280},
        {0x10C, 1, 132, 60, 4, 264},
    };
    for (const ModeCase& c : cases) {
        TestMachine m;
        EXPECT_EQ(setVideoMode(m.p, c.mode), c.result) << std::hex << c.mode;
        EXPECT_EQ(m.p.modeInfo.xResolution, c.x) << std::hex << c.mode;
        EXPECT_EQ(m.p.modeInfo.yResolution, c.y) << std::hex << c.mode;
        EXPECT_EQ(m.p.modeInfo.bitsPerPixel, c.bits) << std::hex << c.mode;
        EXPECT_EQ(m.p.modeInfo.bytesPerScanLine, c.bytesPerLine) << std::hex << c.mode;
    }
    TestMachine m;
    EXPECT_EQ(setVideoMode(m.p, 0x03), 1);
    EXPECT_EQ(m.p.modeInfo.winASegment, 0xB800);
    // Mode 4 reports 0, yet the video mode still changes to 4 and the granularity reads 64.
    EXPECT_EQ(setVideoMode(m.p, 0x04), 0);
    EXPECT_EQ(m.pc.video().mode(), 4);
    EXPECT_EQ(m.p.modeInfo.winGranularity, 64);
}

// When VESA is refused, the result is 0 and both the mode information and the video mode stay
// those of mode 13h.
TEST(VideoModes, RefusedVesaModeKeepsModeInformation) {
    MachineConfig noVesa;
    noVesa.vesa = false;
    TestMachine m(noVesa);
    setVideoMode(m.p, 0x13);
    EXPECT_FALSE(detectVesa(m.p));
    EXPECT_EQ(setVideoMode(m.p, 0x101), 0);
    EXPECT_EQ(m.p.modeInfo.xResolution, 320);
    EXPECT_EQ(m.pc.video().mode(), 0x13);
}

// A row count without a matching font, such as 7, falls back to 25 rows at 400 lines.
TEST(Toolkit, TextRowsSelectScanLinesAndFonts) {
    const int cases[][3] = {{25, 400, 16}, {28, 400, 14}, {43, 350, 8}, {50, 400, 8}, {7, 400, 16}};
    for (const auto& c : cases) {
        TestMachine m;
        setTextRows(m.p, c[0]);
        EXPECT_EQ(m.pc.video().scanLines(), c[1]) << c[0];
        EXPECT_EQ(m.pc.video().charHeight(), c[2]) << c[0];
        EXPECT_EQ(m.pc.video().textRows(), c[0] == 7 ? 25 : c[0]);
    }
}

TEST(Toolkit, CellWritesAndRectangles) {
    TestMachine m;
    Program& p = m.p;
    // The second rectangle is 15 columns by 8 rows starting at column 2, row 20, so 120 cells
    // become 'x'.
    fillRect(p, 1, 1, 80, 28, 0x07, '.');
    fillRect(p, 2, 20, 15, 8, 0x1F, 'x');
    int changed = 0;
    for (int r = 1; r <= 28; ++r)
        for (int c = 1; c <= 80; ++c) changed += cellChar(p, c, r) == 'x';
    EXPECT_EQ(changed, 120);
    // Only the 3 characters the count allows are written, so column 8 keeps its '.'.
    putText(p, 5, 3, 0x4E, 3, "abcdef");
    EXPECT_EQ(cellChar(p, 7, 3), 'c');
    EXPECT_EQ(cellChar(p, 8, 3), '.');
    EXPECT_EQ(cellAttr(p, 7, 3), 0x4E);
    // This call writes characters only, so cell 5 keeps the attribute set by putText.
    putChars(p, 5, 3, "Z");
    EXPECT_EQ(cellAttr(p, 5, 3), 0x4E);
    // A rectangle of width 0 changes no attribute.
    setAttrRect(p, 1, 1, 0, 5, 0x70);
    EXPECT_EQ(cellAttr(p, 1, 1), 0x07);
    // Writes that would leave the text memory are dropped.
    putText(p, 1, 300, 0x07, "far away");
}

TEST(Toolkit, FadesReachTheirTargetInSixtyFourSteps) {
    TestMachine m;
    Palette target{};
    for (size_t i = 0; i < target.size(); ++i) target[i] = static_cast<uint8_t>(i % 64);
    double start = m.pc.nowMs();
    fadePalette(m.p, 2, kFadeIn, 256, target.data());
    // 64 steps of 2 ms each come to 128 ms of emulated time.
    EXPECT_NEAR(m.pc.nowMs() - start, 128.0, 0.001);
    Palette now{};
    m.pc.video().getDacBlock(0, 256, now.data());
    EXPECT_EQ(now, target);
    // Only the 64 registers counted fade to black; register 64 keeps its target value.
    fadePalette(m.p, 0, kFadeOut, 64, target.data());
    m.pc.video().getDacBlock(0, 256, now.data());
    for (int i = 0; i < 64 * 3; ++i) EXPECT_EQ(now[i], 0);
    EXPECT_EQ(now[64 * 3 + 1], target[64 * 3 + 1]);  // registers past count untouched
    Palette gray{};
    gray.fill(42);
    // The cross fade ends exactly on the second palette, with every entry at 42.
    crossFadePalette(m.p, 1, 64, target.data(), gray.data());
    m.pc.video().getDacBlock(0, 64, now.data());
    for (int i = 0; i < 64 * 3; ++i) EXPECT_EQ(now[i], 42);
}

// The script sends Down after 50 ms. Keys already queued are flushed rather than taken, so the
// wait can only end on Down, and the extended key leaves nothing behind in the queue.
TEST(Toolkit, WaitAnyKeyTakesTheWholeExtendedKey) {
    TestMachine m;
    std::string error;
    ASSERT_TRUE(m.host.loadScript("wait:50 Down", &error));
    m.tap(0x48, true);
    m.tap(0x1E);
    waitAnyKey(m.p);  // flushes both, then waits for Down
    EXPECT_GE(m.pc.nowMs(), 50.0);
    EXPECT_FALSE(keyWaiting(m.p));
}

struct KeyCase {
    uint8_t scan;
    bool shift, ctrl, alt;
    uint16_t code;
};

// Each code is the scan code in the high byte and the character in the low byte, with 0 for
// extended keys and Alt letters. Shift+F1 and Alt+1 take the replacement scan codes 54h and 78h.
TEST(Keyboard, BiosTranslation) {
    const KeyCase cases[] = {
        {0x01, false, false, false, 0x011B}, {0x1C, false, false, false, 0x1C0D},
        {0x39, false, false, false, 0x3920}, {0x0E, false, false, false, 0x0E08},
        {0x48, false, false, false, 0x4800}, {0x50, false, false, false, 0x5000},
        {0x4B, false, false, false, 0x4B00}, {0x4D, false, false, false, 0x4D00},
        {0x1F, false, false, true, 0x1F00},  {0x1E, false, false, false, 0x1E61},
        {0x1E, true, false, false, 0x1E41},  {0x2E, false, true, false, 0x2E03},
        {0x3C, false, false, false, 0x3C00}, {0x3B, true, false, false, 0x5400},
        {0x02, false, false, true, 0x7800},  {0x24, false, false, true, 0x2400},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(Keyboard::translate(c.scan, c.shift, c.ctrl, c.alt), c.code)
            << std::hex << int(c.scan);
}

// The sequence is Alt+S, then an E0-prefixed Up arrow, then Shift+A, each with its release.
// Releases and modifiers add nothing, so three keys are queued.
TEST(Keyboard, ScanCodesWithModifiersAndPrefixFillTheQueue) {
    Keyboard k;
    for (uint8_t c : {0x38, 0x1F, 0x9F, 0xB8, 0xE0, 0x48, 0xE0, 0xC8, 0x2A, 0x1E, 0x9E, 0xAA})
        k.deliverScanCode(c);
    EXPECT_EQ(k.takeKey(), 0x1F00);
    EXPECT_EQ(k.takeKey(), 0x4800);
    EXPECT_EQ(k.takeKey(), 0x1E41);
    EXPECT_FALSE(k.keyWaiting());
    // The queue holds 15 keys, so 5 of the 20 spaces are dropped.
    for (int i = 0; i < 20; ++i) k.deliverScanCode(0x39);
    int n = 0;
    while (k.takeKey()) ++n;
    EXPECT_EQ(n, 15);
}

// While the hook is installed, presses update the viewer's flags instead of the BIOS queue.
TEST(ViewerHook, PairRuleAltKeysAndRemoval) {
    TestMachine m;
    ViewerKeys& k = m.p.viewerKeys;
    {
        ViewerKeyboardHook hook(m.pc, k);
        m.press(0x48, true);
        EXPECT_EQ(k.up, 1);
        EXPECT_EQ(k.arrowUsed, 1);
        // Pressing Down while Up is held clears both, which is the pair rule.
        m.press(0x50, true);
        EXPECT_EQ(k.up, 0);
        EXPECT_EQ(k.down, 0);
        m.press(0x17);
        EXPECT_EQ(k.altI, 0);
        m.release(0x17);
        m.press(0x38);
        m.press(0x17);
        EXPECT_EQ(k.altI, 1);
        m.release(0x17);
        EXPECT_EQ(k.altI, 0);
        m.release(0x38);
        EXPECT_EQ(k.altDown, 0);
        // The hook takes Escape as well, so no key waits in the queue.
        m.press(0x01);
        EXPECT_EQ(k.escape, 1);
        EXPECT_FALSE(m.pc.keyboard().keyWaiting());
    }
    // Leaving the scope removes the hook, and Enter reaches the queue again as 1C0Dh.
    EXPECT_FALSE(m.pc.keyboard().hookInstalled());
    m.tap(0x1C);
    EXPECT_EQ(m.pc.keyboard().takeKey(), 0x1C0D);
}

// The cases show that matching ignores case and that '?' also matches no character. A bare '*'
// only matches names without an extension, while "*.*" matches "..".
TEST(Files, DosMasks) {
    struct {
        const char* mask;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "README", true},    {"*.*", "art.ans", true},     {"*.ANS", "art.ans", true},
        {"*.ans", "ART.ANS", true}, {"*.ans", "art.asc", false},  {"A?.TXT", "a.txt", true},
        {"A?.TXT", "ab.txt", true}, {"A?.TXT", "abc.txt", false}, {"*", "README", true},
        {"*", "art.ans", false},    {"x*.bin", "xy.bin", true},   {"*.tar.gz", "a.tar.gz", true},
        {"*.*", "..", true},        {"*.ans", "..", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchesMask(c.mask, c.name), c.match) << c.mask << " " << c.name;
}

// A mask of many stars that nearly matches (a fuzzer's list file held one): trying every run
// for every star took exponential time; the answers stay those of the DOS rules.
TEST(Files, MasksOfManyStarsAnswerAtOnce) {
    // Forty "*a" pairs against 200 a's, with a final 'b' that never appears, must fail without
    // backtracking through every split.
    std::string stars, name(200, 'a');
    for (int i = 0; i < 40; ++i) stars += "*a";
    EXPECT_FALSE(matchesMask(stars + "*b", name));
    EXPECT_TRUE(matchesMask(stars + "*", name));
    EXPECT_TRUE(matchesMask(stars + "?", name));
    // The stars need 40 a's and the name has 39.
    EXPECT_FALSE(matchesMask(stars, name.substr(0, 39)));
}

// The directory keeps its slashes and the extension keeps its dot. A bare name has an empty
// directory and extension.
TEST(Files, SplitPath) {
    PathParts p = splitPath("c:/art/new/LOGO.ANS");
    EXPECT_EQ(p.drive, "c:");
    EXPECT_EQ(p.directory, "/art/new/");
    EXPECT_EQ(p.name, "LOGO");
    EXPECT_EQ(p.extension, ".ANS");
    p = splitPath("README");
    EXPECT_EQ(p.directory, "");
    EXPECT_EQ(p.extension, "");
}

// The cases show one page fewer than the free count is taken, capped at 255, and with a single
// free page expanded memory is reported absent.
TEST(ExpandedMemory, StartUpSizing) {
    struct {
        bool installed;
        uint16_t free;
        bool present;
        uint16_t pages;
    } cases[] = {
        {true, 1000, true, 255}, {true, 10, true, 9}, {true, 1, false, 0}, {false, 100, false, 0}};
    for (const auto& c : cases) {
        MachineConfig cfg;
        cfg.ems = c.installed;
        cfg.emsFreePages = c.free;
        TestMachine m(cfg);
        sizeExpandedMemory(m.p);
        EXPECT_EQ(m.p.ems.present, c.present) << c.free;
        EXPECT_EQ(m.p.ems.allocatedPages, c.pages) << c.free;
    }
}

// Logical pages 2 and 3 of the handle are mapped into physical pages 0 and 1.
TEST(ExpandedMemory, ConsecutivePagesFormOneWindow) {
    EmsStore ems;
    ems.configure(true, 8);
    uint16_t handle = 0;
    ASSERT_EQ(ems.allocate(4, &handle), 0);
    ems.map(0, 2, handle);
    ems.physicalPage(0)[EmsStore::kPageBytes - 1] = 0x11;
    // Adjacent physical pages are contiguous, so indexing one byte past page 0 reads the first
    // byte of page 1.
    ems.map(1, 3, handle);
    ems.physicalPage(1)[0] = 0x22;
    EXPECT_EQ(ems.physicalPage(0)[EmsStore::kPageBytes], 0x22);
    // The handle owns logical pages 0-3, so page 4 is refused.
    EXPECT_NE(ems.map(0, 4, handle), 0);
    ems.map(0, 0, handle);
    EXPECT_EQ(ems.physicalPage(0)[0], 0);
}

// Byte 00h dumps as a space; the others map to their code page 437 symbols.
TEST(Cp437, DumpCharacters) {
    EXPECT_EQ(cp437ToUtf8(std::string("\x00\x01\xC4\xDB", 4)), " ☺─█");
}

}  // namespace
}  // namespace qv
