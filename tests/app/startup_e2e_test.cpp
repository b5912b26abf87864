// Start-up, command line, settings file and shutdown, through the real program and in-process.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/command_line.h"
#include "app/session.h"
#include "screen/settings.h"
#include "support/machine.h"
#include "support/run_program.h"
#include "support/settings_block.h"

namespace qv {
namespace {

using test::defaultSettingsBlock;
using test::loadDump;
using test::makeTempDir;
using test::readFile;
using test::runQuorvane;
using test::ScreenDump;

TEST(SettingsFile, CreatedWithDefaultsOnFirstStartAndKept) {
    std::string dir = makeTempDir();
    std::string settings = dir + "/S";
    auto r = runQuorvane(
        {"--headless", "--settings", settings, "--dump", dir + "/D", "--linger", "0"}, dir);
    EXPECT_EQ(r.exitCode, 0);
    std::string block = readFile(settings);
    ASSERT_EQ(block.size(), 449u);
    std::string expected(449, '\0');
    // The header is built with an explicit length of 6 because its third byte is zero, where a
    // plain literal would stop.
    expected.replace(0, 6, std::string("QN\0\xB2\x01\x40", 6));
    // Offset 6 is include slot 0. The file-name test below finds its terminator at byte 6 + 9, so
    // the slot holds nine characters.
    expected.replace(6, 3, "*.*");
    // Both archiver paths default to bare program names. Every byte not replaced here stays zero.
    expected.replace(327, 9, "pkzip.exe");
    expected.replace(388, 11, "pkunzip.exe");
    EXPECT_EQ(block, expected);
    // Ties this hand-built image to the shared helper that the other tests compare against, so the
    // two must change together.
    EXPECT_EQ(block, defaultSettingsBlock());
    // A second start uses the block unchanged, also when its byte 2 is not 0.
    std::string changed = block;
    // Byte 2 is set non-zero and byte 5 goes from the default 0x40 to 0x42. The second start must
    // keep both as written, neither normalising nor rewriting the file.
    changed[2] = 'X';
    changed[5] = static_cast<char>(0x42);  // baud 1200
    test::writeFile(settings, changed);
    r = runQuorvane({"--headless", "--settings", settings, "--linger", "0"}, dir);
    // The second run's exit code is not checked; only the file's bytes matter here.
    EXPECT_EQ(readFile(settings), changed);
}

TEST(SettingsFile, UnwritableLocationStillStarts) {
    std::string dir = makeTempDir();
    // New entries cannot be created under /proc, so the save fails. The run must still exit with 0
    // and report the failure on stderr.
    auto r = runQuorvane({"--headless", "--settings", "/proc/quorvane/S", "--linger", "0"}, dir);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.err.find("cannot write settings file"), std::string::npos);
}

// A bad switch: the usage screen, a line naming what was wrong, status 2, nothing written.
TEST(CommandLine, UsageScreenForBadSwitchesNamesThemAndWritesNothing) {
    std::string dir = makeTempDir();
    std::string settings = dir + "/S";
    test::writeFile(settings, defaultSettingsBlock());
    struct Case {
        std::vector<std::string> args;
        std::string complaint;
    };
    // Every case runs against the same settings file. That file must still equal the default block
    // afterwards, so a rejected line saves nothing. Glued switches are judged piece by piece: for
    // -B:9-F:9 only the font part is named.
    for (const Case& c :
         std::vector<Case>{{{"-R"}, "Bad switch: -R"},
                           {{"-Rx"}, "Bad switch: -Rx"},
                           {{"-B:x"}, "Bad switch: -B:x"},
                           {{"-B:10"}, "Bad switch: -B:10"},  // out of range, not its first digit
                           {{"-F:12"}, "Bad switch: -F:12"},
                           {{"-R:55"}, "Bad switch: -R:55"},
                           {{"-C:Q"}, "Bad switch: -C:Q"},
                           {{"-C:AIX"}, "Bad switch: -C:AIX"},
                           {{"-S:X"}, "Bad switch: -S:X"},
                           {{"-Vx"}, "Bad switch: -Vx"},
                           {{"-Z"}, "Bad switch: -Z"},
                           {{"-B:9-F:9"}, "Bad switch: -F:9"},
                           {{"x.ans", "@list.txt"}, "do not go together."},
                           {{"-B:5", "-F:9"}, "Bad switch: -F:9"}}) {
        // Each run gets --headless and --linger 0 so it ends without waiting; the case's own
        // arguments follow.
        std::vector<std::string> full = {"--headless", "--settings", settings, "--linger", "0"};
        full.insert(full.end(), c.args.begin(), c.args.end());
        auto r = runQuorvane(full, dir);
        EXPECT_EQ(r.exitCode, 2) << c.args[0];
        // rfind with position 0 asserts that the output begins with the usage text.
        EXPECT_EQ(r.out.rfind(usageText(), 0), 0u) << c.args[0];
        // Searching from the end of the usage text requires the complaint to come after it, ending
        // in CR LF.
        EXPECT_NE(r.out.find(c.complaint + "\r\n", usageText().size()), std::string::npos)
            << c.args[0] << ": " << r.out.substr(usageText().size());
        EXPECT_EQ(readFile(settings), defaultSettingsBlock()) << c.args[0];
    }
}

TEST(CommandLine, UsageTextLayout) {
    std::string u = usageText();
    // The exact bytes are checked, the leading CR LF and the "\r\n\n" after the title included.
    EXPECT_EQ(u.rfind("\r\nQuorvane, the ultimate viewing experience...\r\n\n", 0), 0u);
    EXPECT_NE(u.find(" ┌─────────────────┐┌──────────────────┐┌───────────┐┌─────────────┐\r\n"),
              std::string::npos);
    // The closing line keeps its three carriage returns before the line feed.
    EXPECT_NE(
        u.find(
            "\r\n\r\nSee `quorvane.dox` for more information regarding these parameters.\r\r\r\n"),
        std::string::npos);
}

// Parses a command line in-process; the usage screen shows as ProcessExit.
bool parse(test::TestMachine& m, std::vector<std::string> args) {
    // The program name goes first, as on a real command line, so the switches follow it.
    args.insert(args.begin(), "quorvane");
    m.pc.process().setArguments(args);
    // Stdout is captured so that a usage screen printed on a bad switch stays out of the test log.
    // The try block never returns early, so the capture is always ended and its text discarded.
    testing::internal::CaptureStdout();
    bool ok = true;
    try {
        parseCommandLine(m.p);
    } catch (const ProcessExit&) {
        ok = false;
    }
    testing::internal::GetCapturedStdout();
    return ok;
}

TEST(CommandLine, Switches) {
    {
        test::TestMachine m;
        m.p.settings.setColorType(1);
        EXPECT_TRUE(parse(m, {"-C:I"}));
        EXPECT_EQ(m.p.settings.colorType(), 1);
        EXPECT_TRUE(m.p.settings.iceColor());
        EXPECT_TRUE(parse(m, {"-C:A"}));
        EXPECT_EQ(m.p.settings.colorType(), 2);
        EXPECT_FALSE(m.p.settings.iceColor());
        EXPECT_TRUE(parse(m, {"/c:gi"}));
        EXPECT_EQ(m.p.settings.colorType(), 1);
        EXPECT_TRUE(m.p.settings.iceColor());
    }
    {
        test::TestMachine m;
        m.p.settings.setAutoScroll(true);
        // -S:N clears both scroll flags, even with auto-scroll on before.
        EXPECT_TRUE(parse(m, {"-S:N"}));
        EXPECT_FALSE(m.p.settings.autoScroll());
        EXPECT_FALSE(m.p.settings.smoothScroll());
        EXPECT_TRUE(parse(m, {"-S:A"}));
        EXPECT_TRUE(m.p.settings.autoScroll());
        EXPECT_FALSE(m.p.settings.smoothScroll());
    }
    {
        test::TestMachine m;
        // Font numbers on the command line count from 1, so -F:1 gives index 0, while -B:2 gives
        // baud index 2 unchanged.
        EXPECT_TRUE(parse(m, {"-F:1", "-B:2", "-R:5"}));
        EXPECT_EQ(m.p.settings.fontIndex(), 0);
        EXPECT_EQ(m.p.settings.baudIndex(), 2);
        // A rejected -B:12 leaves the earlier baud index of 2.
        EXPECT_FALSE(parse(m, {"-B:12"}));
        EXPECT_EQ(m.p.settings.baudIndex(), 2);
        // Three switches in one argument apply in order: baud 9, font 8 stored as 7, and -V
        // turning on view-files mode.
        EXPECT_TRUE(parse(m, {"-B:9-F:8-V"}));
        EXPECT_EQ(m.p.settings.baudIndex(), 9);
        EXPECT_EQ(m.p.settings.fontIndex(), 7);
        EXPECT_TRUE(m.p.viewFilesMode);
    }
    {
        // Switches before a bad one have changed the record in memory.
        test::TestMachine m;
        EXPECT_FALSE(parse(m, {"-B:0", "-Q"}));
        EXPECT_EQ(m.p.settings.baudIndex(), 0);
    }
}

TEST(CommandLine, FileNamesChooseDirectoryAndMasks) {
    test::TestMachine m;
    m.p.settings.setIncludeMask(1, "*.BIN");
    std::string dir = makeTempDir();
    // The directory part, with a trailing slash, becomes the current directory. The mask replaces
    // slot 0, and slot 1's "*.BIN" is left alone.
    EXPECT_TRUE(parse(m, {dir + "/*.ANS"}));
    EXPECT_EQ(m.p.currentDirectory, dir + "/");
    EXPECT_EQ(m.p.settings.includeMask(0), "*.ANS");
    EXPECT_EQ(m.p.settings.includeMask(1), "*.BIN");
    // A long name keeps 9 characters in its slot and its full form beside the record.
    test::TestMachine n;
    EXPECT_TRUE(parse(n, {"a-rather-long-name.ans", "b.ans"}));
    EXPECT_EQ(n.p.settings.includeMask(0), "a-rather-");
    EXPECT_EQ(n.p.includeMask(0), "a-rather-long-name.ans");
    EXPECT_EQ(n.p.settings.includeMask(1), "b.ans");
    // Byte 15 is slot 0's terminator, written right after the nine kept characters.
    EXPECT_EQ(n.p.settings.bytes()[6 + 9], 0);
    test::TestMachine l;
    // An @ name turns on view-files mode instead of filling a mask slot.
    EXPECT_TRUE(parse(l, {"@list.txt"}));
    EXPECT_TRUE(l.p.viewFilesMode);
    // Made absolute at once: the browser changes directory later.
    EXPECT_EQ(l.p.listFileName, std::filesystem::current_path().string() + "/list.txt");
}

TEST(Machines, MonoAndNoVgaEndEarlyAndRestoreTheDirectory) {
    std::string dir = makeTempDir();
    // On a mono machine the run exits with 0, and stderr holds exactly this sentence with no
    // newline.
    auto mono = runQuorvane({"--headless", "--settings", dir + "/S", "--machine", "mono"}, dir);
    EXPECT_EQ(mono.exitCode, 0);
    EXPECT_EQ(mono.err, "Quorvane has not been tested on mono cards yet.");
    auto noVga = runQuorvane(
        {"--headless", "--settings", dir + "/S", "--machine", "no-vga", "--dump", dir + "/D"}, dir);
    // Without VGA the status is 1, and the dump shows text mode 3 restored before the end.
    EXPECT_EQ(noVga.exitCode, 1);
    EXPECT_EQ(
        noVga.err,
        "Quorvane has encountered a fatal error.\nInsufficient video hardware. Get a VGA card.\n");
    ScreenDump d;
    ASSERT_TRUE(loadDump(dir + "/D", &d));
    EXPECT_EQ(d.mode, 3);

    // In-process: the exit hook brings the start directory back.
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    HeadlessHost host;
    MachineConfig cfg;
    cfg.vga = false;
    // A Pc configured without VGA makes runSession take the same fatal path in-process, returning
    // 1. Stderr is captured to keep the message out of the log.
    Pc pc(host, cfg);
    RunOptions options;
    options.programArguments = {"quorvane", dir + "/"};
    options.settings = dir + "/S";
    testing::internal::CaptureStderr();
    EXPECT_EQ(runSession(pc, options), 1);
    testing::internal::GetCapturedStderr();
    char after[4096];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(before, after);
}

TEST(Splash, EarlyKeyBringsTheBrowserAndTheScanGoesOnThere) {
    std::string dir = makeTempDir();
    std::string art = dir + "/art";
    ASSERT_EQ(::mkdir(art.c_str(), 0755), 0);
    // Each record is "SAUCE00", a 35-byte padded title and a 20-byte padded author, then zeros to
    // 128 bytes. It follows "art" and the 0x1A end-of-text byte.
    std::string record = "SAUCE00" + std::string("Harbour Lights") + std::string(21, ' ') +
                         "Quorvane team" + std::string(7, ' ');
    record.resize(128, '\0');
    for (int i = 0; i < 40; ++i)
        test::writeFile(art + "/f" + std::to_string(100 + i) + ".ans", "art\x1a" + record);
    // The key comes while the splash fades in, before the first record is read; the browser
    // then reads them one a turn.
    auto r = runQuorvane({"--headless", "--settings", dir + "/S", "--keys",
                          "Space wait:1500 dump:" + dir + "/D", "--linger", "0", art + "/"},
                         dir);
    EXPECT_EQ(r.exitCode, 0);
    ScreenDump d;
    ASSERT_TRUE(loadDump(dir + "/D", &d));
    // The 28-row browser shows f100's title on its list row and the author on the bottom row. This
    // proves the records were read in the browser after the splash ended.
    EXPECT_EQ(d.rows, 28);
    EXPECT_EQ(d.textAt(4, 20, 8), "f100.ans");  // the first file, on the first list row
    EXPECT_EQ(d.textAt(19, 20, 14), "Harbour Lights");
    EXPECT_EQ(d.textAt(58, 27, 13), "Quorvane team");
}

TEST(Shutdown, ExitScreenFromRowFiveWithStandardGreen) {
    std::string dir = makeTempDir();
    // Two Esc presses with waits between them leave the browser and then the program; the dump is
    // taken of the exit screen.
    auto r =
        runQuorvane({"--headless", "--settings", dir + "/S", "--keys", "wait:600 Esc wait:300 Esc",
                     "--linger", "3000", "--dump", dir + "/D", dir + "/"},
                    dir);
    EXPECT_EQ(r.exitCode, 0);
    ScreenDump d;
    ASSERT_TRUE(loadDump(dir + "/D", &d));
    EXPECT_EQ(d.mode, 3);
    EXPECT_EQ(d.rows, 25);
    // Rows 1 to 4 are blank, and the exit text starts on row 5; its version line sits ten rows
    // further, at index 14.
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(d.text[row - 1], std::string(80, ' ')) << row;
    EXPECT_NE(d.text[4 + 10].find("quorvane 5.0"), std::string::npos);
    // DAC entry 58 holds the standard bright green, 55ff55.
    EXPECT_EQ(d.dac[58], "55ff55");
}

}  // namespace
}  // namespace qv
