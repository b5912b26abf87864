// Drivers of the viewers' readers: the input becomes a file with the viewer's extension,
// handed to the dispatcher as the browser would hand it (viewer, browser redraw, result box).
#include <string>

#include "app/dispatch.h"
#include "drivers.h"
#include "formats/sauce/sauce_fields.h"
#include "formats/text/bin_sauce.h"
#include "formats/text/text_font.h"
#include "fuzz_rig.h"
#include "view/sauce_box.h"

namespace qv::fuzz {

namespace {

int dispatchInput(const uint8_t* data, size_t size, const std::string& name,
                  bool animation = false) {
    StartedMachine m;
    m.p.settings.setAnimation(animation);
    writeScratchFile(name, data, size);
    try {
        dispatchFile(m.p, name);
    } catch (const ProcessExit&) {
        // A fatal error ends the program: a way out, not a finding.
    }
    checkHookRemoved(m.pc);
    return 0;
}

}  // namespace

int fuzzAnsi(const uint8_t* data, size_t size) {
    return dispatchInput(data, size, "in.ans");
}
int fuzzAnsiLive(const uint8_t* data, size_t size) {
    return dispatchInput(data, size, "in.ans", true);
}
int fuzzPcb(const uint8_t* data, size_t size) {
    return dispatchInput(data, size, "in.pcb");
}
int fuzzAvt(const uint8_t* data, size_t size) {
    return dispatchInput(data, size, "in.avt");
}
int fuzzBin(const uint8_t* data, size_t size) {
    return dispatchInput(data, size, "in.bin");
}
int fuzzRip(const uint8_t* data, size_t size) {
    return dispatchInput(data, size, "in.rip");
}
int fuzzGif(const uint8_t* data, size_t size) {
    return dispatchInput(data, size, "in.gif");
}
int fuzzBmp(const uint8_t* data, size_t size) {
    return dispatchInput(data, size, "in.bmp");
}
int fuzzPcx(const uint8_t* data, size_t size) {
    return dispatchInput(data, size, "in.pcx");
}
int fuzzJpeg(const uint8_t* data, size_t size) {
    return dispatchInput(data, size, "in.jpg");
}
int fuzzPng(const uint8_t* data, size_t size) {
    return dispatchInput(data, size, "in.png");
}

// The SAUCE reader as the browser, the BIN viewer and the SAUCE box use it.
int fuzzSauce(const uint8_t* data, size_t size) {
    const std::string path = writeScratchFile("in.sauce", data, size);
    std::string title, author;
    readSauceFields(path, &title, &author);
    File file;
    if (file.open(path, File::Mode::Read)) {
        // The height is worked out only for a usable width, as the BIN viewer does.
        const BinSize s = readBinSize(file);
        if (s.found) binHeightFromLength(file.length(), s.width);
        const SauceRecord record = readSauce(file);
        sauceBoxLines(record, file.length());
        textFontNamed(record.font);
    }
    return 0;
}

}  // namespace qv::fuzz
