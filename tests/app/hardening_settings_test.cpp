// The settings block under stress: a file that is not a block is never written over, and a
// program killed in the middle of saving leaves a whole block, old or new.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "screen/settings.h"
#include "support/run_program.h"
#include "support/settings_block.h"

extern char** environ;

namespace qv {
namespace {

using test::defaultSettingsBlock;
using test::makeTempDir;
using test::readFile;
using test::runQuorvane;
using test::writeFile;

// A block the options screen can have saved: the defaults with the option bytes (3 to 5)
// changed, since the loop below only cycles choices.
bool isWholeSavedBlock(const std::string& block) {
    if (block.size() != Settings::kBytes) return false;
    std::string expected = defaultSettingsBlock();
    for (size_t i = 3; i <= 5; ++i) expected[i] = block[i];
    return block == expected;
}

TEST(SettingsHardening, AnEmptyFileGetsTheDefaults) {
    const std::string dir = makeTempDir();
    writeFile(dir + "/S", "");
    auto r = runQuorvane({"--headless", "--settings", dir + "/S", "--linger", "0"}, dir);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(readFile(dir + "/S"), defaultSettingsBlock());
}

// A file that is not a settings block may be anyone's (a mistyped --settings art.ans): it is
// never written over, in an interactive run or an export.
TEST(SettingsHardening, AFileThatIsNotABlockIsRefusedAndKept) {
    struct BadFile {
        const char* what;
        std::string bytes;
    };
    std::string wrongMagic = defaultSettingsBlock();
    wrongMagic[0] = 'X';
    for (const BadFile& bad :
         {BadFile{"short", defaultSettingsBlock().substr(0, 100)},
          BadFile{"wrong magic", wrongMagic}, BadFile{"noise", std::string(449, '\xA5')},
          BadFile{"art", "\x1b[1;33mHello\r\n" + std::string(2000, 'x')}}) {
        const std::string dir = makeTempDir();
        writeFile(dir + "/S", bad.bytes);
        writeFile(dir + "/a.ans", "hello\r\n");
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--headless", "--settings", dir + "/S", "--linger", "0"},
              std::vector<std::string>{"--settings", dir + "/S", "--export", dir + "/a.png",
                                       dir + "/a.ans"}}) {
            auto r = runQuorvane(args, dir);
            EXPECT_EQ(r.exitCode, 2) << bad.what << " " << args[1];
            EXPECT_NE(r.err.find(dir + "/S is not a settings file; nothing was written"),
                      std::string::npos)
                << bad.what << ": " << r.err;
            EXPECT_EQ(readFile(dir + "/S"), bad.bytes) << bad.what;
        }
    }
}

TEST(SettingsHardening, SettingsPathThatIsADirectoryStillStarts) {
    const std::string dir = makeTempDir();
    std::filesystem::create_directories(dir + "/S");
    auto r = runQuorvane(
        {"--headless", "--settings", dir + "/S", "--linger", "0", "--dump", dir + "/D"}, dir);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.err.find("settings file"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/S"));
}

TEST(SettingsHardening, ALinkedSettingsFileIsSavedAtItsTarget) {
    const std::string dir = makeTempDir();
    std::filesystem::create_directories(dir + "/real");
    writeFile(dir + "/real/S", defaultSettingsBlock());
    std::filesystem::create_symlink("real/S", dir + "/S");
    auto r = runQuorvane({"--headless", "--settings", dir + "/S", "--keys",
                          "wait:300 Esc wait:300 F1 Space Alt+S", "--linger", "0"},
                         dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_symlink(dir + "/S"));
    const std::string saved = readFile(dir + "/real/S");
    EXPECT_TRUE(isWholeSavedBlock(saved));
    EXPECT_NE(saved, defaultSettingsBlock()) << "Alt+S saved nothing";
}

// Starts the program on a key script that saves the settings again and again from the
// options screen (F1, Space cycles the first choice, Alt+S saves and leaves).
pid_t startSavingLoop(const std::string& dir) {
    std::string keys = "wait:300 Esc wait:300";
    for (int i = 0; i < 400; ++i) keys += " F1 Space Alt+S";
    std::vector<std::string> args = {test::binaryPath(), "--headless", "--settings", dir + "/S",
                                     "--keys",           keys,         "--linger",   "0"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

TEST(SettingsHardening, KilledDuringSavesAlwaysLeavesAWholeBlock) {
    const std::string dir = makeTempDir();
    writeFile(dir + "/S", defaultSettingsBlock());  // the old block the first kill may leave
    std::mt19937 random(7);
    int killedWhileRunning = 0;
    bool sawNewBlock = false;
    for (int round = 0; round < 40; ++round) {
        const pid_t pid = startSavingLoop(dir);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 400));
        if (::kill(pid, SIGKILL) == 0) ++killedWhileRunning;
        int status = 0;
        ::waitpid(pid, &status, 0);
        const std::string block = readFile(dir + "/S");
        ASSERT_TRUE(isWholeSavedBlock(block))
            << "round " << round << ": " << block.size() << " bytes";
        sawNewBlock = sawNewBlock || block != defaultSettingsBlock();
    }
    EXPECT_TRUE(sawNewBlock) << "no save happened before the kills";
    // The kills must have landed while the program ran, or the test proves nothing.
    EXPECT_GT(killedWhileRunning, 20);
}

}  // namespace
}  // namespace qv
