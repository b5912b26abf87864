// The live display at a simulated baud rate, and the BIN viewer: SAUCE width, loading into
// text memory, and panning with momentum in two dimensions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/text/bin_sauce.h"
#include "support/text_test_support.h"
#include "support/viewers.h"
#include "view/cells/bin_viewer.h"
#include "view/text/text_viewer.h"

namespace qv {
namespace {

using namespace texttest;

struct LiveRig : Rig {
    explicit LiveRig(MachineConfig m = {}) : Rig(m) {
        p.settings.setAnimation(true);
        p.settings.setFontIndex(0);
        p.settings.setResolution(0);
        p.settings.setColorType(0);
    }
};

TEST(LiveDisplay, Baud300Takes33MsPerCharacter) {
    LiveRig rig;
    rig.p.charDelay = 33;  // baud index 1
    std::string art = std::string(40, 'x') + "\r\n" + "\x1b[1;31m" + std::string(20, 'y');
    rig.write("live.ans", art);
    double drawnAt = -1;
    rig.host.onFrame = [&](Pc&) {
        if (drawnAt < 0 && rig.rowText(1, 19, 1) == "y") drawnAt = rig.pc.nowMs();
    };
    rig.host.tap(5000, kScSpace);
    EXPECT_EQ(viewTextFile(rig.p, "live.ans"), kViewOk);
    EXPECT_GE(drawnAt, 59 * 33.0);  // control codes and escapes cost nothing
    EXPECT_LT(drawnAt, 60 * 33.0 + 20);
    EXPECT_EQ(rig.attrAt(1, 0), 0x0C);
    EXPECT_FALSE(rig.pc.keyboard().hookInstalled());
}

TEST(LiveDisplay, EscStopsThePlayAtOnce) {
    LiveRig rig;
    rig.p.charDelay = 33;
    rig.write("live.ans", std::string(3000, 'x'));
    rig.host.press(500, kScEsc);
    rig.host.release(600, kScEsc);
    viewTextFile(rig.p, "live.ans");
    EXPECT_LT(rig.pc.nowMs(), 700);
    EXPECT_EQ(rig.rowText(0, 15, 2), "x ");  // 16 characters drawn
}

TEST(LiveDisplay, FinishedScreenWaitsForAnEndingKey) {
    LiveRig rig;
    rig.write("live.ans", "done");
    rig.host.tap(100, kScDown);  // other keys do nothing
    rig.host.tap(1000, kScEnter);
    viewTextFile(rig.p, "live.ans");
    EXPECT_GE(rig.pc.nowMs(), 1000);
    EXPECT_EQ(rig.rowText(0, 0, 4), "done");
}

TEST(LiveDisplay, ScrollsClearsAndErasesRows) {
    LiveRig rig;
    rig.p.settings.setColorType(2);  // Ascii: every cell gets attribute 7
    std::string art = numberedLines(30) + "\x1b[1;33;44mabc\x1b[5Cdef\x1b[Kghi";
    rig.write("live.ans", art);
    rig.host.tap(2000, kScEsc);
    viewTextFile(rig.p, "live.ans");
    EXPECT_EQ(rig.rowText(0, 0, 6), "L00006");  // the first six lines scrolled away
    EXPECT_EQ(rig.rowText(23, 0, 6), "L00029");
    // K cleared the whole row on the live screen (the scroll-back clears from the cursor).
    EXPECT_EQ(rig.rowText(24, 0, 14), std::string(11, '\0') + "ghi");
    EXPECT_EQ(rig.attrAt(24, 12), 0x07);
}

TEST(LiveDisplay, FormFeedAndWideScreens) {
    LiveRig rig;
    rig.p.settings.setFontIndex(4);  // 132x25
    // FF after other cells clears the live screen, as on a terminal.
    std::string art = "gone\x0c" + numberedLines(26) + "\x1b[30;1Hlost";
    rig.write("live.ans", art);
    rig.host.tap(2000, kScEsc);
    viewTextFile(rig.p, "live.ans");
    ASSERT_EQ(rig.video().textColumns(), 132);
    EXPECT_EQ(rig.rowText(0, 26, 6), "L00002");
    EXPECT_EQ(rig.rowText(0, 0, 26), std::string(26, '\0'));  // the scroll moved all 132
    EXPECT_EQ(rig.rowText(23, 26, 6), "L00025");
}

// A BIN file: width x height cells, each cell's character its column mod 10 as a digit,
// followed by the end-of-file byte and a SAUCE record.
std::string binFile(int width, int height, uint8_t fileType, uint16_t tinfo1, bool sauce = true) {
    std::string s;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            s += static_cast<char>('0' + c % 10);
            s += static_cast<char>(0x07 + (r % 8) * 16);
        }
    s += '\x1a';
    if (!sauce) return s;
    std::string rec(128, '\0');
    rec.replace(0, 7, "SAUCE00");
    rec[94] = 5;  // BinaryText
    rec[95] = static_cast<char>(fileType);
    rec[96] = static_cast<char>(tinfo1 & 0xFF);
    rec[97] = static_cast<char>(tinfo1 >> 8);
    return s + rec;
}

TEST(BinSauce, WidthAndHeight) {
    struct Case {
        std::string bytes;
        bool found;
        uint16_t width, height;
    } cases[] = {
        {binFile(160, 50, 80, 0), true, 160, 50},
        {binFile(132, 30, 20, 132), true, 132, 30},  // FileType too small: TInfo1
        {binFile(80, 25, 40, 0), true, 80, 25},
        {binFile(80, 25, 10, 0), false, 80, 25},  // width 0
        {binFile(80, 25, 80, 0, false), false, 80, 25},
        {"short", false, 80, 25},
    };
    Rig rig;
    for (const Case& c : cases) {
        rig.write("x.bin", c.bytes);
        File f;
        ASSERT_TRUE(f.open((rig.dir / "x.bin").string(), File::Mode::Read));
        BinSize size = readBinSize(f);
        EXPECT_EQ(size.found, c.found) << c.bytes.size();
        if (c.found) {
            EXPECT_EQ(size.width, c.width);
            EXPECT_EQ(size.height, c.height);
        }
    }
    EXPECT_EQ(binHeightFromLength(16129, 160), 50);
}

TEST(BinViewer, ResultCodes) {
    Rig rig;
    EXPECT_EQ(viewBinFile(rig.p, "missing.bin"), kViewOpenFailed);
    EXPECT_FALSE(rig.pc.keyboard().hookInstalled());
}

// Without a width in a record (here the size fits no width: the default), the width is
// guessed, and the title and the SAUCE box (F2) say so; the picture is back after the box.
TEST(BinViewer, AGuessedWidthIsSaidInTheTitleAndTheSauceBox) {
    for (const bool record : {false, true}) {
        Rig rig;
        // A record without a width (FileType and TInfo1 0) keeps its other fields. One byte
        // more than the cells makes a size no width fits.
        const std::string dump = binFile(80, 50, 0, 0, record);
        std::string file = dump.substr(0, 80 * 50 * 2);
        file += 'X';
        file += dump.substr(80 * 50 * 2);
        rig.write("guess.bin", file);
        std::vector<std::string> box;
        rig.host.onFrame = [&](Pc&) {
            if (rig.host.frames == 20)
                for (int r = 0; r < 25; ++r) box.push_back(rig.rowText(r));
        };
        rig.host.tap(rig.host.frameTime(10), kScF2);
        rig.host.tap(rig.host.frameTime(30), kScEsc);
        rig.host.tap(rig.host.frameTime(40), kScEsc);
        EXPECT_EQ(viewBinFile(rig.p, "guess.bin"), kViewOk);
        EXPECT_EQ(rig.host.note, "width guessed: 160");
        std::string screen;
        for (const std::string& row : box) screen += row;
        EXPECT_NE(screen.find(record ? "Width:   0 (width guessed: 160)" : "width guessed: 160"),
                  std::string::npos)
            << screen;
        EXPECT_EQ(rig.video().lineOffset(), 160);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(rig.video().textMemory()), 3),
                  std::string("0\x07"
                              "1",
                              3));
    }
}

// --bin-width: the width of a dump whose record gives none; a record's width stands.
TEST(BinViewer, AWidthAskedForIsTakenWhereNoRecordGivesOne) {
    Rig rig;
    rig.p.binWidth = 100;
    rig.write("plain.bin", binFile(80, 50, 0, 0, false));
    rig.write("recorded.bin", binFile(80, 50, 40, 0));
    rig.host.tap(rig.host.frameTime(10), kScEsc);
    rig.host.tap(rig.host.frameTime(30), kScEsc);
    EXPECT_EQ(viewBinFile(rig.p, "plain.bin"), kViewOk);
    EXPECT_EQ(rig.video().lineOffset(), 100);
    EXPECT_EQ(rig.host.note, "");
    EXPECT_EQ(viewBinFile(rig.p, "recorded.bin"), kViewOk);
    EXPECT_EQ(rig.video().lineOffset(), 80);
}

TEST(BinViewer, ScreenSizedPictureWaitsForEsc) {
    Rig rig;
    rig.write("still.bin", binFile(80, 25, 40, 0));
    rig.host.tap(100, kScDown);
    rig.host.tap(300, kScSpace);
    rig.host.tap(1000, kScEsc);
    EXPECT_EQ(viewBinFile(rig.p, "still.bin"), kViewOk);
    EXPECT_GE(rig.pc.nowMs(), 1000);
    EXPECT_EQ(rig.rowText(24, 0, 10), "0123456789");
    EXPECT_EQ(rig.video().startAddress(), 0);
}

struct PanRig : Rig {
    // Records x and y as the display shows them at every frame.
    explicit PanRig(int w) : width(w) {
        host.onFrame = [this](Pc& pc) {
            const Video& v = pc.video();
            xs.push_back((v.startAddress() % width) * 8 + v.pixelPan());
            ys.push_back((v.startAddress() / width) * 16 + v.presetRowScan());
        };
    }
    int width;
    std::vector<int> xs, ys;
};

// The velocity of a recorded axis in the frame before index i.
int step(const std::vector<int>& v, size_t i) {
    return v[i] - v[i - 1];
}

TEST(BinViewer, WidePicturePansWithMomentumAndBounces) {
    PanRig rig(160);
    rig.write("wide.bin", binFile(160, 50, 80, 0));
    rig.host.press(rig.host.frameTime(2), kScRight);
    rig.host.release(rig.host.frameTime(150), kScRight);
    rig.host.tap(rig.host.frameTime(400), kScEsc);
    EXPECT_EQ(viewBinFile(rig.p, "wide.bin"), kViewOk);
    EXPECT_EQ(rig.video().lineOffset(), 160);
    EXPECT_EQ(rig.video().cellWidth(), 8);
    int top = 0;
    size_t turn = 0;  // the first frame that moves left
    for (size_t i = 1; i < rig.xs.size(); ++i) {
        top = std::max(top, step(rig.xs, i));
        if (turn == 0 && step(rig.xs, i) < 0) turn = i;
        EXPECT_LE(rig.xs[i], 639);
        EXPECT_EQ(rig.ys[i], 0);  // Right moves only across
    }
    EXPECT_EQ(top, 20);
    ASSERT_GT(turn, 2u);
    // The frame before the turn passed the edge at 20 and was mirrored at 639.
    size_t bounce = turn - 1;
    EXPECT_EQ(step(rig.xs, bounce - 1), 20);
    EXPECT_EQ(rig.xs[bounce], 2 * 639 - (rig.xs[bounce - 1] + 20));
    // Right is still held: the turn moves by -9, or -8 on a step frame.
    EXPECT_GE(step(rig.xs, turn), -9);
    EXPECT_LE(step(rig.xs, turn), -8);
    EXPECT_EQ(step(rig.xs, rig.xs.size() - 1), 0);  // it comes to rest after the release
}

TEST(BinViewer, TallPicturePansDownToItsLastRow) {
    PanRig rig(160);
    rig.write("wide.bin", binFile(160, 50, 80, 0));
    rig.host.press(rig.host.frameTime(2), kScDown);
    rig.host.release(rig.host.frameTime(300), kScDown);
    rig.host.tap(rig.host.frameTime(500), kScEsc);
    viewBinFile(rig.p, "wide.bin");
    int maxY = *std::max_element(rig.ys.begin(), rig.ys.end());
    EXPECT_LE(maxY, 399);
    EXPECT_GE(maxY, 390);
    for (int x : rig.xs) EXPECT_EQ(x, 0);
    EXPECT_EQ(step(rig.ys, rig.ys.size() - 1), 0);
}

TEST(BinViewer, NarrowPictureGlidesOnlyDownAndComesToRest) {
    PanRig rig(80);
    rig.write("tall.bin", binFile(80, 50, 40, 0));
    rig.host.press(rig.host.frameTime(2), kScDown);
    rig.host.release(rig.host.frameTime(30), kScDown);
    rig.host.tap(rig.host.frameTime(40), kScRight);  // no effect on an 80-column picture
    rig.host.tap(rig.host.frameTime(300), kScEsc);
    viewBinFile(rig.p, "tall.bin");
    EXPECT_EQ(rig.video().lineOffset(), 80);
    for (int x : rig.xs) EXPECT_EQ(x, 0);
    EXPECT_GT(rig.ys.back(), 0);
    EXPECT_EQ(step(rig.ys, rig.ys.size() - 1), 0);
}

TEST(BinViewer, LongFileLoadsOnlyThePictureArea) {
    PanRig rig(160);
    rig.write("huge.bin", binFile(160, 120, 80, 0));  // 38,400 bytes of cells
    // The notice that the picture goes on takes the first 750 ms.
    rig.host.press(rig.host.frameTime(60), kScDown);
    rig.host.release(rig.host.frameTime(660), kScDown);
    rig.host.tap(rig.host.frameTime(760), kScEsc);
    EXPECT_EQ(viewBinFile(rig.p, "huge.bin"), kViewOk);
    // 102 rows of 160 cells fit in 32 KB: the view stops at row 102 - 25.
    int maxY = *std::max_element(rig.ys.begin(), rig.ys.end());
    EXPECT_LE(maxY, (102 - 25) * 16 - 1);
    EXPECT_GE(maxY, (102 - 25) * 16 - 20);
}

}  // namespace
}  // namespace qv
