// The host ending the program: an export killed half-way by SIGINT or SIGTERM leaves no
// cut-off picture and no temporary file behind. (The window's answer to the signals is in
// window_test.sh, under a real display.)
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "machine/renderer.h"
#include "screen/screen_capture.h"
#include "support/run_program.h"

namespace qv {
namespace {

using test::makeTempDir;
using test::readFile;
using test::startQuorvane;
using test::waitForQuorvane;
using test::writeFile;

// The files a run left beside the art and the picture: the settings block (unless the signal
// came before the program wrote it, as it may on a loaded machine) and nothing else, no
// temporary file above all.
std::vector<std::string> strayFiles(const std::string& dir) {
    std::vector<std::string> stray;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name != "long.ans" && name != "out.png" && name != "S") stray.push_back(name);
    }
    return stray;
}

// A long coloured text whose picture takes a while to write, even in a release build.
std::string longText() {
    std::string text;
    for (int line = 0; line < 100000; ++line)
        text += "\x1b[" + std::to_string(31 + line % 7) + "m" + std::string(79, 'A' + line % 26) +
                "\r\n";
    return text;
}

TEST(HostSignals, AKilledExportLeavesTheOldPictureWhole) {
    const std::string dir = makeTempDir();
    writeFile(dir + "/long.ans", longText());
    RgbImage old;
    old.width = 2;
    old.height = 2;
    old.pixels.assign(4, 0x123456);
    std::mt19937 random(11);
    int killedMidway = 0;
    for (int round = 0; round < 12; ++round) {
        ASSERT_TRUE(writePng(old, dir + "/out.png"));
        const std::string before = readFile(dir + "/out.png");
        const pid_t pid = startQuorvane(
            {"--settings", dir + "/S", "--export", dir + "/out.png", dir + "/long.ans"}, dir);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 400));
        ::kill(pid, round % 2 ? SIGINT : SIGTERM);
        const int status = waitForQuorvane(pid, 60000);
        ASSERT_NE(status, -1);
        RgbImage now;
        ASSERT_TRUE(readPng(dir + "/out.png", &now)) << "round " << round;
        if (WIFSIGNALED(status)) {
            ++killedMidway;
            EXPECT_EQ(readFile(dir + "/out.png"), before) << "round " << round;
        } else {
            EXPECT_EQ(now.width, 720) << "round " << round;
        }
        EXPECT_EQ(strayFiles(dir), std::vector<std::string>{}) << "round " << round;
    }
    EXPECT_GT(killedMidway, 0)
        << "every export finished before its signal: the test proves nothing";
}

}  // namespace
}  // namespace qv
