// The colour depth read from terminfo entries compiled here with tic, the database found
// through TERMINFO as a terminal's own directory of entries would be.
#include "backends/terminal/terminal_terminfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace qv {
namespace {

// Points TERMINFO at a directory for the test's lifetime.
class TerminfoDir {
  public:
    explicit TerminfoDir(const std::string& path) {
        if (const char* old = std::getenv("TERMINFO")) {
            had_ = true;
            old_ = old;
        }
        ::setenv("TERMINFO", path.c_str(), 1);
    }
    ~TerminfoDir() {
        if (had_)
            ::setenv("TERMINFO", old_.c_str(), 1);
        else
            ::unsetenv("TERMINFO");
    }

  private:
    bool had_ = false;
    std::string old_;
};

TEST(TerminalTerminfo, ColourDepthFromTheEntry) {
    if (std::system("command -v tic >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "tic (ncurses-bin) is not installed";
    test::Dir dir;
    // Names that say otherwise than their entries, so that the entry is seen to win.
    std::ofstream(dir / "entries.src")
        << "qv-eight-256color|eight colours whatever the name says,\n"
           "\tcolors#8, cup=\\E[%i%p1%d;%p2%dH,\n"
           "qv-pal|256 colours,\n\tcolors#256, cup=\\E[%i%p1%d;%p2%dH,\n"
           "qv-tc|256 colours and the Tc flag,\n\tTc, colors#256, cup=\\E[%i%p1%d;%p2%dH,\n"
           "qv-rgb|direct colour,\n\tRGB, colors#0x1000000, cup=\\E[%i%p1%d;%p2%dH,\n"
           "qv-setrgbf|the 24-bit foreground string,\n\tcolors#256, "
           "setrgbf=\\E[38;2;%p1%d;%p2%d;%p3%dm, cup=\\E[%i%p1%d;%p2%dH,\n";
    const std::string compile =
        "tic -x -o '" + dir.path + "' '" + (dir / "entries.src") + "' 2>/dev/null";
    ASSERT_EQ(std::system(compile.c_str()), 0);
    // An entry that is there but unreadable: the name decides, as with no entry.
    std::filesystem::create_directories(dir / "q");
    std::ofstream(dir / "q/qv-junk-256color") << "not a compiled entry";
    const TerminfoDir terminfo(dir.path);

    const TerminfoColors eight = terminfoColors("qv-eight-256color");
    EXPECT_TRUE(eight.found);
    EXPECT_EQ(eight.colors, 8);
    EXPECT_FALSE(eight.direct);
    EXPECT_FALSE(terminfoColors("qv-junk-256color").found);
    EXPECT_FALSE(terminfoColors("").found);

    struct Case {
        const char* colorterm;
        const char* term;
        ColorDepth depth;
    };
    const Case cases[] = {{nullptr, "qv-eight-256color", ColorDepth::Basic16},
                          {"", "qv-pal", ColorDepth::Palette256},
                          {nullptr, "qv-tc", ColorDepth::TrueColor},
                          {nullptr, "qv-rgb", ColorDepth::TrueColor},
                          {nullptr, "qv-setrgbf", ColorDepth::TrueColor},
                          // COLORTERM is believed over an entry that lags behind.
                          {"truecolor", "qv-eight-256color", ColorDepth::TrueColor},
                          // No entry, or none readable: TERM's name, never an error.
                          {nullptr, "qv-absent-256color", ColorDepth::Palette256},
                          {nullptr, "qv-junk-256color", ColorDepth::Palette256},
                          {nullptr, "qv-absent", ColorDepth::Basic16},
                          {nullptr, nullptr, ColorDepth::Basic16}};
    for (const Case& c : cases)
        EXPECT_EQ(colorDepthOf(c.colorterm, c.term), c.depth) << (c.term ? c.term : "(none)");
}

}  // namespace
}  // namespace qv
