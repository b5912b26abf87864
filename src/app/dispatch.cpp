#include "app/dispatch.h"

#include "app/browser.h"
#include "app/external_programs.h"
#include "app/viewer_path.h"
#include "dos/files.h"
#include "formats/format_table.h"
#include "screen/message_box.h"
#include "view/cells/bin_viewer.h"
#include "view/picture/picture_viewer.h"
#include "view/rip/rip_viewer.h"
#include "view/text/text_viewer.h"

namespace qv {

namespace {

// Milliseconds of pause per character for each baud setting, Off to 57600.
constexpr int kCharDelayMs[10] = {0, 33, 16, 12, 8, 5, 4, 3, 2, 1};

void setCharDelay(Program& p) {
    const int baud = p.settings.baudIndex();
    if (baud >= 0 && baud <= 9) p.charDelay = kCharDelayMs[baud];
}

// Pictures need a VESA BIOS; without one the box says so and the result is 0.
Result viewPictureWithVesa(Program& p, const std::string& path, const FileFormat& format) {
    if (!p.vesaPresent) {
        showVesaBox(p);
        return kViewOk;
    }
    return viewPicture(p, path, format);
}

// A member an archive will not give (encrypted, too large, damaged) says why in a box of its
// own; true when the member can be read.
bool memberReadable(Program& p, const std::string& directory, const std::string& fileName) {
    if (!p.pc.dos().insideArchive(directory)) return true;
    const std::string problem = fileProblem(directory + fileName);
    if (problem.empty()) return true;
    showCenteredNotice(p, "Cannot open " + fileName + ": " + problem);
    return false;
}

Result viewByFormat(Program& p, const std::string& directory, const std::string& fileName) {
    if (!memberReadable(p, directory, fileName)) return kViewOk;
    // The name decides, except that a name that says text is looked into (pictures of a
    // fixed size with their own font and colours, BIN dumps and PCBoard or Avatar text by
    // their record or signature), and a picture is read by the signature it carries.
    const std::string path = pathIn(directory, fileName);
    const FileFormat& format = formatOfFile(path);
    if (format.decodeCells != nullptr) return viewCells(p, path, format);
    if (format.decodePicture != nullptr) return viewPictureWithVesa(p, path, format);
    if (format.ripDrawing) return viewRip(p, path);
    if (format.program) {
        runProgram(p, directory, fileName);
        return kViewOk;
    }
    return viewText(p, path, format);
}

}  // namespace

Result viewPictureFile(Program& p, const std::string& fileName) {
    const std::string path = viewerFilePath(p, fileName);
    const FileFormat& format = formatOfFile(path);
    if (format.decodePicture == nullptr) return kViewReadFailed;
    return viewPicture(p, path, format);
}

Result viewFile(Program& p, const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    setCharDelay(p);
    p.pc.host().showingFile(name);
    const Result result = viewByFormat(p, directory.empty() ? p.currentDirectory : directory, name);
    p.pc.host().showingFile("");
    return result;
}

void dispatchFile(Program& p, const std::string& fileName, const std::string& directory) {
    setCharDelay(p);
    p.pc.host().showingFile(fileName);
    const Result result =
        viewByFormat(p, directory.empty() ? p.currentDirectory : directory, fileName);
    p.pc.host().showingFile("");
    redrawBrowser(p, true, false);
    showResultBox(p, result.code, result.reason);
    // A file shown with a reason was shown in part only (its colours reduced): say so.
    if (result.ok() && !result.reason.empty()) showCenteredNotice(p, result.reason);
}

}  // namespace qv
