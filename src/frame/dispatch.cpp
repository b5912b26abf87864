#include "frame/dispatch.h"

#include "frame/browser.h"
#include "frame/external_programs.h"
#include "frame/message_box.h"
#include "picture/picture_viewer.h"
#include "platform/files.h"
#include "rip/rip_viewer.h"
#include "text/bin_viewer.h"
#include "text/text_viewer.h"
#include "text/viewer_path.h"

namespace qv {

namespace {

// Milliseconds of pause per character for each baud setting, Off to 57600.
constexpr int kCharDelayMs[10] = {0, 33, 16, 12, 8, 5, 4, 3, 2, 1};

void setCharDelay(Program& p) {
    const int baud = p.settings.baudIndex();
    if (baud >= 0 && baud <= 9) p.charDelay = kCharDelayMs[baud];
}

std::string upperExtension(const std::string& fileName) {
    std::string ext = splitPath(fileName).extension;
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext;
}

// Pictures need a VESA BIOS; without one the box says so and the result is 0.
int viewPicture(Program& p, const std::string& fileName) {
    if (!p.vesaPresent) {
        showVesaBox(p);
        return kViewOk;
    }
    return viewPictureFile(p, fileName);
}

// A member an archive will not give (encrypted, too large, damaged) says why in a box of its
// own; true when the member can be read.
bool memberReadable(Program& p, const std::string& fileName) {
    if (!p.pc.dos().insideArchive(p.currentDirectory)) return true;
    const std::string problem = fileProblem(p.currentDirectory + fileName);
    if (problem.empty()) return true;
    showCenteredNotice(p, "Cannot open " + fileName + ": " + problem);
    return false;
}

int viewByExtension(Program& p, const std::string& fileName) {
    if (!memberReadable(p, fileName)) return kViewOk;
    switch (fileKindOf(fileName)) {
        case FileKind::Bin:
            return viewBinFile(p, fileName);
        case FileKind::Rip:
            return viewRip(p, fileName);
        case FileKind::DosProgram:
            runProgram(p, fileName);
            return kViewOk;
        case FileKind::Picture:
            return viewPicture(p, fileName);
        case FileKind::Text:
            break;
    }
    // Pictures of a fixed size with their own font and colours (by extension, SAUCE type or
    // signature), and BIN dumps by their record whatever the extension.
    const ContentKind content = contentKindOf(viewerFilePath(p, fileName));
    if (content.canvas != CanvasFormat::None) return viewCanvasFile(p, fileName, content.canvas);
    if (content.binaryText) return viewBinFile(p, fileName);
    return viewTextFile(p, fileName);
}

}  // namespace

int viewPictureFile(Program& p, const std::string& fileName) {
    return viewPictureOfFormat(p, fileName, pictureFormatOfExtension(upperExtension(fileName)));
}

FileKind fileKindOf(const std::string& fileName) {
    const std::string ext = upperExtension(fileName);
    if (ext == ".BIN") return FileKind::Bin;
    if (ext == ".RIP") return FileKind::Rip;
    if (ext == ".EXE" || ext == ".COM") return FileKind::DosProgram;
    if (ext == ".GIF" || ext == ".BMP" || ext == ".PCX" || ext == ".JPG" || ext == ".PNG")
        return FileKind::Picture;
    // .ANS, .ASC, .REL, .ICE, .DIZ, .TXT, .PCB, .AVT and every other extension, or none;
    // .XB and other text pictures of a fixed size are told apart when they are opened.
    return FileKind::Text;
}

void dispatchFile(Program& p, const std::string& fileName, const std::string& directory) {
    setCharDelay(p);
    int result = kViewOk;
    p.pc.host().showingFile(fileName);
    if (directory.empty()) {
        result = viewByExtension(p, fileName);
    } else {
        // The viewers read from the list's directory: it names the file's own while it is
        // viewed, then the list's again for the browser.
        const std::string listDirectory = p.currentDirectory;
        p.currentDirectory = directory;
        result = viewByExtension(p, fileName);
        p.currentDirectory = listDirectory;
    }
    p.pc.host().showingFile("");
    redrawBrowser(p, true, false);
    showResultBox(p, result);
}

}  // namespace qv
