// A walk over a GIF's blocks before it is drawn, the image data skipped: whether one palette
// shows every colour the file puts on the screen, or its images and background take their
// colours from tables that differ (an animation whose frames bring their own, or a picture
// made of many small images each with its own table to show more than 256 colours).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "formats/byte_stream.h"
#include "formats/picture/gif/gif_records.h"

namespace qv {

struct GifSurvey {
    bool severalTables = false;
    bool hasImage = false;
    GIFIMDESC firstImage;
};

// The screen the first image opens: the logical screen, grown to hold that image where it
// reaches beyond it.
inline int gifScreenWidth(const GIFSCDESC& screen, const GIFIMDESC& first) {
    return std::max<int>(screen.scwidth, first.xleft + first.imwidth);
}
inline int gifScreenHeight(const GIFSCDESC& screen, const GIFIMDESC& first) {
    return std::max<int>(screen.scheight, first.ytop + first.imheight);
}

// Reads from the first block after the global table to the trailer or the end of the
// file; the stream is left wherever the walk stopped. globalTable holds the global table's
// bytes, empty when the file has none.
GifSurvey surveyGif(ByteStream& in, const GIFSCDESC& screen,
                    const std::vector<uint8_t>& globalTable);

}  // namespace qv
