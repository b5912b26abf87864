#include "frame/sauce.h"

#include "platform/files.h"

namespace qv {

bool readSauceFields(const std::string& path, std::string* title, std::string* author) {
    File file;
    if (!file.open(path, File::Mode::Read)) return false;
    // A file of one record or less has no art for the record to describe.
    if (file.length() <= static_cast<int64_t>(kSauceRecordBytes)) return true;
    const SauceRecord record = readSauce(file);
    if (!record.present) return true;
    *title = record.title;
    title->resize(kSauceTitleBytes, ' ');
    *author = record.author;
    author->resize(kSauceAuthorBytes, ' ');
    return true;
}

}  // namespace qv
