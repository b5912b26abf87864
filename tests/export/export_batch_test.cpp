// Whole folders exported at once: several worker processes give the same pictures and the
// same messages in the same order as one, names come from a list (NUL-separated from
// standard input too), and the progress line shows only on a terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/renderer.h"
#include "screen/screen_capture.h"
#include "support/run_program.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::makeTempDir;
using test::readFile;
using test::runQuorvane;
using test::writeFile;

// The examples, and a missing file and a BIN without a record among them.
std::vector<std::string> mixedFiles(const std::string& dir) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(test::sourceDir() + "/examples"))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    writeFile(dir + "/nosauce.bin", std::string(300, '\0'));
    files.insert(files.begin() + 2, dir + "/nosauce.bin");
    files.insert(files.begin() + 5, dir + "/missing.ans");
    return files;
}

std::vector<std::string> exportArgs(const std::string& dir, const std::string& out, int jobs,
                                    const std::vector<std::string>& files) {
    std::vector<std::string> args = {"--settings", dir + "/S", "--export-dir",
                                     out,          "--jobs",   std::to_string(jobs)};
    args.insert(args.end(), files.begin(), files.end());
    return args;
}

TEST(ExportBatch, WorkersGiveTheSamePicturesAndMessagesAsOne) {
    const std::string dir = makeTempDir();
    const std::vector<std::string> files = mixedFiles(dir);
    auto serial = runQuorvane(exportArgs(dir, dir + "/one", 1, files), dir);
    auto parallel = runQuorvane(exportArgs(dir, dir + "/three", 3, files), dir);
    EXPECT_EQ(serial.exitCode, 1);
    EXPECT_EQ(parallel.exitCode, 1);
    EXPECT_EQ(parallel.err, serial.err);
    EXPECT_NE(serial.err.find("missing.ans"), std::string::npos) << serial.err;
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(dir + "/one")) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(readFile(dir + "/three/" + name), readFile(entry.path().string())) << name;
        ++pictures;
    }
    EXPECT_EQ(pictures, static_cast<int>(files.size()) - 2);
}

TEST(ExportBatch, NamesFromAListOnStandardInput) {
    const std::string dir = makeTempDir();
    fs::create_directories(dir + "/odd dir");
    const std::string odd = dir + "/odd dir/a name\nwith a line end.ans";
    writeFile(odd, "hello\r\n");
    writeFile(dir + "/plain.ans", "plain\r\n");
    writeFile(dir + "/list", odd + std::string(1, '\0') + "plain.ans" + std::string(1, '\0'));
    auto r = runQuorvane({"--settings", dir + "/S", "--export-dir", dir + "/out", "--export-list",
                          "-", "--null", "--jobs", "2"},
                         dir, dir + "/list");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Each picture mirrors its path under the export directory: the same path always gives
    // the same name, and an absolute path starts with the folder "%2F".
    EXPECT_TRUE(fs::exists(dir + "/out/%2F/" + odd.substr(1) + ".png"));
    EXPECT_TRUE(fs::exists(dir + "/out/plain.ans.png"));
    // Line-separated lists from a file, with a ".." that must not leave the directory.
    writeFile(dir + "/lines", "../" + fs::path(dir).filename().string() + "/plain.ans\r\n");
    r = runQuorvane(
        {"--settings", dir + "/S", "--export-dir", dir + "/out2", "--export-list", "lines"}, dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(
        fs::exists(dir + "/out2/%2E%2E/" + fs::path(dir).filename().string() + "/plain.ans.png"));
}

TEST(ExportBatch, ProgressOnlyOnATerminal) {
    const std::string dir = makeTempDir();
    writeFile(dir + "/a.ans", "a\r\n");
    writeFile(dir + "/b.ans", "b\r\n");
    auto off =
        runQuorvane({"--settings", dir + "/S", "--export-dir", dir + "/o", "a.ans", "b.ans"}, dir);
    EXPECT_EQ(off.exitCode, 0);
    EXPECT_EQ(off.err, "");
    // Under a pseudo-terminal: the line, then the summary.
    const std::string command = "cd '" + dir + "' && script -qec \"'" + test::binaryPath() +
                                "' --settings S --export-dir t a.ans b.ans\" /dev/null > tty.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string tty = readFile(dir + "/tty.txt");
    EXPECT_NE(tty.find("2 pictures written, 0 failed"), std::string::npos) << tty;
    const std::string quietCommand = "cd '" + dir + "' && script -qec \"'" + test::binaryPath() +
                                     "' --settings S --quiet --export-dir q a.ans b.ans\" "
                                     "/dev/null > quiet.txt";
    ASSERT_EQ(std::system(quietCommand.c_str()), 0);
    EXPECT_EQ(readFile(dir + "/quiet.txt"), "");
}

// A tall picture is deflated in bands on several cores and joined into one stream: libpng
// and Pillow, an independent decoder, both read it whole and see the same pixels.
TEST(ExportBatch, TallPicturesFromSeveralCoresAreValidPngs) {
    const std::string dir = makeTempDir();
    std::string text;
    for (int line = 0; line < 3000; ++line)
        text += "\x1b[" + std::to_string(31 + line % 7) + "m" + std::string(79, 'A' + line % 26) +
                "\r\n";
    writeFile(dir + "/tall.ans", text);
    auto r = runQuorvane({"--settings", "S", "--export", "tall.png", "tall.ans"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    RgbImage ours;
    ASSERT_TRUE(readPng(dir + "/tall.png", &ours));
    EXPECT_EQ(ours.height, 3000 * 16);
    const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    if (std::system((python + " -c 'import PIL' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "Pillow is not installed";
    const std::string check = python +
                              " -c 'import sys, hashlib; from PIL import Image; "
                              "i = Image.open(sys.argv[1]); i.load(); "
                              "print(hashlib.sha1(i.convert(\"RGB\").tobytes()).hexdigest())' '" +
                              dir + "/tall.png' > '" + dir + "/pillow.txt'";
    ASSERT_EQ(std::system(check.c_str()), 0);
    std::string rgb;
    for (uint32_t pixel : ours.pixels)
        for (int shift : {16, 8, 0}) rgb.push_back(static_cast<char>(pixel >> shift));
    const std::string hashCommand =
        "sha1sum < '" + dir + "/rgb' | cut -d' ' -f1 > '" + dir + "/ours.txt'";
    writeFile(dir + "/rgb", rgb);
    ASSERT_EQ(std::system(hashCommand.c_str()), 0);
    EXPECT_EQ(readFile(dir + "/pillow.txt"), readFile(dir + "/ours.txt"));
}

}  // namespace
}  // namespace qv
