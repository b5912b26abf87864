// The malformed-input corpus: every example file cut at many lengths, with flipped bytes and
// with absurd sizes in its headers, plus empty files, directories named like files,
// unreadable files and names with control characters. Each one is opened by the real
// program headless (-V, through the dispatcher) and must leave it running to the exit
// screen with exit status 0, no sanitizer report, and the result box it is known to give.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace qv {
namespace {

using test::loadDump;
using test::makeTempDir;
using test::readFile;
using test::runQuorvane;
using test::ScreenDump;
using test::writeFile;

// One input for a headless run: written into the case directory under name, opened with -V, then
// judged by expectSurvived. An empty boxText skips the box check; a non-empty one must show in at
// least one of the dumps taken during the key script.
struct Case {
    std::string name;     // file name in the case directory
    std::string bytes;    // contents
    std::string boxText;  // a result box that must show, or empty when any (or none) may
};

// Writes the low byte of v first. An offset whose two bytes would pass the end leaves b as it is,
// so an edit aimed at a short or cut example changes nothing instead of writing out of range.
void putLe16(std::string& b, size_t at, unsigned v) {
    if (at + 2 > b.size()) return;
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
// Same bound as putLe16 but with the high byte first, the order JPEG headers use.
void putBe16(std::string& b, size_t at, unsigned v) {
    if (at + 2 > b.size()) return;
    b[at] = static_cast<char>((v >> 8) & 0xFF);
    b[at + 1] = static_cast<char>(v & 0xFF);
}
// Each 16-bit half is bounded on its own: when only two bytes fit at at, just the low half lands.
// For example 0x80000001 becomes the bytes 01 00 00 80.
void putLe32(std::string& b, size_t at, uint32_t v) {
    putLe16(b, at, v & 0xFFFF);
    putLe16(b, at + 2, v >> 16);
}
// Keeps only the low byte of v. An offset such as b.size() - 33 taken on a shorter string wraps to
// a huge value and is skipped here.
void putByte(std::string& b, size_t at, unsigned v) {
    if (at < b.size()) b[at] = static_cast<char>(v);
}

using Edit = std::function<void(std::string&)>;

// Where the first image descriptor of a GIF starts (after the global colour table).
size_t gifImageDescriptor(const std::string& b) {
    // The GIF signature and logical screen descriptor take 13 bytes. If the high bit of byte 10 is
    // set, a global colour table of 2^(N+1) three-byte entries follows, where N is its low three
    // bits; 0x87 gives 3 << 8 = 768 bytes, so the search starts at 781.
    size_t at = 13;
    if (b.size() > 10 && (static_cast<uint8_t>(b[10]) & 0x80))
        at += 3u << ((static_cast<uint8_t>(b[10]) & 7) + 1);
    // An extension is '!' and a label byte, then length-prefixed sub-blocks ending in a zero byte.
    // The inner loop hops over each block by its length plus one, and ++at steps past the zero.
    while (at < b.size() && b[at] == '!') {  // extensions: label, then sub-blocks
        at += 2;
        while (at < b.size() && b[at] != 0) at += 1 + static_cast<uint8_t>(b[at]);
        ++at;
    }
    // The byte here is not checked to be an image separator. Callers take width and height at +5
    // and +7, left and top at +1 and +3, and +10 as the byte after the 10-byte descriptor.
    return at;
}

// The first start-of-frame marker of a JPEG (baseline or progressive).
size_t jpegFrame(const std::string& b) {
    // Starts past the two-byte start-of-image marker and keeps i + 9 inside the file, so the
    // component count at f + 9 that callers touch is in range. FF C0 is baseline and FF C2
    // progressive.
    for (size_t i = 2; i + 9 < b.size(); ++i)
        if (static_cast<uint8_t>(b[i]) == 0xFF &&
            (static_cast<uint8_t>(b[i + 1]) == 0xC0 || static_cast<uint8_t>(b[i + 1]) == 0xC2))
            return i;
    // With no frame marker, each JPEG edit sees npos and leaves its copy whole.
    return std::string::npos;
}

// Absurd header values for each format: widths, heights, counts, offsets, SAUCE widths.
std::vector<std::pair<std::string, Edit>> headerEdits(const std::string& ext) {
    // Each label becomes the case's file name stem and its edit is applied to a fresh copy of the
    // whole example. An extension with no entry is tested only by cuts and flips.
    if (ext == ".gif")
        return {
            {"screen_huge", [](std::string& b) { putLe16(b, 6, 0xFFFF), putLe16(b, 8, 0xFFFF); }},
            {"screen_zero", [](std::string& b) { putLe16(b, 6, 0), putLe16(b, 8, 0); }},
            {"image_huge",
             [](std::string& b) {
                 size_t d = gifImageDescriptor(b);
                 putLe16(b, d + 5, 0xFFFF), putLe16(b, d + 7, 0xFFFF);
             }},
            {"image_offset",
             [](std::string& b) {
                 size_t d = gifImageDescriptor(b);
                 putLe16(b, d + 1, 0xFFF0), putLe16(b, d + 3, 0xFFF0);
             }},
            {"code_size", [](std::string& b) { putByte(b, gifImageDescriptor(b) + 10, 0xFF); }},
        };
    // Fixed BMP offsets: 10 is the pixel data offset, 14 the info header size, 18 and 22 width and
    // height, 28 bits per pixel, 46 colours used. 0x80000000 is the most negative signed 32-bit
    // width.
    if (ext == ".bmp")
        return {
            {"width_huge", [](std::string& b) { putLe32(b, 18, 0x7FFFFFFF); }},
            {"width_negative", [](std::string& b) { putLe32(b, 18, 0x80000000u); }},
            {"height_huge", [](std::string& b) { putLe32(b, 22, 0x80000001u); }},
            {"bits_zero", [](std::string& b) { putLe16(b, 28, 0); }},
            {"bits_odd", [](std::string& b) { putLe16(b, 28, 33); }},
            {"offset_huge", [](std::string& b) { putLe32(b, 10, 0xFFFFFFF0u); }},
            {"colours_huge", [](std::string& b) { putLe32(b, 46, 0xFFFFFFFFu); }},
            {"header_huge", [](std::string& b) { putLe32(b, 14, 0xFFFFFFFFu); }},
        };
    // PCX window corners sit at 4, 6, 8 and 10, bits per pixel at 3, planes at 65 and bytes per
    // line at 66. window_inverted makes the minimum corner larger than the maximum.
    if (ext == ".pcx")
        return {
            {"window_huge", [](std::string& b) { putLe16(b, 8, 0xFFFF), putLe16(b, 10, 0xFFFF); }},
            {"window_inverted",
             [](std::string& b) { putLe16(b, 4, 0xFFFF), putLe16(b, 6, 0xFFFF); }},
            {"line_zero", [](std::string& b) { putLe16(b, 66, 0); }},
            {"line_huge", [](std::string& b) { putLe16(b, 66, 0xFFFF); }},
            {"planes", [](std::string& b) { putByte(b, 65, 0xFF); }},
            {"bits", [](std::string& b) { putByte(b, 3, 0xFF); }},
        };
    // segment_length overwrites the length of whichever segment directly follows the
    // start-of-image marker.
    if (ext == ".jpg")
        return {
            {"frame_huge",
             [](std::string& b) {
                 size_t f = jpegFrame(b);
                 if (f != std::string::npos) putBe16(b, f + 5, 0xFFFF), putBe16(b, f + 7, 0xFFFF);
             }},
            {"frame_zero",
             [](std::string& b) {
                 size_t f = jpegFrame(b);
                 if (f != std::string::npos) putBe16(b, f + 5, 0), putBe16(b, f + 7, 0);
             }},
            {"components",
             [](std::string& b) {
                 size_t f = jpegFrame(b);
                 if (f != std::string::npos) putByte(b, f + 9, 0xFF);
             }},
            {"segment_length", [](std::string& b) { putBe16(b, 4, 0xFFFF); }},
        };
    // Offsets 33 and 32 from the end are where a trailing 128-byte SAUCE record keeps its file
    // type byte and first type-info word.
    if (ext == ".bin")
        return {
            {"sauce_filetype_max", [](std::string& b) { putByte(b, b.size() - 33, 0xFF); }},
            {"sauce_tinfo_max",
             [](std::string& b) {
                 putByte(b, b.size() - 33, 0), putLe16(b, b.size() - 32, 0xFFFF);
             }},
            {"sauce_width_one",
             [](std::string& b) { putByte(b, b.size() - 33, 0), putLe16(b, b.size() - 32, 1); }},
        };
    // The cursor position parameters overflow any 32-bit integer. many_params builds a single
    // sequence of 4003 bytes.
    if (ext == ".ans" || ext == ".ice")
        return {
            {"huge_params",
             [](std::string& b) {
                 // Inserted before the art, so the parser meets it before any real content.
                 b.insert(0, "\x1b[99999999999;99999999999H\x1b[65535C\x1b[65535B\x1b[65535A");
             }},
            {"many_params",
             [](std::string& b) {
                 std::string seq = "\x1b[";
                 for (int i = 0; i < 2000; ++i) seq += "1;";
                 b.insert(0, seq + "m");
             }},
            {"sauce_wide",
             [](std::string& b) {
                 std::string rec = "SAUCE00" + std::string(87, ' ') + "20240101";
                 rec.resize(128, '\0');
                 // The record is zero-padded to 128 bytes. The writes at 96 and 98 set both
                 // type-info words to 0xFFFF.
                 rec[94] = 1, rec[95] = 1;  // character, ANSI
                 putLe16(rec, 96, 0xFFFF), putLe16(rec, 98, 0xFFFF);
                 b += '\x1a' + rec;
             }},
        };
    // long_text puts a 5000-character command line ahead of the example.
    if (ext == ".rip")
        return {
            {"huge_counts", [](std::string& b) { b.insert(0, "!|PZZ0000|pZZ|lZZ0101|\r\n"); }},
            {"huge_coordinates",
             [](std::string& b) {
                 b.insert(0, "!|LZZZZZZZZ|RZZZZZZZZ|CZZZZZZ|OZZZZZZZZZZZZ|\r\n");
             }},
            {"long_text",
             [](std::string& b) { b.insert(0, "!|T" + std::string(5000, 'x') + "\r\n"); }},
        };
    // Formats not named above, such as .txt and .png, get no header edits.
    return {};
}

// Lower-cased so that an upper-case name picks the same edits. The result keeps its dot and is
// empty for a name without one.
std::string extensionOf(const std::string& name) {
    std::string ext = std::filesystem::path(name).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    return ext;
}

// The corpus of one example file: cut, flipped and with absurd header values.
std::vector<Case> casesFor(const std::string& exampleName) {
    const std::string whole = readFile(test::sourceDir() + "/examples/" + exampleName);
    const std::string ext = extensionOf(exampleName);
    std::vector<Case> cases;
    // A fixed ladder of small lengths around common header sizes, then quarter and half lengths,
    // then lengths just short of the end.
    std::vector<size_t> cuts = {0, 1, 2, 3, 7, 8, 16, 17, 32, 64, 127, 128, 129, 130, 512, 1024};
    for (size_t part : {4u, 2u}) cuts.push_back(whole.size() / part);
    // On a file shorter than back the subtraction wraps to a huge length, and the n >= size check
    // below drops it.
    for (size_t back : {129u, 128u, 33u, 1u}) cuts.push_back(whole.size() - back);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (size_t n : cuts) {
        // The uncut length is skipped, as is every cut at or past the end. A 1000-byte file adds
        // 250, 500, 871, 872, 967 and 999, while 1024 drops out.
        if (n >= whole.size()) continue;
        cases.push_back({"cut" + std::to_string(n) + ext, whole.substr(0, n), ""});
    }
    // Seeded by the file's size, so each example gets the same flips on every run and a failure
    // can be repeated.
    std::mt19937 random(static_cast<uint32_t>(whole.size()));
    for (int variant = 0; variant < 4; ++variant) {
        std::string b = whole;
        // Headers live at the start (or, for SAUCE, at the end): flip there and in the body.
        for (int i = 0; i < 12; ++i) {
            size_t region = std::min<size_t>(b.size(), 1024);
            // Of the twelve flips, four land anywhere, four in the first 1024 bytes and four in
            // the last 160. Each flips one bit, so two hits on the same bit undo each other.
            size_t at = i % 3 == 0   ? random() % b.size()
                        : i % 3 == 1 ? random() % region
                                     : b.size() - 1 - random() % std::min<size_t>(b.size(), 160);
            b[at] = static_cast<char>(b[at] ^ (1u << (random() % 8)));
        }
        cases.push_back({"flip" + std::to_string(variant) + ext, b, ""});
    }
    for (auto& [label, edit] : headerEdits(ext)) {
        std::string b = whole;
        edit(b);
        cases.push_back({label + ext, b, ""});
    }
    return cases;
}

// Runs the program on one file with -V; the key script ends any wait, and dumps the screen
// before and after the first Esc so a result box is seen whether it came at once or after
// the viewer.
struct Outcome {
    // Exit status and stderr of the run.
    test::RunResult run;
    std::vector<ScreenDump> seen;  // the dumps that were written, in order
    // The dump written at the end of the run, valid only when hasEnd is true.
    ScreenDump end;
    bool hasEnd = false;
};

Outcome openHeadless(const std::string& dir, const std::string& name) {
    // The dumps and the settings file sit outside the case directory. They are removed first, so a
    // dump left by the previous case is never loaded as this one's.
    const std::string a = dir + "/../a.json", b = dir + "/../b.json", end = dir + "/../end.json";
    for (const auto& f : {a, b, end}) std::filesystem::remove(f);
    Outcome o;
    // The dump at 2.5 s catches a box shown at once; the one after the first Esc catches a box
    // shown once the viewer closes. The later Escs clear whatever still waits.
    o.run = runQuorvane(
        {"--headless", "--settings", dir + "/../S", "--linger", "3000", "--dump", end, "--keys",
         "wait:2500 dump:" + a + " Esc wait:400 dump:" + b +
             " Esc wait:400 Esc wait:400 Esc wait:400 Esc",
         "-V", name},
        dir);
    // A dump that was not written is skipped, so seen holds zero, one or two screens.
    for (const auto& f : {a, b}) {
        ScreenDump d;
        if (loadDump(f, &d)) o.seen.push_back(d);
    }
    o.hasEnd = loadDump(end, &o.end);
    return o;
}

// Searches row by row, so text split across two rows is not found.
bool showsText(const ScreenDump& d, const std::string& text) {
    for (const auto& row : d.text)
        if (row.find(text) != std::string::npos) return true;
    return false;
}

// What every file must give: the program survives and comes back to its exit screen.
void expectSurvived(const Outcome& o, const Case& c) {
    EXPECT_EQ(o.run.exitCode, 0) << c.name << "\n" << o.run.err;
    // Stderr is scanned for reports: "runtime error" is how UndefinedBehaviorSanitizer reports.
    EXPECT_EQ(o.run.err.find("Sanitizer"), std::string::npos) << c.name << "\n" << o.run.err;
    EXPECT_EQ(o.run.err.find("runtime error"), std::string::npos) << c.name << "\n" << o.run.err;
    // ASSERT returns from this helper only: the end screen is never read when missing, and the
    // caller's loop goes on to the next case.
    ASSERT_TRUE(o.hasEnd) << c.name;
    // Mode 3 is the PC's standard colour text mode.
    EXPECT_EQ(o.end.mode, 3) << c.name;
    EXPECT_TRUE(showsText(o.end, "the ultimate viewing experience"))
        << c.name << ": the run did not come back to the exit screen";
    if (!c.boxText.empty()) {
        bool shown = false;
        // Either dump may show the box, since it can come at once or only after the viewer.
        for (const auto& d : o.seen) shown = shown || showsText(d, c.boxText);
        EXPECT_TRUE(shown) << c.name << ": expected the box \"" << c.boxText << "\"";
    }
}

// Leaks end the program with a failure status, so every run is a leak check too.
void checkLeaksInChildren() {
    ::setenv("ASAN_OPTIONS", "detect_leaks=1", 0);
}

class MalformedExample : public ::testing::TestWithParam<std::string> {};

// Cases run one after another; each file is removed after its run, so the directory holds one case
// file at a time.
TEST_P(MalformedExample, EveryDamagedFormSurvivesAndReturns) {
    checkLeaksInChildren();
    const std::string dir = makeTempDir() + "/files";
    std::filesystem::create_directories(dir);
    for (const Case& c : casesFor(GetParam())) {
        writeFile(dir + "/" + c.name, c.bytes);
        expectSurvived(openHeadless(dir, c.name), c);
        std::filesystem::remove(dir + "/" + c.name);
    }
}

// Only regular files count, sorted so the instances keep a stable order.
std::vector<std::string> exampleNames() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(test::sourceDir() + "/examples"))
        if (e.is_regular_file()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Test names may hold only letters, digits and underscores, so "night_tower.ans" becomes
// "night_tower_ans".
INSTANTIATE_TEST_SUITE_P(Examples, MalformedExample, ::testing::ValuesIn(exampleNames()),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(MalformedFiles, EmptyFilesOfEveryKind) {
    checkLeaksInChildren();
    const std::string dir = makeTempDir() + "/files";
    std::filesystem::create_directories(dir);
    for (const char* ext :
         {".ans", ".ice", ".txt", ".bin", ".rip", ".gif", ".bmp", ".pcx", ".jpg", ".png"}) {
        const std::string ext_s = ext;
        // An empty dump holds no row at any width: a passing notice says so.
        Case c{"empty" + ext_s, "", ""};
        writeFile(dir + "/" + c.name, c.bytes);
        expectSurvived(openHeadless(dir, c.name), c);
    }
}

// create_directories also makes the files directory itself. The box check is empty, but no dump
// may show the error box.
TEST(MalformedFiles, DirectoriesNamedLikeFilesAreNotOpened) {
    checkLeaksInChildren();
    const std::string dir = makeTempDir() + "/files";
    for (const char* name : {"dir.ans", "dir.bin", "dir.rip", "dir.gif", "dir.jpg"}) {
        std::filesystem::create_directories(dir + "/" + name);
        Outcome o = openHeadless(dir, name);
        expectSurvived(o, {name, "", ""});
        for (const auto& d : o.seen) EXPECT_FALSE(showsText(d, "There was an error")) << name;
    }
}

// Files that cannot be read: without read permission (root reads them anyway) and pipes
// named like files, which a read would wait on for ever.
TEST(MalformedFiles, UnreadableFilesGiveTheOpenErrorBox) {
    checkLeaksInChildren();
    const std::string dir = makeTempDir() + "/files";
    std::filesystem::create_directories(dir);
    std::vector<std::string> names;
    // A read from a pipe with no writer would wait for ever, so these must be turned away before
    // any read.
    for (const char* name : {"pipe.ans", "pipe.bin", "pipe.rip", "pipe.gif", "pipe.jpg"}) {
        ASSERT_EQ(::mkfifo((dir + "/" + name).c_str(), 0644), 0);
        names.push_back(name);
    }
    // Root ignores file modes, so the locked files would open and the error box would not show.
    if (::geteuid() != 0) {
        for (const char* name : {"locked.ans", "locked.bin", "locked.rip", "locked.gif"}) {
            writeFile(dir + "/" + name, "data");
            ::chmod((dir + "/" + name).c_str(), 0);
            names.push_back(name);
        }
    }
    for (const std::string& name : names)
        expectSurvived(openHeadless(dir, name), {name, "", "There was an error opening the"});
}

TEST(MalformedFiles, NamesWithControlCharacters) {
    checkLeaksInChildren();
    const std::string dir = makeTempDir() + "/files";
    std::filesystem::create_directories(dir);
    const std::string art = readFile(test::sourceDir() + "/examples/night_tower.ans");
    // Each name gets a copy of the same art, so only the name differs between runs.
    for (const std::string& name :
         {std::string("bell\x07.ans"), std::string("esc\x1b[2J.ans"), std::string("tab\there.txt"),
          std::string("line\nbreak.ans"), std::string("\x7f\x01\x02.bin"),
          std::string("high\xff\xfe.ans")}) {
        writeFile(dir + "/" + name, art);
        expectSurvived(openHeadless(dir, name), {name, "", ""});
    }
}

// Small files of the text formats beside ANSI and BIN, made here: each whole, cut at
// several lengths, with flipped bytes and with absurd header values, and empty.
std::vector<Case> textFormatCases() {
    // cells is 400 pairs, 800 bytes: a character cycling through four values from 0xB0, then i as
    // the attribute.
    std::string font(4096, '\x18'), palette(48, '\x2A');
    std::string cells;
    for (int i = 0; i < 400; ++i) cells += {char(0xB0 + i % 4), char(i)};
    // The explicit length keeps the embedded zero bytes, where a plain literal would stop.
    std::string xb = std::string("XBIN\x1A\x50\0\x05\0\x10\x0F", 11) + palette + font;
    for (int r = 0; r < 5; ++r) xb += std::string("\xCF\xDB\x1E", 3) + "\x0F" + cells.substr(0, 32);
    std::string idf = std::string(
                          "\x04"
                          "1.4\0\0\0\0\x4F\0\x04\0",
                          12) +
                      cells + std::string("\x01\0\xFF\0\xB1\x4E", 6) + font + palette;
    // The block is repeated 100 times, 21 bytes each, so the file is 2109 bytes.
    std::string tnd = "\x18TUNDRA24";
    for (int i = 0; i < 100; ++i)
        tnd += std::string("\x06\xDB\0\x10\x80\xF0\0\x20\x20\x20", 10) + "ab" +
               std::string("\x01\0\0\0\x03\0\0\0\x05", 9);
    std::string pcb, avt;
    // Fifty lines of each; the hex digit in the PCBoard code cycles with i.
    for (int i = 0; i < 50; ++i) {
        pcb += "@X1F@@@POS:70@@CLS@@X" + std::string(1, "0123456789ABCDEF"[i % 16]) + "Ex\r\n";
        avt += std::string("\x16\x01\x1F\x19\xDB\x50\x16\x08\x05\x05\x16\x07\x0C", 13) + "\r\n";
    }
    // A format's name, its whole sample and the header edits applied to copies of it.
    struct Format {
        const char* ext;
        std::string whole;
        std::vector<std::pair<std::string, Edit>> edits;
    } formats[] = {
        {".xb",
         xb,
         {{"size_huge", [](std::string& b) { putLe16(b, 5, 0xFFFF), putLe16(b, 7, 0xFFFF); }},
          {"font_zero", [](std::string& b) { putByte(b, 9, 0); }},
          {"font_huge", [](std::string& b) { putByte(b, 9, 0xFF), putByte(b, 10, 0x1F); }}}},
        {".adf", std::string(1, '\x01') + std::string(192, '\x15') + font + cells, {}},
        {".idf",
         idf,
         {{"window_huge", [](std::string& b) { putLe16(b, 8, 0xFFFF); }},
          {"window_inverted", [](std::string& b) { putLe16(b, 4, 0x50); }}}},
        {".tnd",
         tnd,
         {{"position_huge",
           [](std::string& b) { b.insert(9, "\x01\x7F\xFF\xFF\xFF\x7F\xFF\xFF\xFF"); }}}},
        {".pcb",
         pcb,
         {{"long_code", [](std::string& b) { b.insert(0, std::string("@").append(5000, 'A')); }}}},
        {".avt", avt, {{"cut_goto", [](std::string& b) { b += "\x16\x08"; }}}},
    };
    std::vector<Case> cases;
    for (Format& f : formats) {
        cases.push_back({std::string("whole") + f.ext, f.whole, ""});
        cases.push_back({std::string("empty") + f.ext, "", ""});
        // Cuts at or past the sample's size are skipped.
        for (size_t n : {size_t{5}, size_t{11}, size_t{60}, f.whole.size() / 2, f.whole.size() - 1})
            if (n < f.whole.size())
                cases.push_back({"cut" + std::to_string(n) + f.ext, f.whole.substr(0, n), ""});
        // Even flips fall in the first 64 bytes, where headers are, and odd ones anywhere. As
        // before, the seed is the size, so runs repeat.
        std::mt19937 random(static_cast<uint32_t>(f.whole.size()));
        std::string flipped = f.whole;
        for (int i = 0; i < 12; ++i) {
            const size_t at =
                i % 2 ? random() % flipped.size() : random() % std::min<size_t>(flipped.size(), 64);
            flipped[at] = static_cast<char>(flipped[at] ^ (1u << (random() % 8)));
        }
        cases.push_back({std::string("flip") + f.ext, flipped, ""});
        for (auto& [label, edit] : f.edits) {
            std::string b = f.whole;
            edit(b);
            cases.push_back({label + f.ext, b, ""});
        }
    }
    return cases;
}

// All cases run in one test, each file removed after its run.
TEST(MalformedFiles, TextFormatsBesideAnsiAndBin) {
    checkLeaksInChildren();
    const std::string dir = makeTempDir() + "/files";
    std::filesystem::create_directories(dir);
    for (const Case& c : textFormatCases()) {
        writeFile(dir + "/" + c.name, c.bytes);
        expectSurvived(openHeadless(dir, c.name), c);
        std::filesystem::remove(dir + "/" + c.name);
    }
}

}  // namespace
}  // namespace qv
