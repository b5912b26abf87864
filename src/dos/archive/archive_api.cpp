/*
 * Binds libarchive's functions at run time, once per process: dlopen, then dlsym for each name in
 * QV_ARCHIVE_FUNCTIONS into the static table. Success or the first failure is remembered, so later
 * calls return at once.
 */
#include "dos/archive/archive_api.h"

#include <dlfcn.h>

namespace qv {

const ArchiveApi* loadArchiveApi(std::string* error) {
    static ArchiveApi api;
    static bool loaded = false;
    static std::string failure;
    if (loaded) return &api;
    if (!failure.empty()) {
        *error = failure;
        return nullptr;
    }
    void* library = ::dlopen("libarchive.so.13", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = ::dlerror();
        failure = why ? why : "libarchive.so.13 not found";
        *error = failure;
        return nullptr;
    }
// The first missing symbol ends the load and its name becomes the remembered failure; the library
// handle stays open so bound pointers stay valid.
#define QV_ARCHIVE_LOOKUP(name)                                               \
    api.name = reinterpret_cast<decltype(api.name)>(::dlsym(library, #name)); \
    if (!api.name) {                                                          \
        failure = "libarchive has no " #name;                                 \
        *error = failure;                                                     \
        return nullptr;                                                       \
    }
    QV_ARCHIVE_FUNCTIONS(QV_ARCHIVE_LOOKUP)
#undef QV_ARCHIVE_LOOKUP
    loaded = true;
    return &api;
}

}  // namespace qv
