// --export-animation and --animate of the real program: formats by extension, absurd
// requests refused before any work, damaged files and GIFs of true colour refused with the
// reason and status 1, and nothing written for any of them.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::Dir;

test::RunResult run(const Dir& d, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--settings", d / "settings.dat"};
    args.insert(args.end(), extra.begin(), extra.end());
    return test::runQuorvane(args, d.path);
}

TEST(AnimationCommandLine, AbsurdRequestsAreUsageErrors) {
    Dir d;
    const std::string art = test::sourceDir() + "/examples/night_tower.ans";
    struct Case {
        std::vector<std::string> args;
        const char* words;
    } cases[] = {
        {{"--export-animation", "a.gif", "--baud", "0", art}, "bad --baud value '0'"},
        {{"--export-animation", "a.gif", "--baud", "2401", art}, "bad --baud value"},
        {{"--export-animation", "a.gif", "--hold", "259200000", art}, "bad --hold value"},
        {{"--export-animation", "a.gif", "--loops", "0", art}, "bad --loops value"},
        {{"--export-animation", "a.bmp", art}, "writes .gif, .png, .apng or .webp"},
        {{"--hold", "10", art}, "go with --export-animation or --animate"},
        {{"--animate", "gif", art}, "--animate goes with --export-dir"},
        {{"--export-dir", "out", "--animate", "mng", art}, "bad --animate value 'mng'"},
        {{"--export-animation", "a.gif", art, art}, "takes one file"},
        {{"--export-animation", "a.gif", "--format", "bin", art}, "for art from standard input"},
    };
    for (const Case& c : cases) {
        const test::RunResult r = run(d, c.args);
        EXPECT_EQ(r.exitCode, 2) << c.words;
        EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(d / "a.gif"));
}

// "-" animates what standard input carries: the same file as the animation of the file
// itself, its format found from the content or given with --format; nothing is left behind.
TEST(AnimationCommandLine, StandardInputIsAnimatedAsTheFileItCarries) {
    Dir d;
    const std::string tmp = d / "tmp";
    fs::create_directory(tmp);
    std::string dump;
    for (int i = 0; i < 80 * 30; ++i) dump += std::string{static_cast<char>('a' + i % 26), 0x1e};
    test::writeFile(d / "dump.bin", dump);
    // A dump without a record is text to its content: --format says what the name says.
    struct Case {
        std::string file;
        std::vector<std::string> options, pipedOptions;
    } cases[] = {
        {test::sourceDir() + "/examples/night_tower.ans", {}, {}},
        {test::sourceDir() + "/examples/pic-plasma.gif", {}, {}},
        {d / "dump.bin", {}, {"--format", "bin"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> fromFile = {"--settings", d / "settings.dat"};
        fromFile.insert(fromFile.end(), c.options.begin(), c.options.end());
        std::vector<std::string> piped = fromFile;
        piped.insert(piped.end(), c.pipedOptions.begin(), c.pipedOptions.end());
        fromFile.insert(fromFile.end(), {"--export-animation", d / "file.gif", c.file});
        piped.insert(piped.end(), {"--export-animation", d / "piped.gif", "-"});
        test::RunResult r = test::runQuorvane(fromFile, d.path);
        ASSERT_EQ(r.exitCode, 0) << c.file << r.err;
        setenv("TMPDIR", tmp.c_str(), 1);
        r = test::runQuorvane(piped, d.path, c.file);
        unsetenv("TMPDIR");
        ASSERT_EQ(r.exitCode, 0) << c.file << r.err;
        EXPECT_EQ(test::readFile(d / "piped.gif"), test::readFile(d / "file.gif")) << c.file;
        EXPECT_TRUE(fs::is_empty(tmp)) << c.file;
    }
}

TEST(AnimationCommandLine, FilesThatCannotBeAnimatedLeaveNothing) {
    Dir d;
    // A header that claims 65,535 x 65,535 pixels, and a GIF cut short.
    std::string huge = "BM";
    huge += std::string("\x36\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00", 16);
    huge += std::string("\xff\xff\x00\x00\xff\xff\x00\x00\x01\x00\x18\x00", 12);
    huge += std::string(24, '\0');
    test::writeFile(d / "huge.bmp", huge);
    test::writeFile(d / "cut.gif", std::string("GIF89a\x10\x00\x10\x00\x80\x00\x00", 13));
    struct Case {
        std::string file, out;
        const char* words;
    } cases[] = {
        {d / "huge.bmp", "huge.webp", "65535 x 65535"},
        {d / "cut.gif", "cut.png", "cannot export"},
        {test::sourceDir() + "/examples/pic-rings-24bit.bmp", "rings.gif",
         "more than the 256 colours a GIF holds; export it as APNG (.png) or WebP (.webp)"},
        {d / "missing.ans", "missing.gif", "cannot export"},
    };
    for (const Case& c : cases) {
        const test::RunResult r = run(d, {"--export-animation", c.out, c.file});
        EXPECT_EQ(r.exitCode, 1) << c.file << r.err;
        EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(d / c.out)) << c.out;
    }
    // Nor a temporary file beside them.
    for (const auto& e : fs::directory_iterator(d.path))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

// Ended by a signal while frames are being written: neither the animation nor a part of it
// is left.
TEST(AnimationCommandLine, ASignalLeavesNoPartialFile) {
    Dir d;
    std::string art;
    while (art.size() < 200000) art += "\x1b[1;3" + std::to_string(art.size() % 7) + "mline\r\n";
    test::writeFile(d / "long.ans", art);
    const pid_t pid = test::startQuorvane({"--settings", d / "settings.dat", "--export-animation",
                                           "long.gif", "--baud", "300", d / "long.ans"},
                                          d.path);
    ::usleep(400 * 1000);
    ::kill(pid, SIGTERM);
    EXPECT_NE(test::waitForQuorvane(pid, 20000), 0);
    for (const auto& e : fs::directory_iterator(d.path))
        EXPECT_EQ(e.path().filename().string().find("long.gif"), std::string::npos) << e.path();
}

TEST(AnimationCommandLine, BatchWritesOneAnimationPerFile) {
    Dir d;
    const std::string src = test::sourceDir() + "/examples/";
    const test::RunResult r =
        run(d, {"--export-dir", "out", "--animate", "webp", "--jobs", "2", "--hold", "100",
                src + "night_tower.ans", src + "pic-plasma.gif", src + "wide_hills.bin"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* name : {"night_tower.ans.webp", "pic-plasma.gif.webp", "wide_hills.bin.webp"})
        EXPECT_GT(fs::file_size(d / (std::string("out/") + name)), 100u) << name;
}

}  // namespace
}  // namespace qv
