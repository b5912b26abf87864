/*
 * Sets up the text viewers' screens and colour types. A table maps each size index to an 80-column
 * row count or a 132-column VESA mode. Entering a size goes through mode 3, then hides the cursor,
 * applies the colour look and iCE setting, and saves the mode's palette, which colour type 0
 * shows. The grey and flat palettes use the same register layout, and the key actions change
 * settings and fade between palettes.
 */
#include "screen/text_modes.h"

#include "screen/video_modes.h"

namespace qv {

namespace {

struct TextSize {
    int rows;
    int columns;
    uint16_t vesaMode;  // 0: an 80-column size set through the row count
};

// fontIndex & 7 picks the row, so every index lands in this table.
constexpr std::array<TextSize, 8> kTextSizes = {{
    {25, 80, 0},
    {28, 80, 0},
    {43, 80, 0},
    {50, 80, 0},
    {25, 132, 0x109},
    {43, 132, 0x10A},
    {50, 132, 0x10B},
    {60, 132, 0x10C},
}};

void setLevel(Palette& pal, int textColor, uint8_t level) {
    size_t reg = textPaletteIndex[static_cast<size_t>(textColor)];
    // All three components get the same level, giving a grey.
    pal[reg * 3] = pal[reg * 3 + 1] = pal[reg * 3 + 2] = level;
}

OwnColorLook ownColorLookOf(int colorType) {
    return colorType == 1   ? OwnColorLook::Grey
           : colorType == 2 ? OwnColorLook::Plain
                            : OwnColorLook::AsChosen;
}

}  // namespace

void buildViewerPalettes(ViewerPalettes& pals) {
    pals.gray.fill(0);
    pals.ascii.fill(0);
    for (int c = 1; c < 16; ++c) {
        // Colours 1-6 and 8 get 21, colour 7 gets 42 and 9-15 get 63; the flat palette gives every
        // colour but 0 level 42; colour 0 stays black in both.
        uint8_t gray = c == 7 ? 42 : (c <= 8 ? 21 : 63);
        setLevel(pals.gray, c, gray);
        setLevel(pals.ascii, c, 42);
    }
}

const uint8_t* colorTypePalette(const ViewingContext& p, const ViewerPalettes& pals,
                                int colorType) {
    if (colorType == 1) return pals.gray.data();
    if (colorType == 2) return pals.ascii.data();
    return p.savedTextPalette.data();
}

ScreenSize textSizeOf(int fontIndex) {
    const TextSize& size = kTextSizes[static_cast<size_t>(fontIndex & 7)];
    return ScreenSize{size.rows, size.columns};
}

int largestTextSize(const ViewingContext& p) {
    // With a graphics resolution the whole range is offered; in text, the 132-column sizes past 3
    // need VESA.
    if (p.settings.resolution() != 0) return kLargestTextSize;
    return p.vesaPresent ? kLargestTextSize : kLargestTextSizeWithoutVesa;
}

ScreenSize setViewerTextMode(ViewingContext& p, const ViewerPalettes& pals, int resolution,
                             int fontIndex) {
    // A graphics resolution skips the fade, since no screen was set.
    if (resolution != 0) return enterViewerTextMode(p, resolution, fontIndex);
    ScreenSize screen = enterViewerTextMode(p, resolution, fontIndex);
    fadePalette(p, 0, kFadeIn, 64, colorTypePalette(p, pals, p.settings.colorType()));
    return screen;
}

ScreenSize enterViewerTextMode(ViewingContext& p, int resolution, int fontIndex) {
    Video& video = p.pc.video();
    if (resolution != 0) {
        // The text goes into whatever text screen is current.
        return ScreenSize{video.textRows(), video.textColumns()};
    }
    const TextSize& size = kTextSizes[static_cast<size_t>(fontIndex & 7)];
    ScreenSize screen{size.rows, size.columns};
    // Mode 3 is set first, also ahead of a VESA mode.
    setVideoMode(p, 3);
    if (size.vesaMode == 0) {
        setTextRows(p, size.rows);
    } else if (setVideoMode(p, size.vesaMode) == 0) {
        // A card that refuses the 132-column mode shows the art in 80x25 rather than
        // drawing a wide layout into a narrow screen.
        setVideoMode(p, 3);
        setTextRows(p, 25);
        screen = ScreenSize{25, 80};
    }
    hideCursor(p);
    video.setOwnColorLook(ownColorLookOf(p.settings.colorType()));
    // With iCE colours blink goes off, so the attribute's top bit gives bright backgrounds.
    if (p.settings.iceColor()) setBlink(p, false);
    // Saved after the setup, so type 0 shows this mode's own palette.
    saveTextPalette(p);
    return screen;
}

void nextColorType(ViewingContext& p, const ViewerPalettes& pals) {
    int next = p.settings.colorType() + 1;
    if (next >= 3) next = 0;
    p.settings.setColorType(next);
    p.pc.video().setOwnColorLook(ownColorLookOf(next));
    // (next + 2) % 3 is the type just left: next 0 came from 2, next 1 from 0.
    const uint8_t* from = colorTypePalette(p, pals, (next + 2) % 3);
    crossFadePalette(p, 1, 64, from, colorTypePalette(p, pals, next));
}

void toggleIceColor(ViewingContext& p) {
    bool on = !p.settings.iceColor();
    p.settings.setIceColor(on);
    setBlink(p, !on);
}

FileIceScope::FileIceScope(ViewingContext& p, FileIce ice)
    : p_(p), ice_(ice), before_(p.settings.iceColor()) {
    // Unset leaves the setting as it was.
    if (ice_ != FileIce::Unset) p_.settings.setIceColor(ice_ == FileIce::On);
}

FileIceScope::~FileIceScope() {
    if (ice_ != FileIce::Unset && p_.settings.iceColor() == (ice_ == FileIce::On))
        p_.settings.setIceColor(before_);
}

bool toggleAutoScroll(ViewingContext& p, bool autoscroll) {
    autoscroll = !autoscroll;
    p.settings.setAutoScroll(autoscroll);
    return autoscroll;
}

void waitKeyUp(ViewingContext& p, const volatile uint8_t& flag) {
    while (flag != 0) p.pc.waitRetrace();
}

void waitEndKeysUp(ViewingContext& p) {
    while (endKeyDown(p.viewerKeys)) p.pc.waitRetrace();
}

}  // namespace qv
