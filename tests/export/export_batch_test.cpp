// Whole folders exported at once: several worker processes give the same pictures and the
// same messages in the same order as one, names come from a list (NUL-separated from
// standard input too, a pipe as well as a file), folders are walked and archives entered
// wherever they are met, and the progress line shows only on a terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/renderer.h"
#include "screen/screen_capture.h"
#include "support/run_program.h"
#include "support/write_zip.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::bytesOf;
using test::makeTempDir;
using test::readFile;
using test::runQuorvane;
using test::writeFile;
using test::writeZip;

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

// The usual way of naming a tree's files: find's NUL-separated names through a real pipe.
TEST(ExportBatch, NamesFromAPipe) {
    const std::string dir = makeTempDir();
    writeFile(dir + "/a.ans", "a\r\n");
    writeFile(dir + "/b.ans", "b\r\n");
    const std::string command = "cd '" + dir + "' && printf 'a.ans\\0b.ans\\0' | '" +
                                test::binaryPath() +
                                "' --settings S --export-dir D --export-list - --null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(fs::exists(dir + "/D/a.ans.png"));
    EXPECT_TRUE(fs::exists(dir + "/D/b.ans.png"));
}

// A folder gives its files in its tree, names mirrored as for a list; links inside the tree
// count, links out of it are not followed; an archive in it is entered, and one inside that.
TEST(ExportBatch, AFolderIsWalkedWithoutLeavingItsTree) {
    const std::string dir = makeTempDir();
    fs::create_directories(dir + "/art/sub");
    fs::create_directories(dir + "/elsewhere");
    writeFile(dir + "/art/a.ans", "a\r\n");
    writeFile(dir + "/art/sub/b.ans", "b\r\n");
    writeFile(dir + "/secret.ans", "secret\r\n");
    writeFile(dir + "/elsewhere/c.ans", "c\r\n");
    fs::create_symlink(dir + "/art/a.ans", dir + "/art/inside.ans");
    fs::create_symlink(dir + "/secret.ans", dir + "/art/outside.ans");
    fs::create_symlink(dir + "/elsewhere", dir + "/art/outdir");
    writeZip(dir + "/inner.zip", {{"y.ans", "b'y\\r\\n'"}});
    writeZip(dir + "/art/pack.zip",
             {{"x.ans", "b'x\\r\\n'"}, {"inner.zip", bytesOf(dir + "/inner.zip")}});
    // The pictures go into the tree itself; a second run does not take the first one's.
    for (int run = 0; run < 2; ++run) {
        auto r =
            runQuorvane({"--settings", "S", "--export-dir", "art/D", "--jobs", "2", "art"}, dir);
        EXPECT_EQ(r.exitCode, 0) << r.err;
    }
    std::vector<std::string> written;
    for (const auto& e : fs::recursive_directory_iterator(dir + "/art/D"))
        if (e.is_regular_file()) written.push_back(e.path().string().substr(dir.size() + 7));
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"art/a.ans.png", "art/inside.ans.png",
                                                 "art/pack.zip/inner.zip/y.ans.png",
                                                 "art/pack.zip/x.ans.png", "art/sub/b.ans.png"}));
}

// Archives inside archives: entered to a depth, their hostile names kept inside the export
// directory, and one that cannot be read, or is nested too deep, named with the reason.
TEST(ExportBatch, ArchivesInsideArchivesStayInsideTheirBounds) {
    const std::string dir = makeTempDir();
    // z9.zip holds l9.ans and z8.zip, which holds l8.ans and z7.zip, and so on down to z0.
    writeZip(dir + "/z0.zip", {{"l0.ans", "b'0\\r\\n'"}});
    for (int level = 1; level <= 9; ++level) {
        const std::string below = std::string("z") + std::to_string(level - 1) + ".zip";
        writeZip(dir + "/z" + std::to_string(level) + ".zip",
                 {{std::string("l") + std::to_string(level) + ".ans", "b'x\\r\\n'"},
                  {below, bytesOf(dir + "/" + below)}});
    }
    writeZip(dir + "/hostile.zip", {{"../../escape.ans", "b'out\\r\\n'"}});
    writeZip(dir + "/pack.zip", {{"hostile.zip", bytesOf(dir + "/hostile.zip")},
                                 {"fake.zip", "b'not an archive'"},
                                 {"z9.zip", bytesOf(dir + "/z9.zip")}});
    // Named itself, an archive that cannot be read says so instead of giving nothing.
    writeFile(dir + "/notzip.zip", "plain text\r\n");
    auto r = runQuorvane({"--settings", "S", "--export-dir", "N", "notzip.zip"}, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot export notzip.zip: it cannot be read as an archive"),
              std::string::npos)
        << r.err;
    r = runQuorvane({"--settings", "S", "--export-dir", "D", "pack.zip"}, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(fs::exists(dir + "/D/hostile.zip/escape.ans.png"));
    EXPECT_FALSE(fs::exists(dir + "/D/fake.zip.png"));
    EXPECT_NE(r.err.find("cannot export pack.zip/fake.zip: it cannot be read as an archive"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("archives nested more than 8 deep"), std::string::npos) << r.err;
    // pack.zip is the first level, z3.zip the eighth.
    const std::string eighth = "/D/z9.zip/z8.zip/z7.zip/z6.zip/z5.zip/z4.zip/z3.zip";
    EXPECT_TRUE(fs::exists(dir + eighth + "/l3.ans.png"));
    EXPECT_FALSE(fs::exists(dir + eighth + "/z2.zip"));
    EXPECT_FALSE(fs::exists(fs::path(dir).parent_path() / "escape.ans.png"));
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name == "escape.ans.png" || name == "escape.ans") {
            EXPECT_EQ(e.path().string(), dir + "/D/hostile.zip/escape.ans.png");
        }
    }
}

// A file past the time limit is named with the limit, and the run goes on to the next; one
// worker is held to it as well as several, and a worker ended leaves no picture begun. (No export
// of hundreds of lines of text takes less than a millisecond.)
TEST(ExportBatch, FilesPastTheTimeLimitAreReportedAndTheRunGoesOn) {
    const std::string dir = makeTempDir();
    std::string text;
    for (int line = 0; line < 400; ++line) text += std::string(79, 'A' + line % 26) + "\r\n";
    writeFile(dir + "/one.ans", text);
    writeFile(dir + "/two.ans", text);
    auto r = runQuorvane({"--settings", "S", "--export-dir", "D", "--jobs", "1", "--timeout",
                          "0.001", "one.ans", "two.ans"},
                         dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "quorvane: cannot export one.ans: took longer than 0.001 s\n"
              "quorvane: cannot export two.ans: took longer than 0.001 s\n");
    // Nothing is left behind, not even the start of a picture.
    EXPECT_TRUE(fs::is_empty(dir + "/D"));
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
