// The RIPscrip command interpreter: the main loop over command lines and the drawing
// commands, carried out through the BGI as they are read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bgi/bgi.h"
#include "formats/rip/rip_reader.h"
#include "formats/rip/rip_text_window.h"

namespace qv {

// The button style of |1B.
struct RipButtonStyle {
    int width = 0, height = 0, orient = 2, flags = 0, bevel = 0;
    int fore = 15, shadow = 0, bright = 15, dark = 8, surface = 7;
    int group = 0, flags2 = 0, underline = 15, corner = 7;
};

// What a drawing asks of whoever runs it: the pauses of its delay commands and of a modem
// line, whether the user wants it stopped, and what to do between scenes. The viewer answers
// with the machine's clock and keyboard; the export draws at once and never stops.
class RipPacing {
  public:
    virtual ~RipPacing() = default;
    virtual void pauseMs(double ms) = 0;
    // Asked between commands and characters: true when the drawing is to stop (Esc).
    virtual bool escapePressed() = 0;
    // A scene ended ("|#") and more follows: the finished scene is on the screen, to be held,
    // shown or captured before the next is drawn. False stops the drawing.
    virtual bool sceneEnded() { return true; }
};

class RipInterpreter {
  public:
    static constexpr size_t kPointTableEntries = 512;

    // lineDelayMs: the pause after each pass of the main loop. drawingColor is the colour of
    // pixels and lines, which stays from one drawing to the next.
    RipInterpreter(Bgi& bgi, RipInput& input, RipPacing& pacing, uint8_t& drawingColor,
                   uint8_t lineDelayMs);

    // Reads and draws until the data ends or Esc. "|#" ends a scene: when anything is drawn
    // after it, the pacing is told (sceneEnded) before the next scene is drawn over it.
    // Returns the stop flag.
    uint8_t run();

    // Where icon files are looked for, in order (ripIconDirectories).
    void setIconDirectories(std::vector<std::string> directories) {
        iconDirectories_ = std::move(directories);
    }
    // Carries out only the first `commands` commands and passes over the rest (for finding
    // the command where two pictures part).
    void stopAfter(size_t commands) { commandLimit_ = commands; }

    uint8_t lineDelayMs() const { return lineDelay_; }
    const std::vector<uint8_t>& clipboard() const { return clipboard_; }
    RipReader& reader() { return reader_; }

  private:
    void commandLine();
    bool findCommandStart();
    // Called before anything is drawn: after a "|#" this hands the finished scene to the
    // pacing. False when the drawing is to stop.
    bool beginDrawing();
    // Pauses in slices short enough that Esc is noticed within a tenth of a second.
    void pause(double ms);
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
    void resetWindows();
    void viewport();
    // Level 1: buttons, icons and text regions (rip_buttons.cpp).
    void buttonStyle();
    void button();
    void loadIcon();
    void writeIcon();
    // An icon by name: one |1W kept in this session, else the icon file.
    bool findIcon(const std::string& name, std::vector<uint8_t>* block) const;
    void beginTextRegion();
    void regionText();
    void drawButtonLabel(const std::string& label, int hotkey, int left, int top, int right,
                         int bottom, int outer, bool image);

    RipPacing& pacing_;
    uint8_t& drawingColor_;
    Bgi& bgi_;
    RipReader reader_;
    uint8_t lineDelay_;
    std::array<bgi::pointtype, kPointTableEntries> points_{};
    std::vector<uint8_t> clipboard_;
    RipTextWindow textWindow_;
    RipButtonStyle style_;
    std::vector<std::string> iconDirectories_;
    std::map<std::string, std::vector<uint8_t>> sessionIcons_;  // |1W, by upper-case name
    bool viewportOff_ = false;  // |v of all zeros: commands that use the viewport draw nothing
    bool regionOpen_ = false;   // |1T .. |1E
    bool sceneEnded_ = false;   // a "|#" with nothing drawn after it yet
    int regionLeft_ = 0, regionRight_ = 0, regionBottom_ = 0, regionY_ = 0;
    size_t commandLimit_ = SIZE_MAX;
    size_t commandCount_ = 0;
};

}  // namespace qv
