/*
 * Prints a Result as its code, followed by its reason in parentheses when there is one.
 */
#include "formats/view_result.h"

#include <ostream>

namespace qv {

std::ostream& operator<<(std::ostream& out, const Result& result) {
    out << result.code;
    if (!result.reason.empty()) out << " (" << result.reason << ")";
    return out;
}

}  // namespace qv
