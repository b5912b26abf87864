/*
 * Sets video modes and keeps p.modeInfo describing the mode set last. Modes from 0x100 up go to
 * the VESA BIOS and take their description from it, while lower modes go through the BIOS mode
 * call and take theirs from a fixed table after the window granularity and segment get defaults.
 * The card's mode list is copied into p.vesaModeList up to its 0xFFFF end marker.
 */
#include "screen/video_modes.h"

namespace qv {

namespace {

struct StandardMode {
    uint8_t mode;
    uint16_t x, y;
    uint8_t bits;
    uint16_t bytesPerLine;
    uint8_t memoryModel;
    uint16_t segment;
};

const StandardMode kStandardModes[] = {
    {0x01, 80, 25, 4, 160, 0, 0xB800},   {0x02, 80, 25, 4, 160, 0, 0xB800},
    {0x03, 80, 25, 4, 160, 0, 0xB800},   {0x07, 80, 25, 1, 160, 0, 0xB000},
    {0x0D, 320, 200, 4, 40, 3, 0xA000},  {0x0E, 640, 200, 4, 80, 3, 0xA000},
    {0x10, 640, 350, 4, 80, 3, 0xA000},  {0x12, 640, 480, 4, 80, 3, 0xA000},
    {0x13, 320, 200, 8, 320, 4, 0xA000},
};

}  // namespace

bool detectVesa(MachineState& p) {
    uint16_t mode = 0;
    return (p.pc.video().vesaCurrentMode(&mode) & 0xFF) == 0x4F;
}

void readVesaControllerInfo(MachineState& p) {
    std::vector<uint16_t> list;
    p.pc.video().vesaModeList(&list);
    p.vesaModeList.clear();
    // Entries after the first 0xFFFF are dropped; a list without the marker is copied whole.
    for (uint16_t m : list) {
        if (m == 0xFFFF) break;
        p.vesaModeList.push_back(m);
    }
}

int readVesaModeInfo(MachineState& p, uint16_t mode) {
    p.pc.video().vesaModeInformation(mode, &p.modeInfo);
    return 1;
}

int setVideoMode(MachineState& p, uint16_t mode) {
    Video& v = p.pc.video();
    if (mode >= 0x100) {
        if (v.vesaSetMode(mode) != kVesaOk) return 0;
        return readVesaModeInfo(p, mode);
    }
    // A mode below 0x100 fits in 8 bits, so the cast loses nothing.
    v.biosSetMode(static_cast<uint8_t>(mode));
    // These defaults are written before the table search. For a mode missing from the table, the
    // BIOS mode is still set, but the resolution fields keep the previous mode's values and 0 is
    // returned.
    p.modeInfo.winGranularity = 64;
    p.modeInfo.winASegment = 0xA000;
    for (const StandardMode& m : kStandardModes) {
        if (m.mode != mode) continue;
        p.modeInfo.xResolution = m.x;
        p.modeInfo.yResolution = m.y;
        p.modeInfo.bitsPerPixel = m.bits;
        p.modeInfo.bytesPerScanLine = m.bytesPerLine;
        p.modeInfo.memoryModel = m.memoryModel;
        p.modeInfo.winASegment = m.segment;
        return 1;
    }
    return 0;
}

}  // namespace qv
