/*
 * Counts finished and failed files and shows them on the error stream as one progress line redrawn
 * in place, at most once a tenth of a second. message clears that line before its text and puts it
 * back after; end replaces it with the summary.
 */
#include "export/export_progress.h"

namespace qv {

namespace {

constexpr double kRedrawSeconds = 0.1;
constexpr size_t kNameChars = 40;  // the end of a long path, so the line fits a terminal
// A carriage return, then the terminal's erase-to-end-of-line sequence, so new text starts on a
// blank line.
const char kClearLine[] = "\r\x1b[K";

std::string shortName(const std::string& path) {
    return path.size() <= kNameChars ? path : "..." + path.substr(path.size() - kNameChars);
}

std::string rate(size_t files, double seconds) {
    const double perSecond = seconds > 0 ? static_cast<double>(files) / seconds : 0;
    return std::to_string(static_cast<long long>(perSecond + 0.5));
}

}  // namespace

ExportProgress::ExportProgress(Process& process, size_t total, bool shown)
    : process_(process), total_(total), shown_(shown), start_(process.elapsedSeconds()) {}

std::string ExportProgress::line() const {
    return std::to_string(done_) + "/" + std::to_string(total_) + " files, " +
           std::to_string(failures_) + " failed, " +
           rate(done_, process_.elapsedSeconds() - start_) + " files/s  " + shortName(last_);
}

void ExportProgress::draw(bool force) {
    if (!shown_) return;
    const double now = process_.elapsedSeconds();
    // drawnAt_ starts at -1, so the first call always draws; later calls wait kRedrawSeconds
    // unless forced.
    if (!force && drawnAt_ >= 0 && now - drawnAt_ < kRedrawSeconds) return;
    drawnAt_ = now;
    process_.writeError(kClearLine + line());
}

void ExportProgress::finished(const std::string& file, bool failed) {
    ++done_;
    if (failed) ++failures_;
    last_ = file;
    draw(false);
}

void ExportProgress::message(const std::string& text) {
    if (shown_) process_.writeError(kClearLine);
    process_.writeError(text);
    // Put back only once it has been drawn, so messages before the first file leave no empty
    // progress line.
    if (shown_ && drawnAt_ >= 0) process_.writeError(line());
}

void ExportProgress::end() {
    if (!shown_) return;
    const double seconds = process_.elapsedSeconds() - start_;
    // Tenths are rounded once and then split: 12.34 s gives 123, printed as 12.3.
    process_.writeError(std::string(kClearLine) + std::to_string(done_ - failures_) +
                        " pictures written, " + std::to_string(failures_) + " failed, in " +
                        std::to_string(static_cast<long long>(seconds * 10 + 0.5) / 10) + "." +
                        std::to_string(static_cast<long long>(seconds * 10 + 0.5) % 10) + " s (" +
                        rate(done_, seconds) + " files/s)\n");
}

}  // namespace qv
