// The browser's search of the index (F9), run headless: without an index of the folder it
// offers to build one, the matches below the folder are listed in place of it, an entry
// opens from its own folder, and Esc goes back to the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace qv::test {
namespace {

std::string trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::vector<std::string> listNames(const ScreenDump& d) {
    std::vector<std::string> names;
    for (int row = 20; row < 24; ++row) names.push_back(trim(d.textAt(4, row, 12)));
    return names;
}

struct Browse {
    Dir dir;
    std::string list = dir / "list";
    std::string index = dir / "index.sqlite";

    Browse() {
        std::filesystem::create_directories(list + "/deep");
        // The word spelled a letter at a time between colour codes.
        writeFile(list + "/deep/heading.ans", "\x1b[31mH\x1b[32mA\x1b[33mR\x1b[34mBOUR\r\n");
        writeFile(list + "/other.ans", "nothing to see\r\n");
    }

    // The dump at the end of the key script (the first key ends the splash).
    ScreenDump run(const std::string& keys) {
        const std::string dump = dir / "dump.json";
        const RunResult result =
            runQuorvane({"--headless", "--linger", "100", "--settings", dir / "settings.dat",
                         "--index-file", index, "--keys", "Esc wait:300 " + keys + " dump:" + dump},
                        list);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        ScreenDump d;
        EXPECT_TRUE(loadDump(dump, &d)) << result.err;
        return d;
    }
};

using Names = std::vector<std::string>;

TEST(BrowserSearch, BuildsTheIndexListsMatchesAndEscReturns) {
    Browse b;
    // No index yet: the browser offers to build it, then lists the match from below.
    const ScreenDump built = b.run("F9 type:harbour Enter wait:300 y wait:3000");
    EXPECT_EQ(listNames(built), (Names{"heading.ans", "", "", ""}));
    EXPECT_TRUE(std::filesystem::exists(b.index));
    // The match opens as from its own folder; Esc over the matches lists the folder again.
    const ScreenDump opened = b.run("F9 type:harbour Enter wait:500 Enter wait:1500");
    bool shown = false;
    for (const std::string& row : opened.text) shown = shown || row.find("HARBOUR") == 0;
    EXPECT_TRUE(shown);
    const ScreenDump back = b.run("F9 type:harbour Enter wait:500 Esc wait:300");
    EXPECT_EQ(listNames(back), (Names{"other.ans", "", "", ""}));
}

TEST(BrowserSearch, DecliningToBuildLeavesNoIndexAndTheFolder) {
    Browse b;
    const ScreenDump d = b.run("F9 type:harbour Enter wait:300 n wait:300");
    EXPECT_FALSE(std::filesystem::exists(b.index));
    EXPECT_EQ(listNames(d), (Names{"other.ans", "", "", ""}));
}

}  // namespace
}  // namespace qv::test
