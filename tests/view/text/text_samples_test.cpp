// Real-world art made by others (../shared/samples, skipped when absent): every text file
// goes through both text targets and every BIN-like file through the BIN viewer, with keys
// held, without a crash, a hang or a write outside a buffer (the sanitizers watch).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/text_test_support.h"
#include "support/viewers.h"
#include "view/cells/bin_viewer.h"
#include "view/text/text_viewer.h"

namespace qv {
namespace {

using namespace texttest;
namespace fs = std::filesystem;

fs::path samplesDir() {
    return fs::path(QV_SOURCE_DIR) / ".." / "shared" / "samples";
}

std::vector<fs::path> filesUnder(const fs::path& dir) {
    std::vector<fs::path> files;
    if (!fs::is_directory(dir)) return files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().string().find("ref_png") == std::string::npos)
            files.push_back(e.path());
    return files;
}

// Views one file with some keys held; true when the viewer returned with the hook removed.
template <class View>
bool viewWithKeys(Rig& rig, const fs::path& file, View view, int* result) {
    rig.p.currentDirectory = file.parent_path().string();
    auto& h = rig.host;
    long f = h.frames;
    h.press(h.frameTime(f + 3), kScDown);
    h.release(h.frameTime(f + 40), kScDown);
    h.tap(h.frameTime(f + 45), kScPgDn, 30);
    h.press(h.frameTime(f + 60), kScRight);
    h.release(h.frameTime(f + 90), kScRight);
    h.tap(h.frameTime(f + 100), kScEsc, 30);
    *result = view(rig.p, file.filename().string()).code;
    return !rig.pc.keyboard().hookInstalled();
}

TEST(TextSamples, EveryTextFileViewsOnBothTargets) {
    std::vector<fs::path> files = filesUnder(samplesDir() / "ans");
    for (const fs::path& f : filesUnder(samplesDir() / "bad")) files.push_back(f);
    if (files.empty()) GTEST_SKIP() << "no samples";
    for (bool live : {false, true}) {
        Rig rig;
        rig.p.settings.setAnimation(live);
        rig.p.settings.setSmoothScroll(!live);
        rig.p.settings.setFontIndex(0);
        rig.p.settings.setResolution(0);
        for (const fs::path& file : files) {
            int result = -1;
            EXPECT_TRUE(viewWithKeys(rig, file, viewTextFile, &result)) << file;
            EXPECT_EQ(result, kViewOk) << file;
        }
    }
}

TEST(TextSamples, BinFilesViewAtTheirRecordsWidthOrAGuessedOne) {
    std::vector<fs::path> files = filesUnder(samplesDir() / "bin");
    for (const fs::path& f : filesUnder(samplesDir() / "bad")) files.push_back(f);
    if (files.empty()) GTEST_SKIP() << "no samples";
    for (const fs::path& file : files) {
        // A machine for each: a refusal's notice leaves the keys meant for its view unread.
        Rig rig;
        int result = -1;
        EXPECT_TRUE(viewWithKeys(rig, file, viewBinFile, &result)) << file;
        // A dump without a record is shown at a guessed width; one of less than a row is
        // refused in a notice.
        EXPECT_EQ(result, kViewOk) << file;
        if (file.filename() == "dy-reviv.bin") {
            EXPECT_EQ(rig.video().lineOffset(), 160);
        }
        if (file.filename() == "HU-ERMAG.BIN") {
            EXPECT_EQ(result, kViewOk);
            EXPECT_EQ(rig.video().lineOffset(), 202);
        }
    }
}

}  // namespace
}  // namespace qv
