/*
 * Reads standard input whole through readSequentialFile, up to kMaxStandardInputBytes, and empties
 * bytes on any failure.
 */
#include "export/standard_input.h"

#include <string>

#include "dos/files.h"
#include "export/export_file.h"

namespace qv {

Result readStandardInput(std::vector<uint8_t>* bytes) {
    std::string problem;
    if (readSequentialFile("-", bytes, kMaxStandardInputBytes, &problem)) return kViewOk;
    bytes->clear();
    // A problem that starts with "longer than" means the limit was passed, and the message names
    // it as 128 MB.
    if (problem.rfind("longer than", 0) == 0)
        return {kExportTooLarge, "standard input gives more than the " +
                                     std::to_string(kMaxStandardInputBytes >> 20) +
                                     " MB read from it"};
    return {kViewReadFailed, "standard input: " + problem};
}

}  // namespace qv
