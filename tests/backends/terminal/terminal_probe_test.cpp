// What the terminal's answers and the environment say it shows, and the protocol chosen.
#include "backends/terminal/terminal_probe.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Each answer string goes both to the check for whether the terminal answered and to the parser,
// so even an unanswered probe is parsed and must leave support that falls back to Blocks.
TEST(TerminalProbe, AnswersChooseTheProtocol) {
    struct Case {
        const char* name;
        std::string answers;
        bool answered;
        PixelProtocol protocol;
    };
    // Sixel comes from attribute 4 anywhere in the device attribute list, first or last, but never
    // from 42; a kitty reply other than OK leaves Kitty off, and stray typed keys count as no
    // answer.
    const Case cases[] = {
        {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", true, PixelProtocol::Kitty},
        {"sixel", "\x1b[?63;1;2;4;6;9;15;22c", true, PixelProtocol::Sixel},
        {"sixel last", "\x1b[?62;4c", true, PixelProtocol::Sixel},
        {"no sixel", "\x1b[?1;2c", true, PixelProtocol::Blocks},
        {"attribute 42 is not 4", "\x1b[?62;42c", true, PixelProtocol::Blocks},
        {"kitty refused", "\x1b_Gi=31;ENOTSUPPORTED\x1b\\\x1b[?62c", true, PixelProtocol::Blocks},
        {"no answer", "", false, PixelProtocol::Blocks},
        {"keys typed meanwhile", "ab\x1b[A", false, PixelProtocol::Blocks},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(probeAnswered(c.answers), c.answered) << c.name;
        GraphicsSupport support;
        readProbeAnswers(c.answers, &support);
        EXPECT_EQ(bestProtocol(support), c.protocol) << c.name;
    }
    // Without probe answers, the iterm flag alone picks Iterm, yet sixel outranks it once both are
    // set.
    GraphicsSupport iterm;
    iterm.iterm = true;
    EXPECT_EQ(bestProtocol(iterm), PixelProtocol::Iterm);
    iterm.sixel = true;
    EXPECT_EQ(bestProtocol(iterm), PixelProtocol::Sixel);
}

TEST(TerminalProbe, QueriesPassThroughTmuxAndEndWithDeviceAttributes) {
    const std::string plain = probeQueries(Multiplexer::None);
    // rfind here checks that the device attributes query fills the last three bytes; rfind from 0
    // below checks that the tmux wrapper is a prefix.
    EXPECT_EQ(plain.rfind("\x1b[c"), plain.size() - 3);
    EXPECT_EQ(probeQueries(Multiplexer::Tmux).rfind("\x1bPtmux;", 0), 0u);
}

}  // namespace
}  // namespace qv
