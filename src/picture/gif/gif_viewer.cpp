#include "picture/gif/gif_viewer.h"

#include "picture/display/picture_stream.h"

namespace qv {

int viewGif(Program& p, const std::string& fileName) {
    PictureStream in;
    if (!in.open(p.currentDirectory + fileName)) return kViewOpenFailed;
    return kViewReadFailed;
}

}  // namespace qv
