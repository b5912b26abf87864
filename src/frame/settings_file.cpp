#include "frame/settings_file.h"

#include <cstring>

namespace qv {

namespace {

// The block is the last 449 bytes of the file, as it was at the end of the program file.
bool readBlock(Program& p) {
    File f;
    if (!f.open(p.settingsPath, File::Mode::Read)) return false;
    if (f.length() < static_cast<int64_t>(Settings::kBytes)) return false;
    if (!f.seekEnd(-static_cast<int64_t>(Settings::kBytes))) return false;
    std::array<uint8_t, Settings::kBytes> block{};
    if (f.read(block.data(), block.size()) != block.size()) return false;
    p.settings.bytes() = block;
    return p.settings.acceptLoaded();
}

std::string parentDirectory(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? "" : path.substr(0, slash);
}

}  // namespace

void loadSettings(Program& p) {
    if (readBlock(p)) return;
    p.settings.setDefaults();
    // A file that exists but cannot be read is left as it is.
    Dos& dos = p.pc.dos();
    if (dos.exists(p.settingsPath)) {
        File probe;
        if (!probe.open(p.settingsPath, File::Mode::Read)) {
            p.pc.process().writeError("quorvane: cannot read settings file " + p.settingsPath +
                                      "; using the defaults\n");
            return;
        }
    }
    if (!saveSettings(p))
        p.pc.process().writeError("quorvane: cannot write settings file " + p.settingsPath +
                                  "; using the defaults\n");
}

bool saveSettings(Program& p) {
    std::string dir = parentDirectory(p.settingsPath);
    if (!dir.empty() && !p.pc.dos().makeDirectories(dir)) return false;
    return writeFileAtomically(p.settingsPath, p.settings.bytes().data(), Settings::kBytes);
}

}  // namespace qv
