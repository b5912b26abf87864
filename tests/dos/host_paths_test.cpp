// Paths from the host's command line: relative ones keep naming what they named at start
// after the browser changes directory, and every name given is used from its own directory.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/browser_keys.h"
#include "app/file_list.h"
#include "screen/toolkit.h"
#include "support/browser_test_host.h"
#include "support/run_program.h"
#include "support/settings_block.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::makeTempDir;
using test::readFile;
using test::runQuorvane;
using test::writeFile;

// Keys that leave the splash, go down to the "deep" directory and enter it, then save the
// settings from the options screen and take a shot and a dump there.
const char kEnterDeepAndSave[] =
    "wait:300 Esc wait:500 Down Enter wait:500 F1 Space Alt+S wait:300 "
    "shot:shot.png dump:mid.json";

TEST(HostPaths, RelativePathsKeepNamingTheStartDirectory) {
    const std::string dir = makeTempDir();
    fs::create_directories(dir + "/art/deep");
    writeFile(dir + "/art/deep/a.ans", "hello\r\n");
    writeFile(dir + "/s.dat", test::defaultSettingsBlock());
    auto r = runQuorvane({"--headless", "--settings", "s.dat", "--keys", kEnterDeepAndSave,
                          "--linger", "0", "--snapshot", "end.png", "--dump", "end.json", "art/"},
                         dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const char* name : {"shot.png", "mid.json", "end.png", "end.json"}) {
        EXPECT_TRUE(fs::exists(dir + "/" + name)) << name;
        EXPECT_FALSE(fs::exists(dir + "/art/deep/" + name)) << name;
    }
    EXPECT_FALSE(fs::exists(dir + "/art/deep/s.dat"));
    EXPECT_NE(readFile(dir + "/s.dat"), test::defaultSettingsBlock()) << "Alt+S saved elsewhere";
}

TEST(HostPaths, ARelativeConfigHomeIsTheStartDirectorys) {
    const std::string dir = makeTempDir();
    fs::create_directories(dir + "/art/deep");
    writeFile(dir + "/art/deep/a.ans", "hello\r\n");
    const char* old = ::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", "cfg", 1);
    auto r = runQuorvane({"--headless", "--keys", kEnterDeepAndSave, "--linger", "0", "art/"}, dir);
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string block = readFile(dir + "/cfg/quorvane/settings.dat");
    EXPECT_EQ(block.size(), 449u);
    EXPECT_NE(block, test::defaultSettingsBlock()) << "Alt+S saved elsewhere";
    EXPECT_FALSE(fs::exists(dir + "/art/deep/cfg"));
}

std::string screenText(const std::string& dumpPath) {
    test::ScreenDump dump;
    if (!test::loadDump(dumpPath, &dump)) return "";
    std::string all;
    for (const std::string& row : dump.text) all += row + "\n";
    return all;
}

TEST(HostPaths, ViewEveryNameFromItsOwnDirectory) {
    const std::string dir = makeTempDir();
    fs::create_directories(dir + "/A");
    fs::create_directories(dir + "/B");
    writeFile(dir + "/A/one.ans", "FIRST-FILE\r\n");
    writeFile(dir + "/A/two.ans", "WRONG-DIRECTORY\r\n");
    writeFile(dir + "/B/two.ans", "SECOND-FILE\r\n");
    auto r = runQuorvane({"--headless", "--settings", "s.dat", "--keys",
                          "wait:800 dump:1.json Esc wait:800 dump:2.json Esc", "--linger", "300",
                          "-V", "A/one.ans", "B/two.ans"},
                         dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(screenText(dir + "/1.json").find("FIRST-FILE"), std::string::npos);
    EXPECT_NE(screenText(dir + "/2.json").find("SECOND-FILE"), std::string::npos)
        << screenText(dir + "/2.json");
}

TEST(HostPaths, TheBrowserListsEveryNameGiven) {
    const std::string dir = makeTempDir();
    fs::create_directories(dir + "/A");
    fs::create_directories(dir + "/B");
    // The window shows eight rows: the list is read a page at a time.
    std::string keys = "wait:300 Esc wait:800 dump:page0.json";
    for (int page = 1; page < 5; ++page)
        keys += " PgDn wait:100 dump:page" + std::to_string(page) + ".json";
    std::vector<std::string> args = {"--headless", "--settings", "s.dat", "--keys",
                                     keys,         "--linger",   "0"};
    // Twenty names in A, more than the record's thirteen mask slots, and one in B.
    for (int i = 0; i < 20; ++i) {
        // append, not "f" + std::string: GCC 12 warns falsely (-Werror=restrict) on the latter.
        const std::string name = std::string("f").append(std::to_string(100 + i)) + ".ans";
        writeFile(dir + "/A/" + name, "x\r\n");
        args.push_back("A/" + name);
    }
    writeFile(dir + "/A/unnamed.ans", "x\r\n");
    writeFile(dir + "/B/other.ans", "x\r\n");
    args.push_back("B/other.ans");
    auto r = runQuorvane(args, dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::string list;
    for (int page = 0; page < 5; ++page)
        list += screenText(dir + "/page" + std::to_string(page) + ".json");
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(list.find(std::string("f").append(std::to_string(100 + i)) + ".ans"),
                  std::string::npos)
            << i;
    EXPECT_NE(list.find("other.ans"), std::string::npos) << list;
    EXPECT_EQ(list.find("unnamed.ans"), std::string::npos) << list;
}

// Names are UTF-8 on the host: the browser shows what code page 437 has of them, and opens
// the real name.
TEST(HostPaths, NamesShowInCodePage437AndOpenByTheirRealName) {
    const std::string dir = makeTempDir();
    writeFile(dir + "/caf\u00e9\u2500.ans", "ACCENTED-FILE\r\n");
    writeFile(dir + "/\u65e5\u672c.ans", "FOREIGN-FILE\r\n");
    writeFile(dir + "/bad\xff.ans", "BROKEN-NAME\r\n");
    auto r = runQuorvane({"--headless", "--settings", "s.dat", "--keys",
                          "wait:300 Esc wait:800 dump:list.json Enter wait:800 dump:view.json",
                          "--linger", "0", "-S:N", "."},
                         dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string list = screenText(dir + "/list.json");
    EXPECT_NE(list.find("caf\u00e9\u2500.ans"), std::string::npos) << list;
    EXPECT_NE(list.find("??.ans"), std::string::npos) << list;
    EXPECT_NE(list.find("bad?.ans"), std::string::npos) << list;
    EXPECT_EQ(list.find("\u251c"), std::string::npos) << "raw UTF-8 bytes shown as box pieces";
    // The first entry in name order is the one to open.
    const std::string view = screenText(dir + "/view.json");
    EXPECT_TRUE(view.find("ACCENTED-FILE") != std::string::npos ||
                view.find("BROKEN-NAME") != std::string::npos ||
                view.find("FOREIGN-FILE") != std::string::npos)
        << view;
}

TEST(HostPaths, AListFileLooksUpEachLineInItsOwnDirectory) {
    const std::string dir = makeTempDir();
    fs::create_directories(dir + "/A");
    fs::create_directories(dir + "/B");
    writeFile(dir + "/A/One.ans", "FIRST-FILE\r\n");
    writeFile(dir + "/B/two.ans", "SECOND-FILE\r\n");
    writeFile(dir + "/A/two.ans", "WRONG-DIRECTORY\r\n");
    // A name in another case and one in another directory, as a DOS list would have them.
    writeFile(dir + "/list.txt", "A/ONE.ANS\r\n; a remark\r\nB/two.ans\r\n");
    auto r = runQuorvane(
        {"--headless", "--settings", "s.dat", "--keys",
         "wait:800 dump:1.json Esc wait:800 dump:2.json Esc", "--linger", "300", "@list.txt"},
        dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(screenText(dir + "/1.json").find("FIRST-FILE"), std::string::npos);
    EXPECT_NE(screenText(dir + "/2.json").find("SECOND-FILE"), std::string::npos);
    // "@-" reads the list from standard input, here a pipe.
    const std::string piped = "cd '" + dir + "' && printf 'B/two.ans\\r\\n' | '" +
                              test::binaryPath() +
                              "' --headless --settings s.dat --keys 'wait:800 dump:3.json Esc' "
                              "--linger 300 @-";
    ASSERT_EQ(std::system(piped.c_str()), 0);
    EXPECT_NE(screenText(dir + "/3.json").find("SECOND-FILE"), std::string::npos);
    // A list file that is not there is named, with the reason.
    r = runQuorvane({"--headless", "--settings", "s.dat", "--linger", "0", "@missing.txt"}, dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("cannot read the list file " + dir + "/missing.txt: No such file"),
              std::string::npos)
        << r.err;
}

// A directory that cannot be read (here: gone after it was listed; permissions do not stop
// the tests' root user) keeps the list where it is and says why, instead of the silent jump
// to the root an empty list takes.
TEST(HostPaths, ADirectoryThatCannotBeReadIsNamedAndTheListStays) {
    const std::string dir = makeTempDir();
    fs::create_directories(dir + "/gone");
    writeFile(dir + "/a.ans", "x\r\n");
    test::KeyQueueHost host;
    Pc pc(host);
    Program p(pc);
    setTextRows(p, 28);
    p.currentDirectory = dir + "/";
    readFileList(p);
    int gone = 0;
    for (int i = 1; i <= p.files.fileCount(); ++i)
        if (p.files.entry(i).name == "gone") gone = i;
    ASSERT_GT(gone, 0);
    p.files.selectedIndex = gone;
    fs::remove(dir + "/gone");
    handleBrowserKey(p, 0x1C0D);  // Enter
    EXPECT_EQ(p.currentDirectory, dir + "/");
    bool named = false;
    for (const auto& screen : host.screensAtPause)
        for (int row = 1; row <= 28; ++row)
            named =
                named || test::textOf(screen, 1, row, 80).find("Cannot read") != std::string::npos;
    EXPECT_TRUE(named);
}

}  // namespace
}  // namespace qv
