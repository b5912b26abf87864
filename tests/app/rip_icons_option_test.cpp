// --rip-icons: the folder where RIPscrip icons are looked for last, saved in the settings
// file before the fixed block so that later runs use it, and forgotten with an empty value.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "machine/renderer.h"
#include "screen/screen_capture.h"
#include "screen/settings.h"
#include "support/run_program.h"
#include "support/settings_block.h"

namespace qv {
namespace {

using test::makeTempDir;
using test::readFile;
using test::runQuorvane;
using test::writeFile;

// The colour of the icon's pixel in an export of a file that draws it at (10,10); 0 for
// black, -1 without a picture.
int64_t iconPixel(const std::string& dir, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--settings", dir + "/S"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"--export", dir + "/out.png", dir + "/art/a.rip"});
    const test::RunResult r = runQuorvane(args, dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    RgbImage picture;
    if (!readPng(dir + "/out.png", &picture)) return -1;
    return picture.at(10, 10) & 0xFFFFFF;
}

TEST(RipIconsOption, TheFolderIsUsedSavedAndForgotten) {
    const std::string dir = makeTempDir();
    std::filesystem::create_directories(dir + "/art");
    std::filesystem::create_directories(dir + "/my icons");
    writeFile(dir + "/art/a.rip", "!|1I0A0A00000FAR\r\n");
    // 1 x 1 of colour 15: all four planes set.
    writeFile(dir + "/my icons/FAR.ICN", std::string("\0\0\0\0", 4) + "\x80\x80\x80\x80");

    EXPECT_EQ(iconPixel(dir, {}), 0);
    EXPECT_EQ(readFile(dir + "/S"), test::defaultSettingsBlock());
    EXPECT_EQ(iconPixel(dir, {"--rip-icons", dir + "/my icons"}), 0xFFFFFF);
    const std::string saved = readFile(dir + "/S");
    EXPECT_NE(saved.find(dir + "/my icons"), std::string::npos);
    EXPECT_EQ(saved.substr(saved.size() - Settings::kBytes), test::defaultSettingsBlock());
    EXPECT_EQ(iconPixel(dir, {}), 0xFFFFFF);  // kept from the run before
    EXPECT_EQ(iconPixel(dir, {"--rip-icons", ""}), 0);
    EXPECT_EQ(readFile(dir + "/S"), test::defaultSettingsBlock());
}

}  // namespace
}  // namespace qv
