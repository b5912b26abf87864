// The terminal backend: the machine shown on the terminal the program runs on, on the
// real-time loop of RealClockHost. Text modes are terminal cells; graphics modes (and text
// modes too when a pixel protocol is asked for) go through the best protocol the terminal
// shows. A terminal smaller than a text screen shows the part round the cursor and says so
// on its last line; one smaller than 40x12 asks for room. Keys come from the bytes the
// terminal sends, each a tap of its key (with Shift, Ctrl or Alt held round it); the wheel's
// steps are taps of Up and Down, as in the window.
#pragma once

#include <string>
#include <vector>

#include "backends/real_clock_host.h"
#include "backends/terminal/terminal_cells.h"
#include "backends/terminal/terminal_keys.h"
#include "backends/terminal/terminal_pixels.h"
#include "backends/terminal/terminal_tty.h"

namespace qv {

// What --terminal-graphics asks for: "" probes the terminal; kitty, sixel, iterm and blocks
// show every screen as pixels that way; cells shows text as cells and graphics as blocks,
// without asking the terminal anything.
bool validTerminalGraphics(const std::string& name);

class TerminalHost : public RealClockHost {
  public:
    ~TerminalHost() override;
    bool open(const std::string& graphics, std::string* error);

  protected:
    void handleEvents(Pc& pc, int waitMs) override;
    void present(const RgbImage& picture) override;
    void presentScreen(const Video& video, uint64_t frame) override;
    void setTitle(const std::string& title) override;
    void leaveScreen() override;
    void returnToScreen() override;

  private:
    void probe();
    void takeKeys(Pc& pc);
    void tapKey(Pc& pc, const TermKey& key);
    bool tooSmall();
    void presentCells(const Video& video, uint64_t frame);
    void writeNote(const std::string& text);
    void showSixel(const RgbImage& picture);
    // Each cell's height over its width, 2 when the terminal does not give its pixels.
    double cellShape() const;

    TerminalTty tty_;
    TerminalSize size_;
    TermKeyDecoder decoder_;
    std::vector<TermKey> keys_;
    CellPainter painter_;
    PixelProtocol protocol_ = PixelProtocol::Blocks;
    Multiplexer multiplexer_ = Multiplexer::None;
    bool textAsPixels_ = false;
    bool showingPixels_ = false;  // a picture of a pixel protocol is on the terminal
    double lastPictureMs_ = -1e9;
    std::string note_;  // the note line shown, empty when none
    RgbImage picture_, fitted_;
    RgbImage sent_;  // the picture the pixel protocol shows, as it was sent
    CellScreen cells_, shown_;
    std::string out_;
};

}  // namespace qv
