// Pictures and text dumps of the screen: PNG files of the rendered picture, and the JSON
// dump of the headless contract (mode, size, text and attributes of the cells shown, DAC).
#pragma once

#include <string>

#include "platform/renderer.h"
#include "platform/video.h"

namespace qv {

bool writePng(const RgbImage& image, const std::string& path);
bool readPng(const std::string& path, RgbImage* image);
std::string screenDumpJson(const Video& video);
bool writeScreenDump(const Video& video, const std::string& path);
// Renders the screen and writes it as PNG.
bool writeScreenPng(const Video& video, uint64_t frameCount, const std::string& path);

}  // namespace qv
