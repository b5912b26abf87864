// ZIP archives for tests, written by Python's zipfile (an independent writer of the format).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/run_program.h"

namespace qv::test {

inline std::string python() {
    return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

// The Python expression of a file's bytes, for a member that is another file.
inline std::string bytesOf(const std::string& path) {
    std::string expression = "open('";
    expression += path;
    expression += "', 'rb').read()";
    return expression;
}

// Writes a ZIP of the given members (name, then the Python expression of its bytes; an
// expression may read another file, so archives nest), stored or deflated.
inline void writeZip(const std::string& path,
                     const std::vector<std::pair<std::string, std::string>>& members,
                     bool deflated = false) {
    std::string script = "import zipfile\nz = zipfile.ZipFile(\"" + path + "\", \"w\", " +
                         (deflated ? "zipfile.ZIP_DEFLATED" : "zipfile.ZIP_STORED") + ")\n";
    for (const auto& [name, bytes] : members)
        script += "z.writestr(\"" + name + "\", " + bytes + ")\n";
    script += "z.close()\n";
    writeFile(path + ".py", script);
    ASSERT_EQ(std::system((python() + " '" + path + ".py'").c_str()), 0);
    std::filesystem::remove(path + ".py");
}

}  // namespace qv::test
