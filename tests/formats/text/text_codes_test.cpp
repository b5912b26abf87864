// PCBoard's @-codes and Avatar's control codes, read by the ANSI interpreter as a second set
// of codes beside the escape sequences, and how a file is found to use them.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "dos/files.h"
#include "formats/byte_stream.h"
#include "formats/format_table.h"
#include "formats/text/ansi_interpreter.h"
#include "formats/text/text_art.h"
#include "support/text_test_support.h"
#include "view/text/live_display.h"
#include "view/text/scrollback_target.h"

namespace qv {
namespace {

using texttest::Rig;

// Packs a cell the way the buffer stores it, with the character in the low byte and the attribute
// in the high byte; for example, cell('a', 0x1F) is 0x1F61.
uint16_t cell(char ch, uint8_t attr) {
    return static_cast<uint16_t>(uint8_t(ch) | attr << 8);
}

// One cell to check after a run. A cell value of 0 means nothing was written there, as in the last
// check of "other codes are dropped".
struct Expected {
    uint32_t row, column;
    uint16_t cell;
};

// One parameterised case. Only the cells it lists are compared, so every other cell of the buffer
// may hold anything.
struct CodeCase {
    const char* name;
    TextCodes codes;
    std::string bytes;
    std::vector<Expected> cells;
};

class TextCodeCells : public ::testing::TestWithParam<CodeCase> {};

// Writes the bytes to a file in the rig's directory and reads them into a fresh buffer, 80 columns
// wide, with the case's set of codes beside the escape sequences.
TEST_P(TextCodeCells, StoresTheCells) {
    const CodeCase& c = GetParam();
    Rig rig;
    rig.write("art.txt", c.bytes);
    ByteStream file;
    ASSERT_TRUE(file.open((rig.dir / "art.txt").string()));
    ScrollbackBuffer buffer;
    // The buffer must be created on the rig before the target is built on it and the interpreter
    // writes through it.
    ASSERT_TRUE(buffer.create(rig.p));
    ByteReader reader(file);
    // The last argument is where the interpreter tests pass rig.p.charDelay; 0 here means reading
    // adds no time per stored character.
    ScrollbackTarget target(buffer, rig.p.viewerKeys, rig.pc, 0);
    AnsiInterpreter<ScrollbackTarget> interpreter(reader, target, 80, c.codes);
    interpreter.run();
    // The case name and position go into each failure message, because one test body checks every
    // case of all three suites.
    for (const Expected& e : c.cells)
        EXPECT_EQ(buffer.cellAt(e.row, e.column), e.cell)
            << c.name << " at " << e.row << "," << e.column;
}

// The Control Sequence Introducer, ESC followed by '[', which starts each escape sequence used
// below.
const std::string E = "\x1b[";
constexpr TextCodes PCB = TextCodes::PCBoard, AVT = TextCodes::Avatar;

// In "@X1Fa", the first hex digit is the background and the second the foreground, giving 0x1F. A
// background of 8 or more lands in the blink bit (0x8E). In "x@X@X1Fy", the first code breaks at
// the second '@', so '@' and 'X' print at columns 1 and 2, and that '@' still starts the code that
// colours 'y'. "@POS:5@" pads with blanks in the current colour up to column 4. "@X4E" followed by
// ESC [ 32 m keeps the background and bright bit and makes the foreground green: 0x4A. An @X code
// after ANSI replaces the whole attribute, bold included.
INSTANTIATE_TEST_SUITE_P(
    PCBoard, TextCodeCells,
    ::testing::Values(
        CodeCase{"@X sets background then foreground", PCB, "@X1Fa", {{0, 0, cell('a', 0x1F)}}},
        CodeCase{"a background of 8 or more blinks", PCB, "@X8Ea", {{0, 0, cell('a', 0x8E)}}},
        CodeCase{"lower-case hex digits", PCB, "@X1fa", {{0, 0, cell('a', 0x1F)}}},
        CodeCase{"@@ is one @", PCB, "@@a", {{0, 0, cell('@', 7)}, {0, 1, cell('a', 7)}}},
        CodeCase{"bad digits are characters",
                 PCB,
                 "@XZ1",
                 {{0, 0, cell('@', 7)}, {0, 1, cell('X', 7)}, {0, 2, cell('Z', 7)}}},
        CodeCase{"a cut code is characters",
                 PCB,
                 "@X0",
                 {{0, 0, cell('@', 7)}, {0, 1, cell('X', 7)}, {0, 2, cell('0', 7)}}},
        CodeCase{"a code after a broken one",
                 PCB,
                 "x@X@X1Fy",
                 {{0, 1, cell('@', 7)}, {0, 2, cell('X', 7)}, {0, 3, cell('y', 0x1F)}}},
        CodeCase{"ANSI after @X",
                 PCB,
                 "@X4Ea" + E + "32mb",
                 {{0, 0, cell('a', 0x4E)}, {0, 1, cell('b', 0x4A)}}},
        CodeCase{"@X after ANSI", PCB, E + "1;31;44m@X07a", {{0, 0, cell('a', 0x07)}}},
        CodeCase{"@CLS@ clears and homes", PCB, "ab\r\ncd@CLS@x", {{0, 0, cell('x', 7)}}},
        CodeCase{"@POS@ pads in the colour",
                 PCB,
                 "@X1Fa@POS:5@b",
                 {{0, 1, cell(' ', 0x1F)}, {0, 3, cell(' ', 0x1F)}, {0, 4, cell('b', 0x1F)}}},
        CodeCase{"other codes are dropped",
                 PCB,
                 "a@PAUSE@b@DELAY:10@c@USER@d@BEEP@",
                 {{0, 0, cell('a', 7)},
                  {0, 1, cell('b', 7)},
                  {0, 2, cell('c', 7)},
                  {0, 3, cell('d', 7)},
                  {0, 4, 0}}},
        CodeCase{"@XOFF@ and @XON@",
                 PCB,
                 "@XOFF@@X1Fa@XON@@X1Fb",
                 {{0, 0, cell('a', 7)}, {0, 1, cell('b', 0x1F)}}},
        CodeCase{"an @ before no name",
                 PCB,
                 "a@ b@",
                 {{0, 1, cell('@', 7)}, {0, 2, cell(' ', 7)}, {0, 4, cell('@', 7)}}},
        CodeCase{"ANSI files keep @X", TextCodes::Ansi, "@X1Fa", {{0, 0, cell('@', 7)}}}));

// ^V^A takes the next byte as the attribute with its blink bit cleared (0x9F gives 0x1F); ^V^B
// sets that bit again. ^Y repeats a byte a counted number of times: "b" with a count of 5 fills
// columns 0 to 4, and a count of 0 writes nothing. ^V^H takes a 1-based row and column, so 3 and
// 10 land on (2, 9). ^L clears the screen and leaves attribute 3. The later area codes and their
// operands are consumed without drawing, so 'x' and 'y' take columns 0 and 1.
INSTANTIATE_TEST_SUITE_P(
    Avatar, TextCodeCells,
    ::testing::Values(
        CodeCase{"^V^A sets the attribute",
                 AVT,
                 "\x16\x01\x1F"
                 "a",
                 {{0, 0, cell('a', 0x1F)}}},
        CodeCase{"^V^A drops the blink bit",
                 AVT,
                 "\x16\x01\x9F"
                 "a",
                 {{0, 0, cell('a', 0x1F)}}},
        CodeCase{"^V^B turns blink on",
                 AVT,
                 "\x16\x01\x1F\x16\x02"
                 "a",
                 {{0, 0, cell('a', 0x9F)}}},
        CodeCase{"^Y repeats",
                 AVT,
                 "\x19"
                 "b\x05"
                 "c",
                 {{0, 0, cell('b', 7)}, {0, 4, cell('b', 7)}, {0, 5, cell('c', 7)}}},
        CodeCase{"^Y repeats any byte, ^Z too",
                 AVT,
                 std::string("\x19\x1A\x02", 3) + "c",
                 {{0, 1, cell('\x1A', 7)}, {0, 2, cell('c', 7)}}},
        CodeCase{"^Y with a count of 0", AVT, std::string("\x19x\0y", 4), {{0, 0, cell('y', 7)}}},
        CodeCase{"^V^H goes to row, column",
                 AVT,
                 "\x16\x08\x03\x0A"
                 "x",
                 {{2, 9, cell('x', 7)}}},
        CodeCase{"left stops at the margin",
                 AVT,
                 "ab\x16\x05\x16\x05\x16\x05"
                 "c",
                 {{0, 0, cell('c', 7)}}},
        CodeCase{"up stops at the top", AVT, "\x16\x03x", {{0, 0, cell('x', 7)}}},
        CodeCase{"right and down",
                 AVT,
                 "a\x16\x06\x16\x04"
                 "b",
                 {{1, 2, cell('b', 7)}}},
        CodeCase{"^V^G clears to the line end in the colour",
                 AVT,
                 "abc\x16\x01\x1F\x16\x05\x16\x07"
                 "d",
                 {{0, 1, cell('b', 7)}, {0, 2, cell('d', 0x1F)}, {0, 79, cell(' ', 0x1F)}}},
        CodeCase{"^L clears to cyan",
                 AVT,
                 "ab\x0C"
                 "x",
                 {{0, 0, cell('x', 3)}}},
        CodeCase{"ANSI after ^V^A", AVT, "\x16\x01\x1F" + E + "32ma", {{0, 0, cell('a', 0x1A)}}},
        CodeCase{"an unknown ^V code is its character", AVT, "\x16Z", {{0, 0, cell('Z', 7)}}},
        CodeCase{"area codes of the later Avatar are read past",
                 AVT,
                 "\x16\x0A\x01\x02\x03\x04\x05x\x16\x19\x02pq\x03y",
                 {{0, 0, cell('x', 7)}, {0, 1, cell('y', 7)}}}));

constexpr TextCodes PIPE = TextCodes::Pipe, CEL = TextCodes::Celerity, WWIV = TextCodes::Wwiv,
                    WC = TextCodes::Wildcat;

// Pipe numbers from 00 to 15 set the foreground: |17 then |14 gives 0x1E. Numbers 16 to 23 set the
// background, and 24 to 31 set it with the blink bit, so |25 gives 0x97. "||" is read before any
// code: in "a||||b||07c", the pipes take columns 1, 2 and 4, and "07" prints as text. In Celerity,
// after |S the letters set the background until the next |S, so |W gives 0xF7 and then |R gives
// 0xFC. The WWIV heart, byte 0x03, takes one digit: 4 gives 0x1F and 6 gives 0x8C. Wildcat puts
// two hex digits between '@' signs, in either case.
INSTANTIATE_TEST_SUITE_P(
    BbsColors, TextCodeCells,
    ::testing::Values(
        CodeCase{"|00-|15 set the foreground, the background stays",
                 PIPE,
                 "|17|14a|04b|00c",
                 {{0, 0, cell('a', 0x1E)}, {0, 1, cell('b', 0x14)}, {0, 2, cell('c', 0x10)}}},
        CodeCase{"|16-|23 set the background, |24-|31 a bright one",
                 PIPE,
                 "|23a|16b|25c",
                 {{0, 0, cell('a', 0x77)}, {0, 1, cell('b', 0x07)}, {0, 2, cell('c', 0x97)}}},
        CodeCase{"no code past |31, one digit or none",
                 PIPE,
                 "|32|7x|",
                 {{0, 0, cell('|', 7)},
                  {0, 2, cell('2', 7)},
                  {0, 3, cell('|', 7)},
                  {0, 4, cell('7', 7)},
                  {0, 6, cell('|', 7)}}},
        CodeCase{"|| is one |",
                 PIPE,
                 "a||||b||07c",
                 {{0, 1, cell('|', 7)},
                  {0, 2, cell('|', 7)},
                  {0, 3, cell('b', 7)},
                  {0, 4, cell('|', 7)},
                  {0, 5, cell('0', 7)}}},
        CodeCase{"ANSI beside pipe codes",
                 PIPE,
                 "|12a" + E + "44mb|03c",
                 {{0, 0, cell('a', 0x0C)}, {0, 1, cell('b', 0x1C)}, {0, 2, cell('c', 0x13)}}},
        CodeCase{"ANSI files keep pipes", TextCodes::Ansi, "|14a", {{0, 0, cell('|', 7)}}},
        CodeCase{"Celerity letters, capitals bright",
                 CEL,
                 "|ra|Yb|kc",
                 {{0, 0, cell('a', 0x04)}, {0, 1, cell('b', 0x0E)}, {0, 2, cell('c', 0x00)}}},
        CodeCase{"|S swaps the letters to the background and back",
                 CEL,
                 "|S|b|Wa|S|Rb|cc",
                 {{0, 0, cell('a', 0xF7)}, {0, 1, cell('b', 0xFC)}, {0, 2, cell('c', 0xF3)}}},
        CodeCase{"other letters are characters",
                 CEL,
                 "|xa|",
                 {{0, 0, cell('|', 7)}, {0, 1, cell('x', 7)}, {0, 3, cell('|', 7)}}},
        CodeCase{"WWIV's ten colours",
                 WWIV,
                 "\x03"
                 "4a\x03"
                 "6b\x03"
                 "0c",
                 {{0, 0, cell('a', 0x1F)}, {0, 1, cell('b', 0x8C)}, {0, 2, cell('c', 0x07)}}},
        CodeCase{"a heart before no digit is a heart",
                 WWIV,
                 "\x03x\x03",
                 {{0, 0, cell('\x03', 7)}, {0, 1, cell('x', 7)}, {0, 2, cell('\x03', 7)}}},
        CodeCase{"Wildcat @BF@ colours",
                 WC,
                 "@1F@a@8e@b",
                 {{0, 0, cell('a', 0x1F)}, {0, 1, cell('b', 0x8E)}}},
        CodeCase{"Wildcat reads @CLS@ but no @X colour",
                 WC,
                 "xy@CLS@a@X1Fb",
                 {{0, 0, cell('a', 7)},
                  {0, 1, cell('@', 7)},
                  {0, 2, cell('X', 7)},
                  {0, 5, cell('b', 7)}}}));

// On the live screen, the clear to the line end on the bottom row ends (the row does not
// change there when the last cell scrolls) and leaves the cursor where it was.
TEST(TextCodes, AvatarClearOnTheLiveScreensBottomRow) {
    // ^V^H moves to row 25, column 5, which is (24, 4). The clear then runs to the end of that
    // bottom row, and 'x' is drawn at column 4, leaving the cursor at column 5 on the same row.
    Rig rig;
    rig.write("art.avt", "\x16\x08\x19\x05\x16\x01\x1F\x16\x07x");
    ByteStream file;
    ASSERT_TRUE(file.open((rig.dir / "art.avt").string()));
    // No wait per character, so the run ends without the test clock advancing.
    rig.p.charDelay = 0;
    ByteReader reader(file);
    ScreenTarget target(rig.p, ScreenSize{25, 80});
    AnsiInterpreter<ScreenTarget> interpreter(reader, target, 80, TextCodes::Avatar);
    // No key is pressed, so reading runs to the end of the bytes.
    EXPECT_EQ(interpreter.run(), ReadEnd::Finished);
    EXPECT_EQ(interpreter.state().row, 24u);
    EXPECT_EQ(interpreter.state().column, 5);
}

// Without a record, the extension decides, in any letter case and after a directory part.
TEST(TextCodes, ChosenByTheRecordElseTheExtension) {
    EXPECT_EQ(formatOfName("DIR/ART.PCB").codes, TextCodes::PCBoard);
    EXPECT_EQ(formatOfName("art.avt").codes, TextCodes::Avatar);
    EXPECT_EQ(formatOfName("art.ans").codes, TextCodes::Ansi);
    // Text with a Character record of that file type.
    auto codesOf = [](const std::string& name, uint8_t fileType) {
        // Five bytes of text ending in ^Z, followed by a 128-byte record whose signature is
        // written at offset 5, leaving the total length at 133 bytes.
        std::string file = "text\x1a" + std::string(128, '\0');
        file.replace(5, 7, "SAUCE00");
        // Byte 94 of the record takes the Character data type and byte 95 the file type under
        // test.
        file[5 + 94] = static_cast<char>(kSauceCharacter);
        file[5 + 95] = static_cast<char>(fileType);
        const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
        return formatOfFile(name, bytes, file.size()).codes;
    };
    // A record's file type outranks the extension: type 4 gives PCBoard for a .ans name, and type
    // 5 gives Avatar for a .pcb name.
    EXPECT_EQ(codesOf("art.ans", 4), TextCodes::PCBoard);
    EXPECT_EQ(codesOf("art.pcb", 5), TextCodes::Avatar);
    // an ANSi record leaves the extension's choice
    EXPECT_EQ(codesOf("art.pcb", kSauceAnsi), TextCodes::PCBoard);
}

// Colour codes are found by the content only where they stand often enough and cannot be a
// drawing's bars; a record has no type for them.
TEST(TextCodes, FoundByTheirContent) {
    // In these cases, three pipe codes are enough to be found where two are not. Bars set apart by
    // spaces, numbers above 31 and stray hearts are not read as codes. Addresses with '@' and hex
    // digits do not count as Wildcat colours. Codes after ^Z are not counted. The last case mixes
    // three pipe codes with three hearts and expects Pipe.
    const struct {
        std::string bytes;
        TextCodes codes;
    } cases[] = {
        {"|07Menu |14[Q]|03uit", TextCodes::Pipe},
        {"|07two codes |14only", TextCodes::Ansi},
        {"| 10 | 11 | 12 | 13 |", TextCodes::Ansi},
        {"|99|45|32|77", TextCodes::Ansi},
        {"\x03"
         "1a\x03"
         "2b\x03"
         "3c",
         TextCodes::Wwiv},
        {"\x03\x03\x03 hearts \x03", TextCodes::Ansi},
        {"@0F@a@1E@b@07@", TextCodes::Wildcat},
        {"me@0a.org you@1b.net", TextCodes::Ansi},
        {"|wa|Wb|rc|gd|kd", TextCodes::Ansi},   // Celerity is only ever chosen
        {"art\x1a|07|14|03", TextCodes::Ansi},  // after the end of the art
        {"|07a|14b\x03"
         "1\x03"
         "2|03c\x03"
         "3",
         TextCodes::Pipe},  // the most
    };
    // Each case is detected from a pointer and a length over its bytes alone, with no file name or
    // record involved.
    for (const auto& c : cases) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_EQ(detectTextCodes(bytes, c.bytes.size()), c.codes) << c.bytes;
    }
}

// Over every text file of the shared samples (skipped when absent) the content finds colour
// codes only in the one written with pipe codes (a BBS's news bulletin): never in ANSI.
TEST(TextCodes, FoundInNoPlainAnsiSample) {
    namespace fs = std::filesystem;
    // QV_SOURCE_DIR is defined for the test build; the samples sit in a shared directory beside
    // it.
    const fs::path samples = fs::path(QV_SOURCE_DIR) / ".." / "shared" / "samples";
    if (!fs::is_directory(samples)) GTEST_SKIP() << "no samples";
    int files = 0;
    for (const char* dir : {"ans", "formats"}) {
        for (const auto& e : fs::recursive_directory_iterator(samples / dir)) {
            // Only files that the format table reads as text are checked; rendered reference
            // images under "ref_png" paths are skipped.
            if (!e.is_regular_file() || !formatOfName(e.path().string()).readsText) continue;
            if (e.path().string().find("ref_png") != std::string::npos) continue;
            ByteStream in;
            ASSERT_TRUE(in.open(e.path().string()));
            // The record's dataEnd bounds detection, so the bytes of a record are never counted as
            // art.
            const SauceRecord sauce = readSauce(in);
            // news.txt is the only file expected to be found as Pipe.
            const bool pipes = e.path().filename() == "news.txt";
            EXPECT_EQ(detectTextCodes(in, sauce.dataEnd), pipes ? TextCodes::Pipe : TextCodes::Ansi)
                << e.path();
            ++files;
        }
    }
    // More than 50 files must be checked, so a wrong path or an empty walk fails instead of
    // passing with no checks.
    EXPECT_GT(files, 50);
}

// --codes chooses over the name, the record and the content; without it only a file read as
// plain ANSI is looked at.
TEST(TextCodes, ChosenCodesStandAboveTheRowAndTheContent) {
    // Three pipe codes, enough for the content to find Pipe when it is looked at.
    const std::string pipes = "|07a|14b|03c";
    auto codesRead = [&](TextCodes row, std::optional<TextCodes> chosen) {
        ByteStream in;
        // The stream reads straight from `pipes`, which outlives every call of the lambda.
        in.openMemory(reinterpret_cast<const uint8_t*>(pipes.data()), pipes.size());
        ByteReader reader(in);
        // The second argument is the codes the file's format row gives; the last is the choice
        // made by the user, if any.
        return prepareTextArt(reader, row, 0, chosen).codes;
    };
    // Only an Ansi row with no choice leads to a look at the content, which finds Pipe here.
    EXPECT_EQ(codesRead(TextCodes::Ansi, std::nullopt), TextCodes::Pipe);
    EXPECT_EQ(codesRead(TextCodes::Ansi, TextCodes::Ansi), TextCodes::Ansi);
    // A PCBoard row keeps PCBoard even though the content holds pipe codes.
    EXPECT_EQ(codesRead(TextCodes::PCBoard, std::nullopt), TextCodes::PCBoard);
    EXPECT_EQ(codesRead(TextCodes::PCBoard, TextCodes::Celerity), TextCodes::Celerity);
    // Each set's name must read back as the same set.
    for (TextCodes codes : {TextCodes::Ansi, TextCodes::PCBoard, TextCodes::Avatar, TextCodes::Pipe,
                            TextCodes::Celerity, TextCodes::Wwiv, TextCodes::Wildcat})
        EXPECT_EQ(textCodesNamed(textCodesName(codes)), codes);
    // "Mystic" is another accepted name for Pipe. An unknown name such as "ansi2" gives no value.
    EXPECT_EQ(textCodesNamed("Mystic"), TextCodes::Pipe);
    EXPECT_FALSE(textCodesNamed("ansi2"));
}

}  // namespace
}  // namespace qv
