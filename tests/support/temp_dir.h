// A fresh temporary directory for one test, removed with everything in it at the end, and
// the bundled examples by name.
#pragma once

#include <filesystem>
#include <string>

#include "support/run_program.h"

namespace qv::test {

struct Dir {
    Dir() : path(makeTempDir()) {}
    ~Dir() { std::filesystem::remove_all(path); }
    Dir(const Dir&) = delete;
    Dir& operator=(const Dir&) = delete;
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

inline std::string example(const std::string& name) {
    return sourceDir() + "/examples/" + name;
}

}  // namespace qv::test
