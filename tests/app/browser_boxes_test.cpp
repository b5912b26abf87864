// The message boxes over the text screen: frame characters, texts and places of every
// result box, the rows they save and restore, and the timed notices.
#include <gtest/gtest.h>

#include "screen/message_box.h"
#include "screen/toolkit.h"
#include "support/browser_test_host.h"

namespace qv::test {
namespace {

// A 28-row screen filled with letters and several attributes, so any cell a box fails to restore
// differs from before.
struct BoxRig {
    KeyQueueHost host;
    Pc pc{host};
    Program p{pc};
    std::vector<uint8_t> before;

    BoxRig() {
        setTextRows(p, 28);
        uint8_t* text = pc.video().textMemory();
        // Letters cycle through a-z and attributes through 0x10-0x16, never 0x8B, so the attribute
        // checks can tell box cells from background.
        for (int i = 0; i < 28 * 80; ++i) {
            text[i * 2] = static_cast<uint8_t>('a' + i % 26);
            text[i * 2 + 1] = static_cast<uint8_t>(0x10 + i % 7);
        }
        before.assign(text, text + 28 * 160);
    }
    std::vector<uint8_t> now() const {
        const uint8_t* text = pc.video().textMemory();
        return std::vector<uint8_t>(text, text + 28 * 160);
    }
};

// Checks a box's outline and colour: rows y1 through y2 inclusive, columns x1 through x2 - 1, x2
// being exclusive.
void expectFrame(const std::vector<uint8_t>& s, int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x < x2; ++x) {
            uint8_t want = ' ';
            if (y == y1)
                want = x == x1 ? 0xDA : x == x2 - 1 ? 0xB7 : 0xC4;
            else if (y == y2)
                want = x == x1 ? 0xC0 : x == x2 - 1 ? 0xBC : 0xCD;
            else if (x == x1)
                want = 0xB3;
            else if (x == x2 - 1)
                want = 0xBA;
            // Interior cells may hold text, so only the outline characters must match; the first
            // mismatch ends the check to keep the output short.
            if (charOf(s, x, y) != want && !(y > y1 && y < y2 && want == ' ')) {
                ADD_FAILURE() << "cell " << x << "," << y;
                return;
            }
            // Every cell of the box, interior included, must carry attribute 0x8B.
            EXPECT_EQ(attrOf(s, x, y), 0x8B) << x << "," << y;
        }
    }
    // The cell just right of the top row and the one just below the bottom row must keep another
    // attribute, so the box is no wider or taller.
    EXPECT_NE(attrOf(s, x2, y1), 0x8B);
    EXPECT_NE(attrOf(s, x1, y2 + 1), 0x8B);
}

TEST(BrowserBoxes, EveryResultBoxHasItsFrameTextsAndRestoresItsRows) {
    struct Case {
        int code;
        int x1, x2, y2;
        int col1;
        const char* line1;
        int col2;
        const char* line2;
    };
    // Each case gives the code, the frame's left and right columns and bottom row, the top row
    // always being 12, then the first line's column at row 14 and the second's at row 15.
    const Case cases[] = {
        {1, 24, 59, 17, 26, "Sorry, your video card does not", 29, "support the required mode."},
        {2, 22, 60, 17, 26, "There was an error opening the", 24,
         "specified file. Sharing violation?"},
        {3, 22, 60, 17, 26, "There was an error reading the", 24,
         "specified file. Sharing violation?"},
        {4, 22, 60, 17, 26, "There was an error setting your", 24,
         "video card to display EGA graphics."},
        {5, 24, 60, 16, 28, "Could not identify bin width.", 0, ""},
        {8, 22, 61, 17, 24, "Out of memory error. Free some more", 24,
         "conventional memory and try again."},
    };
    for (const Case& c : cases) {
        BoxRig rig;
        // The queued Space answers the box's wait; the host records the screen at that moment.
        rig.host.keys = {kKeySpace};
        showResultBox(rig.p, c.code);
        ASSERT_EQ(rig.host.screensAtWait.size(), 1u) << c.code;
        const std::vector<uint8_t>& s = rig.host.screensAtWait[0];
        SCOPED_TRACE(c.code);
        expectFrame(s, c.x1, 12, c.x2, c.y2);
        EXPECT_EQ(textOf(s, c.col1, 14, static_cast<int>(strlen(c.line1))), c.line1);
        // A zero second column marks a box with one line, like code 5, so its second line is not
        // checked.
        if (c.col2) {
            EXPECT_EQ(textOf(s, c.col2, 15, static_cast<int>(strlen(c.line2))), c.line2);
        }
        // After the box closes, every saved row must match the screen from before it opened.
        EXPECT_EQ(rig.now(), rig.before);  // the key is consumed and the rows come back
        EXPECT_FALSE(keyWaiting(rig.p));
    }
}

// A reader's reason goes on its own line below the box's words, the box widened round a
// long one and grown by a row where it has none free.
TEST(BrowserBoxes, AReadersReasonGetsALineOfItsOwn) {
    struct Case {
        int code;
        std::string reason;
        int x1, x2, y2, reasonCol;
    };
    // Wider than the box's usual width, this reason widens the frame to columns 13-70.
    const std::string longReason = "a size of 65540 x 2 is more than 65,535 pixels a side";
    const Case cases[] = {
        {3, "no bitmap signature", 22, 60, 17, 31},
        {3, longReason, 13, 70, 17, 15},
        {5, "no record", 24, 60, 17, 37},
    };
    for (const Case& c : cases) {
        BoxRig rig;
        rig.host.keys = {kKeySpace};
        showResultBox(rig.p, c.code, c.reason);
        const std::vector<uint8_t>& s = rig.host.screensAtWait.at(0);
        SCOPED_TRACE(c.reason);
        expectFrame(s, c.x1, 12, c.x2, c.y2);
        EXPECT_EQ(textOf(s, c.reasonCol, 16, static_cast<int>(c.reason.size())), c.reason);
        EXPECT_EQ(rig.now(), rig.before);
    }
}

TEST(BrowserBoxes, CodesWithoutABoxShowNothing) {
    // These codes neither draw nor wait for a key, so no screen is recorded.
    for (int code : {0, 6, 7, 9}) {
        BoxRig rig;
        showResultBox(rig.p, code);
        EXPECT_TRUE(rig.host.screensAtWait.empty()) << code;
        EXPECT_EQ(rig.now(), rig.before) << code;
    }
}

TEST(BrowserBoxes, VesaBox) {
    BoxRig rig;
    rig.host.keys = {kKeyEnter};
    showVesaBox(rig.p);
    const std::vector<uint8_t>& s = rig.host.screensAtWait.at(0);
    expectFrame(s, 22, 12, 61, 17);
    EXPECT_EQ(textOf(s, 24, 14, 35), "Sorry, your video card must support");
    EXPECT_EQ(textOf(s, 30, 15, 24), "VESA for this operation.");
    EXPECT_EQ(rig.now(), rig.before);
}

TEST(BrowserBoxes, TimedNoticeWaitsNoKeyAndRestoresRows12To16) {
    BoxRig rig;
    showTimedNotice(rig.p, 27, 53, 29, "Auto scroll is now On ");
    EXPECT_TRUE(rig.host.screensAtWait.empty());
    // The notice pauses for 750 ms instead of waiting, and its screen is captured at the pause.
    EXPECT_DOUBLE_EQ(rig.host.pausedMs, 750);
    const std::vector<uint8_t>& s = rig.host.screensAtPause.at(0);
    expectFrame(s, 27, 12, 53, 16);
    EXPECT_EQ(textOf(s, 29, 14, 22), "Auto scroll is now On ");
    EXPECT_EQ(rig.now(), rig.before);
}

}  // namespace
}  // namespace qv::test
