#include <gtest/gtest.h>

#include <algorithm>

#include "screen/toolkit.h"
#include "support/picture_support.h"
#include "support/run_program.h"
#include "support/viewers.h"
#include "view/picture/picture_viewer.h"

namespace qv {
namespace {

using picture_test::Bytes;
using picture_test::Machine;

std::string python() {
    return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

// Writes a JPEG with Pillow: a solid picture of the given mode and colour.
bool makeJpeg(const Machine& m, const std::string& name, const std::string& mode, int w, int h,
              const std::string& colour) {
    const std::string script = "from PIL import Image; Image.new('" + mode + "', (" +
                               std::to_string(w) + ", " + std::to_string(h) + "), " + colour +
                               ").save('" + (m.dir / name).string() + "', quality=95)";
    return std::system((python() + " -c \"" + script + "\" 2>/dev/null").c_str()) == 0;
}

Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(JpegViewer, BrokenFilesGiveReadFailedWithoutEndingTheProgram) {
    Machine m;
    EXPECT_EQ(viewJpeg(m.p, m.write("text.jpg", {'h', 'e', 'l', 'l', 'o'})), kViewReadFailed);
    EXPECT_EQ(viewJpeg(m.p, m.write("empty.jpg", {})), kViewReadFailed);
    EXPECT_EQ(viewJpeg(m.p, m.write("soi.jpg", {0xFF, 0xD8, 0xFF})), kViewReadFailed);
    EXPECT_EQ(viewJpeg(m.p, "missing.jpg"), kViewOpenFailed);
}

TEST(JpegViewer, ColourPicturesGoToTheDirectModesInBlueGreenRedOrder) {
    Machine m;
    if (!makeJpeg(m, "blue.jpg", "RGB", 320, 200, "(0, 0, 255)")) GTEST_SKIP() << "no Pillow";
    ASSERT_EQ(viewJpeg(m.p, "blue.jpg"), kViewOk);
    EXPECT_EQ(m.mode(), 0x10F);
    const uint32_t px = m.pixel(10, 10);
    EXPECT_LE(px >> 16, 3u);
    EXPECT_GE(px & 255, 250u);
    EXPECT_EQ(m.host.waits, 1);

    ASSERT_TRUE(makeJpeg(m, "big.jpg", "RGB", 640, 480, "(10, 200, 30)"));
    ASSERT_EQ(viewJpeg(m.p, "big.jpg"), kViewOk);
    EXPECT_EQ(m.mode(), 0x112);
    // Wider than the widest mode: shown at 1:2 in the largest mode.
    ASSERT_TRUE(makeJpeg(m, "huge.jpg", "RGB", 1281, 8, "(1, 2, 3)"));
    EXPECT_EQ(viewJpeg(m.p, "huge.jpg"), kViewOk);
    EXPECT_EQ(m.mode(), 0x11B);
    ASSERT_TRUE(makeJpeg(m, "cmyk.jpg", "CMYK", 8, 8, "(0, 0, 0, 0)"));
    EXPECT_EQ(viewJpeg(m.p, "cmyk.jpg"), kViewModeNotSupported);
}

TEST(JpegViewer, GreyPicturesMeetAGreyRamp) {
    Machine m;
    if (!makeJpeg(m, "grey.jpg", "L", 300, 200, "128")) GTEST_SKIP() << "no Pillow";
    ASSERT_EQ(viewJpeg(m.p, "grey.jpg"), kViewOk);
    EXPECT_EQ(m.mode(), 0x13);
    EXPECT_EQ(m.pixel(0, 0), 0u);  // the 10-pixel margins stay black
    const uint32_t px = m.pixel(160, 100);
    EXPECT_EQ(px >> 16, px & 255);
    EXPECT_NEAR(static_cast<int>(px & 255), 128, 4);
}

TEST(JpegViewer, CutShortShowsWhatThereIsAndEscStopsAtOnce) {
    Machine m;
    if (!makeJpeg(m, "full.jpg", "RGB", 64, 64, "(200, 100, 50)")) GTEST_SKIP() << "no Pillow";
    // Cut inside the scan data: the library warns, fills in the rest and the picture shows.
    Bytes full = readFile(std::filesystem::path(QV_SOURCE_DIR) / "examples/pic-rings-colour.jpg");
    ASSERT_GT(full.size(), 10000u);
    full.resize(full.size() * 2 / 3);
    EXPECT_EQ(viewJpeg(m.p, m.write("cut.jpg", full)), kViewOk);
    EXPECT_EQ(m.mode(), 0x112);
    EXPECT_EQ(m.host.waits, 1);
    m.pc.keyboard().pushKey(kKeyEsc);
    EXPECT_EQ(viewJpeg(m.p, "full.jpg"), kViewOk);
    EXPECT_EQ(m.host.waits, 1);  // no second wait
}

// A JPEG the library refuses gives result 3 with the library's reason kept for the
// export, and nothing on standard error: neither the error nor the warnings of a picture
// cut short.
TEST(JpegViewer, LibraryMessagesStayOffStandardError) {
    Machine m;
    testing::internal::CaptureStderr();
    const Result refused = viewJpeg(m.p, m.write("text.jpg", {'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(refused, kViewReadFailed);
    EXPECT_NE(refused.reason.find("Not a JPEG file"), std::string::npos) << refused.reason;
    if (makeJpeg(m, "cut.jpg", "RGB", 64, 64, "(1, 2, 3)")) {
        Bytes bytes = readFile(m.dir / "cut.jpg");
        bytes.resize(bytes.size() - 10);  // into the scan: a warning, then a fake end
        EXPECT_EQ(viewJpeg(m.p, m.write("cut.jpg", bytes)), kViewOk);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The export's line gives the library's own reason, once, and nothing else on standard error.
TEST(JpegViewer, TheExportGivesTheLibrarysReason) {
    Machine m;
    m.write("text.jpg", {'h', 'e', 'l', 'l', 'o'});
    const std::string dir = m.dir.string();
    const test::RunResult r = test::runQuorvane(
        {"--settings", dir + "/settings.dat", "--export", dir + "/out.png", dir + "/text.jpg"},
        dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Not a JPEG file: starts with 0x68 0x65"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

}  // namespace
}  // namespace qv
