/*
 * Builds the per-mode routine table once and writes picture rows and palettes to video memory. A
 * PictureDisplay looks up its mode's descriptor and routines and enters the mode. It then hands
 * each row to putRow13h or putRowBanked, which clip the row to the mode's resolution. Banked
 * output splits a row that crosses a window boundary into two writes.
 */
#include "view/picture/picture_display.h"

#include <algorithm>

#include "screen/toolkit.h"
#include "screen/video_modes.h"

namespace qv {

namespace {

std::array<ModeRoutines, kPictureModeCount + 1> buildRoutines() {
    std::array<ModeRoutines, kPictureModeCount + 1> table{};
    // The row after the picture modes stays all zero; findModeRoutines returns it for an unknown
    // mode.
    for (int i = 0; i < kPictureModeCount; ++i) {
        const uint16_t mode = modeDescriptors()[i].mode;
        ModeRoutines& r = table[i];
        r.mode = mode;
        r.putRow = mode == 0x13 ? putRow13h : putRowBanked;
        // Only the 256-colour modes have colour registers to load.
        r.setPalette = modeDescriptors()[i].bitsPerPixel == 8 ? setDacPalette : nullptr;
    }
    return table;
}

const std::array<ModeRoutines, kPictureModeCount + 1> kRoutines = buildRoutines();

// Clips a row to the current mode's screen; false when nothing of it is visible.
bool clipRow(const VideoModeInfo& info, const uint8_t*& pixels, int& count, int& x, int y,
             int bytesPerPixel) {
    if (count <= 0 || y < 0 || y >= info.yResolution) return false;
    if (x < 0) {
        // Clipping on the left skips -x source pixels; a row lying wholly left of the screen is
        // dropped.
        if (count <= -x) return false;
        pixels += static_cast<size_t>(-x) * static_cast<size_t>(bytesPerPixel);
        count += x;
        x = 0;
    }
    if (x >= info.xResolution) return false;
    count = std::min(count, info.xResolution - x);
    return true;
}

}  // namespace

const std::array<ModeRoutines, kPictureModeCount + 1>& modeRoutines() {
    return kRoutines;
}

const ModeRoutines& findModeRoutines(uint16_t mode) {
    for (int i = 0; i < kPictureModeCount; ++i) {
        if (kRoutines[i].mode == mode) return kRoutines[i];
    }
    return kRoutines[kPictureModeCount];
}

void setBank(ViewingContext& p, uint16_t bank) {
    const uint16_t granularity = p.modeInfo.winGranularity;
    // A granularity of 0 would divide by zero: such a mode can only be addressed in 64 KB.
    const uint16_t position = static_cast<uint16_t>(static_cast<uint16_t>(bank * 64u) /
                                                    (granularity ? granularity : 64u));
    p.pc.video().vesaSetWindow(0, position);
    p.pc.video().vesaSetWindow(1, position);
}

void putRowBanked(ViewingContext& p, const uint8_t* pixels, int count, int x, int y) {
    const VideoModeInfo& info = p.modeInfo;
    const int bytesPerPixel = (info.bitsPerPixel + 7) / 8;
    if (!clipRow(info, pixels, count, x, y, bytesPerPixel)) return;
    // This is the byte offset of the first pixel in the whole frame buffer; bank is its window
    // quotient and start the offset within that window.
    const uint32_t offset = static_cast<uint32_t>(y) * info.bytesPerScanLine +
                            static_cast<uint32_t>(x) * static_cast<uint32_t>(bytesPerPixel);
    const uint32_t bank = offset / Video::kWindowBytes;
    const uint32_t start = offset % Video::kWindowBytes;
    const uint32_t n = static_cast<uint32_t>(count) * static_cast<uint32_t>(bytesPerPixel);
    uint32_t first = n;
    uint32_t second = 0;
    // For a 65536-byte window, start 65000 and n 1920 give 536 bytes in this bank and 1384 in the
    // next.
    if (start + n > Video::kWindowBytes) {
        first = Video::kWindowBytes - start;
        second = n - first;
    }
    Video& video = p.pc.video();
    setBank(p, static_cast<uint16_t>(bank));
    video.writeWindow(start, pixels, first);
    // Rows are at most 1280 x 3 bytes, so a row never spans more than two banks.
    if (second != 0) {
        setBank(p, static_cast<uint16_t>(bank + 1));
        video.writeWindow(0, pixels + first, second);
    }
}

void putRow13h(ViewingContext& p, const uint8_t* pixels, int count, int x, int y) {
    VideoModeInfo screen;
    screen.xResolution = 320;
    screen.yResolution = 200;
    if (!clipRow(screen, pixels, count, x, y, 1)) return;
    Video& video = p.pc.video();
    video.writeWindow(static_cast<uint32_t>(y * 320 + x), pixels, static_cast<uint32_t>(count));
}

void setDacPalette(ViewingContext& p, const uint8_t* rgb, int count) {
    // A count of 0 means 256. A full palette goes out as one block, a shorter one entry by entry.
    // Components are shifted from 8 to 6 bits, so 255 becomes 63.
    if (count == 0) count = 256;
    count = std::clamp(count, 0, 256);
    if (count == 256) {
        std::array<uint8_t, 768> shifted;
        for (int i = 0; i < 768; ++i) shifted[i] = static_cast<uint8_t>(rgb[i] >> 2);
        dacSetAll(p, shifted.data());
        return;
    }
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = rgb + 3 * i;
        setPaletteEntry(p, i, e[0] >> 2, e[1] >> 2, e[2] >> 2);
    }
}

void dacSetAll(ViewingContext& p, const uint8_t* rgb6) {
    p.pc.video().setDacBlock(0, 256, rgb6);
}

PictureDisplay::PictureDisplay(ViewingContext& p, uint16_t mode)
    : p_(p), descriptor_(findModeDescriptor(mode)), routines_(findModeRoutines(mode)) {
    mode_ = descriptor_.mode;
    // With descriptor mode 0 no mode is entered and failed() stays false; otherwise failed() is
    // true unless setVideoMode returned 1.
    if (mode_ != 0) failed_ = setVideoMode(p, mode_) == 1 ? 0 : 1;
}

void PictureDisplay::setPalette(const uint8_t* rgb, int count) {
    // Modes without a palette routine, those not at 8 bits per pixel, ignore the call.
    if (routines_.setPalette) routines_.setPalette(p_, rgb, count);
}

}  // namespace qv
