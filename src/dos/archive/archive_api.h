// The libarchive functions the archive layer calls, taken from the library at run time: a
// run that never opens an archive never loads it and the compression libraries behind it.
#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <string>

namespace qv {

// clang-format off
#define QV_ARCHIVE_FUNCTIONS(X) \
    X(archive_read_new) \
    X(archive_read_support_filter_all) \
    X(archive_read_support_format_all) \
    X(archive_read_open_filename) \
    X(archive_read_open_memory) \
    X(archive_read_next_header) \
    X(archive_read_data) \
    X(archive_read_data_skip) \
    X(archive_read_free) \
    X(archive_error_string) \
    X(archive_entry_pathname) \
    X(archive_entry_size) \
    X(archive_entry_size_is_set) \
    X(archive_entry_filetype) \
    X(archive_entry_is_encrypted)
// clang-format on

struct ArchiveApi {
#define QV_ARCHIVE_MEMBER(name) decltype(&::name) name = nullptr;
    QV_ARCHIVE_FUNCTIONS(QV_ARCHIVE_MEMBER)
#undef QV_ARCHIVE_MEMBER
};

// Loads libarchive once; null with the reason in *error when it or a function is missing.
const ArchiveApi* loadArchiveApi(std::string* error);

}  // namespace qv
