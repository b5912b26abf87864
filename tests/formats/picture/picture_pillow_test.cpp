// Every picture of examples/ and of the shared samples (when present) is shown in-process
// and the picture area of the screen is compared with what Pillow decodes for it. Files that
// Pillow cannot decode must still give a result code without a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "export/picture_image.h"
#include "formats/format_table.h"
#include "screen/screen_capture.h"
#include "support/picture_support.h"
#include "support/run_program.h"
#include "support/viewers.h"
#include "view/picture/picture_viewer.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using picture_test::Machine;
using picture_test::viaDac;

// Casts each byte to unsigned char before std::tolower, because a negative char is not a valid
// argument; only extensions pass through here, so only ASCII letters matter.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Prefers the fixed interpreter path when it exists and otherwise leaves the lookup of python3 to
// the shell's PATH.
std::string python() {
    return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

// Succeeds only when the interpreter runs and the import of PIL exits with status 0; its error
// output is discarded, so a missing Pillow stays quiet.
bool pillowAvailable() {
    return std::system((python() + " -c 'import PIL' 2>/dev/null").c_str()) == 0;
}

// Decodes the files with Pillow into dir, numbered in their order (picture_pillow_decode.py);
// false when the decoder script could not be run.
bool decodeWithPillow(const std::string& dir, const std::vector<std::string>& paths) {
    // The output directory is the script's only argument; the files to decode reach it on standard
    // input, one path a line.
    const std::string command =
        python() + " " + QV_SOURCE_DIR + "/tests/formats/picture/picture_pillow_decode.py " + dir;
    // Opened for writing, so what this process prints becomes the script's standard input.
    FILE* pipe = popen(command.c_str(), "w");
    if (pipe == nullptr) return false;
    for (const auto& path : paths) std::fprintf(pipe, "%s\n", path.c_str());
    // pclose waits for the script and returns its exit status, so a script that fails partway
    // gives false even after every path was written.
    return pclose(pipe) == 0;
}

// Collects the pictures: examples/ at its top level only, and each kind's directory under the
// shared samples recursively. Directories that do not exist are skipped.
std::vector<fs::path> pictures() {
    std::vector<fs::path> files;
    const auto add = [&](const fs::path& dir, bool recursive) {
        if (!fs::is_directory(dir)) return;
        auto consider = [&](const fs::directory_entry& e) {
            if (!e.is_regular_file()) return;
            const std::string path = e.path().string();
            // Anything under a ref_png directory is left out, wherever that directory sits.
            if (path.find("/ref_png/") != std::string::npos) return;
            // The extension is compared in lower case, so "A.JPG" counts as a JPEG.
            const std::string ext = lower(e.path().extension().string());
            if (ext == ".gif" || ext == ".bmp" || ext == ".pcx" || ext == ".jpg" ||
                ext == ".jpeg" || ext == ".png") {
                files.push_back(e.path());
            }
        };
        if (recursive) {
            for (const auto& e : fs::recursive_directory_iterator(dir)) consider(e);
        } else {
            for (const auto& e : fs::directory_iterator(dir)) consider(e);
        }
    };
    add(fs::path(QV_SOURCE_DIR) / "examples", false);
    const fs::path samples = fs::path(QV_SOURCE_DIR) / ".." / "shared" / "samples";
    // The extension filter still decides inside each kind's tree, so a .png found under the gif
    // directory is taken as well.
    for (const char* kind : {"gif", "bmp", "pcx", "jpg", "png"}) add(samples / kind, true);
    // The order matters. The decoder numbers its outputs by each path's position in this list, and
    // loadReference(n) pairs file n with output n.
    std::sort(files.begin(), files.end());
    return files;
}

// A decoded picture: row-major bytes, three per pixel in red-green-blue order. decoded is set only
// when the byte count equals width times height times 3. mode holds Pillow's mode text or
// "ImageMagick".
struct Reference {
    bool decoded = false;
    std::string mode;
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// Reads a binary PPM header with >> (magic, width, height, maximum), skips the single byte after
// the maximum and takes the rest as pixels. For example, a 4 x 2 picture needs exactly 24 bytes. A
// missing file or a short body leaves decoded false.
Reference loadPpm(const fs::path& path) {
    Reference ref;
    std::ifstream ppm(path, std::ios::binary);
    if (!ppm) return ref;
    std::string magic;
    int maxValue = 0;
    ppm >> magic >> ref.width >> ref.height >> maxValue;
    ppm.get();
    ref.rgb.assign(std::istreambuf_iterator<char>(ppm), {});
    ref.decoded = ref.rgb.size() == static_cast<size_t>(ref.width) * ref.height * 3;
    return ref;
}

// Reads n.ppm and n.mode from the decoder's directory. A missing mode file only leaves mode empty;
// decoded still depends on the PPM alone.
Reference loadReference(const fs::path& dir, size_t n) {
    Reference ref = loadPpm(dir / (std::to_string(n) + ".ppm"));
    std::ifstream mode(dir / (std::to_string(n) + ".mode"));
    mode >> ref.mode;
    return ref;
}

// The first frame as ImageMagick decodes it, the second opinion where Pillow differs.
Reference imageMagick(const fs::path& file, const fs::path& dir) {
    // One fixed file name is reused for every call. It is removed first, so the file read
    // afterwards can only be the one this call's convert wrote.
    const fs::path out = dir / "magick.ppm";
    fs::remove(out);
    // [0] selects the first frame, and -depth 8 gives one byte a sample, the only width loadPpm
    // reads.
    const std::string command =
        "convert '" + file.string() + "[0]' -depth 8 ppm:'" + out.string() + "' >/dev/null 2>&1";
    // A failing convert gives a default Reference, whose decoded is false, so callers fall back to
    // the first comparison.
    if (std::system(command.c_str()) != 0) return {};
    Reference ref = loadPpm(out);
    ref.mode = "ImageMagick";
    return ref;
}

// Where the viewers differ from both decoders on purpose, and why.
constexpr const char* kUncoveredScreen =
    "the screen an image does not cover shows the background colour, as a browser shows it "
    "(transparent, over the background); Pillow shows entry 0 there and ImageMagick gives the "
    "image alone";
// Built once on first use. The keys are bare file names, so a file of that name in any directory
// matches. Listed files are still compared and reported; they just do not fail the test.
const std::map<std::string, const char*>& knownDifferences() {
    static const std::map<std::string, const char*> known = {
        {"badrle.bmp",
         "a run past the end of a row is cut there; Pillow carries an absolute run on into the "
         "next row"},
        {"pal8badindex.bmp", "indices beyond the palette show the entries read in full"},
        {"invalid-colors.gif", "indices beyond the colour table keep the mode's colours"},
        {"image-outside-bg.gif", kUncoveredScreen},
        {"image-inside-bg.gif", kUncoveredScreen},
        {"image-overlap-bg.gif", kUncoveredScreen},
    };
    return known;
}

Result view(Program& p, const fs::path& file) {
    p.currentDirectory = file.parent_path().string() + "/";
    const std::string name = file.filename().string();
    const std::string ext = lower(file.extension().string());
    if (ext == ".gif") return viewGif(p, name);
    if (ext == ".bmp") return viewBmp(p, name);
    if (ext == ".pcx") return viewPcx(p, name);
    if (ext == ".png") return viewPng(p, name);
    return viewJpeg(p, name);
}

// A picture larger than the screen as the viewers show it: reduced by the smallest whole
// factor that makes it fit, each square of pixels averaged (rounded to nearest).
Reference reduced(const Reference& ref, int screenWidth, int screenHeight) {
    // The factor is the larger of the two ceiling divisions, at least 1. For example, 4000 x 3000
    // on a 1280 x 1024 screen gives max(1, 4, 3) = 4, and so 1000 x 750.
    const int n = std::max({1, (ref.width + screenWidth - 1) / screenWidth,
                            (ref.height + screenHeight - 1) / screenHeight});
    Reference out = ref;
    // Rounds up, so a partial square at the right or bottom edge still gives a pixel: 2000 / 3
    // gives 667.
    out.width = (ref.width + n - 1) / n;
    out.height = (ref.height + n - 1) / n;
    out.rgb.assign(static_cast<size_t>(out.width) * out.height * 3, 0);
    for (int oy = 0; oy < out.height; ++oy) {
        for (int ox = 0; ox < out.width; ++ox) {
            for (int c = 0; c < 3; ++c) {
                // count grows only for pixels that exist, so an edge square cut by the picture's
                // border averages just its real pixels.
                int sum = 0, count = 0;
                for (int y = oy * n; y < std::min(ref.height, oy * n + n); ++y) {
                    for (int x = ox * n; x < std::min(ref.width, ox * n + n); ++x, ++count)
                        sum += ref.rgb[(static_cast<size_t>(y) * ref.width + x) * 3 + c];
                }
                // Adding count / 2 rounds to nearest: a sum of 10 over 4 pixels gives (10 + 2) / 4
                // = 3.
                out.rgb[(static_cast<size_t>(oy) * out.width + ox) * 3 + c] =
                    static_cast<uint8_t>((sum + count / 2) / count);
            }
        }
    }
    return out;
}

// The picture as the export makes it, in-process; empty when the decoder refuses it.
RgbImage exported(const Machine& m, const fs::path& file) {
    // An empty RgbImage, with width and height 0, stands for every refusal below.
    ByteStream in;
    if (!in.open(file.string())) return {};
    // The format is chosen from the file name and the stream's contents together.
    const FileFormat& format = formatOfStream(file.string(), in);
    PictureImage image(m.p);
    RgbImage out;
    // A format without a picture decoder, a decode that is not kViewOk, or a take that fails all
    // give the empty image. Otherwise take moves the composed picture into out.
    if (format.decodePicture == nullptr || format.decodePicture(in, image) != kViewOk ||
        !image.take(&out))
        return {};
    return out;
}

// Largest difference of one component between the export and the reference, the reference
// read directly or through the 6-bit DAC (a picture the export keeps in a 256-colour mode's
// colours); -1 when the sizes differ.
int compareExport(const RgbImage& got, const Reference& ref) {
    // An empty export against a decoded reference lands here and gives -1.
    if (got.width != ref.width || got.height != ref.height) return -1;
    // Slot 0 measures against the reference as read and slot 1 against it through the DAC. The
    // smaller maximum wins, so the whole picture must agree with one reading, not a mix of both
    // chosen pixel by pixel.
    int worst[2] = {0, 0};
    for (size_t i = 0; i < got.pixels.size(); ++i) {
        const uint8_t* e = &ref.rgb[i * 3];
        // Packed as 0xRRGGBB, the layout of got.pixels, so both are taken apart with the same
        // shifts.
        const uint32_t direct = (uint32_t{e[0]} << 16) | (e[1] << 8) | e[2];
        const uint32_t dac = viaDac(e[0], e[1], e[2]);
        // Shifts 16, 8 and 0 select red, green and blue.
        for (int shift : {16, 8, 0}) {
            const int c = static_cast<int>((got.pixels[i] >> shift) & 255);
            worst[0] = std::max(worst[0], std::abs(c - static_cast<int>((direct >> shift) & 255)));
            worst[1] = std::max(worst[1], std::abs(c - static_cast<int>((dac >> shift) & 255)));
        }
    }
    return std::min(worst[0], worst[1]);
}

// Largest difference of one component over the picture area; -1 when the sizes differ.
int compare(const Machine& m, const Reference& full, bool palette, std::string* where) {
    // A reference larger than the screen in either direction is first reduced as the viewers
    // reduce it. It is then compared centred, with each offset being half the spare space rounded
    // down: 300 x 200 on 320 x 200 starts at x = 10, y = 0.
    const RgbImage screen = m.screen();
    const bool scaled = full.width > screen.width || full.height > screen.height;
    const Reference ref = scaled ? reduced(full, screen.width, screen.height) : full;
    const int x0 = (screen.width - ref.width) / 2;
    const int y0 = (screen.height - ref.height) / 2;
    int worst = 0;
    for (int y = 0; y < ref.height; ++y) {
        for (int x = 0; x < ref.width; ++x) {
            const uint8_t* e = &ref.rgb[(static_cast<size_t>(y) * ref.width + x) * 3];
            const uint32_t got = screen.at(x0 + x, y0 + y);
            // On a palette screen the expected colour is the reference passed through viaDac,
            // since the screen holds palette entries at the DAC's precision.
            const uint32_t want =
                palette ? viaDac(e[0], e[1], e[2]) : (uint32_t{e[0]} << 16) | (e[1] << 8) | e[2];
            for (int shift : {16, 8, 0}) {
                const int d = std::abs(static_cast<int>((got >> shift) & 255) -
                                       static_cast<int>((want >> shift) & 255));
                // Only a strictly larger difference moves where, so it names the first pixel in
                // row order that reaches the maximum. When nothing differs, where keeps the
                // caller's value.
                if (d > worst) {
                    worst = d;
                    *where = std::to_string(x) + "," + std::to_string(y);
                }
            }
        }
    }
    return worst;
}

TEST(PicturePillow, ScreensMatchAnIndependentDecoder) {
    // Skips rather than fails, so machines without Pillow still pass.
    if (!pillowAvailable()) GTEST_SKIP() << "Pillow is not installed";
    const std::vector<fs::path> files = pictures();
    ASSERT_FALSE(files.empty());
    // The process id in the name keeps concurrent runs from sharing one output directory.
    const fs::path out = fs::temp_directory_path() / ("qv_pillow_" + std::to_string(::getpid()));
    fs::create_directories(out);
    // One script run decodes every file; its outputs are numbered by position in files.
    ASSERT_TRUE(
        decodeWithPillow(out.string(), std::vector<std::string>(files.begin(), files.end())));
    int compared = 0;
    std::ostringstream report;
    for (size_t n = 0; n < files.size(); ++n) {
        const Reference ref = loadReference(out, n);
        // A fresh Machine for each file, so no mode, palette or screen carries over from the
        // previous picture.
        Machine m;
        const int result = view(m.p, files[n]).code;
        const std::string ext = lower(files[n].extension().string());
        // A result outside this set fails the expectation, but the loop goes on to the comparison
        // below.
        EXPECT_TRUE(result == 0 || result == 1 || result == 2 || result == 3 || result == 8)
            << files[n];
        const std::string name = files[n].filename().string();
        const bool known = knownDifferences().count(name) != 0;
        // Not compared when Pillow failed, the viewer did not return kViewOk, or the screen stayed
        // in text mode. A failure is raised only when Pillow decoded the file, the viewer did not,
        // and the name is not a known difference.
        if (!ref.decoded || result != kViewOk || m.pc.video().isText()) {
            report << name << ": result " << result
                   << (ref.decoded ? " (Pillow decodes it)" : " (Pillow fails)") << "\n";
            if (ref.decoded && !known) ADD_FAILURE() << name << " gives " << result;
            continue;
        }
        const bool palette = m.pc.video().kind() == ScreenKind::Packed8;
        const bool jpeg = ext == ".jpg" || ext == ".jpeg";
        const bool sixteen = m.pc.video().kind() == ScreenKind::Direct15 ||
                             m.pc.video().kind() == ScreenKind::Direct16;
        std::string where;
        // JPEGs may differ by 2 a component, the 15- and 16-bit direct modes by 8 because they
        // hold fewer bits a component, and every other screen must match exactly.
        const int allowed = jpeg ? 2 : sixteen ? 8 : 0;
        int worst = compare(m, ref, palette, &where);
        Reference second;
        // ImageMagick is asked only when Pillow's comparison fails. The smaller of the two results
        // is kept, with a negative first result counted as 999 so that any valid second result
        // wins.
        if (worst < 0 || worst > allowed) {
            second = imageMagick(files[n], out);
            if (second.decoded)
                worst = std::min(worst < 0 ? 999 : worst, compare(m, second, palette, &where));
        }
        // Counts every picture that reached a comparison, including those that then differ.
        ++compared;
        if (worst < 0 || worst > allowed) {
            report << name << ": differs by " << worst << " at " << where << " (Pillow mode "
                   << ref.mode << ")\n";
            if (!known) ADD_FAILURE() << name << " differs by " << worst << " at " << where;
        }
        // The export composes the same picture at its own size.
        const RgbImage picture = exported(m, files[n]);
        int exportWorst = compareExport(picture, ref);
        if (exportWorst < 0 || exportWorst > allowed) {
            // Reuses the ImageMagick reference when the screen check already fetched one, so
            // convert runs at most once a file.
            if (!second.decoded) second = imageMagick(files[n], out);
            if (second.decoded)
                exportWorst =
                    std::min(exportWorst < 0 ? 999 : exportWorst, compareExport(picture, second));
        }
        if (exportWorst < 0 || exportWorst > allowed) {
            report << name << ": the export differs by " << exportWorst << "\n";
            if (!known) ADD_FAILURE() << name << ": the export differs by " << exportWorst;
        }
    }
    fs::remove_all(out);
    // The report lists every skipped or differing picture, known ones too, whether or not the test
    // failed.
    std::printf("compared %d of %zu pictures\n%s", compared, files.size(), report.str().c_str());
    EXPECT_GT(compared, 0);
}

// Pictures larger than the largest mode are shown reduced in it, each square averaged; a
// 2000 x 2000 GIF and a 4000 x 3000 JPEG made by Pillow are compared reduced the same way.
TEST(PicturePillow, LargePicturesAreShownScaledInTheLargestMode) {
    if (!pillowAvailable()) GTEST_SKIP() << "Pillow is not installed";
    Machine m;
    const std::string dir = m.dir.string();
    // Makes a 2000 x 2000 palette GIF and a 4000 x 3000 RGB JPEG in the Machine's directory; both
    // are too large for the screen.
    const std::string make =
        python() +
        " -c \"from PIL import Image\n"
        "im = Image.radial_gradient('L').resize((2000, 2000)).convert('P')\n"
        "im.putpalette([(i * 7) % 256 for i in range(768)])\n"
        "im.save('" +
        dir +
        "/big.gif')\n"
        "rgb = Image.merge('RGB', [Image.linear_gradient('L').resize((4000, 3000)),"
        " Image.radial_gradient('L').resize((4000, 3000)),"
        " Image.effect_mandelbrot((4000, 3000), (-2, -1.2, 1, 1.2), 60)])\n"
        "rgb.save('" +
        dir + "/big.jpg', quality=90)\"";
    ASSERT_EQ(std::system(make.c_str()), 0);
    // The reference numbers follow this list: 0 is the GIF and 1 is the JPEG, as Case.reference
    // expects.
    ASSERT_TRUE(decodeWithPillow(dir, {dir + "/big.gif", dir + "/big.jpg"}));
    struct Case {
        const char* name;
        size_t reference;
        int allowed;
    };
    // The GIF must match exactly after reduction; the JPEG may differ by 2 a component.
    for (const Case& c : {Case{"big.gif", 0, 0}, Case{"big.jpg", 1, 2}}) {
        const Reference ref = loadReference(m.dir, c.reference);
        ASSERT_TRUE(ref.decoded) << c.name;
        // A separate Machine does the viewing, while m only supplies the directory.
        Machine viewer;
        ASSERT_EQ(view(viewer.p, m.dir / c.name), kViewOk) << c.name;
        EXPECT_EQ(viewer.mode(), 0x11B) << c.name;
        std::string where;
        // palette is false: both pictures are compared in true colour, without the DAC.
        const int worst = compare(viewer, ref, false, &where);
        EXPECT_TRUE(worst >= 0 && worst <= c.allowed) << c.name << ": " << worst << " at " << where;

        // The export writes the picture at its own size.
        const std::string out = dir + "/" + c.name + ".png";
        // The export runs as a separate program and writes a PNG at the picture's own size,
        // without reduction.
        const test::RunResult r = test::runQuorvane(
            {"--settings", dir + "/settings.dat", "--export", out, dir + "/" + c.name}, dir);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        RgbImage exported;
        ASSERT_TRUE(readPng(out, &exported));
        ASSERT_EQ(exported.width, ref.width);
        ASSERT_EQ(exported.height, ref.height);
        int exportWorst = 0;
        // (16 - shift) / 8 maps the shifts 16, 8 and 0 to byte 0, 1 and 2 of the reference's
        // triple, so red meets red.
        for (size_t i = 0; i < exported.pixels.size(); ++i) {
            for (int shift : {16, 8, 0}) {
                exportWorst = std::max(
                    exportWorst, std::abs(static_cast<int>((exported.pixels[i] >> shift) & 255) -
                                          ref.rgb[i * 3 + (16 - shift) / 8]));
            }
        }
        EXPECT_LE(exportWorst, c.allowed) << c.name;
    }
}

// PNG pictures of every kind, made by Pillow and ImageMagick (interlaced, 16 bits a
// channel), against Pillow's pixels with transparency over black; a PNG cut short is
// refused with result 3.
TEST(PicturePillow, PngKindsMatchAnIndependentDecoder) {
    if (!pillowAvailable()) GTEST_SKIP() << "Pillow is not installed";
    Machine m;
    const std::string dir = m.dir.string();
    // Saves seven PNG kinds: RGB, RGBA, LA, 1-bit, grey with 128 as its transparent value, a 4-bit
    // palette with a transparency table, and an 8-bit palette of 200 colours.
    const std::string make = python() +
                             " -c \"from PIL import Image\n"
                             "g = Image.radial_gradient('L').resize((120, 90))\n"
                             "rgb = Image.merge('RGB', [g, g.rotate(90), Image.linear_gradient('L')"
                             ".resize((120, 90))])\n"
                             "rgb.save('" +
                             dir +
                             "/rgb.png')\n"
                             "Image.merge('RGBA', list(rgb.split()) + [g]).save('" +
                             dir +
                             "/rgba.png')\n"
                             "Image.merge('LA', [g.rotate(45), g]).save('" +
                             dir +
                             "/la.png')\n"
                             "g.point(lambda v: 255 if v > 100 else 0).convert('1').save('" +
                             dir +
                             "/bw.png')\n"
                             "g.save('" +
                             dir +
                             "/grey_trns.png', transparency=128)\n"
                             "p = rgb.quantize(16)\n"
                             "p.save('" +
                             dir +
                             "/p4.png', bits=4, transparency=bytes(range(0, 256, 16)))\n"
                             "rgb.quantize(200).save('" +
                             dir + "/p8.png')\n\"";
    ASSERT_EQ(std::system(make.c_str()), 0);
    // The interlaced and 16-bit variants come from ImageMagick. They are joined with &&, so a
    // failure of either drops both.
    const std::string convert = "convert '" + dir + "/rgba.png' -interlace PNG '" + dir +
                                "/interlaced.png' && convert '" + dir + "/rgb.png' -depth 16 '" +
                                dir + "/deep.png'";
    const bool magick = std::system(convert.c_str()) == 0;
    std::vector<std::string> names = {"rgb.png",       "rgba.png", "la.png", "bw.png",
                                      "grey_trns.png", "p4.png",   "p8.png"};
    // Added only when convert succeeded, so the test still runs without ImageMagick.
    if (magick) names.insert(names.end(), {"interlaced.png", "deep.png"});
    std::vector<std::string> paths;
    for (const auto& n : names) paths.push_back(dir + "/" + n);
    // Reference n belongs to names[n], because the paths are passed in the same order.
    ASSERT_TRUE(decodeWithPillow(dir, paths));
    for (size_t n = 0; n < names.size(); ++n) {
        const Reference ref = loadReference(m.dir, n);
        ASSERT_TRUE(ref.decoded) << names[n];
        Machine viewer;
        ASSERT_EQ(view(viewer.p, m.dir / names[n]), kViewOk) << names[n];
        const bool palette = viewer.pc.video().kind() == ScreenKind::Packed8;
        std::string where;
        const int worst = compare(viewer, ref, palette, &where);
        // Every kind must match exactly, with the comparison through the DAC on a palette screen.
        EXPECT_EQ(worst, 0) << names[n] << " at " << where << " (mode " << ref.mode << ")";
    }
    std::ifstream whole(m.dir / "rgb.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(whole)), {});
    // Cuts at 8 bytes (the length of the PNG signature), at 40 bytes, and at half the file. Each
    // cut must be refused with kViewReadFailed.
    for (size_t keep : {size_t{8}, size_t{40}, bytes.size() / 2}) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before view opens it.
        std::ofstream(m.dir / "cut.png", std::ios::binary) << bytes.substr(0, keep);
        Machine viewer;
        EXPECT_EQ(view(viewer.p, m.dir / "cut.png"), kViewReadFailed) << keep;
    }
}

// An animation saved by Pillow from frames quantised to palettes of their own: Pillow
// writes each frame's table as a local one and crops each frame to what changed, and
// disposes of some to the picture before. The export and the viewer (in a 24-bit mode)
// compose it in true colour as Pillow does.
TEST(PicturePillow, GifsOfManyTablesMatchPillowsComposition) {
    if (!pillowAvailable()) GTEST_SKIP() << "Pillow is not installed";
    Machine m;
    const std::string dir = m.dir.string();
    // Six 120 x 90 frames, quantised to 8, 17, 26, 35, 44 and 53 colours in turn. The disposal
    // list gives each frame its own disposal.
    const std::string make =
        python() +
        " -c \"from PIL import Image, ImageDraw\n"
        "frames = []\n"
        "for i in range(6):\n"
        "    im = Image.new('RGB', (120, 90), (20, 100, 200))\n"
        "    d = ImageDraw.Draw(im)\n"
        "    d.ellipse((10 + i * 12, 5 + i * 8, 60 + i * 12, 50 + i * 8),"
        " fill=(250 - i * 20, i * 45, 30 + i * 10))\n"
        "    d.rectangle((0, 70, 119, 89), fill=(i * 50 % 256, 255 - i * 30, i * 17))\n"
        "    frames.append(im.quantize(colors=8 + i * 9))\n"
        "frames[0].save('" +
        dir +
        "/anim.gif', save_all=True, append_images=frames[1:], disposal=[1, 3, 1, 3, 1, 1],"
        " duration=10, loop=0)\"";
    ASSERT_EQ(std::system(make.c_str()), 0);
    ASSERT_TRUE(decodeWithPillow(dir, {dir + "/anim.gif"}));
    const Reference ref = loadReference(m.dir, 0);
    ASSERT_TRUE(ref.decoded);
    // The export's composition must equal Pillow's first output exactly, read directly or through
    // the DAC.
    EXPECT_EQ(compareExport(exported(m, m.dir / "anim.gif"), ref), 0);

    Machine viewer;
    ASSERT_EQ(view(viewer.p, m.dir / "anim.gif"), kViewOk);
    EXPECT_EQ(viewer.mode(), 0x10F);
    std::string where;
    // Compared in true colour with no tolerance; where names the first worst pixel if any differs.
    EXPECT_EQ(compare(viewer, ref, false, &where), 0) << where;
}

}  // namespace
}  // namespace qv
