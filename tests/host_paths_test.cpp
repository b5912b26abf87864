// Paths from the host's command line: relative ones keep naming what they named at start
// after the browser changes directory, and every name given is used from its own directory.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace qv
