// Measures the BIN width guess on art whose width is known: every text file (read at its
// SAUCE width, else 80) and every cell picture with a width of its own (a BIN dump with a
// SAUCE width, an XBin...) is turned into a dump of its cells without a record, and the
// width guessed from that dump is compared with the known one, beside the fixed 160 columns
// dumps are otherwise read at: bin_width_hits [-v] [--beside] FILE|DIR... With --beside,
// every two dumps of the same width (not the same art) are also put side by side into one twice as
// wide.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dos/directory_walk.h"
#include "dos/files.h"
#include "formats/format_table.h"
#include "formats/text/ansi_interpreter.h"
#include "formats/text/bin_width_guess.h"
#include "formats/text/buffer_target.h"
#include "formats/text/text_art.h"
#include "formats/text/text_canvas.h"

namespace {

// More rows than this say nothing more about a width and only slow the reading down.
constexpr uint32_t kMostRows = 4000;

struct KnownDump {
    int width = 0;
    std::vector<uint8_t> cells;
};

bool textDump(const std::string& path, const qv::FileFormat& format, KnownDump* out) {
    qv::ByteStream file;
    if (!file.open(path)) return false;
    qv::ByteReader reader(file);
    const qv::TextArt art = qv::prepareTextArt(reader, format.codes);
    qv::TextCanvas canvas(art.width);
    qv::BufferTarget<qv::TextCanvas> target(canvas);
    qv::AnsiInterpreter<qv::BufferTarget<qv::TextCanvas>> interpreter(reader, target, art.width,
                                                                      art.codes);
    interpreter.run();
    const uint32_t rows = std::min(target.lineCount(art.lines), kMostRows);
    out->width = art.width;
    out->cells.resize(size_t{rows} * canvas.lineBytes());
    canvas.copyLines(0, rows, out->cells.data());
    return true;
}

bool cellDump(const std::string& path, const qv::FileFormat& format, KnownDump* out) {
    std::vector<uint8_t> bytes;
    qv::ByteStream file;
    if (!file.open(path) || qv::readCellFile(file, &bytes) != qv::kViewOk) return false;
    qv::CellPicture pic;
    if (qv::decodeCellFile(format, bytes.data(), bytes.size(), &pic, kMostRows) != qv::kViewOk ||
        pic.widthGuessed)
        return false;
    out->width = pic.width;
    out->cells = std::move(pic.cells);
    return true;
}

// The file's name without folder or extension, in capitals.
std::string stemOf(const std::string& path) {
    std::string stem = std::filesystem::path(path).stem().string();
    for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return stem;
}

}  // namespace

int main(int argc, char** argv) {
    bool verbose = false, beside = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-v" || arg == "--beside") {
            (arg == "-v" ? verbose : beside) = true;
            continue;
        }
        if (!std::filesystem::is_directory(arg)) {
            files.push_back(arg);
            continue;
        }
        const qv::DirectoryWalk walk = qv::walkDirectory(arg);
        files.insert(files.end(), walk.files.begin(), walk.files.end());
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: bin_width_hits [-v] [--beside] FILE|DIR...\n");
        return 2;
    }
    std::vector<std::pair<std::string, KnownDump>> known;
    for (const std::string& path : files) {
        const qv::FileFormat& format = qv::formatOfFile(path);
        KnownDump dump;
        const bool made = format.readsText     ? textDump(path, format, &dump)
                          : format.decodeCells ? cellDump(path, format, &dump)
                                               : false;
        // A dump of fewer than two rows has no width to find.
        if (made && dump.cells.size() >= size_t(dump.width) * 4)
            known.emplace_back(path, std::move(dump));
    }
    if (beside) {
        const size_t single = known.size();
        for (size_t i = 0; i + 1 < single; ++i) {
            const KnownDump& left = known[i].second;
            const KnownDump& right = known[i + 1].second;
            // The same art in two formats side by side repeats itself every half row.
            if (left.width != right.width || stemOf(known[i].first) == stemOf(known[i + 1].first))
                continue;
            const size_t line = size_t(left.width) * 2;
            const size_t rows = std::min(left.cells.size(), right.cells.size()) / line;
            KnownDump both;
            both.width = left.width * 2;
            for (size_t r = 0; r < rows; ++r) {
                both.cells.insert(both.cells.end(), left.cells.begin() + r * line,
                                  left.cells.begin() + (r + 1) * line);
                both.cells.insert(both.cells.end(), right.cells.begin() + r * line,
                                  right.cells.begin() + (r + 1) * line);
            }
            known.emplace_back(known[i].first + " + " + known[i + 1].first, std::move(both));
        }
    }
    int dumps = 0, guessHits = 0, fixedHits = 0;
    std::map<int, std::pair<int, int>> byWidth;  // known width: dumps, guessed right
    for (const auto& [path, dump] : known) {
        const uint16_t guess = qv::guessBinWidth(dump.cells.data(), dump.cells.size());
        ++dumps;
        guessHits += guess == dump.width;
        fixedHits += dump.width == qv::kDefaultBinWidth;
        ++byWidth[dump.width].first;
        byWidth[dump.width].second += guess == dump.width;
        if (verbose) {
            std::printf("%s\t%d\t%d\t", path.c_str(), dump.width, static_cast<int>(guess));
            for (const qv::BinWidthScore& s :
                 qv::binWidthScores(dump.cells.data(), dump.cells.size()))
                std::printf(" %d:%.3f", s.width, s.score);
            std::printf("\n");
        }
    }
    std::printf("dumps: %d\nguessed width right: %d (%.1f%%)\nfixed 160 right: %d (%.1f%%)\n",
                dumps, guessHits, dumps ? 100.0 * guessHits / dumps : 0.0, fixedHits,
                dumps ? 100.0 * fixedHits / dumps : 0.0);
    for (const auto& [width, counts] : byWidth)
        std::printf("  width %d: %d dumps, %d guessed right\n", width, counts.first, counts.second);
    return 0;
}
