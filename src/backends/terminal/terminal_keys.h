// Keys from a terminal in raw mode: the bytes it sends turned into the PC keys they stand for.
// Characters are the keys that type them (with Shift or Ctrl held), the xterm and VT escape
// sequences are the arrows, F1-F12, Home/End, PgUp/PgDn, Insert/Delete, an Esc before a
// character is Alt held with it, SGR mouse reports give the wheel. An Esc alone is the Esc
// key only once nothing followed it for a short while; a sequence that names no key known
// here is dropped whole, never taken as Esc and its characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

struct TermKey {
    uint8_t code = 0;  // set-1 scan code; 0 for a wheel step
    bool extended = false;
    bool shift = false, ctrl = false, alt = false;
    int wheel = 0;  // steps away from the user (up) positive
    bool operator==(const TermKey&) const = default;
};

class TermKeyDecoder {
  public:
    // How long an Esc waits for the rest of a sequence before it is the Esc key.
    static constexpr double kEscTimeoutMs = 40;

    // Takes bytes read at nowMs; appends the keys they finish.
    void feed(const char* bytes, size_t size, double nowMs, std::vector<TermKey>* out);
    // Once the wait is over: a lone Esc is the Esc key, an unfinished sequence is dropped.
    void expire(double nowMs, std::vector<TermKey>* out);
    // When expire() has something to decide, or a negative number when nothing waits.
    double deadlineMs() const { return buffer_.empty() ? -1 : since_ + kEscTimeoutMs; }

  private:
    // Decodes from the front of the buffer; returns the bytes used, 0 when more are needed.
    size_t decodeOne(std::vector<TermKey>* out);
    size_t decodeCsi(std::vector<TermKey>* out);
    size_t decodeSs3(std::vector<TermKey>* out);
    size_t skipString();

    std::string buffer_;
    double since_ = 0;
};

}  // namespace qv
