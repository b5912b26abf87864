// The text the index keeps of a file: cells read with drawing characters as gaps, and the
// strings a RIPscrip file's commands draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "index/rip_text.h"
#include "index/visible_text.h"

namespace qv {
namespace {

std::string rowText(const std::string& chars) {
    std::string cells;
    for (char c : chars) cells += std::string(1, c) + "\x07";
    VisibleText text;
    text.addRow(reinterpret_cast<const uint8_t*>(cells.data()), static_cast<int>(chars.size()));
    return text.text();
}

TEST(VisibleText, DrawingCharactersAreGapsAndTheRestUnicode) {
    EXPECT_EQ(rowText("\xDB\xDB"
                      "AB\xB0\xB1"
                      "CD  \xC4\xC4"),
              "AB CD");
    EXPECT_EQ(rowText(std::string("caf\x82 ") + '\0' +
                      "na\xA4"
                      "a"),
              "café naña");
    EXPECT_EQ(rowText("\xDC\xDF\xFE   "), "");  // a row of drawing alone adds nothing
}

TEST(RipText, TheStringsItsCommandsDraw) {
    const struct {
        const char* file;
        std::vector<std::string> texts;
    } cases[] = {
        {"!|T00Hello world|@0A0BAt a point\r\n", {"00Hello world", "At a point"}},
        {"!|1U0000101001002000icon<>Label<>host|1t0Region line\r\n", {"Label", "Region line"}},
        // Escaped bars, a line carried on to the next, and plain text outside commands.
        {"!|@0000one \\| two\\\r\n three\r\nplain \x1b[1mtext\r\n",
         {"one | two three", "plain text"}},
        {"!|c02|L00001010\r\n", {}},
        {"!|TBefore end\x1a!|TAfter\r\n", {"Before end"}},
    };
    for (const auto& c : cases) {
        const std::string bytes = c.file;
        EXPECT_EQ(ripDrawnText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                  c.texts)
            << c.file;
    }
}

}  // namespace
}  // namespace qv
