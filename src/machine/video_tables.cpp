/*
 * Holds the emulated card's fixed colour data and its VESA mode list. egaColor turns a six-bit EGA
 * colour number into three DAC components from 0 to 63, and both palette loaders build on it: the
 * text loader fills the first 64 registers, and the VGA loader adds a grey ramp and rings of hues.
 * findVesaMode finds a table entry by its number, and vesaModeInfoFor turns an entry into the
 * VideoModeInfo given out for it.
 */
#include "machine/video_tables.h"

#include <cstring>

namespace qv {

const uint8_t kDefaultAttributePalette[16] = {0,  1,  2,  3,  4,  5,  20, 7,
                                              56, 57, 58, 59, 60, 61, 62, 63};

// An EGA colour number holds two bits per component: bits 0-2 give two thirds of blue,
// green and red, bits 3-5 one third.
static void egaColor(int index, uint8_t* rgb) {
    // Each component adds 42 for its low bit and 21 for its high bit, so it is 0, 21, 42 or 63.
    // For example, index 20 (binary 010100) sets bits 2 and 4, which gives red 42, green 21, blue
    // 0.
    rgb[0] = static_cast<uint8_t>(((index >> 2) & 1) * 42 + ((index >> 5) & 1) * 21);
    rgb[1] = static_cast<uint8_t>(((index >> 1) & 1) * 42 + ((index >> 4) & 1) * 21);
    rgb[2] = static_cast<uint8_t>((index & 1) * 42 + ((index >> 3) & 1) * 21);
}

void loadDefaultTextDac(uint8_t* dac768) {
    // The loop fills only registers 0-63 (192 bytes), so the memset is what leaves 64-255 black.
    std::memset(dac768, 0, 768);
    for (int i = 0; i < 64; ++i) egaColor(i, dac768 + i * 3);
}

// Registers 0-15 the sixteen text colours, 16-31 a grey ramp, 32-247 nine rings of 24 hues
// (three intensities, three saturations each), 248-255 black.
void loadDefaultVgaDac(uint8_t* dac768) {
    std::memset(dac768, 0, 768);
    // The colours pass through the attribute palette, so register 6 gets EGA colour 20 and
    // registers 8-15 get colours 56-63.
    for (int i = 0; i < 16; ++i) egaColor(kDefaultAttributePalette[i], dac768 + i * 3);
    static const uint8_t kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i) {
        uint8_t* e = dac768 + (16 + i) * 3;
        e[0] = e[1] = e[2] = kGreys[i];
    }
    static const uint8_t kRamps[9][5] = {
        {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
    // The rings take 9 × 6 × 4 = 216 registers, from 32 to 247, so the memset is what leaves
    // 248-255 black.
    int index = 32;
    for (const auto& v : kRamps) {
        for (int seg = 0; seg < 6; ++seg) {
            for (int s = 0; s < 4; ++s) {
                // In each segment one component stays at hi, one stays at lo, and the third rises
                // or falls. With ramp {0,16,31,47,63}, segment 0 gives (0,0,63), (16,0,63),
                // (31,0,63), (47,0,63). s stops at 3 because segment 1 starts at (63,0,63), the
                // step that would otherwise repeat.
                uint8_t up = v[s], down = v[4 - s], lo = v[0], hi = v[4];
                uint8_t rgb[6][3] = {{up, lo, hi},   {hi, lo, down}, {hi, up, lo},
                                     {down, hi, lo}, {lo, hi, up},   {lo, down, hi}};
                std::memcpy(dac768 + index * 3, rgb[seg], 3);
                ++index;
            }
        }
    }
}

const VesaMode kVesaModes[24] = {
    {0x100, false, 640, 400, 8, 0},    {0x101, false, 640, 480, 8, 0},
    {0x103, false, 800, 600, 8, 0},    {0x105, false, 1024, 768, 8, 0},
    {0x107, false, 1280, 1024, 8, 0},  {0x109, true, 132, 400, 4, 25},
    {0x10A, true, 132, 350, 4, 43},    {0x10B, true, 132, 400, 4, 50},
    {0x10C, true, 132, 480, 4, 60},    {0x10D, false, 320, 200, 15, 0},
    {0x10E, false, 320, 200, 16, 0},   {0x10F, false, 320, 200, 24, 0},
    {0x110, false, 640, 480, 15, 0},   {0x111, false, 640, 480, 16, 0},
    {0x112, false, 640, 480, 24, 0},   {0x113, false, 800, 600, 15, 0},
    {0x114, false, 800, 600, 16, 0},   {0x115, false, 800, 600, 24, 0},
    {0x116, false, 1024, 768, 15, 0},  {0x117, false, 1024, 768, 16, 0},
    {0x118, false, 1024, 768, 24, 0},  {0x119, false, 1280, 1024, 15, 0},
    {0x11A, false, 1280, 1024, 16, 0}, {0x11B, false, 1280, 1024, 24, 0},
};

const VesaMode* findVesaMode(uint16_t number) {
    // This is a linear search that returns the first entry with that number, or null when none of
    // the 24 has it.
    for (const VesaMode& m : kVesaModes)
        if (m.number == number) return &m;
    return nullptr;
}

VideoModeInfo vesaModeInfoFor(const VesaMode& mode, uint16_t granularityKb) {
    VideoModeInfo info;
    info.winGranularity = granularityKb;
    info.winASegment = 0xA000;
    // A text entry gives columns and text rows (not its pixel height) and two bytes per column, so
    // 132 columns make 264 bytes per line.
    if (mode.text) {
        info.xResolution = mode.width;
        info.yResolution = mode.rows;
        info.bitsPerPixel = 4;
        info.bytesPerScanLine = static_cast<uint16_t>(mode.width * 2);
        info.memoryModel = 0;
        return info;
    }
    info.xResolution = mode.width;
    info.yResolution = mode.height;
    info.bitsPerPixel = mode.bits;
    // Bytes per pixel round up, so 15 bits take 2 and 24 bits take 3. A 640-wide 24-bit mode thus
    // has 1920-byte lines.
    info.bytesPerScanLine = static_cast<uint16_t>(mode.width * ((mode.bits + 7) / 8));
    // 8-bit entries report memory model 4, and every 15-, 16- or 24-bit entry reports model 6.
    info.memoryModel = mode.bits == 8 ? 4 : 6;
    return info;
}

}  // namespace qv
