#include "index/rip_text.h"

namespace qv {

namespace {

constexpr uint8_t kEndOfData = 0x1A;

// One command's text argument after `skip` characters of numbers, empty when it has none.
std::string argumentAfter(const std::string& command, size_t skip) {
    return command.size() > skip ? command.substr(skip) : std::string();
}

// The label of a button: its text is "icon<>label<>host command".
std::string buttonLabel(const std::string& text) {
    const size_t first = text.find("<>");
    if (first == std::string::npos) return "";
    const size_t second = text.find("<>", first + 2);
    return text.substr(first + 2,
                       second == std::string::npos ? std::string::npos : second - first - 2);
}

// The text a command draws (its letter or level-1 letters first), empty for the others.
std::string commandText(const std::string& command) {
    if (command.empty()) return "";
    switch (command[0]) {
        case 'T':
            return argumentAfter(command, 1);
        case '@':
            return argumentAfter(command, 5);  // x and y, two digits each
        case '1':
            if (command.size() < 2) return "";
            if (command[1] == 't') return argumentAfter(command, 3);  // the justify digit
            // Four corners, the hot key, the flags and a reserved digit.
            if (command[1] == 'U') return buttonLabel(argumentAfter(command, 14));
            return "";
        default:
            return "";
    }
}

// Splits a command line (after its "!") at the bars that are not escaped; "\|", "\\" and
// "\!" are the characters themselves.
std::vector<std::string> commandsOf(const std::string& line) {
    std::vector<std::string> commands;
    std::string command;
    bool open = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\\' && i + 1 < line.size()) {
            command += line[++i];
            continue;
        }
        if (c == '|') {
            if (open) commands.push_back(command);
            command.clear();
            open = true;
            continue;
        }
        command += c;
    }
    if (open) commands.push_back(command);
    return commands;
}

// Plain text with the ANSI sequences a terminal session sends left out.
std::string plainText(const std::string& line) {
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        const uint8_t c = static_cast<uint8_t>(line[i]);
        if (c == 0x1B) {
            if (i + 1 < line.size() && line[i + 1] == '[') {
                i += 2;
                while (i < line.size() && !(line[i] >= '@' && line[i] <= '~')) ++i;
            }
            continue;
        }
        if (c >= 0x20 || c == '\t') out += static_cast<char>(c);
    }
    return out;
}

}  // namespace

std::vector<std::string> ripDrawnText(const uint8_t* bytes, size_t size) {
    std::vector<std::string> texts;
    std::string line;
    auto endLine = [&texts, &line]() {
        const bool commands = line.size() >= 2 && line[1] == '|' &&
                              (line[0] == '!' || line[0] == 0x01 || line[0] == 0x02);
        if (commands) {
            for (const std::string& command : commandsOf(line.substr(1))) {
                std::string text = commandText(command);
                if (!text.empty()) texts.push_back(text.substr(0, text.find('\0')));
            }
        } else {
            std::string text = plainText(line);
            if (!text.empty()) texts.push_back(text);
        }
        line.clear();
    };
    for (size_t i = 0; i < size && bytes[i] != kEndOfData; ++i) {
        const char c = static_cast<char>(bytes[i]);
        // A backslash at a line's end goes on with the command on the next line.
        if (c == '\\' && i + 1 < size && (bytes[i + 1] == '\r' || bytes[i + 1] == '\n')) {
            ++i;
            if (bytes[i] == '\r' && i + 1 < size && bytes[i + 1] == '\n') ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            endLine();
            continue;
        }
        line += c;
    }
    endLine();
    return texts;
}

}  // namespace qv
