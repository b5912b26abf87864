// The viewers as the tests call them: a file named in the program's current directory (the
// test's folder), shown by the viewer its kind names, as the browser's dispatch would.
#pragma once

#include <string>

#include "app/program.h"
#include "app/viewer_path.h"
#include "formats/format_table.h"
#include "support/viewers.h"
#include "view/cells/bin_viewer.h"
#include "view/picture/picture_viewer.h"
#include "view/rip/rip_viewer.h"
#include "view/text/text_viewer.h"

namespace qv {

inline Result viewNamedPicture(Program& p, const std::string& name, const char* format) {
    return viewPicture(p, viewerFilePath(p, name), *formatNamed(format));
}
inline Result viewGif(Program& p, const std::string& name) {
    return viewNamedPicture(p, name, "GIF");
}
inline Result viewBmp(Program& p, const std::string& name) {
    return viewNamedPicture(p, name, "BMP");
}
inline Result viewPcx(Program& p, const std::string& name) {
    return viewNamedPicture(p, name, "PCX");
}
inline Result viewJpeg(Program& p, const std::string& name) {
    return viewNamedPicture(p, name, "JPEG");
}
inline Result viewPng(Program& p, const std::string& name) {
    return viewNamedPicture(p, name, "PNG");
}
// Text in the codes its name and record say.
inline Result viewTextFile(Program& p, const std::string& name) {
    const std::string path = viewerFilePath(p, name);
    return viewText(p, path, formatOfFile(path));
}
// A BIN dump, whatever its name.
inline Result viewBinFile(Program& p, const std::string& name) {
    return viewCells(p, viewerFilePath(p, name), *formatNamed("BIN"));
}
inline Result viewRip(Program& p, const std::string& name) {
    return viewRip(static_cast<ViewingContext&>(p), viewerFilePath(p, name));
}

}  // namespace qv
