/*
 * Works out which pixel protocol to use from the terminal's own answers and from the environment.
 * probeQueries sends the kitty graphics query and then the device attributes request, whose answer
 * is the one probeAnswered waits for. readProbeAnswers and readEnvironment both only set flags in
 * the same GraphicsSupport, so either source can switch a protocol on, and bestProtocol then picks
 * one in a fixed order.
 */
#include "backends/terminal/terminal_probe.h"

#include <cstdlib>

namespace qv {

namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one read the same.
    return value ? value : "";
}

// The primary device attributes' answer: ESC [ ? n ; n ; ... c, the attributes from the
// second number on.
bool findDeviceAttributes(const std::string& answers, std::string* params) {
    // Only the first "ESC [ ?" in the answers is examined.
    const size_t start = answers.find("\x1b[?");
    if (start == std::string::npos) return false;
    size_t i = start + 3;
    while (i < answers.size() && ((answers[i] >= '0' && answers[i] <= '9') || answers[i] == ';'))
        ++i;
    // Digits and semicolons must run up to a 'c': anything else, or answers cut off before the
    // 'c', means no attributes answer yet.
    if (i >= answers.size() || answers[i] != 'c') return false;
    *params = answers.substr(start + 3, i - start - 3);
    return true;
}

}  // namespace

std::string probeQueries(Multiplexer multiplexer) {
    // A 1x1 picture kitty checks without keeping it; terminals without the protocol drop it.
    const std::string kittyQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
    return passThrough(kittyQuery, multiplexer) + "\x1b[c";
}

bool probeAnswered(const std::string& answers) {
    std::string params;
    return findDeviceAttributes(answers, &params);
}

void readProbeAnswers(const std::string& answers, GraphicsSupport* support) {
    // i=31 is the number the query uses, so only the answer to that query counts.
    if (answers.find("\x1b_Gi=31;OK") != std::string::npos) support->kitty = true;
    std::string params;
    if (!findDeviceAttributes(answers, &params)) return;
    // Attribute 4 is sixel graphics; the first number is the terminal's class.
    size_t at = params.find(';');
    while (at != std::string::npos) {
        const size_t next = params.find(';', at + 1);
        if (params.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1) ==
            "4")
            support->sixel = true;
        at = next;
    }
}

void readEnvironment(GraphicsSupport* support) {
    const std::string program = env("TERM_PROGRAM"), term = env("TERM");
    if (program == "iTerm.app" || program == "WezTerm" || env("LC_TERMINAL") == "iTerm2")
        support->iterm = true;
    if (term == "xterm-kitty" || !env("KITTY_WINDOW_ID").empty() || program == "ghostty" ||
        term == "xterm-ghostty")
        support->kitty = true;
}

Multiplexer multiplexerFromEnvironment() {
    if (!env("TMUX").empty()) return Multiplexer::Tmux;
    if (!env("STY").empty()) return Multiplexer::Screen;
    return Multiplexer::None;
}

PixelProtocol bestProtocol(const GraphicsSupport& support) {
    // The first flag set wins, in the order kitty, sixel, iTerm2, whatever the other flags say.
    if (support.kitty) return PixelProtocol::Kitty;
    if (support.sixel) return PixelProtocol::Sixel;
    if (support.iterm) return PixelProtocol::Iterm;
    return PixelProtocol::Blocks;
}

}  // namespace qv
