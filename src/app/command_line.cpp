#include "app/command_line.h"

#include <cctype>

#include "dos/files.h"

namespace qv {

namespace {

constexpr size_t kOptionBufferChars = 255;
constexpr size_t kArgumentChars = 80;

const char* const kUsageTable[14] = {
    " ┌─────────────────┐┌──────────────────┐┌───────────┐┌─────────────┐\r\n",
    " │ Resolution (/R) ││ Font Size   (/F) ││ Baud (/B) ││ Colors (/C) │\r\n",
    " ├─────────────────┤├───┬────────┬─────┤├───────────┤├─────────────┤\r\n",
    " │ 0 │  Text Mode  ││   │  TEXT  │ VGA ││ 0 │ Off   ││ N │ Normal  │\r\n",
    " │ 1 │  320 x 200  ││   ├────────┼─────┤│ 1 │ 300   ││ G │ Grey    │\r\n",
    " │ 2 │  320 x 400  ││ 1 │  80x25 │ 1x2 ││ 2 │ 1200  ││ A │ Ascii   │\r\n",
    " │ 3 │  360 x 240  ││ 2 │  80x28 │ 1x4 ││ 3 │ 2400  ││ I │ IceColor│\r\n",
    " │ 4 │  360 x 480  ││ 3 │  80x43 │ 2x2 ││ 4 │ 4800  │├─────────────┤\r\n",
    " │ 5 │  640 x 400  ││ 4 │  80x50 │ 2x4 ││ 5 │ 9600  ││ Scroll (/S) │\r\n",
    " │ 6 │  640 x 480  ││ 5 │ 132x25 │ 2x8 ││ 6 │ 14400 │├─────────────┤\r\n",
    " │ 7 │  800 x 600  ││ 6 │ 132x43 │ 4x4 ││ 7 │ 28800 ││ N │ Normal  │\r\n",
    " │ 8 │ 1024 x 768  ││ 7 │ 132x50 │ 4x8 ││ 8 │ 38400 ││ S │ Smooth  │\r\n",
    " │ 9 │ 1280 x 1024 ││ 8 │ 132x60 │ 6x8 ││ 9 │ 57600 ││ A │ Auto    │\r\n",
    " └─────────────────┘└──────────────────┘└───────────┘└─────────────┘\r\n",
};

char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// "/" starts a switch unless the argument is a host path: an existing file or directory, or
// a mask inside an existing directory other than the root (so "/C:AI/S:N" stays switches).
bool isSwitch(Program& p, const std::string& arg) {
    if (arg.empty()) return false;
    if (arg[0] == '-') return true;
    if (arg[0] != '/') return false;
    if (p.pc.dos().exists(arg)) return false;
    std::string dir = splitPath(arg).directory;
    return dir.size() <= 1 || !p.pc.dos().isDirectory(dir);
}

// Every "-" of a switch argument separates switches, as "/" does.
std::string asSwitchText(const std::string& arg) {
    std::string s = arg.substr(0, kArgumentChars);
    for (char& c : s)
        if (c == '-') c = '/';
    return s;
}

void takeFileName(Program& p, const std::string& arg, int index) {
    std::string path = arg;
    if (p.pc.dos().isDirectory(path)) {
        if (path.back() != '/') path.push_back('/');
        path.append("*.*");
    }
    PathParts parts = splitPath(path);
    std::string dir = parts.drive + parts.directory;
    // Every name keeps its own directory, made absolute now: the browser changes the
    // process's directory later.
    std::string absolute = p.pc.dos().absolutePath(dir.empty() ? "." : dir);
    if (absolute.back() != '/') absolute.push_back('/');
    std::string mask = parts.name + parts.extension;
    p.commandLineFiles.push_back({absolute, mask});
    if (index == 0) p.currentDirectory = dir.empty() ? "" : absolute;
    if (index >= static_cast<int>(Settings::kMaskSlots)) return;  // beyond the record's slots
    p.settings.setIncludeMask(index, mask);
    p.commandLineNames[static_cast<size_t>(index)] = mask;
}

// Applies the letters of C:xy and S:xy; false on a letter that is not allowed.
bool applyLetters(Program& p, char kind, const std::string& token) {
    if (token.size() > 4) return false;  // at most a colour type and I, or N/S and A
    for (size_t i = 2; i < token.size(); ++i) {
        char c = upper(token[i]);
        if (kind == 'C') {
            if (c == 'N')
                p.settings.setColorType(0);
            else if (c == 'G')
                p.settings.setColorType(1);
            else if (c == 'A')
                p.settings.setColorType(2);
            else if (c == 'I')
                p.settings.setIceColor(true);
            else
                return false;
        } else {
            if (c == 'N')
                p.settings.setSmoothScroll(false);
            else if (c == 'S')
                p.settings.setSmoothScroll(true);
            else if (c == 'A')
                p.settings.setAutoScroll(true);
            else
                return false;
        }
    }
    return true;
}

bool applySwitch(Program& p, const std::string& token) {
    char kind = upper(token[0]);
    bool colon = token.size() > 1 && token[1] == ':';
    // A number switch takes exactly one digit: "-B:10" is out of range, not "-B:1".
    bool digit = colon && token.size() == 3 && std::isdigit(static_cast<unsigned char>(token[2]));
    switch (kind) {
        case 'R':
            return digit;
        case 'F':
            // Sizes 1-8; other digits would index past the size tables.
            if (!digit || token[2] < '1' || token[2] > '8') return false;
            p.settings.setFontIndex(token[2] - '1');
            return true;
        case 'B':
            if (!digit) return false;
            p.settings.setBaudIndex(token[2] - '0');
            return true;
        case 'C':
            if (!colon) return false;
            p.settings.setIceColor(false);
            return applyLetters(p, 'C', token);
        case 'S':
            if (!colon) return false;
            p.settings.setAutoScroll(false);
            return applyLetters(p, 'S', token);
        case 'V':
            if (token.size() != 1) return false;
            p.viewFilesMode = true;
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string usageText() {
    std::string s = "\r\nQuorvane, the ultimate viewing experience...\r\n\n";
    s += "QUORVANE [/R:#] [/F:#] [/B:#] [/C:{N,G,A}[I]] [/S:[N|S][A]] [/V] [files]\r\n\n";
    for (const char* line : kUsageTable) s += line;
    s += "\r\nSee `quorvane.dox` for more information regarding these parameters.\r\r\r\n";
    return s;
}

void showUsage(Program& p, const std::string& complaint) {
    p.pc.process().writeOut(usageText() + complaint + "\r\n");
    p.pc.process().exitProcess(2);
}

void parseCommandLine(Program& p) {
    const std::vector<std::string>& args = p.pc.process().arguments();
    // Each switch with the argument it came from, to name it when it is wrong.
    std::vector<std::pair<std::string, char>> switches;
    size_t optionChars = 0;
    int fileNames = 0;
    bool namesOnly = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.empty()) continue;
        if (!namesOnly && arg == "--") {
            namesOnly = true;  // the rest are names, even ones that start like switches
        } else if (!namesOnly && isSwitch(p, arg)) {
            std::string text = asSwitchText(arg);
            if (optionChars + text.size() > kOptionBufferChars) continue;
            optionChars += text.size();
            size_t at = 0;
            while (at < text.size()) {
                size_t end = text.find('/', at);
                if (end == std::string::npos) end = text.size();
                if (end > at) switches.push_back({text.substr(at, end - at), arg[0]});
                at = end + 1;
            }
        } else if (!namesOnly && arg[0] == '@') {
            // "@-" reads the list from standard input.
            p.listFileName = arg == "@-" ? "-" : absoluteFromHere(arg.substr(1));
            p.viewFilesMode = true;
        } else {
            takeFileName(p, arg, fileNames++);
        }
    }
    if (fileNames > 0 && !p.listFileName.empty())
        showUsage(p, "A list file (@" + p.listFileName + ") and file names do not go together.");
    for (const auto& [token, switchChar] : switches)
        if (!applySwitch(p, token)) showUsage(p, std::string("Bad switch: ") + switchChar + token);
}

}  // namespace qv
