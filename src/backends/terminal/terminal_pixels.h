// Pictures for terminals that show pixels: the escape sequences of the kitty graphics
// protocol, of sixel and of iTerm2's inline images, the picture as half-block cells for
// every other terminal, and the wrapping that lets them through tmux and screen.
#pragma once

#include <string>

#include "backends/terminal/terminal_cells.h"
#include "machine/renderer.h"

namespace qv {

enum class PixelProtocol { Kitty, Sixel, Iterm, Blocks };

// The picture resized to width x height: averaged where it shrinks, repeated where it grows.
void resizePicture(const RgbImage& in, int width, int height, RgbImage* out);

// The largest size of the 4:3 monitor shape within width x height units, where a unit is
// unitShape times as tall as it is wide.
void fitMonitorShape(int width, int height, double unitShape, int* outWidth, int* outHeight);

// The picture as half-block cells: each cell the upper half block (U+2580) with the top
// pixel as its foreground and the bottom pixel as its background. The picture is 2 rows a
// cell: columns x 2*rows pixels.
void halfBlockCells(const RgbImage& picture, CellScreen* out);

// The picture as a PNG file in memory.
std::string pngBytes(const RgbImage& picture);
std::string base64(const std::string& bytes);

// kitty: the picture sent as a PNG, or raw 24-bit RGB, in chunks of at most 4096 characters,
// placed at the cursor over columns x rows cells. Image and placement keep the same number,
// so each picture replaces the one before in place.
enum class KittyPayload { Png, Rgb };
std::string kittyImage(const RgbImage& picture, int columns, int rows, KittyPayload payload);
// kitty: the patch written into the picture kitty shows (the root frame of the same image),
// its top left at pixel x, y of the picture. The placement stays, so the terminal redraws
// only that part, at whatever scale the picture is shown.
std::string kittyPatch(const RgbImage& patch, int x, int y);
// Removes the picture kitty shows.
std::string kittyDelete();

// sixel: the picture at its own size, in at most 256 colours (those it has when they are no
// more, else the nearest of a 6x7x6 cube). Colours go as percentages, the unit of the format.
std::string sixelImage(const RgbImage& picture);

// The smallest rectangle holding every pixel where two pictures of the same size differ;
// empty when they are the same.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};
PixelRect changedRect(const RgbImage& before, const RgbImage& after);
void cropPicture(const RgbImage& in, const PixelRect& rect, RgbImage* out);
// The cell rows, [*first, *end), of a picture drawn from the top of a cell row whose pixels
// differ between two pictures of the same size: false when none differ. A sixel image of
// just those rows, drawn at the first one's start, brings the terminal from one to the
// other.
bool changedCellRows(const RgbImage& before, const RgbImage& after, int cellHeight, int* first,
                     int* end);

// iTerm2 (which has no way to change part of a picture): the picture as a PNG, stretched over
// columns x rows cells.
std::string itermImage(const RgbImage& picture, int columns, int rows);

// A program between the terminal and us that passes escape sequences on only when wrapped.
enum class Multiplexer { None, Tmux, Screen };
// The sequence wrapped for the multiplexer: tmux's passthrough (each Esc doubled), or
// screen's, cut in pieces short enough for it.
std::string passThrough(const std::string& sequence, Multiplexer multiplexer);

// The bytes that bring a terminal showing the picture before (null when it shows none of
// ours) to the picture after, where only what changed is sent; nothing when nothing did.
// kitty: the changed rectangle written into the picture it shows, a new picture (a first, or
// one of another size) sent whole and placed at the top left over columns x rows cells.
std::string kittyUpdate(const RgbImage* before, const RgbImage& after, int columns, int rows,
                        Multiplexer multiplexer);
// sixel: the picture is drawn at its own size from the top left, each cell cellHeight pixels
// tall; only the cell rows that changed are drawn again, from the start of the first. With
// cellHeight 0 (not known) the rows cannot be placed and the picture goes whole.
std::string sixelUpdate(const RgbImage* before, const RgbImage& after, int cellHeight,
                        Multiplexer multiplexer);

}  // namespace qv
