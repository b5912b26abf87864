// Keys from a terminal's bytes: the sequences terminals send for each key, an Esc alone only
// after its wait, and bytes that form no known key dropped without a key of their own.
#include "backends/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/key_codes.h"

namespace qv {
namespace {

// Checks TermKeyDecoder by feeding it terminal bytes and comparing the TermKeys it appends with
// keys built by k and with. decode runs a whole string through a fresh decoder at time 0, so no
// state carries from one case to the next. Tests of timing drive one decoder by hand instead: feed
// takes the time of each read in milliseconds, and expire, called with a later time, is what lets
// a lone Esc become a key.
TermKey k(uint8_t code, bool extended = false) {
    TermKey key;
    key.code = code;
    key.extended = extended;
    return key;
}
// Sets all three modifier flags, replacing whatever the key held, so an expected key names every
// modifier it has.
TermKey with(TermKey key, bool shift, bool ctrl, bool alt) {
    key.shift = shift;
    key.ctrl = ctrl;
    key.alt = alt;
    return key;
}

// expire is never called here, so an Esc left pending at the end of the bytes gives no key.
std::vector<TermKey> decode(const std::string& bytes) {
    TermKeyDecoder decoder;
    std::vector<TermKey> keys;
    decoder.feed(bytes.data(), bytes.size(), 0, &keys);
    return keys;
}

TEST(TerminalKeys, SequencesOfTheUsualTerminals) {
    struct Case {
        const char* name;
        std::string bytes;
        TermKey key;
    };
    const Case cases[] = {
        {"letter", "a", k(scan::kA)},
        {"capital", "A", with(k(scan::kA), true, false, false)},
        {"symbol", "!", with(k(0x02), true, false, false)},
        {"enter", "\r", k(scan::kEnter)},
        {"backspace", "\x7f", k(scan::kBackspace)},
        {"ctrl letter", "\x01", with(k(scan::kA), false, true, false)},
        {"alt letter", "\x1bj", with(k(scan::letter('J')), false, false, true)},
        {"up (CSI)", "\x1b[A", k(scan::kUp, true)},
        {"up (SS3)", "\x1bOA", k(scan::kUp, true)},
        {"ctrl right", "\x1b[1;5C", with(k(scan::kRight, true), false, true, false)},
        {"home (CSI H)", "\x1b[H", k(scan::kHome, true)},
        {"home (1~)", "\x1b[1~", k(scan::kHome, true)},
        {"end (4~)", "\x1b[4~", k(scan::kEnd, true)},
        {"end (SS3 F)", "\x1bOF", k(scan::kEnd, true)},
        {"insert", "\x1b[2~", k(0x52, true)},
        {"delete", "\x1b[3~", k(0x53, true)},
        {"page up", "\x1b[5~", k(scan::kPgUp, true)},
        {"page down", "\x1b[6~", k(scan::kPgDn, true)},
        {"F1 (SS3)", "\x1bOP", k(scan::kF1)},
        {"F4 (CSI S)", "\x1b[1;2S", with(k(scan::kF4), true, false, false)},
        {"F5", "\x1b[15~", k(scan::kF5)},
        {"F10", "\x1b[21~", k(0x44)},
        {"F12", "\x1b[24~", k(0x58)},
        {"F2 (Linux console)", "\x1b[[B", k(scan::kF2)},
        {"shift tab", "\x1b[Z", with(k(scan::kTab), true, false, false)},
    };
    for (const Case& c : cases) {
        const std::vector<TermKey> keys = decode(c.bytes);
        // ASSERT ends the whole test at the first case that does not give exactly one key, so
        // later cases go unchecked until it is mended.
        ASSERT_EQ(keys.size(), 1u) << c.name;
        EXPECT_EQ(keys[0], c.key) << c.name;
    }
}

TEST(TerminalKeys, WheelReportsAndOtherMouseReports) {
    const std::vector<TermKey> keys =
        decode("\x1b[<64;10;5M\x1b[<65;10;5M\x1b[<0;3;3M\x1b[<0;3;3m");
    // Four reports give two keys: wheel buttons 64 and 65 give one key each, while the press and
    // release of button 0 give none.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].wheel, 1);
    EXPECT_EQ(keys[1].wheel, -1);
}

TEST(TerminalKeys, EscAloneOnlyAfterItsWait) {
    TermKeyDecoder decoder;
    std::vector<TermKey> keys;
    decoder.feed("\x1b", 1, 100, &keys);
    // One millisecond short of the timeout, the Esc is still pending.
    decoder.expire(100 + TermKeyDecoder::kEscTimeoutMs - 1, &keys);
    EXPECT_TRUE(keys.empty());
    // The rest of a sequence split across reads still makes its key.
    decoder.feed("[B", 2, 110, &keys);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0], k(scan::kDown, true));
    keys.clear();
    decoder.feed("\x1b", 1, 200, &keys);
    decoder.expire(200 + TermKeyDecoder::kEscTimeoutMs, &keys);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0], k(scan::kEsc));
    // A negative deadline means nothing is pending and no expire is due.
    EXPECT_LT(decoder.deadlineMs(), 0);
}

TEST(TerminalKeys, UnknownBytesAreNeverEsc) {
    // Unknown final letters and tilde numbers, device answers, an unfinished sequence that
    // times out, a character beyond ASCII: no key, and the key after each still comes.
    TermKeyDecoder decoder;
    std::vector<TermKey> keys;
    const std::string bytes =
        "\x1b[99~x\x1b[?62;4c\x1b_Gi=31;OK\x1b\\\x1b[1;5Yq\xc3\xa9z\x1b]11;rgb:0/0/0\x07"
        "b";
    decoder.feed(bytes.data(), bytes.size(), 0, &keys);
    // Fed at time 0 and expired at 1000, this unfinished sequence is dropped and adds no Esc to
    // the four keys.
    decoder.feed("\x1b[12", 4, 0, &keys);
    decoder.expire(1000, &keys);
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0], k(scan::letter('X')));
    EXPECT_EQ(keys[1], k(scan::letter('Q')));
    EXPECT_EQ(keys[2], k(scan::letter('Z')));
    EXPECT_EQ(keys[3], k(scan::letter('B')));
}

TEST(TerminalKeys, EscTwiceIsEscThenTheNext) {
    // The second Esc starts a sequence of its own, so the first is Esc without any wait.
    const std::vector<TermKey> keys = decode("\x1b\x1b[A");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], k(scan::kEsc));
    EXPECT_EQ(keys[1], k(scan::kUp, true));
}

}  // namespace
}  // namespace qv
