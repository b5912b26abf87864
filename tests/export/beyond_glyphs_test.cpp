// UTF-8 text with characters code page 437 lacks, exported by the real program: each is
// drawn from Unifont's one-cell glyphs in its colours, box and block characters join the
// ninth column, and only characters Unifont has no one-cell glyph for stay '?'.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/fonts.h"
#include "data/unifont.h"
#include "screen/screen_capture.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/text_sauce_test.h"

namespace qv {
namespace {

using test::Dir;

struct Beyond {
    const char* utf8;
    char32_t code;
};

// Box-drawing variants, block elements, Greek letters and arrows, none of them in 437.
const Beyond kBeyond[] = {
    {"\u250D", 0x250D}, {"\u2501", 0x2501}, {"\u256D", 0x256D}, {"\u2581", 0x2581},
    {"\u259E", 0x259E}, {"\u2594", 0x2594}, {"\u0394", 0x0394}, {"\u03BB", 0x03BB},
    {"\u03C8", 0x03C8}, {"\u2197", 0x2197}, {"\u21D2", 0x21D2}, {"\u20AC", 0x20AC},
};

// The fixture's one line: a blank cell for the background, the characters above, one that
// Unifont draws two cells wide and a '?' of the text's own.
std::string fixtureLine(const std::string& colors) {
    std::string line = colors + " ";
    for (const Beyond& b : kBeyond) line += b.utf8;
    return line + "\u4E2D?\x1b[0m\r\n";
}

RgbImage exportOf(const Dir& d, const std::string& bytes, const std::string& name) {
    test::writeFile(d / name, bytes);
    const test::RunResult run = test::runQuorvane(
        {"--settings", d / "settings.dat", "--export", d / (name + ".png"), d / name}, d.path);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    RgbImage image;
    EXPECT_TRUE(readPng(d / (name + ".png"), &image));
    return image;
}

// Whether the cell at column `column` of the first text row shows `rows` (a glyph of
// `height` rows) in any colour on the background of column 0; the ninth pixel, in 9-pixel
// cells, repeats the eighth where `joins`, else is the background.
::testing::AssertionResult cellShows(const RgbImage& image, int column, int cellWidth, int height,
                                     const uint8_t* rows, bool joins) {
    const uint32_t bg = image.at(0, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < cellWidth; ++x) {
            const bool lit = x < 8 ? (rows[y] >> (7 - x)) & 1 : joins && (rows[y] & 1);
            if ((image.at(column * cellWidth + x, y) != bg) != lit)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(BeyondCodePage437, ExportDrawsUnifontGlyphsInTheTextColours) {
    const uint8_t* question = kFont8x16 + '?' * 16;
    struct Case {
        const char* name;
        std::string colors;
        std::string sauceFont;  // empty: no record (the text is found to be UTF-8)
        int cellWidth, height;
    } cases[] = {
        {"attribute colours, 9-pixel cells", "\x1b[1;37;44m", "", 9, 16},
        {"colours of the cells' own", "\x1b[38;2;250;200;0;48;2;0;40;90m", "", 9, 16},
        {"8-pixel cells of 8 rows", "\x1b[33;41m", "IBM EGA43 UTF-8", 8, 8},
    };
    Dir d;
    for (const Case& c : cases) {
        std::string bytes = fixtureLine(c.colors);
        if (!c.sauceFont.empty()) {
            texttest::SauceFields f;
            f.font = c.sauceFont;
            bytes += texttest::sauceTail(f);
        }
        const RgbImage image = exportOf(d, bytes, "beyond.ans");
        ASSERT_EQ(image.width, 80 * c.cellWidth) << c.name;
        int column = 1;
        for (const Beyond& b : kBeyond) {
            const uint8_t* glyph = unifontGlyph(b.code);
            ASSERT_NE(glyph, nullptr) << int(b.code);
            uint8_t rows[16];
            for (int y = 0; y < c.height; ++y) rows[y] = glyph[y * 16 / c.height];
            const bool joins = b.code >= 0x2500 && b.code <= 0x259F;
            EXPECT_TRUE(cellShows(image, column++, c.cellWidth, c.height, rows, joins))
                << c.name << ": U+" << std::hex << int(b.code);
        }
        if (c.height != 16) continue;
        // The wide character and the text's own '?' are '?'.
        EXPECT_TRUE(cellShows(image, column++, c.cellWidth, 16, question, false)) << c.name;
        EXPECT_TRUE(cellShows(image, column, c.cellWidth, 16, question, false)) << c.name;
    }
}

// A cell written again shows what was written last: a plain character over a Unifont one, a
// Unifont one over a plain one, and a cleared page drops them.
TEST(BeyondCodePage437, CellsWrittenAgainShowTheLastCharacter) {
    Dir d;
    const uint8_t* a = kFont8x16 + 'A' * 16;
    const uint8_t* lambda = unifontGlyph(0x03BB);
    const RgbImage image =
        exportOf(d, "\x1b[1;37;44m \u0394x\x1b[1;2HA\u03BB\x1b[0m\r\n", "again.ans");
    EXPECT_TRUE(cellShows(image, 1, 9, 16, a, false));
    EXPECT_TRUE(cellShows(image, 2, 9, 16, lambda, false));
    const uint8_t blank[16] = {};
    const RgbImage cleared =
        exportOf(d, "\x1b[44m \u0394\u03BB\x1b[2J\x1b[44m     \x1b[0m\r\n", "cleared.ans");
    EXPECT_TRUE(cellShows(cleared, 1, 9, 16, blank, false));
    EXPECT_TRUE(cellShows(cleared, 2, 9, 16, blank, false));
}

// The thumbnail draws them too: it differs from that of the same text with '?' in their
// places.
TEST(BeyondCodePage437, ThumbnailDrawsThem) {
    Dir d;
    std::string asked = "\x1b[1;37;44m ";
    for (size_t i = 0; i < std::size(kBeyond); ++i) asked += '?';
    asked += "\u2588\x1b[0m\r\n";  // a character 437 has keeps the text UTF-8
    std::vector<RgbImage> thumbnails;
    for (const std::string& bytes : {fixtureLine("\x1b[1;37;44m"), asked}) {
        test::writeFile(d / "t.ans", bytes);
        ASSERT_EQ(test::runQuorvane({"--settings", d / "settings.dat", "--thumbnail", "200",
                                     d / "t.ans", d / "t.png"},
                                    d.path)
                      .exitCode,
                  0);
        thumbnails.emplace_back();
        ASSERT_TRUE(readPng(d / "t.png", &thumbnails.back()));
    }
    ASSERT_EQ(thumbnails[0].width, thumbnails[1].width);
    EXPECT_NE(thumbnails[0].pixels, thumbnails[1].pixels);
}

}  // namespace
}  // namespace qv
