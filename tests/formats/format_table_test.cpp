// The format table against what is written about the formats elsewhere: a fuzz target for
// every decoder, and a MIME type for every format in the installed file types, desktop entry
// and thumbnailer.
#include "formats/format_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace qv {
namespace {

std::string sourceFile(const std::string& name) {
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> fuzzTargets() {
    std::istringstream list(sourceFile("fuzz/targets.list"));
    std::set<std::string> targets;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#') continue;
        targets.insert(line.substr(0, line.find(' ')));
    }
    return targets;
}

// The types of a MimeType= line, each with its closing semicolon.
std::string mimeTypeLine(const std::string& file) {
    const std::string text = sourceFile(file);
    const size_t at = text.find("\nMimeType=");
    if (at == std::string::npos) return "";
    return text.substr(at + 10, text.find('\n', at + 1) - at - 10);
}

TEST(FormatTable, EveryFormatIsFuzzedAndKnownToTheDesktop) {
    size_t count = 0;
    const FileFormat* formats = formatTable(&count);
    const std::set<std::string> targets = fuzzTargets();
    const std::string types = sourceFile("desktop/quorvane.xml");
    const std::string desktop = mimeTypeLine("desktop/quorvane.desktop");
    const std::string thumbnailer = mimeTypeLine("desktop/quorvane.thumbnailer");
    ASSERT_FALSE(targets.empty());
    ASSERT_FALSE(desktop.empty());
    ASSERT_FALSE(thumbnailer.empty());
    for (size_t i = 0; i < count; ++i) {
        const FileFormat& f = formats[i];
        if (f.program) continue;  // run, not read
        ASSERT_NE(f.fuzzTarget, nullptr) << f.name;
        EXPECT_TRUE(targets.count(f.fuzzTarget)) << f.name << ": no fuzz target " << f.fuzzTarget;
        ASSERT_NE(f.mimeType, nullptr) << f.name;
        const std::string type = f.mimeType;
        // Types of our own are defined in the file types; registered ones come with the
        // shared database.
        if (type.find("/x-") != std::string::npos) {
            EXPECT_NE(types.find("<mime-type type=\"" + type + "\">"), std::string::npos)
                << f.name << ": " << type << " not in quorvane.xml";
        }
        EXPECT_NE((";" + desktop).find(";" + type + ";"), std::string::npos)
            << f.name << ": " << type << " not in quorvane.desktop";
        EXPECT_NE((";" + thumbnailer).find(";" + type + ";"), std::string::npos)
            << f.name << ": " << type << " not in quorvane.thumbnailer";
    }
}

// A fuzz line that drives a row of the table names a row there: a misspelt name would build a
// target that fuzzes nothing.
TEST(FormatTable, FuzzLinesNameRowsOfTheTable) {
    std::istringstream list(sourceFile("fuzz/targets.list"));
    int rows = 0;
    for (std::string line; std::getline(list, line);) {
        const size_t at = line.find(" format:");
        if (line.empty() || line[0] == '#' || at == std::string::npos) continue;
        std::string name = line.substr(at + 8, line.find(' ', at + 8) - at - 8);
        std::replace(name.begin(), name.end(), '_', ' ');
        EXPECT_NE(formatNamed(name), nullptr) << line;
        ++rows;
    }
    EXPECT_GT(rows, 0);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Bytes without a name (standard input) are text unless a record or signature claims them:
// no text sample is taken for a picture or a dump, and a record or signature is followed.
TEST(FormatTable, ContentAloneFindsTextRecordsAndSignatures) {
    const std::filesystem::path samples = std::string(QV_SOURCE_DIR) + "/../shared/samples/ans";
    if (std::filesystem::exists(samples)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(samples)) {
            if (!entry.is_regular_file() || entry.path().extension() == ".png") continue;
            const std::string bytes = bytesOf(entry.path());
            const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
            EXPECT_TRUE(formatOfContent(data, bytes.size()).readsText) << entry.path();
        }
    }
    struct Case {
        std::string bytes;
        const char* format;
    } cases[] = {
        {"plain text\r\n", "ANSI"},
        {"", "ANSI"},
        {"XBIN\x1a\x50\0\x19\0\x10\0", "XBin"},
        {std::string("\x89PNG\r\n\x1a\n", 8) + std::string(24, '\0'), "PNG"},
        {std::string("GIF89a") + std::string(20, '\0'), "GIF"},
        // A record of type BinaryText makes a dump; one of PCBoard text, PCBoard.
        {std::string(160, 'x') + "\x1aSAUCE00" + std::string(87, ' ') + "\x05" +
             std::string(33, '\0'),
         "BIN"},
        {std::string("@X0F") + std::string("\x1aSAUCE00", 8) + std::string(87, ' ') + "\x01\x04" +
             std::string(32, '\0'),
         "PCBoard"},
    };
    for (const Case& c : cases) {
        const auto* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_STREQ(formatOfContent(data, c.bytes.size()).name, c.format) << c.format;
    }
}

}  // namespace
}  // namespace qv
