// Every example file shown by the real program headless, compared with a committed table of
// (file, exit status, picture hash): any change of what the user sees shows up as a diff.
// QV_UPDATE_GOLDEN=1 rewrites the table from the current program.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "screen/screen_capture.h"
#include "support/run_program.h"

namespace qv {
namespace {

const char kTable[] = "/tests/golden/examples.tsv";

std::vector<std::string> exampleFiles() {
    std::vector<std::string> names;
    std::string dir = test::sourceDir() + "/examples";
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// FNV-1a over the picture's size and pixels.
std::string pictureHash(const RgbImage& image) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (i * 8)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    mix(static_cast<uint32_t>(image.width));
    mix(static_cast<uint32_t>(image.height));
    for (uint32_t p : image.pixels) mix(p);
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

std::string showLine(const std::string& name) {
    std::string dir = test::makeTempDir();
    // The viewer shows the file; a second later the run ends where it stands.
    auto r = test::runQuorvane(
        {"--headless", "--settings", dir + "/S", "--keys", "wait:1000", "--linger", "0",
         "--snapshot", dir + "/shot.png", "-V", test::sourceDir() + "/examples/" + name},
        dir);
    RgbImage image;
    std::string hash = readPng(dir + "/shot.png", &image) ? pictureHash(image) : "none";
    return name + "\t" + std::to_string(r.exitCode) + "\t" + hash;
}

TEST(Golden, ExamplesLookAsTheyDid) {
    std::string table;
    for (const std::string& name : exampleFiles()) table += showLine(name) + "\n";
    const std::string path = test::sourceDir() + kTable;
    if (std::getenv("QV_UPDATE_GOLDEN")) {
        test::writeFile(path, table);
        GTEST_SKIP() << "table rewritten";
    }
    EXPECT_EQ(table, test::readFile(path))
        << "rewrite with QV_UPDATE_GOLDEN=1 when the change is meant";
}

}  // namespace
}  // namespace qv
