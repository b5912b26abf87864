// The RIPscrip byte readers: numbers, characters with line continuation, text arguments.
#include "support/rip_test_support.h"

namespace qv::testing {
namespace {

TEST(RipReader, Numbers) {
    struct Case {
        std::string bytes;
        uint16_t value;
        bool pendingBar;
        uint8_t stop;
    };
    const Case cases[] = {
        {"0A", 10, false, 0},
        {"AA", 370, false, 0},
        {"ZZ", 1295, false, 0},
        {"a5", 5, false, 0},    // a first character that is not a digit counts 0
        {"5a", 180, false, 0},  // a second one adds nothing
        {"1|", 1, true, 0},     // the early "|": the first digit alone
        {"\x1A"
         "5",
         0, false, 1},                   // ^Z: the stop flag, and nothing more is read
        {"1\\junk\r\n2", 38, false, 0},  // continuation inside a number
        {"", 0, false, 1},               // the physical end reads as ^Z
    };
    for (const Case& c : cases) {
        MemoryInput in(c.bytes);
        RipReader r(in);
        EXPECT_EQ(r.readRipNumber(), c.value) << c.bytes;
        EXPECT_EQ(r.pendingBar, c.pendingBar) << c.bytes;
        EXPECT_EQ(r.stop, c.stop) << c.bytes;
    }
}

TEST(RipReader, CharactersWithContinuation) {
    MemoryInput in("A\\rest of line\r\nB\\\n\\C");
    RipReader r(in);
    EXPECT_EQ(r.readRipChar(), 'A');
    EXPECT_EQ(r.readRipChar(), 'B');   // the backslash dropped the rest of its line
    EXPECT_EQ(r.readRipChar(), '\\');  // a backslash starting the next line is plain
    EXPECT_EQ(r.readRipChar(), 'C');
    EXPECT_EQ(r.readRipChar(), kRipEnd);
    EXPECT_EQ(r.stop, kStopEndOfData);
    size_t at = in.position();
    r.readRipChar();
    EXPECT_EQ(in.position(), at);  // stopped: nothing more is read
}

TEST(RipReader, Texts) {
    struct Case {
        std::string bytes;
        std::string text;
        uint8_t current;
        bool pendingBar;
        uint8_t stop;
    };
    const Case cases[] = {
        {"Hello|L00", "Hello", '|', true, 0},
        {"Hi there\r\n", "Hi there", '\r', false, 0},
        {"Hi\n", "Hi", '\n', false, 0},
        {"ab\\\ncd\n", "abcd", '\n', false, 0},
        {"a\\|b\\\\c\\!d\n", "a|b\\c!d", '\n', false, 0},  // escapes
        {"a\\\\\\\r\nb\n", "a\\b", '\n', false, 0},        // escaped "\", then a continuation
        {"a\\\n|b\n", "a", '|', true, 0},  // a "|" after a continuation starts a command
        {"a\\\n\x1A", "a", kRipEnd, false, 1},
        {"end\x1A", "end", kRipEnd, false, 1},
        {std::string("a\0b\n", 4), "a", '\n', false, 0},  // a zero byte closes the text
        {"open", "open", kRipEnd, false, 1},
    };
    for (const Case& c : cases) {
        MemoryInput in(c.bytes);
        RipReader r(in);
        EXPECT_EQ(r.readRipText(), c.text) << c.bytes;
        EXPECT_EQ(r.current, c.current) << c.bytes;
        EXPECT_EQ(r.pendingBar, c.pendingBar) << c.bytes;
        EXPECT_EQ(r.stop, c.stop) << c.bytes;
    }
}

TEST(RipReader, LongTextsAreCutButReadToTheirEnd) {
    MemoryInput in(std::string(300, 'x') + "|");
    RipReader r(in);
    EXPECT_EQ(r.readRipText(), std::string(kRipTextChars, 'x'));
    EXPECT_EQ(in.position(), 301u);
    EXPECT_TRUE(r.pendingBar);
}

}  // namespace
}  // namespace qv::testing
