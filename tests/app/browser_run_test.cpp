// End-to-end runs of the browse run's frame: the splash picture before the browser, the
// settings keys and notices, and the screens of child programs that cannot be started.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/screens.h"
#include "machine/renderer.h"
#include "support/run_program.h"

namespace qv::test {
namespace {

// Holds one run's temporary directory and result; dump() loads name.json from that directory and
// fails the test, printing the program's stderr, when the file is missing or unreadable.
struct BrowseRun {
    std::string dir;
    RunResult result;
    ScreenDump dump(const std::string& name) const {
        ScreenDump d;
        EXPECT_TRUE(loadDump(dir + "/" + name + ".json", &d)) << name << "\n" << result.err;
        return d;
    }
};

// Runs a browse of a fixture directory; in the script, "@name" stands for the path of the
// dump file name.json beside the fixture.
BrowseRun browseWith(const std::vector<std::string>& files, std::string keys,
                     const std::vector<std::string>& extra = {}) {
    BrowseRun run;
    // The fixture is the child "list" of this directory, so the settings file and the dumps
    // written beside it never appear in the browsed list.
    run.dir = makeTempDir();
    const std::string list = run.dir + "/list";
    std::vector<std::string> args = {"--headless", "--linger", "100", "--settings",
                                     run.dir + "/settings.dat"};
    // Each "@" becomes the directory path and ".json" goes before the next space or at the end:
    // with dir "/t", "dump:@fading wait:300" becomes "dump:/t/fading.json wait:300". The search
    // restarts at the replaced position, so every "@" in the script is expanded.
    for (size_t at = keys.find('@'); at != std::string::npos; at = keys.find('@', at)) {
        keys.replace(at, 1, run.dir + "/");
        const size_t end = keys.find(' ', at);
        keys.insert(end == std::string::npos ? keys.size() : end, ".json");
    }
    args.push_back("--keys");
    args.push_back(keys);
    args.insert(args.end(), extra.begin(), extra.end());
    // The list directory is made only after the arguments are built, and each file gets the same
    // short text.
    EXPECT_EQ(::mkdir(list.c_str(), 0755), 0);
    for (const std::string& f : files) writeFile(list + "/" + f, "art\r\n");
    // Started in the list directory with no file names, so the program browses that directory.
    run.result = runQuorvane(args, list);
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    return run;
}

// Turns one palette entry's three DAC values into six hex digits through dacTo8, in the form the
// dump's dac strings are compared against.
std::string dacOf(const uint8_t* rgb) {
    // DAC registers hold 6 bits: anything above is not a colour and must not widen the text.
    char hex[7];
    // Masking to six bits keeps each converted value to two hex digits, so the seven-byte buffer
    // (six digits and the terminator) always holds the whole text.
    auto c = [](uint8_t v) { return unsigned{dacTo8(v & 0x3F)}; };
    std::snprintf(hex, sizeof hex, "%02x%02x%02x", c(rgb[0]), c(rgb[1]), c(rgb[2]));
    return hex;
}

TEST(BrowserSplash, FadesInInMode13hBeforeTheBrowserAppears) {
    const BrowseRun run = browseWith(
        {"a.ans"}, "wait:190 dump:@fading wait:300 dump:@shown Esc wait:600 dump:@browser");
    const ScreenDump fading = run.dump("fading"), shown = run.dump("shown");
    const ScreenDump browser = run.dump("browser");
    EXPECT_EQ(fading.mode, 0x13);
    EXPECT_EQ(shown.mode, 0x13);
    // Counts the entries still short of their full colour at 190 ms; at least one must be, which
    // shows the fade was caught mid-way, while every entry must be full by the later dump.
    int partly = 0;
    for (int i = 0; i < 256; ++i) {
        const std::string full = dacOf(kSplashPalette + i * 3);
        EXPECT_EQ(shown.dac[static_cast<size_t>(i)], full) << i;
        if (fading.dac[static_cast<size_t>(i)] != full) ++partly;
    }
    EXPECT_GT(partly, 0);
    EXPECT_EQ(browser.mode, 3);
    EXPECT_EQ(browser.rows, 28);
    EXPECT_FALSE(browser.blink);
    EXPECT_EQ(browser.dac[58], "ff0000");  // text colour 10 shows as bright red
}

TEST(BrowserSplash, KeyDuringTheFadeInBringsTheBrowserAtOnce) {
    // The key arrives during the fade-in; the splash ends as soon as the fade-in is done
    // (256 ms), fades out (128 ms) and the browser fades in (64 ms).
    const BrowseRun run = browseWith({"a.ans"}, "wait:100 Esc wait:300 dump:@browser");
    const ScreenDump d = run.dump("browser");
    EXPECT_EQ(d.mode, 3);
    EXPECT_EQ(d.rows, 28);
    EXPECT_EQ(d.textAt(4, 20, 5), "a.ans");
}

TEST(BrowserSettingsLine, FunctionKeysRewriteTheirValues) {
    const BrowseRun run = browseWith({"a.ans"},
                                     "Esc wait:300 dump:@before F3 F4 F5 F6 F7 Alt+A wait:100 "
                                     "dump:@notice wait:1000 dump:@after");
    // The notice is dumped 100 ms after Alt+A, and the after dump 1000 ms later, once the box has
    // gone.
    const ScreenDump before = run.dump("before"), notice = run.dump("notice"),
                     after = run.dump("after");
    EXPECT_EQ(before.textAt(6, 18, 9), "Textmode ");
    EXPECT_EQ(before.textAt(20, 18, 6), "80x25 ");
    EXPECT_EQ(before.textAt(32, 18, 5), "Ansi ");
    EXPECT_EQ(before.textAt(43, 18, 4), "View");
    EXPECT_EQ(before.textAt(53, 18, 5), "Off  ");
    EXPECT_EQ(before.textAt(63, 18, 6), "Smooth");
    EXPECT_EQ(before.attrAt(6, 18), 0x30);
    EXPECT_EQ(after.textAt(20, 18, 6), "80x28 ");
    EXPECT_EQ(after.textAt(32, 18, 5), "Gray ");
    EXPECT_EQ(after.textAt(43, 18, 4), "Anim");
    EXPECT_EQ(after.textAt(53, 18, 5), "300  ");
    EXPECT_EQ(after.textAt(63, 18, 6), "Normal");
    EXPECT_EQ(notice.textAt(29, 14, 22), "Auto scroll is now On ");
    EXPECT_EQ(notice.textAt(27, 12, 1), "\u250C");
    EXPECT_EQ(notice.attrAt(27, 12), 0x8B);
    // Rows 12 to 16 are the notice box's rows; text and attributes are indexed from zero, hence
    // row - 1. They must match the earlier dump, so the screen under the box is restored.
    for (int row = 12; row <= 16; ++row) {
        EXPECT_EQ(after.text[row - 1], before.text[row - 1]) << row;
        EXPECT_EQ(after.attr[row - 1], before.attr[row - 1]) << row;
    }
}

TEST(BrowserChildren, ShellThatCannotStartShowsItsBannerAndErrorLine) {
    const BrowseRun run =
        browseWith({"a.ans"}, "Esc wait:300 Alt+J wait:300 dump:@shell Space wait:600 dump:@back");
    const ScreenDump shell = run.dump("shell"), back = run.dump("back");
    // The shell screen's banner and error line are checked first; Space then dismisses the error,
    // and the back dump must show the 28-row browser with its settings line attribute again.
    EXPECT_EQ(shell.textAt(1, 1, 42), "quorvane dos shell \u2219 type 'exit' to return");
    EXPECT_EQ(shell.attrAt(1, 1), 0x08);
    EXPECT_EQ(shell.textAt(1, 2, 47), "Error spawning command.com.    Press any key...");
    EXPECT_EQ(back.rows, 28);
    EXPECT_EQ(back.attrAt(6, 18), 0x30);
}

// A program that cannot run shows its error line, then, after the first key, a second "Press any
// key..." on row 25. Only the third key brings back the 28-row browser.
TEST(BrowserChildren, ProgramThatCannotRunAsksForAKeyTwice) {
    const BrowseRun run =
        browseWith({"prog.com"},
                   "Esc wait:300 Enter wait:300 dump:@error Space wait:300 dump:@press "
                   "Space wait:600 dump:@back");
    const ScreenDump error = run.dump("error"), press = run.dump("press"), back = run.dump("back");
    EXPECT_EQ(error.textAt(1, 1, 42), "Error running program.    Press any key...");
    EXPECT_EQ(press.textAt(1, 25, 16), "Press any key...");
    EXPECT_EQ(back.rows, 28);
}

TEST(BrowserChildren, EditorThatCannotStartShowsItsErrorLine) {
    const BrowseRun run = browseWith({"a.ans"}, "Esc wait:300 Alt+E wait:300 dump:@editor Space");
    EXPECT_EQ(run.dump("editor").textAt(1, 1, 42), "Error spawning editor.    Press any key...");
}

}  // namespace
}  // namespace qv::test
