// The ANSI interpreter into the scroll-back buffer: control codes, escape sequences, SGR,
// the end of reading, and both kinds of buffer memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/files.h"
#include "formats/byte_stream.h"
#include "formats/text/ansi_interpreter.h"
#include "formats/text/text_canvas.h"
#include "support/text_test_support.h"
#include "view/text/scrollback_target.h"

namespace qv {
namespace {

using texttest::Rig;

struct Interpreted {
    AnsiState state;
    uint32_t lines = 0;
    uint32_t lineLimit = 0;
    ReadEnd end = ReadEnd::Finished;
};

// Interprets the bytes into `buffer`, which is created on the rig.
Interpreted interpret(Rig& rig, ScrollbackBuffer& buffer, const std::string& bytes) {
    rig.write("art.ans", bytes);
    ByteStream file;
    EXPECT_TRUE(file.open((rig.dir / "art.ans").string()));
    EXPECT_TRUE(buffer.create(rig.p));
    ByteReader reader(file);
    ScrollbackTarget target(buffer, rig.p.viewerKeys, rig.pc, rig.p.charDelay);
    AnsiInterpreter<ScrollbackTarget> interpreter(reader, target);
    Interpreted r;
    r.end = interpreter.run();
    r.state = interpreter.state();
    r.lines = target.lineCount();
    r.lineLimit = buffer.lineLimit();
    return r;
}

MachineConfig noEms() {
    MachineConfig m;
    m.ems = false;
    return m;
}

uint16_t cell(char ch, uint8_t attr) {
    return static_cast<uint16_t>(uint8_t(ch) | attr << 8);
}

struct CellCase {
    const char* name;
    std::string bytes;
    uint32_t row, column;  // where the cell must be
    uint16_t expected;     // character and attribute
};

class InterpreterCells : public ::testing::TestWithParam<CellCase> {};

TEST_P(InterpreterCells, StoresTheCell) {
    const CellCase& c = GetParam();
    for (bool ems : {true, false}) {
        Rig rig(ems ? MachineConfig{} : noEms());
        ScrollbackBuffer buffer;
        interpret(rig, buffer, c.bytes);
        EXPECT_EQ(buffer.cellAt(c.row, c.column), c.expected)
            << c.name << (ems ? " (expanded)" : " (conventional)");
    }
}

const std::string E = "\x1b[";

INSTANTIATE_TEST_SUITE_P(
    Table, InterpreterCells,
    ::testing::Values(
        CellCase{"bold blink red on blue", E + "1;5;31;44mX", 0, 0, cell('X', 0x9C)},
        CellCase{"reverse", E + "7mX", 0, 0, cell('X', 0x70)},
        CellCase{"bare m resets", E + "1;31mA" + E + "mX", 0, 1, cell('X', 0x07)},
        CellCase{"empty parameters are 0", E + "31m" + E + "0;1;;mX", 0, 0, cell('X', 0x07)},
        CellCase{"bold then colour", E + "1m" + E + "32mX", 0, 0, cell('X', 0x0A)},
        CellCase{"ansi colour map", E + "33;45mX", 0, 0, cell('X', 0x56)},
        CellCase{"FF resets colours, keeps bold", E + "1;31;44m\x0cX", 0, 0, cell('X', 0x0F)},
        CellCase{"2J homes and resets", "abc\r\n" + E + "1;44m" + E + "2JX", 0, 0, cell('X', 0x0F)},
        CellCase{"other J ignored", "ab" + E + "J" + E + "1JX", 0, 2, cell('X', 0x07)},
        CellCase{"H home", "abc\r\n" + E + "HX", 0, 0, cell('X', 0x07)},
        CellCase{"0;0H home", "abc\r\n" + E + "0;0HX", 0, 0, cell('X', 0x07)},
        CellCase{"5;10H", E + "5;10HX", 4, 9, cell('X', 0x07)},
        CellCase{"f like H", E + "5;10fX", 4, 9, cell('X', 0x07)},
        CellCase{"large H parameters", E + "123;45HX", 122, 44, cell('X', 0x07)},
        CellCase{"H column past 79 lands on the next line", E + "1;85HX", 1, 4, cell('X', 0x07)},
        CellCase{"123C stops at 79", E + "123CX", 0, 79, cell('X', 0x07)},
        CellCase{"C of 0 moves 1", E + "0CX", 0, 1, cell('X', 0x07)},
        CellCase{"123D at 10 stops at column 0", E + "10C" + E + "123DX", 0, 0, cell('X', 0x07)},
        CellCase{"4D at 10", E + "10C" + E + "4DX", 0, 6, cell('X', 0x07)},
        CellCase{"3A at row 2 stops at row 0", "\n\n" + E + "3AX", 0, 0, cell('X', 0x07)},
        CellCase{"3A at row 3", "\n\n\n" + E + "3AX", 0, 0, cell('X', 0x07)},
        CellCase{"B moves down", E + "4BX", 4, 0, cell('X', 0x07)},
        CellCase{"LF keeps the column", "ab\nX\r\n", 1, 2, cell('X', 0x07)},
        CellCase{"tab", "a\tX", 0, 8, cell('X', 0x07)},
        CellCase{"tab at 75 wraps on the same row", E + "75C\tX", 0, 0, cell('X', 0x07)},
        CellCase{"backspace moves back one column", "a\x08X", 0, 0, cell('X', 0x07)},
        CellCase{"save and restore", "ab" + E + "s\r\n\r\ncd" + E + "uX", 0, 2, cell('X', 0x07)},
        CellCase{"private mode ignored", E + "?7hX", 0, 0, cell('X', 0x07)},
        CellCase{"ESC swallows the next byte", "\x1bYX", 0, 0, cell('X', 0x07)},
        CellCase{"ESC swallows ^Z, reading goes on", "\x1b\x1aX", 0, 0, cell('X', 0x07)},
        CellCase{"K keeps the cursor", "ab" + E + "KX", 0, 2, cell('X', 0x07)},
        CellCase{"unknown final ignored", "a" + E + "5;5zX", 0, 1, cell('X', 0x07)},
        // Sixteen parameters hold an SGR with two 24-bit colours; those past them are dropped.
        CellCase{"seventeenth parameter dropped", E + "0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;31mX", 0, 0,
                 cell('X', 0x07)},
        CellCase{"sixteenth parameter kept", E + "0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;31mX", 0, 0,
                 cell('X', 0x04)},
        CellCase{"wrap at 80", std::string(80, 'a') + "X", 1, 0, cell('X', 0x07)},
        CellCase{"NUL and control bytes are printable", std::string("\x00\x01", 2) + "X", 0, 2,
                 cell('X', 0x07)},
        CellCase{"^Z ends reading", "a\x1aX", 0, 1, 0}),
    [](const auto& info) {
        std::string n;
        for (char ch : std::string(info.param.name)) n += std::isalnum(uint8_t(ch)) ? ch : '_';
        return n;
    });

TEST(Interpreter, ZeroCellsUntilWritten) {
    Rig rig;
    ScrollbackBuffer buffer;
    interpret(rig, buffer, "ab\r\n\r\nc");
    EXPECT_EQ(buffer.cellAt(0, 2), 0);
    EXPECT_EQ(buffer.cellAt(1, 0), 0);
    EXPECT_EQ(buffer.cellAt(2, 0), cell('c', 7));
}

TEST(Interpreter, LineCountAndEnd) {
    struct Case {
        std::string bytes;
        uint32_t lines;
    } cases[] = {
        {"", 0},
        {"a", 1},
        {"a\r\n", 1},
        {"a\r\nb", 2},  // a last line without a line end counts once
        {"a\r\nb\r\n", 2},
        {std::string(80, 'x'), 1},  // a wrap leaves the column at 0
        {"a\r\n\x1aSAUCE00 title\r\n\r\n\r\n", 1},
        // The lowest written row, wherever the cursor ends: a file that moves up to a prompt
        // keeps its rows below it, and line ends that draw nothing add no rows.
        {"a\r\nb\r\nc\r\nd" + E + "3A", 4},
        {"a\r\n\r\n\r\n", 1},
        {"a" + E + "5B", 1},
        {"a" + E + "5;1H ", 5},  // a blank written is a cell all the same
    };
    for (const Case& c : cases) {
        Rig rig;
        ScrollbackBuffer buffer;
        Interpreted r = interpret(rig, buffer, c.bytes);
        EXPECT_EQ(r.lines, c.lines) << c.bytes;
    }
}

// A clear of the screen (ESC [ 2 J, or FF at the start of a row) after drawing starts a clean
// page: what the earlier page drew goes once the next one draws, and the picture's rows are
// the last page's. A clear with nothing drawn after it keeps the page it follows.
TEST(Interpreter, ClearAfterDrawingNeverOverprints) {
    const std::string page = "AAAAAAAA\r\nBBBBBBBB\r\nCCCCCCCC\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        uint32_t lines;
        uint16_t topLeft, third;  // cells (0, 0) and (0, 2)
    } cases[] = {
        {"2J then a shorter page", page + E + "2JXY\r\n", 1, cell('X', 7), 0},
        {"FF after a line end", page + "\x0cXY\r\n", 1, cell('X', 7), 0},
        {"2J at the end keeps the page", page + E + "2J", 3, cell('A', 7), cell('A', 7)},
        {"2J before drawing", E + "2J" + page, 3, cell('A', 7), cell('A', 7)},
    };
    for (bool ems : {true, false}) {
        for (const Case& c : cases) {
            Rig rig(ems ? MachineConfig{} : noEms());
            ScrollbackBuffer buffer;
            Interpreted r = interpret(rig, buffer, c.bytes);
            EXPECT_EQ(r.lines, c.lines) << c.name;
            EXPECT_EQ(buffer.cellAt(0, 0), c.topLeft) << c.name;
            EXPECT_EQ(buffer.cellAt(0, 2), c.third) << c.name;
            if (c.lines == 1) {
                EXPECT_EQ(buffer.cellAt(1, 0), 0) << c.name;
            }
        }
    }
}

// Clearing erases only the rows the page drew on: a cell far down the export's canvas, then a
// clear, costs one row, not every row the cursor skipped (the canvas makes no blocks for them).
TEST(Interpreter, ClearAfterAFarCellCostsOnlyWhatWasDrawn) {
    std::string art;
    for (int i = 0; i < 50; ++i) art += E + "40000000;1HX" + E + "2J" + E + "30;1H" + E + "K";
    art += "Z";
    ByteStream in;
    in.openMemory(reinterpret_cast<const uint8_t*>(art.data()), art.size());
    ByteReader reader(in);
    TextCanvas canvas;
    BufferTarget<TextCanvas> target(canvas);
    AnsiInterpreter<BufferTarget<TextCanvas>> interpreter(reader, target);
    interpreter.run();
    EXPECT_EQ(target.lineCount(), 30u);
    uint8_t line[160];
    canvas.copyLines(29, 1, line);
    EXPECT_EQ(line[0], 'Z');
    canvas.copyLines(39999999, 1, line);
    EXPECT_EQ(line[0], 0);
}

TEST(Interpreter, CaretZStopsBeforeTheSauceRecord) {
    Rig rig;
    ScrollbackBuffer buffer;
    std::string sauce = "SAUCE00" + std::string(121, 'T');
    interpret(rig, buffer, "art\x1a" + sauce);
    EXPECT_EQ(buffer.cellAt(0, 2), cell('t', 7));
    EXPECT_EQ(buffer.cellAt(0, 3), 0);
    EXPECT_EQ(buffer.cellAt(0, 4), 0);
}

TEST(Interpreter, ConventionalMemoryHolds400Lines) {
    Rig rig(noEms());
    ScrollbackBuffer buffer;
    Interpreted r = interpret(rig, buffer, texttest::numberedLines(500));
    EXPECT_FALSE(buffer.inExpandedMemory());
    EXPECT_EQ(r.lineLimit, 400u);
    EXPECT_EQ(r.lines, 400u);
    EXPECT_EQ(buffer.cellAt(399, 5), cell('9', 7));  // "L00399"
    EXPECT_EQ(r.state.row, 400);                     // reading ended at the limit
}

TEST(Interpreter, ExpandedMemoryLimitFollowsThePages) {
    MachineConfig m;
    m.emsFreePages = 1000;  // 255 pages taken
    Rig rig(m);
    ScrollbackBuffer buffer;
    Interpreted r = interpret(rig, buffer, "x");
    EXPECT_EQ(r.lineLimit, 26010u);
    MachineConfig small;
    small.emsFreePages = 10;  // 9 pages
    Rig rig2(small);
    ScrollbackBuffer buffer2;
    EXPECT_EQ(interpret(rig2, buffer2, "x").lineLimit, 918u);
}

TEST(Interpreter, ExpandedMemoryKeepsEveryLineInItsPlace) {
    Rig rig;
    ScrollbackBuffer buffer;
    // Lines past 819 cross many pages; then the cursor goes back into page 0 and writes.
    std::string art = texttest::numberedLines(2000) + E + "1;7HZ";
    Interpreted r = interpret(rig, buffer, art);
    EXPECT_TRUE(buffer.inExpandedMemory());
    EXPECT_EQ(r.lines, 2000u);  // down to the lowest written row, wherever the cursor ended
    for (uint32_t line : {0u, 101u, 102u, 818u, 819u, 820u, 1999u}) {
        char expect[8];
        std::snprintf(expect, sizeof expect, "L%05u", line);
        for (uint32_t c = 0; c < 6; ++c)
            ASSERT_EQ(buffer.cellAt(line, c), cell(expect[c], 7)) << line;
    }
    EXPECT_EQ(buffer.cellAt(0, 6), cell('Z', 7));
}

TEST(Interpreter, ExpandedMemoryIsClearedForEachViewing) {
    Rig rig;
    {
        ScrollbackBuffer first;
        interpret(rig, first, texttest::numberedLines(300));
    }
    ScrollbackBuffer second;
    interpret(rig, second, "a\r\n\r\n" + E + "300B" + "b");
    EXPECT_EQ(second.cellAt(0, 1), 0);
    EXPECT_EQ(second.cellAt(150, 0), 0);
    EXPECT_EQ(second.cellAt(302, 0), cell('b', 7));
}

TEST(Interpreter, CursorPositionsNeverWriteOutsideTheBuffer) {
    // Positions far past the last line or column are dropped (the sanitizers watch).
    for (bool ems : {true, false}) {
        Rig rig(ems ? MachineConfig{} : noEms());
        ScrollbackBuffer buffer;
        std::string art = E + "400;32767HX" + E + "1;65535HY" + E + "32767;1HZ" + "\r\nok";
        Interpreted r = interpret(rig, buffer, art);
        EXPECT_EQ(buffer.cellAt(0, 0), 0);
        // Z lands on a row past the limit, which ends reading.
        EXPECT_EQ(r.lines, r.lineLimit);
    }
}

TEST(Interpreter, CursorDownStopsAtTheLastLine) {
    Rig rig(noEms());
    ScrollbackBuffer buffer;
    Interpreted r = interpret(rig, buffer, E + "999BX");
    EXPECT_EQ(buffer.cellAt(399, 0), cell('X', 7));
    EXPECT_EQ(r.lines, 400u);
}

TEST(Interpreter, CharDelayFollowsEveryStoredCharacter) {
    Rig rig;
    rig.p.charDelay = 33;
    ScrollbackBuffer buffer;
    double before = rig.pc.nowMs();
    interpret(rig, buffer,
              "ab\r\n" + E +
                  "1;31mcd\x1b"
                  "X\t" +
                  "e");
    EXPECT_DOUBLE_EQ(rig.pc.nowMs() - before, 5 * 33.0);
}

TEST(Interpreter, EscEndsReading) {
    Rig rig;
    rig.p.charDelay = 10;
    ViewerKeyboardHook hook(rig.pc, rig.p.viewerKeys);
    rig.host.press(rig.pc.nowMs() + 55, texttest::kScEsc);
    ScrollbackBuffer buffer;
    Interpreted r = interpret(rig, buffer, std::string(200, 'x'));
    EXPECT_EQ(r.end, ReadEnd::KeyPressed);
    EXPECT_EQ(r.state.column, 6);
}

}  // namespace
}  // namespace qv
