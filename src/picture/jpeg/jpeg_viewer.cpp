/*
 * Opens the named file, giving kViewOpenFailed on failure and kViewReadFailed otherwise.
 */
#include "picture/jpeg/jpeg_viewer.h"

#include "picture/display/picture_stream.h"

namespace qv {

int viewJpeg(Program& p, const std::string& fileName) {
    PictureStream in;
    if (!in.open(p.currentDirectory + fileName)) return kViewOpenFailed;
    return kViewReadFailed;
}

}  // namespace qv
