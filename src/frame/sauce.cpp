#include "frame/sauce.h"

#include <cstdint>

#include "platform/files.h"

namespace qv {

namespace {

constexpr size_t kTitleOffset = 7;
constexpr size_t kAuthorOffset = 42;

}  // namespace

bool readSauceFields(const std::string& path, std::string* title, std::string* author) {
    File file;
    if (!file.open(path, File::Mode::Read)) return false;
    if (file.length() <= static_cast<int64_t>(kSauceRecordBytes)) return true;
    uint8_t record[kSauceRecordBytes];
    if (!file.seekEnd(-static_cast<int64_t>(kSauceRecordBytes))) return true;
    if (file.read(record, sizeof record) != sizeof record) return true;
    if (std::memcmp(record, "SAUCE", 5) != 0) return true;
    const char* bytes = reinterpret_cast<const char*>(record);
    title->assign(bytes + kTitleOffset, kSauceTitleBytes);
    author->assign(bytes + kAuthorOffset, kSauceAuthorBytes);
    return true;
}

}  // namespace qv
