// The options screen: field cycles, typing limits, cursor rules, and leaving with Esc
// (everything restored), Enter (kept) or Alt+S (saved).
#include "app/options_screen.h"

#include <gtest/gtest.h>

#include "dos/process.h"
#include "screen/toolkit.h"
#include "support/browser_test_host.h"
#include "support/run_program.h"

namespace qv::test {
namespace {

constexpr uint16_t kTab = 0x0F09;

struct OptionsRig {
    KeyQueueHost host;
    Pc pc{host};
    Program p{pc};
    OptionsRig() { setTextRows(p, 28); }
    void run(std::initializer_list<uint16_t> keys) {
        host.keys.insert(host.keys.end(), keys);
        runOptionsScreen(p);
    }
    void down(int n) { host.keys.insert(host.keys.end(), static_cast<size_t>(n), kKeyDown); }
    std::string shown(int col, int row, int count) const {
        return textOf(host.screensAtWait.back(), col, row, count);
    }
};

TEST(OptionsScreen, EscRestoresEveryByteAfterChanges) {
    OptionsRig rig;
    rig.p.vesaPresent = true;
    rig.p.commandLineNames[0] = "a-long-command-line-name.ans";
    const auto original = rig.p.settings.bytes();
    rig.host.keys = {kKeySpace, kKeyDown, kKeySpace, kKeyRight, kKeySpace, kKeyDown, kKeySpace};
    rig.down(3);  // the temp directory
    rig.host.type("c:/tmp");
    rig.down(3);  // include slot 0
    rig.host.keys.push_back(kKeyBackspace);
    rig.host.type("x");
    rig.host.keys.push_back(kKeyRight);
    rig.host.keys.push_back(kKeyRight);
    rig.host.type("*.bak");
    rig.run({kKeyEsc});
    EXPECT_EQ(rig.p.settings.bytes(), original);
    EXPECT_EQ(rig.p.commandLineNames[0], "a-long-command-line-name.ans");
}

TEST(OptionsScreen, EnterKeepsChangesAndAltSWritesTheBlock) {
    OptionsRig rig;
    const std::string dir = makeTempDir();
    rig.p.settingsPath = dir + "/settings.dat";
    rig.host.keys = {kKeyRight, kKeySpace};  // sort mode from Extension to None
    rig.run({kKeyAltS});
    EXPECT_EQ(rig.p.settings.sortMode(), 0);
    const std::string saved = readFile(rig.p.settingsPath);
    ASSERT_EQ(saved.size(), Settings::kBytes);
    const auto& block = rig.p.settings.bytes();
    EXPECT_EQ(saved, std::string(block.begin(), block.end()));

    OptionsRig again;
    again.host.keys = {kKeyRight, kKeySpace};
    again.run({kKeyEnter});
    EXPECT_EQ(again.p.settings.sortMode(), 0);
}

TEST(OptionsScreen, FailingSaveEndsWithFileAccessError) {
    OptionsRig rig;
    // The directory the block should go into is a file: nothing can be written there.
    const std::string dir = makeTempDir();
    writeFile(dir + "/blocked", "not a directory");
    rig.p.settingsPath = dir + "/blocked/settings.dat";
    try {
        rig.run({kKeyAltS});
        FAIL() << "the save did not fail";
    } catch (const ProcessExit& e) {
        EXPECT_EQ(e.code, 2);
    }
    EXPECT_EQ(readFile(dir + "/blocked"), "not a directory");
}

TEST(OptionsScreen, TextFieldsStopAtTheirLimits) {
    OptionsRig rig;
    rig.down(5);  // temp directory: 60 characters
    rig.host.type(std::string(70, 'd'));
    rig.host.keys.push_back(kKeyDown);  // pkzip path: Backspace twice, then a Tab
    rig.host.keys.push_back(kKeyBackspace);
    rig.host.keys.push_back(kKeyBackspace);
    rig.host.keys.push_back(kTab);
    rig.down(2);  // include slot 0 holds "*.*": 9 characters at most
    rig.host.type("ABCDEFGHIJKL");
    rig.host.keys.push_back(kKeyRight);  // include slot 5, empty: Backspace does nothing
    rig.host.keys.push_back(kKeyBackspace);
    rig.run({kKeyEnter});
    const Settings& s = rig.p.settings;
    EXPECT_EQ(s.tempDirectory(), std::string(60, 'd'));
    EXPECT_EQ(s.pkzipPath(), "pkzip.e\t");
    EXPECT_EQ(s.includeMask(0), "*.*ABCDEF");
    EXPECT_EQ(s.includeMask(1), "");
    EXPECT_EQ(s.includeMask(5), "");
    EXPECT_EQ(rig.shown(9, 22, 9), "*.*ABCDEF");
}

TEST(OptionsScreen, SpaceCyclesResolutionAndFontWithAndWithoutVesa) {
    struct Case {
        bool vesa;
        int resolutionPresses;
        int fontPresses;
        int resolution;
        int font;
    };
    const Case cases[] = {
        {false, 1, 4, 0, 0},  // without VESA: no resolution change, four text sizes
        {false, 0, 3, 0, 3}, {true, 0, 4, 0, 4},  // with VESA: eight text sizes
        {true, 0, 8, 0, 0},  {true, 1, 7, 1, 7},  // graphics resolutions: eight cell sizes
        {true, 3, 0, 0, 0},                       // Textmode, 320x200, 640x480, back to Textmode
    };
    for (const Case& c : cases) {
        OptionsRig rig;
        rig.p.vesaPresent = c.vesa;
        rig.host.keys.insert(rig.host.keys.end(), static_cast<size_t>(c.resolutionPresses),
                             kKeySpace);
        rig.host.keys.push_back(kKeyDown);
        rig.host.keys.insert(rig.host.keys.end(), static_cast<size_t>(c.fontPresses), kKeySpace);
        rig.run({kKeyEnter});
        EXPECT_EQ(rig.p.settings.resolution(), c.resolution) << c.vesa << c.resolutionPresses;
        EXPECT_EQ(rig.p.settings.fontIndex(), c.font) << c.vesa << c.fontPresses;
    }
}

TEST(OptionsScreen, ValuesAndHighlight) {
    OptionsRig rig;
    rig.host.keys = {kKeyRight, kKeyDown};
    rig.host.keys.insert(rig.host.keys.end(), 10, kKeySpace);  // all ten baud rates
    rig.run({kKeyEnter});
    EXPECT_EQ(rig.p.settings.baudIndex(), 0);
    const std::vector<uint8_t>& first = rig.host.screensAtWait.front();
    EXPECT_EQ(textOf(first, 22, 6, 9), "Textmode ");
    EXPECT_EQ(textOf(first, 55, 6, 9), "Extension");
    EXPECT_EQ(textOf(first, 55, 9, 4), std::string("Off") + '\0');
    EXPECT_EQ(attrOf(first, 22, 6), 0x0F);  // item 1, column 1 highlighted on entry
    EXPECT_EQ(attrOf(first, 31, 6), 0x0F);
    EXPECT_EQ(attrOf(first, 55, 6), 0x07);
    EXPECT_EQ(rig.shown(55, 7, 5), "Off  ");
    EXPECT_EQ(attrOf(rig.host.screensAtWait.back(), 55, 7), 0x0F);
    EXPECT_EQ(attrOf(rig.host.screensAtWait.back(), 22, 6), 0x07);
}

}  // namespace
}  // namespace qv::test
