// Pictures for terminals that show pixels, decoded again the way a terminal reads them: the
// sixel output by libsixel's own decoder, the kitty payload as the PNG or raw RGB it is; each
// equal to the screen's picture, pixel for pixel.
#include "backends/terminal/terminal_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "machine/renderer.h"
#include "machine/video.h"
#include "screen/screen_capture.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

// A 320x200 screen of the 256 colours of the default DAC, in bands and a diagonal, so that
// every sixel band holds many colours.
RgbImage screenOf256Colours() {
    Video v;
    v.biosSetMode(0x13);
    uint8_t* mem = v.graphicsMemory();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            mem[y * 320 + x] = static_cast<uint8_t>((x / 5 + y * 3) & 255);
    RgbImage picture;
    renderScreen(v, 0, &picture);
    return picture;
}

std::string unbase64(const std::string& text) {
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        int v = c >= 'A' && c <= 'Z'   ? c - 'A'
                : c >= 'a' && c <= 'z' ? c - 'a' + 26
                : c >= '0' && c <= '9' ? c - '0' + 52
                : c == '+'             ? 62
                : c == '/'             ? 63
                                       : -1;
        if (v < 0) continue;
        bits = bits << 6 | static_cast<uint32_t>(v);
        if ((count += 6) >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 255);
        }
    }
    return out;
}

// The payload of kitty's chunks, and the keys of the first.
std::string kittyPayload(const std::string& sequence, std::string* keys) {
    std::string payload;
    size_t at = 0;
    while ((at = sequence.find("\x1b_G", at)) != std::string::npos) {
        const size_t semicolon = sequence.find(';', at);
        const size_t end = sequence.find("\x1b\\", at);
        if (keys->empty()) *keys = sequence.substr(at + 3, semicolon - at - 3);
        payload += sequence.substr(semicolon + 1, end - semicolon - 1);
        at = end;
    }
    return unbase64(payload);
}

void expectSamePixels(const RgbImage& expected, const RgbImage& actual) {
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    int differing = 0;
    for (size_t i = 0; i < expected.pixels.size(); ++i)
        if ((actual.pixels[i] & 0xFFFFFF) != expected.pixels[i]) ++differing;
    EXPECT_EQ(differing, 0);
}

TEST(TerminalPixels, SixelDecodedByLibsixelIsTheScreen) {
    if (std::system("command -v sixel2png >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sixel2png (libsixel-bin) is not installed";
    const RgbImage screen = screenOf256Colours();
    test::Dir dir;
    std::ofstream(dir / "screen.six", std::ios::binary) << sixelImage(screen);
    const std::string command =
        "sixel2png -i '" + (dir / "screen.six") + "' -o '" + (dir / "decoded.png") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    RgbImage decoded;
    ASSERT_TRUE(readPng(dir / "decoded.png", &decoded));
    // Sixel gives colours in whole percent: each component comes back as its percentage
    // read as 8 bits, which is where the decoded picture may differ from the screen.
    RgbImage expected = screen;
    for (uint32_t& p : expected.pixels) {
        uint32_t q = 0;
        for (int shift : {16, 8, 0}) {
            const int percent = (static_cast<int>((p >> shift) & 255) * 100 + 127) / 255;
            q |= static_cast<uint32_t>((percent * 255 + 50) / 100) << shift;
        }
        p = q;
    }
    expectSamePixels(expected, decoded);
}

// A picture of more colours than sixel's 256 (a 24-bit screen) comes out with each pixel the
// nearest colour of the fixed palette: never more than half a step of it away.
TEST(TerminalPixels, SixelOfMoreThan256Colours) {
    if (std::system("command -v sixel2png >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sixel2png (libsixel-bin) is not installed";
    RgbImage picture{40, 30, {}};
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            picture.pixels.push_back(static_cast<uint32_t>(x * 6 << 16 | y * 8 << 8 | (x + y) * 3));
    test::Dir dir;
    std::ofstream(dir / "wide.six", std::ios::binary) << sixelImage(picture);
    const std::string command =
        "sixel2png -i '" + (dir / "wide.six") + "' -o '" + (dir / "decoded.png") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    RgbImage decoded;
    ASSERT_TRUE(readPng(dir / "decoded.png", &decoded));
    ASSERT_EQ(decoded.width, 40);
    ASSERT_EQ(decoded.height, 30);
    int worst = 0;
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        for (int shift : {16, 8, 0})
            worst = std::max(worst, std::abs(static_cast<int>((picture.pixels[i] >> shift) & 255) -
                                             static_cast<int>((decoded.pixels[i] >> shift) & 255)));
    EXPECT_LE(worst, 27);  // half of the widest step (51), and a percent's rounding
}

TEST(TerminalPixels, KittyPayloadIsTheScreen) {
    const RgbImage screen = screenOf256Colours();
    std::string keys;
    const std::string rgb = kittyPayload(kittyImage(screen, 40, 15, KittyPayload::Rgb), &keys);
    EXPECT_NE(keys.find("f=24,s=320,v=200"), std::string::npos) << keys;
    EXPECT_NE(keys.find("c=40,r=15"), std::string::npos) << keys;
    ASSERT_EQ(rgb.size(), screen.pixels.size() * 3);
    RgbImage fromRgb{320, 200, {}};
    for (size_t i = 0; i < rgb.size(); i += 3)
        fromRgb.pixels.push_back(static_cast<uint8_t>(rgb[i]) << 16 |
                                 static_cast<uint8_t>(rgb[i + 1]) << 8 |
                                 static_cast<uint8_t>(rgb[i + 2]));
    expectSamePixels(screen, fromRgb);

    keys.clear();
    const std::string png = kittyPayload(kittyImage(screen, 40, 15, KittyPayload::Png), &keys);
    EXPECT_NE(keys.find("f=100"), std::string::npos) << keys;
    test::Dir dir;
    std::ofstream(dir / "kitty.png", std::ios::binary) << png;
    RgbImage decoded;
    ASSERT_TRUE(readPng(dir / "kitty.png", &decoded));
    expectSamePixels(screen, decoded);
}

// The screen of 256 colours with a button drawn over it, as when one RIPscrip button lights.
RgbImage screenWithAButton() {
    Video v;
    v.biosSetMode(0x13);
    uint8_t* mem = v.graphicsMemory();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            mem[y * 320 + x] = static_cast<uint8_t>((x / 5 + y * 3) & 255);
    for (int y = 37; y < 61; ++y)
        for (int x = 101; x < 163; ++x)
            mem[y * 320 + x] = static_cast<uint8_t>(y == 37 || y == 60 ? 15 : 7);
    RgbImage picture;
    renderScreen(v, 0, &picture);
    return picture;
}

RgbImage decodePng(const std::string& bytes) {
    test::Dir dir;
    std::ofstream(dir / "payload.png", std::ios::binary) << bytes;
    RgbImage decoded;
    EXPECT_TRUE(readPng(dir / "payload.png", &decoded));
    return decoded;
}

// The picture's pixels written over the canvas, its top left at x, y; what falls outside the
// canvas is dropped.
void paste(const RgbImage& picture, int x, int y, RgbImage* canvas) {
    for (int py = 0; py < picture.height && y + py < canvas->height; ++py)
        for (int px = 0; px < picture.width && x + px < canvas->width; ++px)
            canvas->pixels[static_cast<size_t>(y + py) * canvas->width + x + px] =
                picture.at(px, py) & 0xFFFFFF;
}

int keyValue(const std::string& keys, const std::string& key) {
    const size_t at = (',' + keys).find(',' + key + '=');
    return at == std::string::npos ? 0 : std::atoi(keys.c_str() + at + key.size() + 1);
}

// What a kitty terminal shows after the bytes: a=T puts a picture up, a=f writes a patch
// into it at x, y.
void applyKitty(const std::string& bytes, RgbImage* canvas) {
    std::string keys, payload;
    for (size_t at = 0; (at = bytes.find("\x1b_G", at)) != std::string::npos;) {
        const size_t semicolon = bytes.find(';', at), end = bytes.find("\x1b\\", at);
        const std::string chunkKeys = bytes.substr(at + 3, semicolon - at - 3);
        if (keys.empty()) keys = chunkKeys;
        payload += bytes.substr(semicolon + 1, end - semicolon - 1);
        at = end;
        if (chunkKeys.find("m=1") != std::string::npos) continue;
        const RgbImage picture = decodePng(unbase64(payload));
        if (keys.find("a=T") == 0) *canvas = picture;
        if (keys.find("a=f") == 0) {
            EXPECT_EQ(keyValue(keys, "r"), 1) << keys;
            paste(picture, keyValue(keys, "x"), keyValue(keys, "y"), canvas);
        }
        keys.clear();
        payload.clear();
    }
}

// What a sixel terminal of cells cellHeight pixels tall shows after the bytes: each image
// drawn from the start of the row the cursor was put on, as far as its raster size.
void applySixel(const std::string& bytes, int cellHeight, RgbImage* canvas) {
    test::Dir dir;
    for (size_t at = 0; (at = bytes.find("\x1b[", at)) != std::string::npos;) {
        const size_t dcs = bytes.find("\x1bP", at), end = bytes.find("\x1b\\", dcs);
        const int row = bytes[at + 2] == 'H' ? 1 : std::atoi(bytes.c_str() + at + 2);
        const std::string image = bytes.substr(dcs, end + 2 - dcs);
        std::ofstream(dir / "band.six", std::ios::binary) << image;
        const std::string command = std::string("sixel2png -i '") + (dir / "band.six") + "' -o '" +
                                    (dir / "band.png") + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        RgbImage band;
        ASSERT_TRUE(readPng(dir / "band.png", &band));
        // The raster size "1;1;width;height: the decoder may pad the last band of six.
        const size_t raster = image.find('"');
        band.height =
            std::min(band.height, std::atoi(image.c_str() + image.find(';', raster + 3) + 1));
        if (canvas->pixels.empty()) *canvas = RgbImage{band.width, band.height, band.pixels};
        paste(band, 0, (row - 1) * cellHeight, canvas);
        at = end;
    }
}

// Colours as sixel's whole percentages bring them back.
RgbImage asSixelShowsIt(RgbImage picture) {
    for (uint32_t& p : picture.pixels) {
        uint32_t q = 0;
        for (int shift : {16, 8, 0}) {
            const int percent = (static_cast<int>((p >> shift) & 255) * 100 + 127) / 255;
            q |= static_cast<uint32_t>((percent * 255 + 50) / 100) << shift;
        }
        p = q;
    }
    return picture;
}

// Only what changed is sent, and the terminal's picture after it is the second screen.
TEST(TerminalPixels, KittyChangedRectangleOverThePicture) {
    const RgbImage first = screenOf256Colours(), second = screenWithAButton();
    const std::string whole = kittyUpdate(nullptr, first, 40, 15, Multiplexer::None);
    const std::string patch = kittyUpdate(&first, second, 40, 15, Multiplexer::None);
    EXPECT_EQ(patch.find("a=T"), std::string::npos);
    EXPECT_LT(patch.size() * 10, whole.size());
    RgbImage shown;
    applyKitty(whole, &shown);
    expectSamePixels(first, shown);
    applyKitty(patch, &shown);
    expectSamePixels(second, shown);
    EXPECT_EQ(kittyUpdate(&second, second, 40, 15, Multiplexer::None), "");
    // A picture of another size is a new picture.
    const RgbImage small{4, 4, std::vector<uint32_t>(16, 0x123456)};
    EXPECT_EQ(kittyUpdate(&second, small, 40, 15, Multiplexer::None).find("\x1b[H\x1b_Ga=T"), 0u);
}

TEST(TerminalPixels, SixelChangedCellRowsOverThePicture) {
    if (std::system("command -v sixel2png >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sixel2png (libsixel-bin) is not installed";
    const RgbImage first = screenOf256Colours(), second = screenWithAButton();
    constexpr int kCellHeight = 16;  // the button's rows 37-60 are cell rows 2 and 3
    const std::string whole = sixelUpdate(nullptr, first, kCellHeight, Multiplexer::None);
    const std::string rows = sixelUpdate(&first, second, kCellHeight, Multiplexer::None);
    EXPECT_EQ(rows.find("\x1b[3;1H\x1bP"), 0u);
    EXPECT_NE(rows.find("\"1;1;320;32"), std::string::npos);
    EXPECT_LT(rows.size() * 4, whole.size());
    RgbImage shown;
    applySixel(whole, kCellHeight, &shown);
    expectSamePixels(asSixelShowsIt(first), shown);
    applySixel(rows, kCellHeight, &shown);
    expectSamePixels(asSixelShowsIt(second), shown);
    EXPECT_EQ(sixelUpdate(&second, second, kCellHeight, Multiplexer::None), "");
    // Cells of unknown height: the picture goes whole.
    EXPECT_EQ(sixelUpdate(&first, second, 0, Multiplexer::None).find("\x1b[H\x1bP"), 0u);
}

TEST(TerminalPixels, HalfBlocksAndResizing) {
    RgbImage picture{
        2, 4, {0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666, 0x777777, 0x888888}};
    CellScreen cells;
    halfBlockCells(picture, &cells);
    ASSERT_EQ(cells.columns, 2);
    ASSERT_EQ(cells.rows, 2);
    EXPECT_EQ(cells.at(1, 1).ch, U'\u2580');
    EXPECT_EQ(cells.at(1, 1).fg, 0x666666u);
    EXPECT_EQ(cells.at(1, 1).bg, 0x888888u);
    RgbImage half;
    resizePicture(picture, 1, 2, &half);
    EXPECT_EQ(half.pixels[0], 0x2B2B2Bu);  // the mean of 11h, 22h, 33h, 44h
    // The 4:3 monitor in an 80x24 terminal of cells twice as tall as wide.
    int w = 0, h = 0;
    fitMonitorShape(80, 24, 2.0, &w, &h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 24);
    fitMonitorShape(80, 48, 1.0, &w, &h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
}

TEST(TerminalPixels, PassThroughMultiplexers) {
    const std::string sequence = "\x1b_Ga=T;AAAA\x1b\\";
    EXPECT_EQ(passThrough(sequence, Multiplexer::None), sequence);
    EXPECT_EQ(passThrough(sequence, Multiplexer::Tmux),
              "\x1bPtmux;\x1b\x1b_Ga=T;AAAA\x1b\x1b\\\x1b\\");
    const std::string long_(2000, 'x');
    const std::string screen = passThrough(long_, Multiplexer::Screen);
    EXPECT_EQ(screen.rfind("\x1bP", 0), 0u);
    EXPECT_LT(screen.find("\x1b\\"), 800u);
}

}  // namespace
}  // namespace qv
