/*
 * Exports an animation of one file by running the viewer on it while a FrameCapture watches the
 * host's view and feeds an AnimationWriter. runAnimationExport checks the arguments, turns piped
 * standard input into a private temporary file through PipedFile, sets up a Program from the
 * options and calls animateFile. animateFile attaches the capture and, on a terminal, a progress
 * line, views the file, and detaches the capture on every way out. When the capture did not
 * finish, the writer's output is discarded and the reason comes from the capture, the viewer, or a
 * trial still export.
 */
#include "app/animation_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <vector>

#include "app/dispatch.h"
#include "app/export_run.h"
#include "app/settings_file.h"
#include "dos/files.h"
#include "dos/process.h"
#include "dos/replacing_file.h"
#include "dos/termination_cleanup.h"
#include "export/animation_writer.h"
#include "export/export_file.h"
#include "export/frame_capture.h"
#include "export/standard_input.h"
#include "formats/format_table.h"

namespace qv {

namespace {

// Milliseconds of pause per character for the baud settings, as the viewer pauses.
constexpr int kCharDelayMs[10] = {0, 33, 16, 12, 8, 5, 4, 3, 2, 1};

// Whole seconds as m:ss, fractions dropped: 125400 ms gives 125 s, printed as 2:05.
std::string minutesAndSeconds(double ms) {
    const long seconds = static_cast<long>(ms / 1000);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", seconds / 60, seconds % 60);
    return text;
}

// The progress line on a terminal: redrawn at most five times a second of real time.
class AnimationProgress {
  public:
    AnimationProgress(Process& process, double expectedMs)
        : process_(process), expectedMs_(expectedMs) {}
    void update(const FrameCapture& capture) {
        const double now = process_.elapsedSeconds();
        // The first call always draws, since drawnAt_ starts at -1; later calls draw only 0.2 s
        // after the last drawing.
        if (drawnAt_ >= 0 && now - drawnAt_ < 0.2) return;
        drawnAt_ = now;
        std::string line = "\r";
        line += std::to_string(capture.frames());
        line += " frames, ";
        line += minutesAndSeconds(capture.capturedMs());
        line += " played";
        if (expectedMs_ > 0) {
            line += " of about ";
            line += minutesAndSeconds(expectedMs_);
        }
        // The leading \r returns to the line start and \x1b[K erases what a longer earlier line
        // left.
        line += "\x1b[K";
        process_.writeError(line);
        shown_ = true;
    }
    ~AnimationProgress() {
        // Only a drawn line is cleared, so a run that never showed progress writes nothing to
        // standard error.
        if (shown_) process_.writeError("\r\x1b[K");
    }

  private:
    Process& process_;
    double expectedMs_;
    double drawnAt_ = -1;
    bool shown_ = false;
};

// What the playback of text should take: a character at a time at the baud setting.
double expectedPlaybackMs(const Program& p, const std::string& file, const RunOptions& options) {
    // Zero, which drops the "of about" part, when animation is off or the setting is outside 1 to
    // 9. Example: setting 2 (16 ms) on a 3000-byte file with holdMs 1000 gives 3000 × 16 + 1000 =
    // 49000 ms, shown as 0:49.
    if (!p.settings.animation()) return 0;
    const int baud = p.settings.baudIndex();
    if (baud <= 0 || baud > 9) return 0;
    return static_cast<double>(fileSizeOrZero(file)) * kCharDelayMs[baud] + options.holdMs;
}

std::string temporaryBase(Process& process) {
    const std::string base = process.environment("TMPDIR");
    // TMPDIR when set and non-empty, else /tmp.
    return base.empty() ? std::string("/tmp") : base;
}

// Why a file the viewer did not show whole cannot be animated: the still export's reason
// (the same decoders), found by exporting it to a scratch folder.
Result reasonOfStillExport(Program& p, const std::string& file) {
    std::string folder = temporaryBase(p.pc.process()) + "/qv-anim-XXXXXX";
    // mkdtemp fills in the XXXXXX inside the string's own buffer, so folder then names the created
    // folder.
    if (::mkdtemp(folder.data()) == nullptr)
        return {kViewReadFailed, "the viewer could not show it"};
    const std::string scratch = folder + "/check.png";
    Result result = exportFile(p, file, scratch, ExportStyle{});
    ::unlink(scratch.c_str());
    ::rmdir(folder.c_str());
    // A still export that succeeds offers no better reason, so the viewer's general one is given.
    if (result.ok()) result = {kViewReadFailed, "the viewer could not show it"};
    return result;
}

// Art piped in, as a file the viewer can open: the viewer reads through the machine's file
// services, so the bytes are written to a private folder under a name whose extension is that
// of the format the content (or --format) gives, and the viewer picks the reader the still
// export of the same bytes would. The file is removed when done, or on SIGINT or SIGTERM.
class PipedFile {
  public:
    explicit PipedFile(Process& process) : process_(process) {}
    PipedFile(const PipedFile&) = delete;
    PipedFile& operator=(const PipedFile&) = delete;
    ~PipedFile() {
        if (slot_ >= 0) unregisterTemporaryFile(slot_);
        if (!path_.empty()) ::unlink(path_.c_str());
        if (!folder_.empty()) ::rmdir(folder_.c_str());
    }

    Result take(const std::string& formatName) {
        std::vector<uint8_t> bytes;
        if (const Result read = readStandardInput(&bytes); !read.ok()) return read;
        // The content picks the format unless --format named one; extensionOf falls back to .ans
        // for a null format.
        const FileFormat* format = formatName.empty() ? &formatOfContent(bytes.data(), bytes.size())
                                                      : formatNamed(formatName);
        folder_ = temporaryBase(process_) + "/qv-stdin-XXXXXX";
        if (::mkdtemp(folder_.data()) == nullptr) {
            // Cleared so the destructor does not try to remove a folder that was never made.
            folder_.clear();
            return {kViewOpenFailed, "no private folder for standard input's bytes"};
        }
        path_ = folder_ + "/stdin" + extensionOf(format);
        // Registered before the bytes are written, so an interrupt during the write still removes
        // the file; the destructor unregisters it before unlinking.
        slot_ = registerTemporaryFile(path_.c_str());
        if (!writeAll(bytes)) return {kViewOpenFailed, "standard input's bytes cannot be kept"};
        return kViewOk;
    }
    const std::string& path() const { return path_; }

  private:
    static std::string extensionOf(const FileFormat* format) {
        std::string extension = ".ans";
        // The first extension in the format's set, lowercased; without one the file is named
        // stdin.ans.
        if (format != nullptr && format->extensions.size() > 0)
            extension = *format->extensions.begin();
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return extension;
    }
    bool writeAll(const std::vector<uint8_t>& bytes) const {
        // O_EXCL refuses a name that already exists, and mode 0600 keeps the bytes to the owner.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            // A failed or zero-byte write ends the loop; the size check below then reports the
            // short write.
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        return ::close(fd) == 0 && done == bytes.size();
    }

    Process& process_;
    std::string folder_, path_;
    int slot_ = -1;
};

}  // namespace

void applyAnimationSettings(Program& p, const RunOptions& options) {
    // A negative option leaves the stored setting; any setting above zero, from either source,
    // turns animation on.
    if (options.baudIndex >= 0) p.settings.setBaudIndex(options.baudIndex);
    if (p.settings.baudIndex() > 0) p.settings.setAnimation(true);
}

Result animateFile(Program& p, const std::string& file, const std::string& out,
                   const RunOptions& options, bool progress, AnimationStats* stats) {
    AnimationWriter writer([out] { return encoderForName(out); }, out);
    FrameCapture capture(writer, {options.holdMs, options.plays});
    std::unique_ptr<AnimationProgress> line;
    if (progress) {
        line = std::make_unique<AnimationProgress>(p.pc.process(),
                                                   expectedPlaybackMs(p, file, options));
        // Each frame taken redraws the progress line, throttled inside update.
        capture.onFrame = [&line](const FrameCapture& c) { line->update(c); };
    }
    Host& host = p.pc.host();
    // The capture is detached on every path out below, including the rethrow, so the host keeps no
    // pointer to this local object.
    host.observeView(&capture);
    capture.start();
    Result viewed = kViewOk;
    try {
        viewed = viewFile(p, file);
    } catch (const ProcessExit&) {
        // The capture ends the viewing when it is done or cannot go on; any other end is
        // the program's own.
        if (capture.done() || !capture.result().ok()) {
        } else {
            host.observeView(nullptr);
            throw;
        }
    }
    host.observeView(nullptr);
    if (stats != nullptr) *stats = {capture.frames(), capture.startMs(), capture.capturedMs()};
    // Only a finished capture keeps the output; otherwise it is discarded and the reason is, in
    // this order, the capture's failure, the viewer's failure, or the still export's reason.
    if (capture.done()) return kViewOk;
    writer.discard();
    if (!capture.result().ok()) return capture.result();
    if (!viewed.ok()) return viewed;
    return reasonOfStillExport(p, file);
}

int runAnimationExport(Pc& pc, const RunOptions& options) {
    std::vector<std::string> programArgs, files;
    splitExportArguments(options, &programArgs, &files);
    // Zero files or several give exit code 2.
    if (files.size() != 1) {
        pc.process().writeError("quorvane: --export-animation takes one file\n");
        return 2;
    }
    const bool piped = isStandardInputName(files[0]);
    const std::string& named = files[0];
    // File identities also catch another spelling of the same file; an empty identity is never
    // taken as a match.
    if (!piped && fileIdentity(options.animationPath) == fileIdentity(named) &&
        !fileIdentity(named).empty()) {
        pc.process().writeError("quorvane: the animation " + options.animationPath +
                                " would overwrite " + named + "; nothing was exported\n");
        return 2;
    }
    if (!piped && !options.formatName.empty()) {
        pc.process().writeError(
            "quorvane: --format with --export-animation is for art from standard input (\"-\")\n");
        return 2;
    }
    PipedFile pipedFile(pc.process());
    if (piped) {
        // Installed before the temporary file exists, so an interrupt at any later point can
        // remove it.
        installTerminationCleanup();
        if (const Result taken = pipedFile.take(options.formatName); !taken.ok()) {
            pc.process().writeError(
                "quorvane: cannot export standard input: " + exportResultText(taken.code) +
                (taken.reason.empty() ? "" : ": " + taken.reason) + "\n");
            return 1;
        }
    }
    // A reference into pipedFile, which lives until this function returns.
    const std::string& file = piped ? pipedFile.path() : named;
    Program program(pc);
    program.settingsPath =
        options.settings.empty() ? defaultSettingsPath(pc.process()) : options.settings;
    program.ripIconsOption = options.ripIcons;
    program.textWidth = options.textWidth;
    program.textCodes = options.textCodes;
    program.binWidth = static_cast<uint16_t>(options.binWidth);
    Result result = kViewOk;
    try {
        // A failed preparation gives exit code 2, like the argument errors above.
        if (!prepareExportProgram(program, programArgs, true)) return 2;
        applyAnimationSettings(program, options);
        const std::string problem = fileProblem(file);
        result = problem.empty() ? animateFile(program, file, options.animationPath, options,
                                               !options.quiet && pc.process().errorIsTerminal())
                                 : Result{kViewOpenFailed, problem};
    } catch (const ProcessExit& e) {
        // An exit code of 0 is still a failure here and becomes 1.
        return e.code != 0 ? e.code : 1;  // a fatal error of the program logic
    }
    if (result.ok()) return 0;
    std::string reason =
        result.code == kAnimationFormatRefused ? "" : exportResultText(result.code);
    // A write failure names the output and the last error of the replacing-file layer instead.
    if (result == kExportWriteFailed)
        reason = "cannot write " + options.animationPath + ": " + lastReplaceErrorText();
    // The detail is joined with ": " only after a lead text, so a refused format prints its detail
    // alone.
    if (!result.reason.empty()) reason += (reason.empty() ? "" : ": ") + result.reason;
    pc.process().writeError("quorvane: cannot export " + (piped ? "standard input" : file) + ": " +
                            reason + "\n");
    return 1;
}

}  // namespace qv
