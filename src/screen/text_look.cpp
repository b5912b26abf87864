/*
 * Loads a text file's font into the emulated VGA text screen and applies its 8-pixel letter
 * spacing.
 */
#include "screen/text_look.h"

#include <vector>

namespace qv {

void applyTextFont(Video& video, const TextFont& font, bool fileHeight) {
    if (font.isDefault() || !video.isText()) return;
    const int height = fileHeight ? font.height : video.charHeight();
    // Only 8, 14 and 16-line cells get a glyph table; any other height leaves the screen as it is.
    if (height != 16 && height != 14 && height != 8) return;
    std::vector<uint8_t> glyphs(static_cast<size_t>(256 * height));
    fontGlyphs(font, height, glyphs.data());
    // A font at the screen's own height with neither page nor face set is not reloaded.
    if (height != video.charHeight() || font.page != nullptr || font.face != nullptr)
        video.biosLoadUserFont(glyphs.data(), height);
    if (font.eightPixelCells) video.setEightPixelCells(true);
}

void applyTextArtLook(Video& video, const TextArt& art, bool firstScreen) {
    applyTextFont(video, art.font, firstScreen);
    if (art.sauce.letterSpacing() == 8 && video.isText()) video.setEightPixelCells(true);
}

}  // namespace qv
