// End-to-end runs of the real program headless over small fixture directories: the file
// list's order and sorting, the list window's keys, SAUCE titles, masks, the fallback when a
// directory cannot be read, directory changes, the view-files run and the message boxes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "screen/settings.h"
#include "support/run_program.h"

namespace qv::test {
namespace {

// Runs a browse of `dir` (as the working directory, no file names) with the key script;
// the first key ends the splash. Returns the dump written at the end of the script.
ScreenDump browse(const std::string& dir, const std::string& keys,
                  const std::vector<std::string>& extra = {}) {
    const std::string dumpPath = dir + "/../dump.json";
    std::vector<std::string> args = {"--headless",
                                     "--linger",
                                     "100",
                                     "--settings",
                                     dir + "/../settings.dat",
                                     "--keys",
                                     "Esc wait:300 " + keys + " wait:300 dump:" + dumpPath};
    args.insert(args.end(), extra.begin(), extra.end());
    RunResult run = runQuorvane(args, dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ScreenDump dump;
    EXPECT_TRUE(loadDump(dumpPath, &dump)) << run.err;
    return dump;
}

// A fixture directory inside a fresh temporary directory (the settings and dumps go beside
// it, so they are not listed).
std::string fixture(const std::vector<std::string>& files,
                    const std::vector<std::string>& dirs = {}) {
    const std::string dir = makeTempDir() + "/list";
    ::mkdir(dir.c_str(), 0755);
    for (const std::string& d : dirs) ::mkdir((dir + "/" + d).c_str(), 0755);
    for (const std::string& f : files) writeFile(dir + "/" + f, "text\r\n");
    return dir;
}

void writeSettings(const std::string& dir, int sortMode) {
    Settings s;
    s.setSortMode(sortMode);
    writeFile(dir + "/../settings.dat", std::string(s.bytes().begin(), s.bytes().end()));
}

std::string trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The names on the list rows 20-27 (blank rows included, trailing blanks removed).
std::vector<std::string> listNames(const ScreenDump& d, int rows = 8) {
    std::vector<std::string> names;
    for (int row = 20; row < 20 + rows; ++row) names.push_back(trim(d.textAt(4, row, 12)));
    return names;
}

// The screen row of the cursor bar, 0 when there is none.
int cursorScreenRow(const ScreenDump& d) {
    for (int row = 20; row <= 27; ++row) {
        if (d.attrAt(4, row) == 0x0A && d.attrAt(18, row) == 0x0A && d.attrAt(57, row) == 0x0A)
            return row;
    }
    return 0;
}

TEST(BrowserList, ExtensionSortPutsDirectoriesFirstThenRunsByBaseName) {
    const std::string dir = fixture({"x.ans", "a.gif", "b.ans", "c.gif"}, {"b", "a"});
    const ScreenDump d = browse(dir, "Home");
    EXPECT_EQ(listNames(d, 7),
              (std::vector<std::string>{"..", "a", "b", "b.ans", "x.ans", "a.gif", "c.gif"}));
    EXPECT_EQ(trim(d.textAt(19, 21, 35)), "[directory]");
    EXPECT_EQ(d.textAt(75, 18, 4), "Ext ");
    EXPECT_EQ(d.attrAt(4, 20), 0x0A);
}

TEST(BrowserList, SortNoneShowsTheOrderTheQuickSortLeaves) {
    const std::string dir = fixture({"x.ans", "a.gif", "b.ans", "c.gif"}, {"b", "a"});
    writeSettings(dir, 0);
    const ScreenDump d = browse(dir, "Home");
    EXPECT_EQ(listNames(d, 7),
              (std::vector<std::string>{"..", "a", "b", "c.gif", "x.ans", "a.gif", "b.ans"}));
    EXPECT_EQ(d.textAt(75, 18, 4), "None");
}

TEST(BrowserList, F8ResortsForNameAndExtensionButNotForNone) {
    const std::string dir = fixture({"x.ans", "a.gif", "b.ans", "c.gif"}, {"b", "a"});
    writeSettings(dir, 0);
    // None -> Name: re-sorted, the cursor on the first file on window row 1.
    ScreenDump d = browse(dir, "End F8");
    EXPECT_EQ(listNames(d, 4), (std::vector<std::string>{"a.gif", "b.ans", "c.gif", "x.ans"}));
    EXPECT_EQ(cursorScreenRow(d), 20);
    EXPECT_EQ(d.textAt(75, 18, 4), "Name");
    // Name -> Extension -> None: the last change keeps the extension order.
    d = browse(dir, "F8 F8 F8 Home");
    EXPECT_EQ(listNames(d, 7),
              (std::vector<std::string>{"..", "a", "b", "b.ans", "x.ans", "a.gif", "c.gif"}));
    EXPECT_EQ(d.textAt(75, 18, 4), "None");
}

TEST(BrowserKeys, PagingAndEndsMoveAsSpecified) {
    std::vector<std::string> files;
    for (int i = 1; i <= 19; ++i)
        files.push_back((i < 10 ? "f0" : "f") + std::to_string(i) + ".ans");
    const std::string dir = fixture(files);  // 20 entries: ".." and f01-f19
    struct Case {
        const char* keys;
        const char* firstRow;  // name on screen row 20
        int cursorRow;         // screen row of the bar
    };
    const Case cases[] = {
        {"PgDn PgDn", "f12.ans", 20},      // entry 9 on row 1 -> entry 13, showing 13-20
        {"End", "f12.ans", 27},            // the last entry on window row 8
        {"End Home", "..", 20},            // the first entry on window row 1
        {"Down*5 PgUp", "..", 20},         // from entry 7: entry 1 on window row 1
        {"Down*6 PgUp", "..", 20},         // from entry 8: also entry 1 on window row 1
        {"End PgUp", "f05.ans", 27},       // entry 20 -> 13, the bar stays on window row 8
        {"End Down Down", "f12.ans", 27},  // nothing below the last entry
        {"Home Up", "..", 20},             // nothing above the first
    };
    for (const Case& c : cases) {
        const ScreenDump d = browse(dir, c.keys);
        EXPECT_EQ(listNames(d, 1)[0], c.firstRow) << c.keys;
        EXPECT_EQ(cursorScreenRow(d), c.cursorRow) << c.keys;
    }
}

TEST(BrowserKeys, ShortListEndAndPageDown) {
    const std::string dir = fixture({"one.ans", "two.ans"});  // 3 entries with ".."
    EXPECT_EQ(cursorScreenRow(browse(dir, "End")), 22);
    EXPECT_EQ(cursorScreenRow(browse(dir, "Home PgDn")), 22);
}

TEST(BrowserKeys, SpaceTagsFilesOnlyAndStaysOnTheLastEntry) {
    const std::string dir = fixture({"one.ans", "two.ans"});
    ScreenDump d = browse(dir, "End Space");
    EXPECT_EQ(d.textAt(3, 22, 1), "\u221A");  // the check mark
    EXPECT_EQ(d.attrAt(3, 22), 0x08);
    EXPECT_EQ(cursorScreenRow(d), 22);
    d = browse(dir, "Home Space");  // on ".." only moves down
    EXPECT_EQ(d.textAt(3, 20, 1), " ");
    EXPECT_EQ(cursorScreenRow(d), 21);
}

std::string sauce(const std::string& title, const std::string& author) {
    std::string record = "SAUCE00";
    record += (title + std::string(35, ' ')).substr(0, 35);
    record += (author + std::string(20, ' ')).substr(0, 20);
    record.resize(128, '\0');
    return record;
}

TEST(BrowserSauce, TitlesAndAuthorsOfFilesLongerThanOneRecord) {
    const std::string dir = fixture({"plain.ans"});
    writeFile(dir + "/exact.ans", sauce("Not Examined", "Nobody"));  // 128 bytes
    // append, not "x" + std::string: GCC 12 warns falsely (-Werror=restrict) on the latter.
    writeFile(dir + "/longer.ans",
              std::string("x").append(sauce("Examined Title", "Artist")));  // 129
    const ScreenDump d = browse(dir, "Home");
    ASSERT_EQ(listNames(d, 4),
              (std::vector<std::string>{"..", "exact.ans", "longer.ans", "plain.ans"}));
    EXPECT_EQ(trim(d.textAt(19, 21, 35)), "");
    EXPECT_EQ(trim(d.textAt(19, 22, 35)), "Examined Title");
    EXPECT_EQ(trim(d.textAt(58, 22, 20)), "Artist");
    EXPECT_EQ(trim(d.textAt(19, 23, 35)), "");
}

TEST(BrowserList, AFileMatchingTwoMasksIsListedTwice) {
    const std::string dir = fixture({"one.ans", "two.txt"});
    const ScreenDump d = browse(dir, "Home", {"*.ANS", "*.*"});
    EXPECT_EQ(listNames(d, 5),
              (std::vector<std::string>{"..", "one.ans", "one.ans", "two.txt", ""}));
}

TEST(BrowserList, LongCommandLineNamesListInFullAndShowCutToTwelveCells) {
    const std::string dir = fixture({"a-very-long-file-name.ans", "a-very-long-other.ans"});
    const ScreenDump d = browse(dir, "Home", {"a-very-long-file-name.ans"});
    EXPECT_EQ(listNames(d, 3), (std::vector<std::string>{"..", "a-very-long-", ""}));
}

// A name longer than its 12 cells gets a mark after them, and while it is selected the
// window's bottom frame shows it whole (cut with the mark where even the frame is too short);
// other entries leave the frame bare.
TEST(BrowserList, LongNamesAreMarkedAndShownWholeOnTheStatusLine) {
    const std::string longest = std::string(90, 'z') + ".ans";
    const std::string dir = fixture({"a-very-long-file-name-indeed.ans", "short.ans", longest});
    const std::u32string frame =
        U"└───────────────┴──────────────────────────────────────┴───────────────────────┘";
    struct Case {
        const char* keys;
        std::string status;  // from column 3 of row 28, "" for the bare frame
    } cases[] = {
        {"Home Down", " a-very-long-file-name-indeed.ans "},
        {"Home Down Down", ""},
        {"End", " " + std::string(72, 'z') + "» "},
        {"Home", ""},
    };
    for (const Case& c : cases) {
        const ScreenDump d = browse(dir, c.keys);
        EXPECT_EQ(d.textAt(4, 21, 13), "a-very-long-»") << c.keys;
        EXPECT_EQ(d.textAt(4, 22, 13), "short.ans    ") << c.keys;
        EXPECT_EQ(d.textAt(16, 20, 1), " ") << c.keys;  // ".." has no mark
        if (c.status.empty()) {
            EXPECT_EQ(d.row32(28), frame) << c.keys;
        } else {
            EXPECT_EQ(d.textAt(3, 28, 75).substr(0, c.status.size()), c.status) << c.keys;
            EXPECT_EQ(d.attrAt(4, 28), 0x0B) << c.keys;
            EXPECT_EQ(d.row32(28).back(), U'┘') << c.keys;
        }
    }
}

TEST(BrowserList, UnreadableDirectoryFallsBackToTheRoot) {
    const std::string dir = fixture({});
    const ScreenDump d = browse(dir, "Home", {"missing/x.ans"});
    EXPECT_EQ(trim(d.textAt(15, 17, 60)), std::string(24, ' ') + "/");  // centred at column 39
    bool anyEntry = false;
    for (const std::string& name : listNames(d)) anyEntry = anyEntry || !name.empty();
    EXPECT_TRUE(anyEntry);
}

TEST(BrowserDirectories, EnterAndLeave) {
    const std::string dir = fixture({"top.ans"}, {"sub"});
    writeFile(dir + "/sub/inner.ans", "inner");
    const std::string inside = dir + "/../inside.json", back = dir + "/../back.json";
    // Into sub with Right; Right on ".." does nothing, Enter on it goes back up; Left goes
    // up once more.
    const ScreenDump up = browse(dir, "Home Down Right wait:300 dump:" + inside +
                                          " Home Right Enter wait:300 dump:" + back + " Left");
    ScreenDump in, b;
    ASSERT_TRUE(loadDump(inside, &in));
    ASSERT_TRUE(loadDump(back, &b));
    EXPECT_EQ(trim(in.text[16]).substr(trim(in.text[16]).size() - 10), "/list/sub/");
    EXPECT_EQ(listNames(in, 2), (std::vector<std::string>{"inner.ans", ""}));
    EXPECT_EQ(trim(b.text[16]).substr(trim(b.text[16]).size() - 6), "/list/");
    EXPECT_EQ(listNames(b, 1)[0], "top.ans");
    const std::string parent = trim(up.text[16]);
    EXPECT_EQ(parent.find("/list"), std::string::npos) << parent;
    EXPECT_EQ(parent.back(), '/');
}

// The frame of a message box: corners and edges in code page 437 line characters.
void expectFrame(const ScreenDump& d, int x1, int y1, int x2, int y2) {
    EXPECT_EQ(d.textAt(x1, y1, 1), "\u250C");
    EXPECT_EQ(d.textAt(x1 + 1, y1, 1), "\u2500");
    EXPECT_EQ(d.textAt(x2 - 1, y1, 1), "\u2556");
    EXPECT_EQ(d.textAt(x1, y1 + 1, 1), "\u2502");
    EXPECT_EQ(d.textAt(x2 - 1, y1 + 1, 1), "\u2551");
    EXPECT_EQ(d.textAt(x1, y2, 1), "\u2514");
    EXPECT_EQ(d.textAt(x2 - 2, y2, 1), "\u2550");
    EXPECT_EQ(d.textAt(x2 - 1, y2, 1), "\u255D");
    EXPECT_EQ(d.attrAt(x1, y1), 0x8B);
    EXPECT_EQ(d.attrAt(x2 - 1, y2), 0x8B);
    EXPECT_NE(d.attrAt(x2, y1), 0x8B);
}

TEST(BrowserBoxes, PictureWithoutVesaShowsTheVesaBoxAndRestoresTheScreen) {
    const std::string dir = fixture({"pic.gif"});
    const std::string before = dir + "/../before.json", box = dir + "/../box.json";
    const ScreenDump after = browse(
        dir, "dump:" + before + " Enter wait:300 dump:" + box + " Space", {"--machine", "no-vesa"});
    ScreenDump b, x;
    ASSERT_TRUE(loadDump(before, &b));
    ASSERT_TRUE(loadDump(box, &x));
    expectFrame(x, 22, 12, 61, 17);
    EXPECT_EQ(x.textAt(24, 14, 35), "Sorry, your video card must support");
    EXPECT_EQ(x.textAt(30, 15, 24), "VESA for this operation.");
    EXPECT_EQ(x.text[10], b.text[10]);  // row 11 is not part of the box
    for (int row = 12; row <= 17; ++row) {
        EXPECT_EQ(after.text[row - 1], b.text[row - 1]) << row;
        EXPECT_EQ(after.attr[row - 1], b.attr[row - 1]) << row;
    }
}

TEST(BrowserBoxes, FileThatCannotBeOpenedShowsTheOpenErrorBox) {
    const std::string dir = fixture({});
    ASSERT_EQ(::mkfifo((dir + "/pipe.ans").c_str(), 0644), 0);
    const std::string before = dir + "/../before.json", box = dir + "/../box.json";
    const ScreenDump after =
        browse(dir, "dump:" + before + " Enter wait:300 dump:" + box + " Space");
    ScreenDump b, x;
    ASSERT_TRUE(loadDump(before, &b));
    ASSERT_TRUE(loadDump(box, &x));
    expectFrame(x, 22, 12, 60, 17);
    EXPECT_EQ(x.textAt(26, 14, 30), "There was an error opening the");
    EXPECT_EQ(x.textAt(24, 15, 34), "specified file. Sharing violation?");
    for (int row = 12; row <= 17; ++row) EXPECT_EQ(after.attr[row - 1], b.attr[row - 1]) << row;
}

TEST(ViewFiles, NamesWithADirectoryAreLookedUpThere) {
    const std::string dir = fixture({"pic.gif"});
    const std::string box = dir + "/../box.json";
    RunResult run =
        runQuorvane({"--headless", "--linger", "100", "--settings", dir + "/../s.dat", "--machine",
                     "no-vesa", "--keys", "wait:500 dump:" + box + " Space", "-V", "list/PIC.GIF"},
                    dir + "/..");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ScreenDump x;
    ASSERT_TRUE(loadDump(box, &x)) << run.err;
    EXPECT_EQ(x.textAt(24, 14, 35), "Sorry, your video card must support");
}

// A picture its decoder refuses: the read-error box, and the decoder's reason on a line of
// its own in it.
TEST(ViewFiles, APictureThatCannotBeReadSaysWhy) {
    const std::string dir = fixture({"bad.bmp"});
    const std::string box = dir + "/../box.json";
    RunResult run = runQuorvane({"--headless", "--linger", "100", "--settings", dir + "/../s.dat",
                                 "--keys", "wait:500 dump:" + box + " Space", "-V", "bad.bmp"},
                                dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ScreenDump x;
    ASSERT_TRUE(loadDump(box, &x)) << run.err;
    EXPECT_EQ(x.textAt(26, 14, 30), "There was an error reading the");
    EXPECT_EQ(x.textAt(31, 16, 19), "no bitmap signature");
}

TEST(BrowserDrives, CtrlCListsTheRootAndOtherLettersDoNothing) {
    const std::string dir = fixture({"a.ans"});
    const std::string other = dir + "/../other.json";
    const ScreenDump root = browse(dir, "Ctrl+Z Ctrl+A wait:200 dump:" + other + " Ctrl+C");
    ScreenDump o;
    ASSERT_TRUE(loadDump(other, &o));
    EXPECT_NE(o.text[16].find("/list/"), std::string::npos) << o.text[16];
    EXPECT_EQ(trim(root.textAt(15, 17, 60)), std::string(24, ' ') + "/");
}

TEST(ViewFiles, ListFileSkipsLinesWithSemicolons) {
    const std::string dir = fixture({"a.gif", "b.gif", "c.gif"});
    writeFile(dir + "/list.txt", "a.gif\n; a remark line\nb.gif ; shown? no\n  \tc.gif\n");
    const std::string d1 = dir + "/../1.json", d2 = dir + "/../2.json", d3 = dir + "/../3.json";
    RunResult run = runQuorvane(
        {"--headless", "--linger", "100", "--settings", dir + "/../s.dat", "--machine", "no-vesa",
         "--keys", "wait:500 dump:" + d1 + " Space wait:500 dump:" + d2 + " Space", "--dump", d3,
         "@list.txt"},
        dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ScreenDump x1, x2, x3;
    ASSERT_TRUE(loadDump(d1, &x1)) << run.err;
    ASSERT_TRUE(loadDump(d2, &x2)) << run.err;
    ASSERT_TRUE(loadDump(d3, &x3)) << run.err;
    EXPECT_EQ(x1.textAt(24, 14, 35), "Sorry, your video card must support");  // a.gif
    EXPECT_EQ(x2.textAt(24, 14, 35), "Sorry, your video card must support");  // c.gif
    // No third box: the run has ended on the exit screen.
    EXPECT_NE(x3.textAt(24, 14, 35), "Sorry, your video card must support");
}

}  // namespace
}  // namespace qv::test
