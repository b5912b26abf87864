// What text art's SAUCE record asks: the record and its comments, the art's end, the canvas
// width (wrapping, panning, export), the flags, and colours of the cells' own (24-bit and
// 256-colour SGRs and the t form).
#include "support/text_sauce_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/files.h"
#include "formats/byte_stream.h"
#include "formats/text/text_art.h"
#include "formats/text/text_font.h"
#include "machine/renderer.h"
#include "screen/screen_capture.h"
#include "support/run_program.h"
#include "support/text_test_support.h"
#include "support/viewers.h"
#include "view/text/scrollback_target.h"
#include "view/text/text_viewer.h"

namespace qv {
namespace {

using namespace texttest;

SauceRecord recordOf(Rig& rig, const std::string& bytes) {
    rig.write("s.ans", bytes);
    ByteStream file;
    EXPECT_TRUE(file.open((rig.dir / "s.ans").string()));
    return readSauce(file);
}

TEST(SauceRecordReader, EveryFieldAndTheComments) {
    Rig rig;
    SauceFields f;
    f.title = std::string("Title") + '\0' + "junk after a NUL";
    f.author = "An Author";
    f.tInfo1 = 160;
    f.flags = 0x0B;  // iCE, 8-pixel letters, legacy aspect
    f.font = "IBM VGA 850";
    f.comments = {"first comment line", "second"};
    const SauceRecord r = recordOf(rig, "art" + sauceTail(f));
    ASSERT_TRUE(r.present);
    EXPECT_EQ(r.title, "Title");
    EXPECT_EQ(r.author, "An Author");
    EXPECT_EQ(r.group, "Group");
    EXPECT_EQ(r.date, "20240102");
    EXPECT_EQ(r.dataType, 1);
    EXPECT_EQ(r.fileType, 1);
    EXPECT_EQ(r.characterWidth(), 160);
    EXPECT_TRUE(r.iceColors());
    EXPECT_EQ(r.letterSpacing(), 8);
    EXPECT_TRUE(r.legacyAspect());
    EXPECT_EQ(r.font, "IBM VGA 850");
    EXPECT_EQ(r.comments, (std::vector<std::string>{"first comment line", "second"}));
    EXPECT_EQ(r.dataEnd, 3);  // before the ^Z
    EXPECT_EQ(sauceFlagsText(r), "iCE colours, 8-pixel letters, legacy aspect");
    EXPECT_EQ(sauceTypeName(r), "Character / ANSi");
}

TEST(SauceRecordReader, DamagedRecordsAndWidths) {
    struct Case {
        const char* name;
        SauceFields fields;
        bool present;
        size_t comments;
        int width;
    };
    auto with = [](auto change) {
        SauceFields f;
        change(f);
        return f;
    };
    const Case cases[] = {
        {"wrong version", with([](SauceFields& f) { f.version = "01"; }), false, 0, 80},
        {"comments without their ID", with([](SauceFields& f) {
             f.comments = {"a"};
             f.commentId = false;
         }),
         true, 0, 80},
        {"width 0 means 80", with([](SauceFields& f) { f.tInfo1 = 0; }), true, 0, 80},
        {"width 255", with([](SauceFields& f) { f.tInfo1 = 255; }), true, 0, 255},
        {"width past 255", with([](SauceFields& f) { f.tInfo1 = 256; }), true, 0, 80},
        {"not Character art", with([](SauceFields& f) {
             f.dataType = 2;
             f.tInfo1 = 160;
         }),
         true, 0, 80},
        {"RIP has no width", with([](SauceFields& f) {
             f.fileType = 3;
             f.tInfo1 = 640;
         }),
         true, 0, 80},
    };
    Rig rig;
    for (const Case& c : cases) {
        const std::string art = "art";
        const SauceRecord r = recordOf(rig, art + sauceTail(c.fields));
        EXPECT_EQ(r.present, c.present) << c.name;
        EXPECT_EQ(r.comments.size(), c.comments) << c.name;
        EXPECT_EQ(r.characterWidth(), c.width) << c.name;
        if (c.present) {
            // A comment block without its ID is art as far as anyone can tell.
            const int64_t expectedEnd =
                c.fields.comments.empty() ? 3 : int64_t(3 + 1 + 5 + 64 * c.fields.comments.size());
            EXPECT_EQ(r.dataEnd, expectedEnd) << c.name;
        }
    }
}

// Interprets a file into a scroll-back buffer of the width its record gives.
struct Interpreted {
    ScrollbackBuffer buffer;
    AnsiState state;
    uint32_t lines = 0;
};

void interpret(Rig& rig, const std::string& bytes, Interpreted* out) {
    rig.write("w.ans", bytes);
    ByteStream file;
    ASSERT_TRUE(file.open((rig.dir / "w.ans").string()));
    ByteReader reader(file);
    const TextArt art = prepareTextArt(reader);
    ASSERT_TRUE(out->buffer.create(rig.p, art.width));
    ScrollbackTarget target(out->buffer, rig.p.viewerKeys, rig.pc, 0);
    AnsiInterpreter<ScrollbackTarget> interpreter(reader, target, art.width);
    interpreter.run();
    out->state = interpreter.state();
    out->lines = target.lineCount(art.lines);
}

SauceFields wide(uint16_t width) {
    SauceFields f;
    f.tInfo1 = width;
    return f;
}

TEST(CanvasWidth, TextWrapsAtTheRecordsWidth) {
    Rig rig;
    Interpreted r;
    // 200 letters, then a cursor right far past the margin and a tab.
    interpret(rig, std::string(200, 'a') + "\x1b[500Cb\r\n\tc" + sauceTail(wide(160)), &r);
    EXPECT_EQ(r.buffer.width(), 160);
    EXPECT_EQ(r.buffer.cellAt(0, 159) & 0xFF, 'a');
    EXPECT_EQ(r.buffer.cellAt(1, 39) & 0xFF, 'a');
    EXPECT_EQ(r.buffer.cellAt(1, 40) & 0xFF, 0);
    EXPECT_EQ(r.buffer.cellAt(1, 159) & 0xFF, 'b');  // stopped at the last column
    EXPECT_EQ(r.buffer.cellAt(3, 8) & 0xFF, 'c');    // b wrapped: CR LF starts row 3
    EXPECT_EQ(r.lines, 4u);
    // Reading ends where the art does: the record is not text.
    EXPECT_EQ(r.buffer.cellAt(4, 0), 0);
}

// The record's line count (TInfo2) makes the picture at least that tall, never shorter than
// what was drawn; PCBoard and Avatar records give it too, other types do not.
TEST(SauceLines, PictureReachesTheRecordsLineCount) {
    struct Case {
        uint8_t fileType;
        uint16_t lines;
        uint32_t expected;
    } cases[] = {{1, 30, 30}, {1, 2, 3}, {1, 0, 3}, {2, 25, 25}, {4, 30, 30}, {6, 30, 3}};
    for (const Case& c : cases) {
        Rig rig;
        Interpreted r;
        SauceFields f;
        f.fileType = c.fileType;
        f.tInfo2 = c.lines;
        interpret(rig, "a\r\nb\r\nc\r\n" + sauceTail(f), &r);
        EXPECT_EQ(r.lines, c.expected) << int(c.fileType) << " " << c.lines;
    }
}

TEST(CanvasWidth, NarrowCanvasWraps) {
    Rig rig;
    Interpreted r;
    interpret(rig, std::string(50, 'n') + sauceTail(wide(40)), &r);
    EXPECT_EQ(r.buffer.cellAt(1, 9) & 0xFF, 'n');
    EXPECT_EQ(r.lines, 2u);
}

// The colours a cell was given beside its attribute.
std::pair<uint32_t, uint32_t> ownColors(const Interpreted& r, uint32_t row, uint32_t column) {
    uint32_t both[2] = {};
    r.buffer.colors().copyCells(row, column, 1, both);
    return {both[0], both[1]};
}

TEST(OwnColors, EveryFormAndWhatResetsIt) {
    struct Case {
        const char* name;
        std::string bytes;  // then "x", the cell looked at
        uint32_t fg, bg;
        uint8_t attr;
    };
    const uint32_t own = kOwnColor;
    const Case cases[] = {
        {"xterm foreground", "\x1b[38;2;10;20;30m", own | 0x0A141E, 0, 0x07},
        {"xterm background", "\x1b[48;2;255;128;0m", 0, own | 0xFF8000, 0x07},
        {"both after bold", "\x1b[1;38;2;1;2;3;48;2;4;5;6m", own | 0x010203, own | 0x040506, 0x0F},
        {"colon form", "\x1b[38:2::9:8:7m", own | 0x090807, 0, 0x07},
        {"colon form without colour space", "\x1b[38:2:9:8:7m", own | 0x090807, 0, 0x07},
        {"256 colours: cube", "\x1b[38;5;196m", own | 0xFF0000, 0, 0x07},
        {"256 colours: grey ramp", "\x1b[48;5;232m", 0, own | 0x080808, 0x07},
        {"256 colours: the 16 are attribute colours", "\x1b[38;5;9m", 0, 0, 0x0C},
        {"t form foreground after a 16-colour SGR", "\x1b[31m\x1b[1;50;60;70t", own | 0x323C46, 0,
         0x04},
        {"t form background", "\x1b[0;1;2;3t", 0, own | 0x010203, 0x07},
        {"window operation is not a colour", "\x1b[8;25;80t", 0, 0, 0x07},
        {"SGR 0 resets", "\x1b[38;2;1;1;1;48;2;2;2;2m\x1b[0m", 0, 0, 0x07},
        {"SGR 30-37 resets the foreground", "\x1b[38;2;1;1;1;48;2;2;2;2m\x1b[32m", 0,
         own | 0x020202, 0x02},
        {"SGR 40-47 resets the background", "\x1b[38;2;1;1;1;48;2;2;2;2m\x1b[44m", own | 0x010101,
         0, 0x17},
        {"SGR 39 and 49 reset", "\x1b[38;2;1;1;1;48;2;2;2;2m\x1b[39;49m", 0, 0, 0x07},
        {"bold keeps it", "\x1b[38;2;1;1;1m\x1b[1m", own | 0x010101, 0, 0x0F},
        {"components past 255 are 255", "\x1b[38;2;300;0;0m", own | 0xFF0000, 0, 0x07},
    };
    Rig rig;
    for (const Case& c : cases) {
        Interpreted r;
        // The p before makes the file one with colours of its own from the start.
        interpret(rig, "\x1b[38;2;9;9;9mp\x1b[0m" + c.bytes + "x", &r);
        const auto [fg, bg] = ownColors(r, 0, 1);
        EXPECT_EQ(fg, c.fg) << c.name;
        EXPECT_EQ(bg, c.bg) << c.name;
        EXPECT_EQ(r.buffer.cellAt(0, 1), 'x' | c.attr << 8) << c.name;
    }
}

TEST(OwnColors, KeptOnlyForFilesThatUseThem) {
    Rig rig;
    Interpreted plain, colored;
    interpret(rig, "\x1b[31mplain\x1b[0m", &plain);
    EXPECT_TRUE(plain.buffer.colors().empty());
    interpret(rig, "\x1b[38;2;1;2;3ma\x1b[0mb", &colored);
    EXPECT_FALSE(colored.buffer.colors().empty());
    EXPECT_EQ(ownColors(colored, 0, 1).first, 0u);  // b has the attribute's colours
}

// The viewer draws the colours through the one renderer; Gray and Ascii turn them grey and
// plain as they do the attribute colours.
TEST(OwnColors, ViewerDrawsThemInEachColourType) {
    struct Case {
        int colorType;
        uint32_t fg, bg;
    } cases[] = {{0, 0xC86432, 0x0A141E}, {1, 0x7C7C7C, 0x121212}, {2, 0xAAAAAA, 0}};
    for (const Case& c : cases) {
        Rig rig;
        rig.p.settings.setAnimation(false);
        rig.p.settings.setSmoothScroll(false);
        rig.p.settings.setFontIndex(0);
        rig.p.settings.setResolution(0);
        rig.p.settings.setColorType(c.colorType);
        rig.write("rgb.ans", "\x1b[38;2;200;100;50;48;2;10;20;30m\xdb ");
        RgbImage shot;
        rig.host.onFrame = [&](Pc& pc) {
            if (rig.host.frames == 100) renderScreen(pc.video(), 0, &shot);
        };
        rig.host.tap(rig.host.frameTime(120), kScEsc);
        ASSERT_EQ(viewTextFile(rig.p, "rgb.ans"), kViewOk);
        ASSERT_GT(shot.width, 20);
        EXPECT_EQ(shot.at(2, 2), c.fg) << c.colorType;
        EXPECT_EQ(shot.at(9 + 2, 2), c.bg) << c.colorType;
        EXPECT_EQ(shot.at(18 + 2, 2), 0u) << c.colorType;  // a cell the file never wrote
    }
}

// --- the real program's export ---------------------------------------------------------

namespace fs = std::filesystem;

struct Dir {
    Dir() : path(test::makeTempDir()) {}
    ~Dir() { fs::remove_all(path); }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

RgbImage exported(const Dir& d, const std::string& bytes, std::vector<std::string> extra = {}) {
    {
        File f;
        EXPECT_TRUE(f.open(d / "in.ans", File::Mode::Create));
        f.write(bytes.data(), bytes.size());
    }
    std::vector<std::string> args = {"--settings", d / "settings.dat"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"--export", d / "out.png", d / "in.ans"});
    const test::RunResult run = test::runQuorvane(args, d.path);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    RgbImage image;
    EXPECT_TRUE(readPng(d / "out.png", &image));
    return image;
}

TEST(SauceExport, WidthCellsAndAspect) {
    Dir d;
    SauceFields f = wide(160);
    // 160 columns: as wide as the canvas, one line.
    RgbImage image = exported(d, std::string(160, 'w') + sauceTail(f));
    EXPECT_EQ(image.width, 160 * 9);
    EXPECT_EQ(image.height, 16);
    // 8-pixel letters.
    f.flags = 2;
    image = exported(d, std::string(10, 'w') + sauceTail(f));
    EXPECT_EQ(image.width, 160 * 8);
    // --export-cells still wins.
    image = exported(d, std::string(10, 'w') + sauceTail(f), {"--export-cells", "9"});
    EXPECT_EQ(image.width, 160 * 9);
}

// Legacy aspect: 25 lines stretched as a 4:3 tube showed them, by 1.35 with 9-pixel cells and
// 1.2 with 8-pixel ones, when the record asks for it (flag bits 3-4 = 01) or the option does;
// --export-aspect square keeps square pixels. Thumbnails follow the same rule.
TEST(SauceExport, LegacyAspectFromTheRecordOrTheOption) {
    Dir d;
    std::string lines;
    for (int i = 0; i < 25; ++i) lines += "line\r\n";
    struct Case {
        uint8_t flags;
        std::vector<std::string> options;
        int width, height;
    } cases[] = {
        {0, {}, 720, 400},
        {0, {"--export-aspect", "legacy"}, 720, 540},
        {8, {}, 720, 540},
        {8 | 2, {}, 640, 480},  // 8-pixel letters
        {8, {"--export-cells", "8"}, 640, 480},
        {8, {"--export-aspect", "square"}, 720, 400},
        {16, {}, 720, 400},  // the record asks for square pixels
    };
    for (const Case& c : cases) {
        SauceFields f;
        f.flags = c.flags;
        const RgbImage image = exported(d, lines + sauceTail(f), c.options);
        EXPECT_EQ(image.width, c.width) << int(c.flags);
        EXPECT_EQ(image.height, c.height) << int(c.flags);
        std::vector<std::string> args = {"--settings", d / "settings.dat"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {"--thumbnail", "360", d / "in.ans", d / "thumb.png"});
        ASSERT_EQ(test::runQuorvane(args, d.path).exitCode, 0);
        RgbImage thumb;
        ASSERT_TRUE(readPng(d / "thumb.png", &thumb));
        EXPECT_EQ(thumb.width, 360) << int(c.flags);
        EXPECT_EQ(thumb.height, (c.height * 360 + c.width / 2) / c.width) << int(c.flags);
    }
}

// The viewer: the iCE flag turns bright backgrounds on for the file with the setting off,
// and the 8-pixel letter flag gives 8-pixel cells; the setting is as it was afterwards.
TEST(SauceFlags, IceAndLetterSpacingInTheViewer) {
    Rig rig;
    rig.p.settings.setAnimation(false);
    rig.p.settings.setSmoothScroll(false);
    rig.p.settings.setFontIndex(0);
    rig.p.settings.setResolution(0);
    rig.p.settings.setIceColor(false);
    SauceFields f;
    struct Seen {
        bool blink = true;
        int cellWidth = 0;
    };
    for (uint8_t flags : {0, 1, 2, 3}) {
        f.flags = flags;
        rig.write("f.ans", "\x1b[5;44m \x1b[0m" + sauceTail(f));
        Seen seen;
        rig.host.onFrame = [&](Pc& pc) {
            seen.blink = pc.video().blink();
            seen.cellWidth = pc.video().cellWidth();
        };
        rig.host.tap(rig.host.nowMs() + 200, kScEsc);
        ASSERT_EQ(viewTextFile(rig.p, "f.ans"), kViewOk);
        EXPECT_EQ(seen.blink, !(flags & 1)) << int(flags);
        EXPECT_EQ(seen.cellWidth, flags & 2 ? 8 : 9) << int(flags);
        EXPECT_FALSE(rig.p.settings.iceColor());
    }
}

// A record naming an Amiga face: the viewer loads the face into the emulated VGA (the byte
// C9h is the face's E acute, not 437's frame corner) and shows 8-pixel cells.
TEST(SauceFonts, AmigaFaceInTheViewer) {
    Rig rig;
    rig.p.settings.setAnimation(false);
    rig.p.settings.setSmoothScroll(false);
    rig.p.settings.setFontIndex(0);
    rig.p.settings.setResolution(0);
    SauceFields f;
    f.font = "Amiga MicroKnight+";
    rig.write("a.ans", "\xc9" + sauceTail(f));
    std::vector<uint8_t> glyph;
    int cellWidth = 0;
    rig.host.onFrame = [&](Pc& pc) {
        const uint8_t* g = pc.video().font() + 0xC9 * 32;
        glyph.assign(g, g + pc.video().charHeight());
        cellWidth = pc.video().cellWidth();
    };
    rig.host.tap(rig.host.nowMs() + 200, kScEsc);
    ASSERT_EQ(viewTextFile(rig.p, "a.ans"), kViewOk);
    const uint8_t* face = textFontNamed(f.font).face->glyphs8x16 + 0xC9 * 16;
    EXPECT_EQ(glyph, std::vector<uint8_t>(face, face + 16));
    EXPECT_EQ(cellWidth, 8);
}

TEST(SauceExport, OwnColorsAreDrawn) {
    Dir d;
    // A full block in one 24-bit colour on another 24-bit background, then a plain cell.
    RgbImage image = exported(d, "\x1b[38;2;200;100;50;48;2;10;20;30m\xdb \x1b[0m\xdb");
    EXPECT_EQ(image.at(2, 2), 0xC86432u);
    EXPECT_EQ(image.at(9 + 2, 2), 0x0A141Eu);
    EXPECT_EQ(image.at(18 + 2, 2), 0xAAAAAAu);
}

TEST(SauceExport, AspectValuesAreChecked) {
    Dir d;
    const test::RunResult bad = test::runQuorvane(
        {"--export-aspect", "tall", "--export", d / "out.png", d / "in.ans"}, d.path);
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("bad --export-aspect value 'tall' (legacy or square)"),
              std::string::npos)
        << bad.err;
    // Square is the default: the same picture as without the option.
    const RgbImage plain = exported(d, "square\r\n");
    const RgbImage square = exported(d, "square\r\n", {"--export-aspect", "square"});
    EXPECT_EQ(square.height, plain.height);
    EXPECT_EQ(square.pixels, plain.pixels);
}

TEST(SauceExport, BinIceFlag) {
    Dir d;
    // One row of 80 cells, blinking on blue: bright blue with the BinaryText record's iCE flag.
    std::string cells;
    for (int c = 0; c < 80; ++c) cells += std::string(" ") + char(0x97);
    for (uint8_t flags : {0, 1}) {
        SauceFields f;
        f.dataType = 5;
        f.fileType = 40;
        f.flags = flags;
        {
            File out;
            ASSERT_TRUE(out.open(d / "in.bin", File::Mode::Create));
            const std::string bytes = cells + sauceTail(f);
            out.write(bytes.data(), bytes.size());
        }
        const test::RunResult run = test::runQuorvane(
            {"--settings", d / "settings.dat", "--export", d / "out.png", d / "in.bin"}, d.path);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        RgbImage image;
        ASSERT_TRUE(readPng(d / "out.png", &image));
        EXPECT_EQ(image.at(2, 2), flags ? 0x5555FFu : 0x0000AAu) << int(flags);
    }
}

// --- panning in the viewer ---------------------------------------------------------------

TEST(CanvasPan, WideCanvasGlidesWithLeftAndRight) {
    Rig rig;
    rig.p.settings.setAnimation(false);
    rig.p.settings.setSmoothScroll(false);
    rig.p.settings.setFontIndex(0);
    rig.p.settings.setResolution(0);
    // Row 0 shows each column's last digit, row 1 its tens as a letter.
    std::string ones, tens;
    for (int c = 0; c < 160; ++c) {
        ones += static_cast<char>('0' + c % 10);
        tens += static_cast<char>('A' + c / 10);
    }
    rig.write("wide.ans", ones + tens + sauceTail(wide(160)));
    std::vector<int> left;  // the canvas column at the screen's left edge, frame by frame
    rig.host.onFrame = [&](Pc&) {
        left.push_back((rig.rowText(1, 0, 1)[0] - 'A') * 10 + (rig.rowText(0, 0, 1)[0] - '0'));
    };
    rig.host.press(rig.host.frameTime(10), kScRight);
    rig.host.release(rig.host.frameTime(200), kScRight);
    rig.host.press(rig.host.frameTime(300), kScLeft);
    rig.host.release(rig.host.frameTime(500), kScLeft);
    rig.host.tap(rig.host.frameTime(600), kScEsc);
    ASSERT_EQ(viewTextFile(rig.p, "wide.ans"), kViewOk);
    ASSERT_GT(left.size(), 590u);
    EXPECT_EQ(left[5], 0);
    // Held, the view starts slowly and speeds up to two columns a frame, never more.
    int moves = 0;
    for (size_t f = 11; f < 200; ++f) {
        EXPECT_GE(left[f], left[f - 1]) << f;
        EXPECT_LE(left[f] - left[f - 1], 2) << f;
        moves += left[f] != left[f - 1];
    }
    EXPECT_EQ(left[12], 0);  // not yet a whole column
    EXPECT_GT(moves, 20);
    // At the end the screen shows the last 80 columns and stays there.
    EXPECT_EQ(left[190], 80);
    EXPECT_EQ(left[250], 80);
    // Left brings it back to the first column.
    EXPECT_EQ(left[590], 0);
}

// With smooth scrolling, a tall wide canvas pans the same way while Down scrolls it.
TEST(CanvasPan, SmoothViewerPansToo) {
    Rig rig;
    rig.p.settings.setAnimation(false);
    rig.p.settings.setSmoothScroll(true);
    rig.p.settings.setFontIndex(0);
    rig.p.settings.setResolution(0);
    std::string art;
    for (int r = 0; r < 60; ++r)
        for (int c = 0; c < 160; ++c) art += static_cast<char>(c < 80 ? 'L' : 'R');
    rig.write("tall.ans", art + sauceTail(wide(160)));
    std::vector<std::string> firstCell;
    bool scanLineMoves = false;  // only the smooth viewer moves by scan lines
    rig.host.onFrame = [&](Pc& pc) {
        firstCell.push_back(rig.rowText(0, 0, 1) + rig.rowText(0, 79, 1));
        scanLineMoves = scanLineMoves || pc.video().presetRowScan() != 0;
    };
    rig.host.press(rig.host.frameTime(10), kScRight);
    rig.host.release(rig.host.frameTime(150), kScRight);
    rig.host.press(rig.host.frameTime(160), kScDown);
    rig.host.release(rig.host.frameTime(170), kScDown);
    rig.host.tap(rig.host.frameTime(260), kScEsc);
    ASSERT_EQ(viewTextFile(rig.p, "tall.ans"), kViewOk);
    ASSERT_GT(firstCell.size(), 250u);
    EXPECT_EQ(firstCell[5], "LL");
    EXPECT_EQ(firstCell[150], "RR");  // panned to the last 80 columns
    EXPECT_EQ(firstCell[250], "RR");
    EXPECT_TRUE(scanLineMoves);
}

// --- fonts ---------------------------------------------------------------------------------

TEST(SauceFonts, NamesAndFallbacks) {
    struct Case {
        const char* name;
        int height;
        bool eight;
        const char* page;  // null for 437
    } cases[] = {
        {"", 16, false, nullptr},
        {"IBM VGA", 16, false, nullptr},
        {"IBM VGA 437", 16, false, nullptr},
        {"IBM VGA 866", 16, false, "866"},
        {"IBM VGA50 850", 8, false, "850"},
        {"IBM VGA25G 852", 16, false, "852"},  // no 8x19 face: VGA
        {"IBM EGA", 14, true, nullptr},
        {"IBM EGA43 737", 8, true, "737"},
        {"IBM VGA 872", 16, false, "855"},
        {"IBM VGA 667", 16, false, "MAZ"},
        {"IBM VGA 895", 16, false, "KAM"},
        {"IBM VGA MIK", 16, false, "MIK"},
        {"IBM VGA 999", 16, false, nullptr},  // unknown code page: 437
        {"Amiga Topaz 2+", 16, true, nullptr},
        {"amiga mosoul", 16, true, nullptr},
        {"Amiga Topaz", 16, false, nullptr},  // not one of the faces: IBM VGA
        {"C64 PETSCII unshifted", 16, false, nullptr},
    };
    for (const Case& c : cases) {
        const TextFont f = textFontNamed(c.name);
        EXPECT_EQ(f.height, c.height) << c.name;
        EXPECT_EQ(f.eightPixelCells, c.eight) << c.name;
        EXPECT_EQ(f.page == nullptr ? std::string("437") : std::string(f.page->name),
                  c.page == nullptr ? std::string("437") : std::string(c.page))
            << c.name;
    }
}

std::vector<uint8_t> glyphOf(const std::string& fontName, int height, uint8_t ch) {
    std::vector<uint8_t> all(static_cast<size_t>(256 * height));
    fontGlyphs(textFontNamed(fontName), height, all.data());
    return {all.begin() + ch * height, all.begin() + (ch + 1) * height};
}

// Each Amiga face by its own name (the "+" faces are others), whole at 16 rows and with its
// doubled rows made single at 8.
TEST(SauceFonts, AmigaFacesByNameAtEveryHeight) {
    ASSERT_EQ(kAmigaFontCount, 8);
    for (int i = 0; i < kAmigaFontCount; ++i) {
        const WholeFont& face = kAmigaFonts[i];
        EXPECT_EQ(textFontNamed(face.name).face, &face) << face.name;
        EXPECT_EQ(textFontNamed(std::string(face.name) + "  ").face, &face) << face.name;
        const uint8_t* a = face.glyphs8x16 + 'A' * 16;
        EXPECT_EQ(glyphOf(face.name, 16, 'A'), std::vector<uint8_t>(a, a + 16)) << face.name;
        std::vector<uint8_t> single;
        for (int y = 0; y < 16; y += 2) single.push_back(a[y]);
        EXPECT_EQ(glyphOf(face.name, 8, 'A'), single) << face.name;
        EXPECT_EQ(glyphOf(face.name, 14, 'A').size(), 14u);
    }
    EXPECT_NE(glyphOf("Amiga Topaz 1", 16, 'A'), glyphOf("", 16, 'A'));
    EXPECT_FALSE(std::equal(kAmigaFonts[2].glyphs8x16, kAmigaFonts[2].glyphs8x16 + 256 * 16,
                            kAmigaFonts[3].glyphs8x16));
}

// Each code page family against a glyph of 437 that draws the same letter (Cyrillic and
// Greek capital A are drawn as the Latin A; Latin-1 É is 437's 90h), in every height.
TEST(SauceFonts, CodePageGlyphsByFamily) {
    struct Case {
        const char* font;
        uint8_t byte;
        uint8_t same437;  // the 437 byte whose glyph it must equal
    } cases[] = {
        {"IBM VGA 866", 0x80, 'A'},  {"IBM VGA 855", 0xA0, 'a'},  {"IBM VGA MIK", 0x80, 'A'},
        {"IBM VGA 737", 0x80, 'A'},  {"IBM VGA 869", 0xA4, 'A'},  {"IBM VGA 819", 0xC9, 0x90},
        {"IBM VGA 850", 0x90, 0x90}, {"IBM VGA 858", 0x90, 0x90}, {"IBM VGA 852", 0x90, 0x90},
        {"IBM VGA 866", 'x', 'x'},  // the lower half is 437's
    };
    for (const Case& c : cases)
        for (int height : {16, 14, 8})
            EXPECT_EQ(glyphOf(c.font, height, c.byte), glyphOf("", height, c.same437))
                << c.font << " " << height;
    // Letters 437 does not have come from the face: Hebrew alef, Czech C caron, Polish a
    // ogonek, Latin-1's o with stroke and Central European O acute are not the 437 glyph of
    // their byte. (The faces have few Arabic letters: 720 and 864 keep many 437 glyphs.)
    struct Differs {
        const char* font;
        uint8_t byte;
    } differs[] = {{"IBM VGA 862", 0x80},
                   {"IBM VGA KAM", 0x80},
                   {"IBM VGA MAZ", 0x86},
                   {"IBM VGA 850", 0x9B},
                   {"IBM VGA 852", 0xE0}};
    for (const Differs& d : differs)
        EXPECT_NE(glyphOf(d.font, 16, d.byte), glyphOf("", 16, d.byte)) << d.font;
}

TEST(SauceExport, FontsSetCellHeightAndWidth) {
    Dir d;
    struct Case {
        const char* font;
        uint8_t flags;
        int cellWidth, cellHeight;
    } cases[] = {
        {"IBM EGA", 0, 8, 14},  {"IBM EGA43", 0, 8, 8},    {"IBM VGA50", 0, 9, 8},
        {"IBM VGA50", 2, 8, 8}, {"IBM VGA 866", 0, 9, 16}, {"Amiga Topaz 1", 0, 8, 16},
    };
    for (const Case& c : cases) {
        SauceFields f;
        f.font = c.font;
        f.flags = c.flags;
        const RgbImage image = exported(d, "one\r\ntwo\r\nthree" + sauceTail(f));
        EXPECT_EQ(image.width, 80 * c.cellWidth) << c.font;
        EXPECT_EQ(image.height, 3 * c.cellHeight) << c.font;
    }
}

// --- UTF-8 text ----------------------------------------------------------------------------

std::string rowOf(Interpreted& r, uint32_t row, uint32_t count) {
    std::string text;
    for (uint32_t c = 0; c < count; ++c) text += static_cast<char>(r.buffer.cellAt(row, c) & 0xFF);
    return text;
}

TEST(Utf8Text, ReadAsCodePage437WhenAllOfItIsUtf8) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"blocks, shades, boxes and accents", "\u2588\u2591\u2554\u2550\u00e9\u00c7\u03c0!",
         "\xdb\xb0\xc9\xcd\x82\x80\xe3!"},
        {"characters 437 lacks", "\u20ac\u4e2d\U0001F600x", "???x"},
        {"a byte order mark is dropped", "\xef\xbb\xbf\u2588", "\xdb"},
        {"colours between characters", "\x1b[31m\u2592\x1b[0m\u2593", "\xb1\xb2"},
        {"plain ASCII stays as it is", "abc", "abc"},
        {"a byte that is not UTF-8 makes it 437", "\xdb\u2588", "\xdb\xe2\x96\x88"},
        {"a character cut at the end makes it 437", "\u2588\xe2\x96", "\xe2\x96\x88\xe2\x96"},
    };
    Rig rig;
    for (const Case& c : cases) {
        Interpreted r;
        interpret(rig, c.bytes, &r);
        EXPECT_EQ(rowOf(r, 0, static_cast<uint32_t>(c.shown.size())), c.shown) << c.name;
    }
}

TEST(Utf8Text, SauceDecides) {
    Rig rig;
    SauceFields f;
    // With a record, only a UTF-8 font name makes the text UTF-8.
    Interpreted asIs, utf8;
    interpret(rig, "\u2588" + sauceTail(f), &asIs);
    EXPECT_EQ(rowOf(asIs, 0, 3), "\xe2\x96\x88");
    f.font = "UTF-8";
    interpret(rig, "\u2588" + sauceTail(f), &utf8);
    EXPECT_EQ(rowOf(utf8, 0, 1), "\xdb");
}

// --- the SAUCE box (F2) -------------------------------------------------------------------

// Views a file, opens the box with F2 at frame 10 and closes it with Esc at frame 30; Esc
// at frame 40 ends the viewing. The screen's rows at frame 20.
std::vector<std::string> boxShown(Rig& rig, const std::string& name) {
    rig.p.settings.setAnimation(false);
    rig.p.settings.setSmoothScroll(false);
    rig.p.settings.setFontIndex(0);
    rig.p.settings.setResolution(0);
    std::vector<std::string> screen;
    rig.host.onFrame = [&](Pc&) {
        if (rig.host.frames == 20)
            for (int r = 0; r < 25; ++r) screen.push_back(rig.rowText(r));
    };
    rig.host.tap(rig.host.frameTime(10), kScF2);
    rig.host.tap(rig.host.frameTime(30), kScEsc);
    rig.host.tap(rig.host.frameTime(40), kScEsc);
    EXPECT_EQ(viewTextFile(rig.p, name), kViewOk);
    EXPECT_FALSE(rig.pc.keyboard().hookInstalled());
    return screen;
}

bool shows(const std::vector<std::string>& screen, const std::string& text) {
    for (const std::string& row : screen)
        if (row.find(text) != std::string::npos) return true;
    return false;
}

TEST(SauceBox, ShowsEveryFieldOfASampleWithComments) {
    const std::string sample =
        std::string(QV_SOURCE_DIR) + "/../shared/samples/ans/ansilove/sauce.txt";
    if (!std::filesystem::exists(sample)) GTEST_SKIP() << "no samples";
    Rig rig;
    std::filesystem::copy_file(sample, rig.dir / "sauce.txt");
    const std::vector<std::string> screen = boxShown(rig, "sauce.txt");
    ASSERT_EQ(screen.size(), 25u);
    for (const char* text :
         {"Title:   Ansilove", "Author:  Ansilove", "Group:   Ansilove", "Date:    2021-10-16",
          "Size:    12 bytes (file 466)", "Type:    None", "Width:   0", "Flags:   none",
          "Font:    (none: IBM VGA)", "ANSI and ASCII art to PNG converter.",
          "https://www.ansilove.org", "Ansilove loves you! <3"})
        EXPECT_TRUE(shows(screen, text)) << text;
}

TEST(SauceBox, ClosesWithoutEndingTheViewingAndSaysWhenThereIsNoRecord) {
    Rig rig;
    rig.write("plain.ans", "plain art");
    std::vector<std::string> after;
    const std::vector<std::string> screen = boxShown(rig, "plain.ans");
    EXPECT_TRUE(shows(screen, "This file has no SAUCE record."));
}

}  // namespace
}  // namespace qv
