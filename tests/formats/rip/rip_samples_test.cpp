// Real RIPscrip files drawn by others (in the shared samples folder, when present) draw to
// their end without a fault and leave a picture.
#include <filesystem>

#include "dos/files.h"
#include "support/rip_test_support.h"
#include "view/rip/rip_viewer.h"

namespace qv::testing {
namespace {

std::vector<std::filesystem::path> sampleFiles() {
    std::vector<std::filesystem::path> files;
    std::filesystem::path root = std::filesystem::path(QV_SOURCE_DIR) / "../shared/samples/rip";
    if (!std::filesystem::is_directory(root)) return files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".rip" || ext == ".RIP")) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST_F(RipTest, SamplesDrawToTheirEnd) {
    std::vector<std::filesystem::path> files = sampleFiles();
    if (files.empty()) GTEST_SKIP() << "no shared samples";
    for (const auto& path : files) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(readWholeFile(path.string(), &bytes, 8u << 20)) << path;
        bgi.graphdefaults();
        bgi.cleardevice();
        EXPECT_EQ(run(std::string(bytes.begin(), bytes.end())), kStopEndOfData) << path;
        // Two files draw nothing of their own: one only sets text variables, the other only
        // hides the windows before its scene ends.
        const std::string name = path.filename().string();
        if (name == "LGN3081.RIP" || name == "w_HIDE.RIP") continue;
        int lit = Bgi::kWidth * Bgi::kHeight - countColor(0);
        EXPECT_GT(lit, 20) << path;
    }
}

TEST(RipSamples, ViewerShowsEveryFile) {
    std::vector<std::filesystem::path> files = sampleFiles();
    if (files.empty()) GTEST_SKIP() << "no shared samples";
    for (const auto& path : files) {
        TestHost host;
        Pc pc(host);
        ViewingContext context(pc);
        EXPECT_EQ(viewRip(context, path.string()), kViewOk) << path;
        // Two files go on after a "|#" with a second scene: each scene is held.
        const std::string name = path.filename().string();
        const int scenes = name == "HARDMAIN.RIP" || name == "TXT_WIN.RIP" ? 2 : 1;
        EXPECT_EQ(host.keyWaits, scenes) << path;
        EXPECT_TRUE(pc.video().isText()) << path;
    }
}

}  // namespace
}  // namespace qv::testing

namespace qv::testing {
namespace {

// Our own scene uses every kind of command the viewer acts on and is drawn to its ^Z.
TEST_F(RipTest, ExampleSceneDrawsToItsEnd) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(readWholeFile(std::string(QV_SOURCE_DIR) + "/examples/night_harbour.rip", &bytes,
                              1u << 20));
    std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(run(text), kStopEndOfData);
    EXPECT_EQ(input->position(), text.find('\x1A') + 1);
    for (int color : {1, 2, 6, 9, 11, 14, 15}) EXPECT_GT(countColor(color), 50) << color;
    EXPECT_EQ(bgi.getpixel(600, 349), 7);  // the line joined across a backslash
}

}  // namespace
}  // namespace qv::testing
