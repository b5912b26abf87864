// Where a picture decoder puts what it reads. The decoders know nothing of screens, keys or
// files: they say the picture's size and pixel type first, then its colours, then hand over
// its rows one at a time, and ask between rows whether to go on. A viewer's sink puts the
// rows on the screen and answers with the keyboard; the export's sink keeps an image in
// memory and never stops.
#pragma once

#include <cstdint>

#include "formats/pixel_type.h"

namespace qv {

class PictureSink {
  public:
    virtual ~PictureSink() = default;

    // Asked before a picture whose colours no single palette holds (a GIF whose frames bring
    // tables of their own) is opened: true when it may come in 24-bit colour at width x
    // height, false when it is to be shown through one palette at a time instead.
    virtual bool takesTrueColour(int /*width*/, int /*height*/) { return true; }
    // Makes room for a picture of width x height of this pixel type: kViewOk, or the
    // ViewResult that says why it cannot be shown.
    virtual int open(int width, int height, PixelType type) = 0;
    // The palette of a palette picture: 8-bit red, green, blue triples (0 means 256).
    virtual void setPalette(const uint8_t* rgb, int count) = 0;
    // count pixels of picture row y from column x, in the pixel type given to open.
    virtual void putRow(const uint8_t* pixels, int count, int x, int y) = 0;
    // Puts every row not yet complete where it goes (a picture cut short or stopped).
    virtual void finish() = 0;

    // Asked between rows: true ends the picture. The first image of a file stops for Esc
    // only; the frames of an animation stop for any key (anyKey).
    virtual bool stopRequested(bool anyKey) = 0;
    // An animation's pause between images, in hundredths of a second; true when it ends
    // the animation.
    virtual bool pauseStops(int hundredths) = 0;
    // Asked before a looping animation plays again; true ends it.
    virtual bool replayStops() = 0;
};

}  // namespace qv
