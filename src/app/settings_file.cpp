#include "app/settings_file.h"

#include <cstring>
#include <vector>

#include "dos/files.h"

namespace qv {

namespace {

enum class BlockRead { Loaded, Absent, Unreadable, NotABlock };

// Paths of the host that the fixed block has no room for go before it, so that a reader of
// the block alone (the last 449 bytes) still finds it: a mark, then pairs of a name and a
// value, each ended by a zero byte.
const std::string kPathsMark = std::string("QVPATHS", 8);
const std::string kRipIconsName = "rip-icons";
constexpr int64_t kMaxPathsBytes = 64 * 1024;

std::string pathsBytes(const Program& p) {
    if (p.ripIconDirectory.empty()) return "";
    return kPathsMark + kRipIconsName + '\0' + p.ripIconDirectory + '\0';
}

// The paths before the block; anything else there (or nothing) leaves them empty.
void readPaths(File& f, int64_t bytes, Program& p) {
    if (bytes <= 0 || bytes > kMaxPathsBytes || !f.seekStart(0)) return;
    std::string data(static_cast<size_t>(bytes), '\0');
    if (f.read(data.data(), data.size()) != data.size()) return;
    if (data.compare(0, kPathsMark.size(), kPathsMark) != 0) return;
    size_t at = kPathsMark.size();
    while (at < data.size()) {
        const size_t nameEnd = data.find('\0', at);
        if (nameEnd == std::string::npos) return;
        const size_t valueEnd = data.find('\0', nameEnd + 1);
        if (valueEnd == std::string::npos) return;
        if (data.compare(at, nameEnd - at, kRipIconsName) == 0)
            p.ripIconDirectory = data.substr(nameEnd + 1, valueEnd - nameEnd - 1);
        at = valueEnd + 1;
    }
}

// The block is the last 449 bytes of the file, as it was at the end of the program file.
BlockRead readBlock(Program& p) {
    Dos& dos = p.pc.dos();
    if (!dos.exists(p.settingsPath)) return BlockRead::Absent;
    File f;
    if (dos.isDirectory(p.settingsPath) || !f.open(p.settingsPath, File::Mode::Read))
        return BlockRead::Unreadable;
    const int64_t length = f.length();
    // An empty file holds nothing to lose: it is treated as no file at all.
    if (length == 0) return BlockRead::Absent;
    if (length < static_cast<int64_t>(Settings::kBytes)) return BlockRead::NotABlock;
    if (!f.seekEnd(-static_cast<int64_t>(Settings::kBytes))) return BlockRead::Unreadable;
    std::array<uint8_t, Settings::kBytes> block{};
    if (f.read(block.data(), block.size()) != block.size()) return BlockRead::Unreadable;
    Settings loaded = p.settings;
    loaded.bytes() = block;
    if (!loaded.acceptLoaded()) return BlockRead::NotABlock;
    p.settings = loaded;
    readPaths(f, length - static_cast<int64_t>(Settings::kBytes), p);
    return BlockRead::Loaded;
}

std::string parentDirectory(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? "" : path.substr(0, slash);
}

// A --rip-icons of this run replaces the saved folder and is saved at once.
void takeRipIconsOption(Program& p) {
    if (!p.ripIconsOption) return;
    p.ripIconDirectory = *p.ripIconsOption;
    if (!saveSettings(p))
        p.pc.process().writeError("quorvane: cannot write settings file " + p.settingsPath +
                                  "; the icon folder is kept for this run only\n");
}

bool loadSettingsBlock(Program& p) {
    Process& process = p.pc.process();
    switch (readBlock(p)) {
        case BlockRead::Loaded:
            return true;
        case BlockRead::NotABlock:
            // Someone else's file: writing the defaults over it would destroy it.
            process.writeError("quorvane: " + p.settingsPath +
                               " is not a settings file; nothing was written\n");
            return false;
        case BlockRead::Unreadable:
            p.settings.setDefaults();
            process.writeError("quorvane: cannot read settings file " + p.settingsPath +
                               "; using the defaults\n");
            return true;
        case BlockRead::Absent:
            break;
    }
    p.settings.setDefaults();
    if (!saveSettings(p))
        process.writeError("quorvane: cannot write settings file " + p.settingsPath +
                           "; using the defaults\n");
    return true;
}

}  // namespace

bool loadSettings(Program& p) {
    if (!loadSettingsBlock(p)) return false;
    takeRipIconsOption(p);
    return true;
}

bool saveSettings(Program& p) {
    std::string dir = parentDirectory(p.settingsPath);
    if (!dir.empty() && !p.pc.dos().makeDirectories(dir)) return false;
    std::string bytes = pathsBytes(p);
    bytes.append(p.settings.bytes().begin(), p.settings.bytes().end());
    return writeFileAtomically(p.settingsPath, bytes.data(), bytes.size());
}

std::string defaultSettingsPath(const Process& process) {
    std::string base = process.environment("XDG_CONFIG_HOME");
    if (base.empty()) {
        std::string home = process.environment("HOME");
        base = (home.empty() ? std::string(".") : home) + "/.config";
    }
    return absoluteFromHere(base + "/quorvane/settings.dat");
}

}  // namespace qv
