// viewRip from the file to the final key: results, the key wait, the mode left behind and
// the line delay taken from the character delay.
#include "view/rip/rip_viewer.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "screen/toolkit.h"
#include "support/rip_test_support.h"
#include "support/viewers.h"

namespace qv::testing {
namespace {

class RipViewerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // One directory per test: the tests may run at the same time in separate processes.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::path(::testing::TempDir()) /
              (std::string("rip_viewer_test_") + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        program.currentDirectory = dir.string() + "/";
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }

    std::filesystem::path dir;
    TestHost host;
    Pc pc{host};
    Program program{pc};
};

TEST_F(RipViewerTest, MissingFileLeavesTheScreenAlone) {
    EXPECT_EQ(viewRip(program, "absent.rip"), kViewOpenFailed);
    EXPECT_EQ(pc.video().mode(), 3);
}

TEST_F(RipViewerTest, GraphicsStartFailureGivesFour) {
    write("a.rip", "!|L0000AA0A\n");
    pc.video().setDisplayCode(7);
    EXPECT_EQ(viewRip(program, "a.rip"), kViewEgaFailed);
    EXPECT_TRUE(pc.video().isText());
}

TEST_F(RipViewerTest, DrawsWaitsForAKeyAndReturnsToTextMode) {
    write("a.rip", "!|c02|L0000AA0A\n");  // no ^Z: the end of the file ends it
    EXPECT_EQ(viewRip(program, "a.rip"), kViewOk);
    EXPECT_EQ(host.keyWaits, 1);
    EXPECT_EQ(pc.video().mode(), 3);
    EXPECT_EQ(program.ripColor, 2);  // remembered for the next viewing
}

TEST_F(RipViewerTest, EscEndsWithoutTheFinalKeyWait) {
    write("a.rip", "\n!|L0000AA0A\n");
    program.charDelay = 1;  // three milliseconds a pass; Esc arrives in the first
    host.keys = {{1, kKeyEsc}};
    EXPECT_EQ(viewRip(program, "a.rip"), kViewOk);
    EXPECT_EQ(host.keyWaits, 0);
    EXPECT_EQ(pc.video().mode(), 3);
}

TEST_F(RipViewerTest, LineDelayIsThreeCharacterDelays) {
    write("a.rip",
          "ab\x1A"
          "cd");  // no "!": nothing drawn, each character one delay
    program.charDelay = 33;
    viewRip(program, "a.rip");
    EXPECT_GE(host.now, 3 * 99);
    EXPECT_LT(host.now, 3 * 99 + 50);  // and the frame of the key wait
    program.charDelay = 100;           // 300 kept in 8 bits: 44
    host.now = 0;
    viewRip(program, "a.rip");
    EXPECT_GE(host.now, 3 * 44);
    EXPECT_LT(host.now, 3 * 44 + 50);
}

}  // namespace
}  // namespace qv::testing
