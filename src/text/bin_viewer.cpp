/*
 * Opens the viewer path of fileName; kViewOpenFailed on failure, otherwise kViewOk.
 */
#include "text/bin_viewer.h"

#include "platform/files.h"
#include "text/viewer_path.h"

namespace qv {

int viewBinFile(Program& p, const std::string& fileName) {
    File file;
    if (!file.open(viewerFilePath(p, fileName), File::Mode::Read)) return kViewOpenFailed;
    return kViewOk;
}

}  // namespace qv
