// What a terminal can show: asked of the terminal itself (the kitty graphics query, then
// the primary device attributes, which every terminal answers and which name sixel), and
// read from the environment (TERM_PROGRAM and the like for those that answer neither).
#pragma once

#include <string>

#include "backends/terminal/terminal_pixels.h"

namespace qv {

struct GraphicsSupport {
    bool kitty = false, sixel = false, iterm = false;
};

// The queries, passed through the multiplexer where there is one. The device attributes
// come last, so their answer ends the answers.
std::string probeQueries(Multiplexer multiplexer);
// True once the answers hold the device attributes' answer: nothing more is coming.
bool probeAnswered(const std::string& answers);
// What the answers say the terminal shows.
void readProbeAnswers(const std::string& answers, GraphicsSupport* support);
// What the environment says: iTerm2 and WezTerm by TERM_PROGRAM or LC_TERMINAL, kitty and
// the terminals that took up its protocol by TERM, KITTY_WINDOW_ID or TERM_PROGRAM.
void readEnvironment(GraphicsSupport* support);
// tmux by TMUX, screen by STY.
Multiplexer multiplexerFromEnvironment();
// The best the terminal shows: kitty, then sixel, then iTerm2, then half blocks.
PixelProtocol bestProtocol(const GraphicsSupport& support);

}  // namespace qv
