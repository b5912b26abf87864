// Scripted keyboard input (host option --keys): tokens separated by blanks, turned into a
// timeline of scan codes and screen captures. KEY taps a key (press, 100 ms held, release,
// 100 ms pause); KEY*N taps it N times; +KEY presses, -KEY releases; wait:MS lets time pass;
// type:TEXT taps each character; shot:FILE writes a PNG and dump:FILE the JSON dump;
// drop:FILE drops the file on the window, as a file manager does. Key
// names: Esc Enter Space Tab Backspace Up Down Left Right PgUp PgDn Home End Ins Del KpStar
// F1-F12, letters, digits, with the prefixes Alt+, Ctrl+, Shift+.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

struct ScriptEvent {
    enum class Kind { ScanCode, Shot, Dump, Drop };
    double timeMs = 0;
    Kind kind = Kind::ScanCode;
    uint8_t scanCode = 0;
    std::string file;
};

class KeyScript {
  public:
    // Returns false with a message for a token it does not understand.
    bool parse(const std::string& script, std::string* error);
    const std::vector<ScriptEvent>& events() const { return events_; }
    double endMs() const { return endMs_; }  // when the last token has finished
    // The events due at or before nowMs that were not taken yet, in order.
    bool nextDue(double nowMs, ScriptEvent* event);
    bool finished() const { return next_ >= events_.size(); }

  private:
    bool parseToken(const std::string& token, std::string* error);
    bool tap(const std::string& keyName, bool press, bool release, std::string* error);
    void scan(uint8_t code, bool extended);

    std::vector<ScriptEvent> events_;
    double t_ = 0;
    double endMs_ = 0;
    size_t next_ = 0;
};

// A key name (without prefixes) as its scan code; extended keys come with the E0h prefix.
bool keyNameToScanCode(const std::string& name, uint8_t* scan, bool* extended);
// A printable ASCII character as the key of the main keyboard that types it, and whether
// that takes Shift; false for characters no key types.
bool charToScanCode(char c, uint8_t* scan, bool* shift);

}  // namespace qv
