// The terminal's host options: the protocols --terminal-graphics takes, and what it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/host_options.h"

namespace qv {
namespace {

// Passes argument lists, the program name first, to parseHostOptions. Each accepted protocol name
// must set terminal and be kept exactly as given. Each refused list must make parsing fail, with
// the listed words somewhere in the error text.
TEST(TerminalOptions, GraphicsNamesAndRefusals) {
    for (const char* name : {"kitty", "sixel", "iterm", "blocks", "cells"}) {
        HostOptions options;
        std::string error;
        EXPECT_TRUE(parseHostOptions({"quorvane", "--terminal", "--terminal-graphics", name},
                                     &options, &error))
            << error;
        EXPECT_TRUE(options.terminal);
        EXPECT_EQ(options.terminalGraphics, name);
    }
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case refused[] = {
        {{"quorvane", "--terminal-graphics", "png"}, "bad --terminal-graphics value 'png'"},
        {{"quorvane", "--terminal-graphics"}, "needs a value"},
        {{"quorvane", "--terminal", "--headless"}, "do not go together"},
    };
    for (const Case& c : refused) {
        HostOptions options;
        std::string error;
        EXPECT_FALSE(parseHostOptions(c.args, &options, &error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace qv
