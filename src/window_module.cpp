#include "window_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace qv {

namespace {

// The directory of the running program, with its final slash; empty when unknown.
std::string programDirectory() {
    std::vector<char> path(4096);
    ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return {};
    std::string exe(path.data(), static_cast<size_t>(n));
    return exe.substr(0, exe.rfind('/') + 1);
}

}  // namespace

int runWindowModule(const HostOptions& options, const std::string& moduleFileName) {
    const std::string path = programDirectory() + moduleFileName;
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = ::dlerror();
        std::fprintf(stderr, "quorvane: cannot open a window: %s (try --headless)\n",
                     why ? why : path.c_str());
        return 1;
    }
    using Entry = int (*)(const HostOptions*);
    auto entry = reinterpret_cast<Entry>(::dlsym(module, "qvRunWindow"));
    if (!entry) {
        std::fprintf(stderr, "quorvane: cannot open a window: %s has no entry point\n",
                     path.c_str());
        return 1;
    }
    // The module stays loaded: the program's exit hooks may still run its code.
    return entry(&options);
}

}  // namespace qv
