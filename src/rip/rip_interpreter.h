// The RIPscrip command interpreter: the main loop over command lines and the drawing
// commands, carried out through the BGI as they are read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "frame/program.h"
#include "platform/bgi/bgi.h"
#include "rip/rip_reader.h"

namespace qv {

class RipInterpreter {
  public:
    static constexpr size_t kPointTableEntries = 512;

    // lineDelayMs: the pause after each pass of the main loop.
    RipInterpreter(Program& p, Bgi& bgi, RipInput& input, uint8_t lineDelayMs);

    // Reads and draws until the data ends, "|#" or Esc. Returns the stop flag.
    uint8_t run();

    // Carries out only the first `commands` commands and passes over the rest (for finding
    // the command where two pictures part).
    void stopAfter(size_t commands) { commandLimit_ = commands; }

    uint8_t lineDelayMs() const { return lineDelay_; }
    const std::vector<uint8_t>& clipboard() const { return clipboard_; }
    RipReader& reader() { return reader_; }

  private:
    void commandLine();
    bool findCommandStart();
    void execute(uint8_t command);
    void levelOne();
    void delayCommand();
    int number() { return reader_.readRipNumber(); }
    // Reads n and then n points into the table, keeping at most `limit`; returns how many
    // were kept.
    int readPoints(size_t limit);
    void polygon(bool filled);
    void polyline();
    void bezier();
    void textStyle();
    void palette();
    void fillPattern();
    void copyToClipboard();
    void pasteClipboard();
    void copyRows();

    Program& p_;
    Bgi& bgi_;
    RipReader reader_;
    uint8_t lineDelay_;
    std::array<bgi::pointtype, kPointTableEntries> points_{};
    std::vector<uint8_t> clipboard_;
    size_t commandLimit_ = SIZE_MAX;
    size_t commandCount_ = 0;
};

}  // namespace qv
