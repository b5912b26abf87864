/*
 * Shows and hides the splash picture. The 64 text registers fade out, and mode 13h is set. All 256
 * registers are blacked before the picture is written, and then they fade in to the splash
 * palette. endSplash fades out again and returns to text mode 3 with the cursor hidden.
 */
#include "app/splash.h"

#include "data/screens.h"
#include "screen/toolkit.h"
#include "screen/video_modes.h"

namespace qv {

namespace {

constexpr int kAllRegisters = 256;
constexpr int kTextRegisters = 64;
constexpr int kFadePauseMs = 2;
constexpr uint16_t kMode13h = 0x13;

}  // namespace

void showSplash(Program& p) {
    fadePalette(p, kFadePauseMs, kFadeOut, kTextRegisters, p.savedTextPalette.data());
    setVideoMode(p, kMode13h);
    // Every register goes black before the picture lands in graphics memory.
    fadePalette(p, 0, kFadeOut, kAllRegisters, kSplashPalette);
    p.pc.video().writeWindow(0, kSplashPicture, sizeof kSplashPicture);
    fadePalette(p, kFadePauseMs, kFadeIn, kAllRegisters, kSplashPalette);
}

void endSplash(Program& p) {
    fadePalette(p, kFadePauseMs, kFadeOut, kAllRegisters, kSplashPalette);
    setVideoMode(p, 3);
    hideCursor(p);
}

}  // namespace qv
