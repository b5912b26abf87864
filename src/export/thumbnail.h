// Thumbnails for file managers: the picture an export makes, made smaller by averaging the
// area each thumbnail pixel covers, so that fine dithering and text turn into their mean
// colour instead of into noise.
#pragma once

#include <string>

#include "platform/renderer.h"

namespace qv {

// The largest size a thumbnail may be asked for.
constexpr int kMaxThumbnailSize = 4096;

// The image scaled so that its longer side is at most size pixels; a smaller image keeps
// its own size. Each pixel of the result is the mean of the source area it covers.
void scaleToFit(const RgbImage& in, int size, RgbImage* out);

// Writes the image scaled to fit size as a PNG; false when the file cannot be written.
bool writeThumbnailPng(const RgbImage& image, int size, const std::string& outPath);

}  // namespace qv
