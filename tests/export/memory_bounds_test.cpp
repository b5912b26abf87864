// The worst single inputs for memory, each exported, thumbnailed and viewed by the real
// program in a child process whose address space is limited to 1 GB: every run finishes or
// refuses with its limit named in the message, and none is killed by the system. The files
// are small: headers and SAUCE records that claim far more than the bytes they bring, and
// codes that move the cursor far for a few bytes.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/text_sauce_test.h"
#include "support/write_zip.h"

#if defined(__SANITIZE_ADDRESS__)
#define QV_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_UNDER_ASAN 1
#endif
#endif

namespace qv {
namespace {

namespace fs = std::filesystem;
using texttest::SauceFields;
using texttest::sauceTail;

constexpr uint64_t kAddressSpace = uint64_t{1} << 30;

std::string le16(unsigned v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)};
}
std::string le32(uint32_t v) {
    return le16(v & 0xFFFF) + le16(v >> 16);
}
std::string be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16 & 0xFF),
            static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v & 0xFF)};
}
std::string repeat(const std::string& s, size_t times) {
    std::string out;
    out.reserve(s.size() * times);
    for (size_t i = 0; i < times; ++i) out += s;
    return out;
}

constexpr unsigned kWide = 65535;

std::string wideSauce(uint8_t dataType, uint8_t fileType) {
    SauceFields f;
    f.dataType = dataType;
    f.fileType = fileType;
    f.tInfo1 = kWide;
    return sauceTail(f);
}

// 64 rows at the widest SAUCE width: one band of the old export, 2 GB of pixels.
std::string wideBin() {
    return repeat(std::string("A\x1f"), size_t{kWide} * 64) + wideSauce(5, 0);
}

// A compressed XBin of 65,535 x 65,535 cells, `rows` rows of runs of one cell (3 bytes for
// 64 cells).
std::string wideXBin(unsigned rows) {
    std::string row = repeat(std::string("\xff"
                                         "A\x1f"),
                             kWide / 64);
    row += std::string(1, static_cast<char>(0xC0 | (kWide % 64 - 1))) + "A\x1f";
    return "XBIN\x1a" + le16(kWide) + le16(kWide) + std::string("\x10\x04", 2) + repeat(row, rows);
}

// An iCE Draw window 65,535 cells wide filled by runs of 255 cells.
std::string wideIdf() {
    std::string head(12, '\0');
    head[0] = 4;
    head.replace(8, 2, le16(kWide - 1));
    return head + repeat(le16(1) + le16(255) + le16(0x1f41), 20000) + std::string(4096 + 48, '\0');
}

// A TundraDraw canvas 65,535 wide with 24-bit colours, 64 rows tall (a cell at the top and
// one 63 rows down): 64 rows drawn in one band would be 2 GB of RGB pixels.
std::string wideTnd() {
    const std::string colored = std::string(
        "\x06"
        "A\0\x0a\x14\x1e\0\x28\x32\x3c",
        10);
    return std::string("\x18TUNDRA24") + colored + "\x01" + be32(63) + be32(0) + colored +
           wideSauce(1, 8);
}

// ANSI at the widest SAUCE width: one coloured cell every 256 lines, each a new block of
// lines and colours for 8 bytes.
std::string spreadAnsi() {
    SauceFields f;
    f.tInfo1 = 255;
    return "\x1b[38;2;1;2;3m" + repeat("X\x1b[256B", 100000) + sauceTail(f);
}

// 24-bit colour on every cell of 2,000 lines of 255 cells: one code, then plain letters.
std::string colouredAnsi() {
    SauceFields f;
    f.tInfo1 = 255;
    return "\x1b[38;2;1;2;3m" + std::string(size_t{255} * 2000, 'X') + sauceTail(f);
}

// Text at the widest --width: three lines of 24-bit cells.
std::string widestAnsi() {
    std::string text = "\x1b[38;2;1;2;3m";
    text.append(size_t{kWide} * 3, 'X');
    return text;
}

// The same with one cell every 256 lines, each a new block of lines and colours.
std::string widestSpreadAnsi() {
    std::string text = "\x1b[38;2;1;2;3m";
    text += repeat("X\x1b[256B", 1000);
    return text;
}

std::string bmpHeader() {
    return "BM" + le32(0) + le32(0) + le32(54) + le32(40) + le32(kWide) + le32(kWide) + le16(1) +
           le16(24) + std::string(24, '\0') + std::string(1000, '\0');
}

std::string pcxHeader() {
    std::string h(128, '\0');
    h[0] = 10, h[1] = 5, h[2] = 1, h[3] = 8;
    h.replace(8, 4, le16(kWide - 1) + le16(kWide - 1));
    h[65] = 1;
    h.replace(66, 2, le16(kWide - 1));
    return h + repeat(std::string("\xc1\0", 2), 1000);
}

std::string gifHeader() {
    return "GIF89a" + le16(kWide) + le16(kWide) + std::string("\x80\0\0", 3) +
           std::string(6, '\0') + "," + le16(0) + le16(0) + le16(kWide) + le16(kWide) +
           std::string("\0\x02\x02\x4c\x01\0;", 8);
}

// An animation of thousands of one-pixel frames, each with its own colour table and every
// other one disposed to the picture before it, on a screen of 4,000 x 4,000: composed in
// true colour on one canvas, however many frames there are.
std::string gifFrames(int count) {
    std::string gif = "GIF89a";
    gif += le16(4000) + le16(4000) + std::string("\0\0\0", 3);
    for (int i = 0; i < count; ++i) {
        const char disposal = i % 2 ? '\x0c' : '\x04';
        gif += std::string("\x21\xf9\x04", 3) + disposal + std::string(3, '\0') + '\0';
        gif += ',';
        gif += le16(unsigned(i * 7 % 4000)) + le16(unsigned(i * 13 % 4000)) + le16(1) + le16(1);
        gif += '\x80';
        gif += std::string{char(i), char(i >> 8), 0, char(255 - i % 256), 0, char(i % 251)};
        // Minimum code size 2: clear (4), pixel 1, end (5) in three 3-bit codes.
        gif += std::string("\x02\x02\x4c\x01\0", 5);
    }
    return gif + ";";
}

std::string pngChunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    const auto crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    return be32(static_cast<uint32_t>(data.size())) + body + be32(crc);
}

// An RGBA PNG of 65,535 x 65,535 with four rows of data.
std::string pngHeader(bool interlaced) {
    const std::string header = be32(kWide) + be32(kWide) + std::string("\x08\x06\0\0", 4) +
                               std::string(1, interlaced ? '\x01' : '\0');
    const std::string raw((size_t{kWide} * 4 + 1) * 4, '\0');
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(raw.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", std::string(packed.begin(), packed.begin() + packedSize)) +
           pngChunk("IEND", "");
}

// A progressive JPEG of side x side made by Pillow, every sample of its own (4:4:4), so
// that the decoder holds the most coefficients for its size; empty without Pillow.
std::string progressiveJpeg(const test::Dir& dir, int side) {
    const std::string path = dir / "made.jpg", size = std::to_string(side);
    const std::string script = "from PIL import Image; Image.new('RGB', (" + size + ", " + size +
                               "), (1, 2, 3)).save('" + path +
                               "', progressive=True, subsampling=0)";
    if (std::system(("/usr/bin/python3 -c \"" + script + "\" 2>/dev/null").c_str()) != 0) return "";
    return test::readFile(path);
}

// The same with its frame header claiming 65,000 x 65,000 (the library refuses sides past
// 65,500 itself).
std::string hugeJpeg(const test::Dir& dir) {
    std::string jpeg = progressiveJpeg(dir, 16);
    const size_t frame = jpeg.find("\xff\xc2");
    if (frame == std::string::npos) return "";
    return jpeg.replace(frame + 5, 4, std::string("\xfd\xe8\xfd\xe8", 4));
}

struct Case {
    std::string name;
    std::string bytes;
    // Words of the refusal of an export (and of a thumbnail, unless thumbnailWritten);
    // empty when the picture is written.
    std::string refusal;
    bool thumbnailWritten;                  // a thumbnail reads only the first screen
    bool exported;                          // false: the thumbnail and the viewer only
    bool viewerRefuses;                     // the viewer's notice names the same limit
    std::vector<std::string> options = {};  // given before every run's own
};

std::vector<Case> worstCases(const test::Dir& dir) {
    const std::string pixels = "is more than 33554432 pixels";
    std::vector<Case> cases = {
        {"wide.bin", wideBin(), "", true, true, false},
        {"wide.xb", wideXBin(40), "", true, true, false},
        // 600 rows of 65,535 cells pass the 64 MB of cells; a thumbnail needs 25 of them.
        {"tall.xb", wideXBin(600), "64 MB a cell picture may have", true, true, true},
        {"wide.idf", wideIdf(), "", true, true, false},
        {"wide.tnd", wideTnd(), "", true, true, false},
        {"spread.ans", spreadAnsi(), "256 MB of cells an export holds", true, true, false},
        {"coloured.ans", colouredAnsi(), "", true, true, false},
        // The cursor 32,767 lines down at a time: 50 million lines, sparse on the canvas.
        // Exporting them writes 800 million rows of pixels, minutes of work, so the export
        // here takes 200,000 of them; the memory is the same.
        {"lines.ans", std::string("A") + repeat("\x1b[32767B", 1526) + "X", "", true, false, false},
        {"tall.ans", std::string("A") + repeat("\x1b[32767B", 6) + "X", "", true, true, false},
        {"huge.bmp", bmpHeader(), pixels, false, true, true},
        {"huge.pcx", pcxHeader(), pixels, false, true, true},
        {"huge.gif", gifHeader(), pixels, false, true, true},
        {"huge.png", pngHeader(false), pixels, false, true, true},
        {"interlaced.png", pngHeader(true), pixels, false, true, true},
        {"frames.gif", gifFrames(3000), "", true, true, false},
        // Text at the widest --width: three lines of 24-bit cells, and one cell every 256
        // lines, each a new block of lines and colours.
        {"widest.ans", widestAnsi(), "", true, true, false, {"--width", "65535"}},
        {"widest-spread.ans",
         widestSpreadAnsi(),
         "256 MB of cells an export holds",
         true,
         true,
         false,
         {"--width", "65535"}},
    };
    const std::string huge = hugeJpeg(dir);
    if (!huge.empty()) cases.push_back({"huge.jpg", huge, pixels, false, true, true});
    // The largest picture kept whole to be scaled: 5,792 x 5,792 pixels.
    const std::string largest = progressiveJpeg(dir, 5792);
    if (!largest.empty()) cases.push_back({"largest.jpg", largest, "", false, true, false});
    return cases;
}

class MemoryBounds : public ::testing::Test {
  protected:
    void SetUp() override {
#ifdef QV_UNDER_ASAN
        GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space, so no address-"
                        "space limit can be set: these cases run in the release build";
#endif
    }
};

TEST_F(MemoryBounds, EveryWorstCaseFinishesOrNamesItsLimitWithin1GB) {
    test::Dir dir;
    for (const Case& c : worstCases(dir)) {
        SCOPED_TRACE(c.name);
        const std::string file = dir / c.name, out = dir / "out.png";
        test::writeFile(file, c.bytes);
        // A run with no picture is the viewer's: it shows a refusal on the screen, and the
        // run ends with its script.
        struct Run {
            std::vector<std::string> args;
            std::string refusal;
            std::string picture;
        } runs[] = {
            {{"--export", out, file}, c.refusal, out},
            {{"--thumbnail", "256", file, out}, c.thumbnailWritten ? "" : c.refusal, out},
            // A batch export's worker process reads the file the same way.
            {{"--export-dir", dir.path, "--jobs", "2", file}, c.refusal, dir / (c.name + ".png")},
            {{"--headless", "--settings", dir / "settings.dat", "--keys",
              "wait:200 dump:" + (dir / "view.json") + " wait:1300 Esc wait:300 Esc wait:300 Esc",
              "--linger", "0", "-V", file},
             "",
             ""},
        };
        for (const Run& run : runs) {
            if (!c.exported && run.args[0] != "--thumbnail" && !run.picture.empty()) continue;
            if (!run.picture.empty()) fs::remove(run.picture);
            std::vector<std::string> args = c.options;
            args.insert(args.end(), run.args.begin(), run.args.end());
            const test::RunResult r = test::runQuorvane(args, dir.path, "", kAddressSpace);
            ASSERT_NE(r.exitCode, -1) << run.args[0] << " ended by a signal\n" << r.err;
            if (run.refusal.empty()) {
                EXPECT_EQ(r.exitCode, 0) << run.args[0] << ": " << r.err;
                EXPECT_TRUE(run.picture.empty() || fs::exists(run.picture)) << run.args[0];
            } else {
                EXPECT_EQ(r.exitCode, 1) << run.args[0];
                EXPECT_NE(r.err.find(run.refusal), std::string::npos)
                    << run.args[0] << ": " << r.err;
            }
        }
        if (c.viewerRefuses) {
            test::ScreenDump dump;
            ASSERT_TRUE(test::loadDump(dir / "view.json", &dump));
            std::string screen;
            for (const std::string& row : dump.text) screen += row;
            EXPECT_NE(screen.find("Cannot show " + c.name + ": "), std::string::npos) << screen;
            EXPECT_NE(screen.find(c.refusal), std::string::npos) << screen;
        }
        fs::remove(file);
    }
}

// Archives: a pack of a thousand members holding an archive whose one member unpacks to
// 200 MB of zeros from a few hundred KB, exported by two workers: every small member
// written, the large one refused with its limit, no process killed.
TEST_F(MemoryBounds, NestedAndManyMemberArchivesStayWithin1GB) {
    test::Dir dir;
    test::writeZip(dir / "bomb.zip",
                   {{"zeros.ans", "bytes(200 << 20)"}, {"small.ans", "b'small\\r\\n'"}}, true);
    test::writeZip(dir / "pack.zip", {{"inner/bomb.zip", test::bytesOf(dir / "bomb.zip")}}, true);
    // The small members added by the writer's own loop.
    std::string script = "import zipfile\nz = zipfile.ZipFile('";
    script += dir / "pack.zip";
    script += "', 'a')\nfor i in range(1000): z.writestr(f'm/{i}.ans', b'x\\r\\n')\nz.close()\n";
    test::writeFile(dir / "many.py", script);
    ASSERT_EQ(std::system((test::python() + " '" + (dir / "many.py") + "'").c_str()), 0);
    const test::RunResult r = test::runQuorvane(
        {"--settings", dir / "S", "--export-dir", dir / "D", "--jobs", "2", dir / "pack.zip"},
        dir.path, "", kAddressSpace);
    ASSERT_NE(r.exitCode, -1) << "ended by a signal\n" << r.err;
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("64 MB a member may have"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(dir / "D/inner/bomb.zip/small.ans.png"));
    EXPECT_TRUE(fs::exists(dir / "D/m/999.ans.png"));
}

}  // namespace
}  // namespace qv
