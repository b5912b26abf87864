#include "app/settings_file.h"

#include <cstring>

#include "dos/files.h"

namespace qv {

namespace {

enum class BlockRead { Loaded, Absent, Unreadable, NotABlock };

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
    return BlockRead::Loaded;
}

std::string parentDirectory(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? "" : path.substr(0, slash);
}

}  // namespace

bool loadSettings(Program& p) {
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

bool saveSettings(Program& p) {
    std::string dir = parentDirectory(p.settingsPath);
    if (!dir.empty() && !p.pc.dos().makeDirectories(dir)) return false;
    return writeFileAtomically(p.settingsPath, p.settings.bytes().data(), Settings::kBytes);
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
