#include "rip/rip_viewer.h"

#include "platform/files.h"

namespace qv {

int viewRip(Program& p, const std::string& fileName) {
    File file;
    if (!file.open(p.currentDirectory + fileName, File::Mode::Read)) return kViewOpenFailed;
    return kViewOk;
}

}  // namespace qv
