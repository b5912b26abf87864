// The three readers of RIPscrip data: characters with line continuation, two-digit base-36
// numbers and text arguments. They share the interpreter's reading state: the current
// character, the stop flag and the pending bar.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// Where the bytes come from; next() gives -1 at the physical end of the data.
class RipInput {
  public:
    virtual ~RipInput() = default;
    virtual int next() = 0;
};

// Bytes already in memory (tools and benchmarks draw without a file). The bytes must outlive
// the input.
class RipMemoryInput : public RipInput {
  public:
    explicit RipMemoryInput(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    int next() override { return pos_ < bytes_.size() ? bytes_[pos_++] : -1; }

  private:
    const std::vector<uint8_t>& bytes_;
    size_t pos_ = 0;
};

constexpr uint8_t kRipEnd = 0x1A;      // ^Z, the end of the data
constexpr uint8_t kStopEndOfData = 1;  // stop flag values
constexpr uint8_t kStopEscape = 10;
constexpr size_t kRipTextChars = 255;  // the longest text argument kept

class RipReader {
  public:
    explicit RipReader(RipInput& input) : input_(input) {}

    // One character; a backslash drops the rest of its line with the line end.
    uint8_t readRipChar();
    // One two-digit base-36 number; a "|" or a line end in second place ends it early (the
    // first digit alone), and a field after the command's end reads as 0.
    uint16_t readRipNumber();
    // One one-digit base-36 number, ending as readRipNumber does.
    uint8_t readRipDigit();
    // Gives the character back: the next read returns it again.
    void unread(uint8_t c);
    // One text argument, up to a line end, ^Z or "|"; longer texts are cut.
    std::string readRipText();

    uint8_t current = 0;      // the character read last, by any reader
    uint8_t stop = 0;         // 0 go on, 1 end of data, 10 Esc
    bool pendingBar = false;  // a reader consumed the "|" of the next command

  private:
    // The next byte; the physical end of the data reads as ^Z, so that it ends the viewing
    // the same way.
    uint8_t nextByte();
    // Skips to the next line end (or ^Z) and returns the byte after it (or the ^Z).
    uint8_t skipContinuation();

    RipInput& input_;
    int pushedBack_ = -1;
};

// The value of a base-36 digit; 0 for anything else.
int ripDigit(uint8_t c);

}  // namespace qv
