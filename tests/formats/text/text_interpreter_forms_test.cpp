// Forms of files not written for the DOS console, through both targets of the interpreter
// (the scroll-back buffer and the live screen): bright and reset SGRs, iCE colours chosen by
// the file, ESC 7 / ESC 8, private modes, music strings, device control and OSC strings.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "dos/files.h"
#include "export/export_file.h"
#include "formats/byte_stream.h"
#include "formats/text/ansi_interpreter.h"
#include "screen/screen_capture.h"
#include "support/text_test_support.h"
#include "support/viewers.h"
#include "view/text/live_display.h"
#include "view/text/scrollback_target.h"
#include "view/text/text_viewer.h"

namespace qv {
namespace {

using texttest::Rig;

// A cell as character in the low byte and attribute in the high byte, 0 for an empty one.
uint16_t cell(char ch, uint8_t attr) {
    return static_cast<uint16_t>(uint8_t(ch) | attr << 8);
}

// What one target made of the bytes: a way to read its cells and what it says of iCE.
struct Outcome {
    std::function<uint16_t(int row, int column)> at;
    FileIce ice = FileIce::Unset;  // buffer: what the viewing will use
    bool blink = true;             // screen: the blink bit at the end
};

Outcome intoBuffer(Rig& rig, ScrollbackBuffer& buffer, const std::string& bytes) {
    rig.write("art.ans", bytes);
    ByteStream file;
    EXPECT_TRUE(file.open((rig.dir / "art.ans").string()));
    EXPECT_TRUE(buffer.create(rig.p));
    ByteReader reader(file);
    ScrollbackTarget target(buffer, rig.p.viewerKeys, rig.pc, 0);
    AnsiInterpreter<ScrollbackTarget> interpreter(reader, target);
    interpreter.run();
    Outcome o;
    o.at = [&buffer](int r, int c) { return buffer.cellAt(uint32_t(r), uint32_t(c)); };
    o.ice = target.fileIce();
    return o;
}

Outcome ontoScreen(Rig& rig, const std::string& bytes) {
    rig.write("art.ans", bytes);
    ByteStream file;
    EXPECT_TRUE(file.open((rig.dir / "art.ans").string()));
    rig.p.charDelay = 0;
    std::memset(rig.video().textMemory(), 0, 80 * 25 * 2);
    ByteReader reader(file);
    ScreenTarget target(rig.p, ScreenSize{25, 80});
    AnsiInterpreter<ScreenTarget> interpreter(reader, target);
    interpreter.run();
    Outcome o;
    o.at = [&rig](int r, int c) {
        return cell(static_cast<char>(rig.rowText(r, c, 1)[0]), rig.attrAt(r, c));
    };
    o.blink = rig.video().blink();
    return o;
}

struct FormCase {
    const char* name;
    std::string bytes;
    int row, column;    // where the cell must be
    uint16_t expected;  // character and attribute (0: nothing was written there)
    // The live screen's own rule where it differs: it is a terminal, on which every FF
    // clears the screen and ESC [ K clears the whole row.
    std::optional<uint16_t> onScreen = std::nullopt;
};

class InterpreterForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(InterpreterForms, BothTargetsStoreTheCell) {
    const FormCase& c = GetParam();
    Rig rig;
    ScrollbackBuffer buffer;
    EXPECT_EQ(intoBuffer(rig, buffer, c.bytes).at(c.row, c.column), c.expected)
        << c.name << " (buffer)";
    EXPECT_EQ(ontoScreen(rig, c.bytes).at(c.row, c.column), c.onScreen.value_or(c.expected))
        << c.name << " (screen)";
}

const std::string E = "\x1b[";

INSTANTIATE_TEST_SUITE_P(
    Table, InterpreterForms,
    ::testing::Values(
        // Line ends, decided once for the file
        FormCase{"LF alone: each LF returns too", "ab\nX", 1, 0, cell('X', 0x07)},
        FormCase{"LF alone twice", "ab\n\nX", 2, 0, cell('X', 0x07)},
        FormCase{"CR alone: each CR feeds a line", "ab\rX", 1, 0, cell('X', 0x07)},
        FormCase{"CR alone twice", "ab\r\rX", 2, 0, cell('X', 0x07)},
        FormCase{"CR LF as written", "ab\r\nX", 1, 0, cell('X', 0x07)},
        FormCase{"a lone CR in a CR LF file only returns", "ab\rX\r\n", 0, 0, cell('X', 0x07)},
        FormCase{"a lone LF in a CR LF file keeps the column", "ab\nX\r\n", 1, 2, cell('X', 0x07)},
        FormCase{"a CR after ^Z does not count", "ab\nX\x1a\r", 1, 0, cell('X', 0x07)},
        FormCase{"a CR in the SAUCE record does not count",
                 "ab\nX" + std::string("SAUCE00") + std::string(120, '\0') + "\r", 1, 0,
                 cell('X', 0x07)},
        // The most common kind of line end decides; an odd one keeps its own meaning
        FormCase{"one stray CR in an LF file", "ab\ncd\re\nX\n", 2, 0, cell('X', 0x07)},
        FormCase{"one stray LF in a CR file", "ab\rcd\ne\rX\r", 3, 0, cell('X', 0x07)},
        FormCase{"a CR LF pair in a CR file ends one line", "ab\rcd\r\nX\r\r", 2, 0,
                 cell('X', 0x07)},
        // Relative moves stop at the edge, whatever their count
        FormCase{"up past the top stops at row 0", "\r\n\r\n" + E + "9AX", 0, 0, cell('X', 0x07)},
        FormCase{"255D returns to column 0", "abcd" + E + "255DX", 0, 0, cell('X', 0x07)},
        FormCase{"a left count past 32767 stops at column 0", "abcd" + E + "40000DX", 0, 0,
                 cell('X', 0x07)},
        FormCase{"a right count past 32767 stops at column 79", E + "40000CX", 0, 79,
                 cell('X', 0x07)},
        FormCase{"backspace moves back one column", "ab\x08X", 0, 1, cell('X', 0x07)},
        FormCase{"backspace stops at column 0", "\x08\x08X", 0, 0, cell('X', 0x07)},
        // FF after cells on its row is a glyph; at the start of a row it clears the screen
        FormCase{"FF after cells is a glyph in the colours now", "ab" + E + "31m\x0cX", 0, 2,
                 cell('\x0c', 0x04), 0},
        FormCase{"FF after cells takes one cell", "ab" + E + "31m\x0cX", 0, 3, cell('X', 0x04), 0},
        FormCase{"FF after cells clears the live screen", "ab" + E + "31m\x0cX", 0, 0,
                 cell('a', 0x07), cell('X', 0x07)},
        FormCase{"FF after a line end clears", "ab\r\n" + E + "31m\x0cX", 0, 1, 0},
        FormCase{"FF after a line end homes and resets", "ab\r\n" + E + "31m\x0cX", 0, 0,
                 cell('X', 0x07)},
        FormCase{"2J clears", "ab\r\ncd" + E + "2JX", 1, 0, 0},
        // ESC [ K clears from the cursor to the end of the row
        FormCase{"K clears from the cursor", "abcd" + E + "2D" + E + "K", 0, 2, 0},
        FormCase{"K keeps the cells left of the cursor", "abcd" + E + "2D" + E + "K", 0, 1,
                 cell('b', 0x07), 0},
        // Cursor right at the margin
        FormCase{"right to exactly past the margin starts the next row", "ab" + E + "78CX", 1, 0,
                 cell('X', 0x07)},
        FormCase{"right at column 79 starts the next row", E + "79C" + E + "CX", 1, 0,
                 cell('X', 0x07)},
        FormCase{"a further right goes on into the next row", E + "79C" + E + "C" + E + "2CX", 1, 2,
                 cell('X', 0x07)},
        FormCase{"colours keep the place past the margin",
                 "a" + E + "79C" + E + "31m" + E + "1;0;0;0tX", 1, 0, cell('X', 0x04)},
        FormCase{"past the margin a row end adds no row", "a" + E + "79C\r\nX", 1, 0,
                 cell('X', 0x07)},
        FormCase{"past the margin an LF-only row end adds no row", "a" + E + "79C\nX", 1, 0,
                 cell('X', 0x07)},
        FormCase{"a move left counts from column 79", "a" + E + "79C" + E + "2DX", 0, 77,
                 cell('X', 0x07)},
        FormCase{"a move further past the margin stops at 79", "a" + E + "200CX", 0, 79,
                 cell('X', 0x07)},
        FormCase{"a count past 32767 stops at 79", "a" + E + "40000CX", 0, 79, cell('X', 0x07)},
        // SGR
        FormCase{"90-97 bright foregrounds", E + "91mX", 0, 0, cell('X', 0x0C)},
        FormCase{"97 bright white", E + "97mX", 0, 0, cell('X', 0x0F)},
        FormCase{"100-107 bright backgrounds", E + "104mX", 0, 0, cell('X', 0x97)},
        FormCase{"bright stays after 22", E + "1;92;22mX", 0, 0, cell('X', 0x0A)},
        FormCase{"30-37 ends bright", E + "93;31mX", 0, 0, cell('X', 0x04)},
        FormCase{"40-47 ends bright", E + "105;42mX", 0, 0, cell('X', 0x27)},
        FormCase{"22 bold off", E + "1;33m" + E + "22mX", 0, 0, cell('X', 0x06)},
        FormCase{"25 blink off", E + "5;44m" + E + "25mX", 0, 0, cell('X', 0x17)},
        FormCase{"39 default foreground keeps bold", E + "1;31;44m" + E + "39mX", 0, 0,
                 cell('X', 0x1F)},
        FormCase{"49 default background keeps blink", E + "5;31;44m" + E + "49mX", 0, 0,
                 cell('X', 0x84)},
        FormCase{"27 gives back the colours before 7", E + "1;36;41m" + E + "7m" + E + "27mX", 0, 0,
                 cell('X', 0x4B)},
        FormCase{"7 stays black on grey", E + "1;36;41;7mX", 0, 0, cell('X', 0x70)},
        FormCase{"27 without 7 does nothing", E + "32;27mX", 0, 0, cell('X', 0x02)},
        FormCase{"4 24 8 28 ignored", E + "35;4;24;8;28mX", 0, 0, cell('X', 0x05)},
        // Cursor save and restore
        FormCase{"ESC 7 and ESC 8",
                 "ab\x1b"
                 "7\r\n\r\ncd\x1b"
                 "8X",
                 0, 2, cell('X', 0x07)},
        FormCase{"ESC 8 and ESC [ u share the place",
                 "ab" + E +
                     "s\r\ncd\x1b"
                     "8X",
                 0, 2, cell('X', 0x07)},
        // Private modes
        FormCase{"= mode skipped", E + "=7hX", 0, 0, cell('X', 0x07)},
        FormCase{"? mode with SGR final skipped", E + "?5mX", 0, 0, cell('X', 0x07)},
        FormCase{"?25l skipped", E + "?25lX", 0, 0, cell('X', 0x07)},
        // Intermediate bytes
        FormCase{"font choice skipped", "a" + E + "0;40 DX", 0, 1, cell('X', 0x07)},
        FormCase{"animation speed skipped", "a" + E + "0;8*rX", 0, 1, cell('X', 0x07)},
        FormCase{"no final after intermediates: the byte is art", "a" + E + "1 \x01X", 0, 2,
                 cell('X', 0x07)},
        // Music
        FormCase{"music string up to ^N", "a" + E + "MFT120L8O3CDE.F#<G>\x0eX", 0, 1,
                 cell('X', 0x07)},
        FormCase{"music with N", "a" + E + "NMS C\x0eX", 0, 1, cell('X', 0x07)},
        FormCase{"music with |", "a" + E + "|ab\x0eX", 0, 1, cell('X', 0x07)},
        FormCase{"a byte a tune cannot hold ends it and shows", "a" + E + "MCDE" + "XY", 0, 1,
                 cell('X', 0x07)},
        FormCase{"ESC ends music and is read", E + "MCD" + E + "31mX", 0, 0, cell('X', 0x04)},
        FormCase{"M with a parameter is no music", E + "2MabX", 0, 2, cell('X', 0x07)},
        // Strings
        FormCase{"sixel skipped to ESC \\", "a\x1bPq#0;2;0;0;0#0~~@@vv\x1b\\X", 0, 1,
                 cell('X', 0x07)},
        FormCase{"OSC ends at BEL", "a\x1b]0;title\x07X", 0, 1, cell('X', 0x07)},
        FormCase{"OSC ends at ESC \\", "a\x1b]8;;link\x1b\\X", 0, 1, cell('X', 0x07)},
        FormCase{"ESC in a string starts an escape", "\x1bPdata" + E + "32mX", 0, 0,
                 cell('X', 0x02)},
        FormCase{"^Z in a string ends the art", "a\x1bPq\x1aX", 0, 1, 0}),
    [](const auto& info) {
        std::string n;
        for (char ch : std::string(info.param.name)) n += std::isalnum(uint8_t(ch)) ? ch : '_';
        return n;
    });

TEST(InterpreterForms, FileChoosesIceColors) {
    struct Case {
        std::string bytes;
        FileIce buffer;  // what the buffer viewing uses
        bool blink;      // the screen's blink bit at the end
    } cases[] = {
        {"x", FileIce::Unset, true},
        {E + "?33hx", FileIce::On, false},
        {E + "?33lx", FileIce::Off, true},
        {E + "?33hx" + E + "?33l", FileIce::On, true},  // a closing courtesy off
        {E + "?7;33hx", FileIce::On, false},
        {E + "=33hx", FileIce::Unset, true},  // only the ? form
    };
    for (const Case& c : cases) {
        Rig rig;
        ScrollbackBuffer buffer;
        EXPECT_EQ(intoBuffer(rig, buffer, c.bytes).ice, c.buffer) << c.bytes;
        EXPECT_EQ(ontoScreen(rig, c.bytes).blink, c.blink) << c.bytes;
    }
}

TEST(InterpreterForms, FileIceHoldsForTheViewingOnly) {
    Rig rig;
    rig.p.settings.setAnimation(false);
    rig.p.settings.setSmoothScroll(false);
    rig.p.settings.setFontIndex(0);
    rig.p.settings.setResolution(0);
    rig.p.settings.setIceColor(false);
    rig.write("ice.ans", E + "?33h" + E + "5;44mbright");
    bool blinkWhileViewing = true;
    rig.host.onFrame = [&](Pc&) { blinkWhileViewing = rig.video().blink(); };
    rig.host.tap(500, texttest::kScEsc);
    EXPECT_EQ(viewTextFile(rig.p, "ice.ans"), kViewOk);
    EXPECT_FALSE(blinkWhileViewing);
    EXPECT_FALSE(rig.p.settings.iceColor());
}

TEST(InterpreterForms, ExportFollowsTheFilesIce) {
    for (bool fileIce : {false, true}) {
        Rig rig;
        rig.p.settings.setColorType(0);
        rig.p.settings.setFontIndex(0);
        rig.p.settings.setResolution(0);
        rig.p.settings.setIceColor(false);
        const std::string path = (rig.dir / "ice.ans").string();
        rig.write("ice.ans", (fileIce ? E + "?33h" : "") + E + "5;44m  ");
        const std::string out = (rig.dir / "ice.png").string();
        ASSERT_EQ(exportFile(rig.p, path, out, ExportStyle{}), kViewOk);
        RgbImage image;
        ASSERT_TRUE(readPng(out, &image));
        // A blinking blank on blue: bright blue with iCE colours, dark blue without.
        EXPECT_EQ(image.at(4, 8), fileIce ? 0x5555FFu : 0x0000AAu) << fileIce;
        EXPECT_FALSE(rig.p.settings.iceColor());
    }
}

}  // namespace
}  // namespace qv
