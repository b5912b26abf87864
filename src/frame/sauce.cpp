#include "frame/sauce.h"

#include <cstdint>

#include "platform/files.h"

namespace qv {

namespace {

constexpr size_t kTitleOffset = 7;
constexpr size_t kAuthorOffset = 42;

}  // namespace

bool readSauceFields(const std::string& path, std::string* title, std::string* author) {
    std::vector<uint8_t> tail;
    int64_t length = 0;
    if (!readFileTail(path, kSauceRecordBytes, &tail, &length)) return false;
    if (length <= static_cast<int64_t>(kSauceRecordBytes)) return true;
    const uint8_t* record = tail.data();
    if (std::memcmp(record, "SAUCE", 5) != 0) return true;
    const char* bytes = reinterpret_cast<const char*>(record);
    title->assign(bytes + kTitleOffset, kSauceTitleBytes);
    author->assign(bytes + kAuthorOffset, kSauceAuthorBytes);
    return true;
}

}  // namespace qv
