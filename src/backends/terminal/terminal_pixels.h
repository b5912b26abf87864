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
// Removes the picture kitty shows.
std::string kittyDelete();

// sixel: the picture at its own size, in at most 256 colours (those it has when they are no
// more, else the nearest of a 6x7x6 cube). Colours go as percentages, the unit of the format.
std::string sixelImage(const RgbImage& picture);

// iTerm2: the picture as a PNG, stretched over columns x rows cells.
std::string itermImage(const RgbImage& picture, int columns, int rows);

// A program between the terminal and us that passes escape sequences on only when wrapped.
enum class Multiplexer { None, Tmux, Screen };
// The sequence wrapped for the multiplexer: tmux's passthrough (each Esc doubled), or
// screen's, cut in pieces short enough for it.
std::string passThrough(const std::string& sequence, Multiplexer multiplexer);

}  // namespace qv
