#include "backends/terminal/terminal_host.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "backends/terminal/terminal_probe.h"
#include "backends/terminal/terminal_terminfo.h"
#include "machine/key_codes.h"
#include "machine/pc.h"

namespace qv {

namespace {

constexpr int kLeastColumns = 40, kLeastRows = 12;
constexpr int kProbeMs = 250;
constexpr double kPictureIntervalMs = 100;
constexpr uint8_t kCtrl = 0x1D, kShift = 0x2A;

}  // namespace

bool validTerminalGraphics(const std::string& name) {
    return name == "kitty" || name == "sixel" || name == "iterm" || name == "blocks" ||
           name == "cells";
}

TerminalHost::~TerminalHost() {
    if (showingPixels_ && protocol_ == PixelProtocol::Kitty)
        tty_.write(passThrough(kittyDelete(), multiplexer_));
    tty_.leave();
}

bool TerminalHost::open(const std::string& graphics, std::string* error) {
    if (!tty_.enter(error)) return false;
    painter_.setDepth(colorDepthOf(std::getenv("COLORTERM"), std::getenv("TERM")));
    multiplexer_ = multiplexerFromEnvironment();
    size_ = tty_.size();
    if (graphics.empty()) {
        probe();
    } else {
        textAsPixels_ = graphics != "cells";
        protocol_ = graphics == "kitty"   ? PixelProtocol::Kitty
                    : graphics == "sixel" ? PixelProtocol::Sixel
                    : graphics == "iterm" ? PixelProtocol::Iterm
                                          : PixelProtocol::Blocks;
    }
    restartClock();
    return true;
}

// Asks the terminal what it shows and waits a short while for the answers. Keys typed
// meanwhile are kept; a terminal that answers nothing gets half blocks.
void TerminalHost::probe() {
    tty_.write(probeQueries(multiplexer_));
    std::string answers;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count();
        if (elapsed >= kProbeMs || probeAnswered(answers)) break;
        char buffer[512];
        const size_t n = tty_.read(buffer, sizeof buffer, static_cast<int>(kProbeMs - elapsed));
        answers.append(buffer, n);
    }
    GraphicsSupport support;
    readProbeAnswers(answers, &support);
    readEnvironment(&support);
    protocol_ = bestProtocol(support);
    decoder_.feed(answers.data(), answers.size(), 0, &keys_);
}

void TerminalHost::handleEvents(Pc& pc, int waitMs) {
    // Both flags are taken, so that neither is left for the next call.
    const bool resized = TerminalTty::takeResized();
    const bool resumed = TerminalTty::takeResumed();
    if (resized || resumed) {
        size_ = tty_.size();
        painter_.invalidate();
        showingPixels_ = false;
        note_.clear();
        repaint();
        waitMs = 0;
    }
    const double deadline = decoder_.deadlineMs();
    if (deadline >= 0)
        waitMs = std::clamp(static_cast<int>(std::ceil(deadline - nowMs())), 0, waitMs);
    char buffer[4096];
    size_t n = tty_.read(buffer, sizeof buffer, waitMs);
    // What came together is taken together, so an escape sequence is seldom split.
    for (int more = 0; n > 0 && more < 16; ++more) {
        decoder_.feed(buffer, n, nowMs(), &keys_);
        n = tty_.read(buffer, sizeof buffer, 0);
    }
    decoder_.expire(nowMs(), &keys_);
    takeKeys(pc);
}

void TerminalHost::takeKeys(Pc& pc) {
    for (const TermKey& key : keys_) {
        if (key.wheel != 0)
            wheelSteps(key.wheel);
        else
            tapKey(pc, key);
    }
    keys_.clear();
}

// A terminal sends a key once, without its release: a tap, inside the modifiers it came with.
void TerminalHost::tapKey(Pc& pc, const TermKey& key) {
    if (key.ctrl) keyEvent(pc, kCtrl, false, true);
    if (key.alt) keyEvent(pc, scan::kAlt, false, true);
    if (key.shift) keyEvent(pc, kShift, false, true);
    keyEvent(pc, key.code, key.extended, true);
    keyEvent(pc, key.code, key.extended, false);
    if (key.shift) keyEvent(pc, kShift, false, false);
    if (key.alt) keyEvent(pc, scan::kAlt, false, false);
    if (key.ctrl) keyEvent(pc, kCtrl, false, false);
}

double TerminalHost::cellShape() const {
    if (size_.pixelWidth <= 0 || size_.pixelHeight <= 0) return 2.0;
    return (static_cast<double>(size_.pixelHeight) / size_.rows) /
           (static_cast<double>(size_.pixelWidth) / size_.columns);
}

bool TerminalHost::tooSmall() {
    if (size_.columns >= kLeastColumns && size_.rows >= kLeastRows) return false;
    const std::string ask = "Quorvane needs a terminal of 40x12 or more: please enlarge it";
    if (note_ != ask) {
        out_ =
            std::string("\x1b[0m\x1b[2J\x1b[H") + ask.substr(0, static_cast<size_t>(size_.columns));
        tty_.write(out_);
        note_ = ask;
        painter_.invalidate();
        showingPixels_ = false;
    }
    return true;
}

void TerminalHost::presentScreen(const Video& video, uint64_t frame) {
    if (tooSmall()) return;
    if (video.isText() && !textAsPixels_) {
        presentCells(video, frame);
        return;
    }
    // A whole picture at every frame of a drawing (RIPscrip, a fade) would be megabytes a
    // second: pictures of the image protocols go at most every kPictureIntervalMs, and the
    // last state of the screen is always shown.
    if (protocol_ != PixelProtocol::Blocks && nowMs() - lastPictureMs_ < kPictureIntervalMs) {
        repaint();
        return;
    }
    renderScreen(video, frame, &picture_);
    present(picture_);
    // Counted from the end, so that the program runs on between pictures however long one
    // takes to make.
    lastPictureMs_ = nowMs();
}

void TerminalHost::presentCells(const Video& video, uint64_t frame) {
    out_.clear();
    if (showingPixels_) {
        if (protocol_ == PixelProtocol::Kitty) out_ += passThrough(kittyDelete(), multiplexer_);
        painter_.invalidate();
        showingPixels_ = false;
    }
    textCells(video, frame, &cells_);
    const Viewport view = viewportFor(cells_.columns, cells_.rows, size_.columns, size_.rows,
                                      video.cursorColumn(), video.cursorRow());
    cropCells(cells_, view, &shown_);
    if (painter_.paint(shown_, &out_)) note_.clear();
    tty_.write(out_);
    std::string note;
    if (view.partial)
        note = std::string(" ") + std::to_string(cells_.columns) + std::string("x") +
               std::to_string(cells_.rows) +
               " screen: part round the cursor shown; enlarge the terminal to see it all ";
    if (note != note_) writeNote(note);
}

// The note on the terminal's last line, or that line cleared.
void TerminalHost::writeNote(const std::string& text) {
    out_ = std::string("\x1b[") + std::to_string(size_.rows) + ";1H\x1b[0m\x1b[2K";
    if (!text.empty())
        out_ +=
            std::string("\x1b[7m") + text.substr(0, static_cast<size_t>(size_.columns)) + "\x1b[0m";
    tty_.write(out_);
    painter_.forgetCursorAndColors();
    note_ = text;
}

void TerminalHost::present(const RgbImage& picture) {
    out_.clear();
    const double shape = cellShape();
    // A line short of the terminal: a picture that reached its last line could scroll it.
    int columns = 0, rows = 0;
    fitMonitorShape(size_.columns, std::max(1, size_.rows - 1), shape, &columns, &rows);
    if (!showingPixels_ && protocol_ != PixelProtocol::Blocks) {
        out_ += "\x1b[0m\x1b[2J";
        note_.clear();
    }
    switch (protocol_) {
        case PixelProtocol::Blocks: {
            // Two pixels a cell, one above the other: each half a cell tall.
            int w = 0, h = 0;
            fitMonitorShape(size_.columns, size_.rows * 2, shape / 2, &w, &h);
            resizePicture(picture, w, h & ~1, &fitted_);
            halfBlockCells(fitted_, &cells_);
            if (painter_.paint(cells_, &out_)) note_.clear();
            break;
        }
        case PixelProtocol::Kitty:
            out_ += kittyUpdate(showingPixels_ ? &sent_ : nullptr, picture, columns, rows,
                                multiplexer_);
            sent_ = picture;
            break;
        case PixelProtocol::Iterm:
            // iTerm2 cannot change part of a picture: a changed one goes whole.
            if (!showingPixels_ || sent_.width != picture.width || sent_.height != picture.height ||
                !changedRect(sent_, picture).empty())
                out_ += std::string("\x1b[H") +
                        passThrough(itermImage(picture, columns, rows), multiplexer_);
            sent_ = picture;
            break;
        case PixelProtocol::Sixel:
            showSixel(picture);
            break;
    }
    if (protocol_ != PixelProtocol::Blocks) {
        painter_.invalidate();
        showingPixels_ = true;
    }
    tty_.write(out_);
}

// Without the cell's height the sixel rows that changed cannot be placed: the picture then
// goes whole.
void TerminalHost::showSixel(const RgbImage& picture) {
    const RgbImage* shown = &picture;
    int cellHeight = 0;
    if (size_.pixelWidth > 0 && size_.pixelHeight > 0) {
        // Fitted to the terminal's pixels, a line short so that nothing scrolls.
        cellHeight = size_.pixelHeight / size_.rows;
        int w = 0, h = 0;
        fitMonitorShape(size_.pixelWidth, size_.pixelHeight - cellHeight, 1.0, &w, &h);
        resizePicture(picture, w, h, &fitted_);
        shown = &fitted_;
    }
    out_ += sixelUpdate(showingPixels_ ? &sent_ : nullptr, *shown, cellHeight, multiplexer_);
    sent_ = *shown;
}

void TerminalHost::setTitle(const std::string& title) {
    std::string clean;
    for (char c : title)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c;
    tty_.write(std::string("\x1b]2;") + clean + "\a");
}

void TerminalHost::leaveScreen() {
    tty_.suspendForChild();
}

void TerminalHost::returnToScreen() {
    tty_.resumeAfterChild();
    size_ = tty_.size();
    painter_.invalidate();
    showingPixels_ = false;
    note_.clear();
}

}  // namespace qv
