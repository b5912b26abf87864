#include "picture/bmp/bmp_viewer.h"

#include "picture/display/picture_stream.h"

namespace qv {

int viewBmp(Program& p, const std::string& fileName) {
    PictureStream in;
    if (!in.open(p.currentDirectory + fileName)) return kViewOpenFailed;
    return kViewReadFailed;
}

}  // namespace qv
