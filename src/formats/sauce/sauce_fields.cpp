#include "formats/sauce/sauce_fields.h"

#include "dos/files.h"

namespace qv {

bool readSauceFields(const std::string& path, std::string* title, std::string* author) {
    // The record from the file's end: for a member of an archive, without unpacking it again.
    std::vector<uint8_t> tail;
    int64_t length = 0;
    if (!readFileTail(path, kSauceRecordBytes, &tail, &length)) return false;
    // A file of one record or less has no art for the record to describe.
    if (length <= static_cast<int64_t>(kSauceRecordBytes)) return true;
    const SauceRecord record = parseSauceRecord(tail.data());
    if (!record.present) return true;
    *title = record.title;
    title->resize(kSauceTitleBytes, ' ');
    *author = record.author;
    author->resize(kSauceAuthorBytes, ' ');
    return true;
}

}  // namespace qv
