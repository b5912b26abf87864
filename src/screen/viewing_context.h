// What a viewing of a file needs beside the machine: the settings, the viewers' keys, the
// character delay of the baud rate and the RIPscrip drawing colour kept across viewings. The
// viewers and the export take this; the browser's state stays in the application's Program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "formats/text/text_codes.h"
#include "screen/machine_state.h"
#include "screen/settings.h"
#include "screen/viewer_keys.h"

namespace qv {

struct ViewingContext : MachineState {
    explicit ViewingContext(Pc& machine) : MachineState(machine) {}

    Settings settings;
    int charDelay = 0;
    ViewerKeys viewerKeys;
    uint8_t ripColor = 0;  // the RIPscrip drawing colour, kept across viewings
    // Where RIPscrip icons are looked for when they are neither beside the file nor in an
    // "icons" folder there (--rip-icons, kept in the settings file); empty for none.
    std::string ripIconDirectory;
    // The canvas width of text art whose SAUCE record gives none (--width), 0 for 80.
    int textWidth = 0;
    // The codes text art is read with beside ANSI's (--codes), whatever its name, record or
    // content says; none to let those choose.
    std::optional<TextCodes> textCodes;
};

}  // namespace qv
