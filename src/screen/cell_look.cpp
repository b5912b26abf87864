#include "screen/cell_look.h"

namespace qv {

void applyCellLook(Video& video, const CellPicture& pic) {
    video.setEightPixelCells(pic.eightPixelCells);
    const size_t bankBytes = size_t(pic.fontHeight) * 256;
    if (pic.fontHeight >= 1 && pic.fontHeight <= 32 && pic.font.size() >= bankBytes) {
        video.biosLoadUserFont(pic.font.data(), pic.fontHeight, 0);
        // A 512-character font: its second half into the second bank, which cells with
        // attribute bit 3 set then draw from; the foreground keeps the eight colours of
        // bits 0-2, as such files are drawn.
        if (pic.fontChars == 512 && pic.font.size() >= bankBytes * 2) {
            video.biosLoadUserFont(pic.font.data() + bankBytes, pic.fontHeight, 1);
            video.biosSelectCharacterMaps(0, 1);
            video.setColorPlaneEnable(0x07);
        }
    }
    if (pic.hasPalette) {
        for (int i = 0; i < 16; ++i)
            video.setDacRegister(video.attributePalette(i), pic.palette[i * 3],
                                 pic.palette[i * 3 + 1], pic.palette[i * 3 + 2]);
    }
    if (pic.iceColors) video.biosSetBlink(false);
    // Like the attribute colours, colours of the cells' own show as the file has them.
    video.setOwnColorLook(OwnColorLook::AsChosen);
}

}  // namespace qv
