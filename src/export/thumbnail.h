// Thumbnails for file managers: the picture an export makes, made smaller by averaging the
// area each thumbnail pixel covers, so that fine dithering and text turn into their mean
// colour instead of into noise. The source is fed a piece of a row at a time, so that a
// picture never has to exist at full size: only the thumbnail does.
#pragma once

#include <string>
#include <vector>

#include "machine/renderer.h"

namespace qv {

class AreaScaler {
  public:
    // A source of width x height pixels to a picture whose longer side is at most size; a
    // smaller source keeps its own size.
    AreaScaler(int width, int height, int size);
    int width() const { return width_; }
    int height() const { return height_; }
    // Adds count pixels of source row y from column x on.
    void add(int y, int x, const uint32_t* pixels, int count);
    // The result once every source pixel was added.
    void finish(RgbImage* out) const;

  private:
    // Where a source pixel goes along one axis: its share of at most two target pixels.
    struct Share {
        int first;
        float firstWeight, secondWeight;  // the second goes to first + 1
    };
    static Share shareOf(int source, int from, int to);

    int sourceWidth_, sourceHeight_;
    int width_, height_;
    std::vector<float> sums_;  // red, green, blue of every target pixel
};

// The image scaled so that its longer side is at most size pixels.
void scaleToFit(const RgbImage& in, int size, RgbImage* out);

// Writes the image scaled to fit size as a PNG; false when the file cannot be written.
bool writeThumbnailPng(const RgbImage& image, int size, const std::string& outPath);

// Writes the grid of text cells scaled to fit size, drawn a few cells at a time: a grid
// thousands of cells wide costs the thumbnail's memory, not its own picture's. The cells' own
// colours, where given, are those of the whole grid. Rows of pixels are stretched (nearest
// row) by rowStretch before scaling, as a full export stretches them.
bool writeThumbnailPng(const CellGrid& grid, int size, const std::string& outPath,
                       double rowStretch = 1.0);

}  // namespace qv
