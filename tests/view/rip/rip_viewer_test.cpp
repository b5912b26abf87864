// viewRip from the file to the final key: results, the key wait, the mode left behind and
// the line delay taken from the character delay.
#include "view/rip/rip_viewer.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "screen/rip_drawing.h"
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

// Each scene is held until a key; the next is drawn over it, as a terminal draws it, unless
// it clears the screen itself. The "|#" marks, line ends and padding at the end of a file
// make no scene.
TEST_F(RipViewerTest, EachSceneIsHeldUntilAKey) {
    struct SceneHost : TestHost {
        std::vector<std::pair<int, int>> seen;  // pixels (10,10) and (10,50) at each key wait
        void idle(Pc& pc) override {
            if (!pc.keyboard().keyWaiting() && keys.empty())
                seen.push_back({pc.video().graphicsMemory()[10 * 640 + 10],
                                pc.video().graphicsMemory()[50 * 640 + 10]});
            TestHost::idle(pc);
        }
    };
    struct Case {
        const char* second;
        std::vector<std::pair<int, int>> seen;
    };
    const Case cases[] = {{"!|c0C|L0A1E1E1E", {{14, 0}, {14, 12}}},
                          {"!|*|c0C|L0A1E1E1E", {{14, 0}, {0, 12}}}};
    for (const Case& c : cases) {
        SceneHost sceneHost;
        Pc scenePc{sceneHost};
        Program sceneProgram{scenePc};
        sceneProgram.currentDirectory = program.currentDirectory;
        write("two.rip", std::string("!|c0E|L0A0A1E0A|#|#\r\n") + c.second + "|#|#|#\r\n" +
                             std::string(2, '\0') + "\x1A" + "SAUCE00");
        EXPECT_EQ(viewRip(sceneProgram, "two.rip"), kViewOk);
        EXPECT_EQ(sceneHost.seen, c.seen) << c.second;
    }
}

// The export draws every scene without holding any, and gives the screen the last leaves.
TEST_F(RipViewerTest, TheExportGivesTheLastScene) {
    write("two.rip", "!|c0E|L0A0A1E0A|#\r\n!|*|c0C|L0A1E1E1E|#|#|#\r\n");
    RgbImage picture;
    ASSERT_EQ(drawRipPicture(program, (dir / "two.rip").string(), &picture), kViewOk);
    EXPECT_EQ(picture.at(10, 10), 0u);
    EXPECT_NE(picture.at(10, 50), 0u);
    EXPECT_EQ(host.keyWaits, 0);
}

// Esc while a scene is held ends the viewing: the next scene is not drawn and no final key
// is waited for.
TEST_F(RipViewerTest, EscAtASceneEndsTheViewing) {
    write("two.rip", "!|L0A0A1E0A|#\r\n!|6d10|L0A1E1E1E\r\n");
    host.keys = {{0, kKeyEsc}};
    const double start = host.now;
    EXPECT_EQ(viewRip(program, "two.rip"), kViewOk);
    EXPECT_EQ(host.keyWaits, 0);
    EXPECT_LT(host.now - start, 100);  // the delay of the second scene never ran
}

// Esc ends a long delay and a long run of text within a tenth of a second.
TEST_F(RipViewerTest, EscEndsAnyDrawingWithinATenthOfASecond) {
    write("delay.rip", "!|6dZZ|L0A0A1E0A\r\n");  // 1295 ticks: 71 s
    write("text.rip", std::string(20000, 'x'));
    program.charDelay = 1;
    for (const char* name : {"delay.rip", "text.rip"}) {
        host.now = 0;
        host.keys = {{500, kKeyEsc}};
        EXPECT_EQ(viewRip(program, name), kViewOk) << name;
        EXPECT_LT(host.now, 600) << name;
    }
}

}  // namespace
}  // namespace qv::testing
