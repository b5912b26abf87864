// How a text file ends its lines, decided once from its bytes before the art is read: files
// written for the DOS console end them with CR LF, release notes from other systems with LF
// alone (Unix) or CR alone (classic Mac).
#pragma once

#include "formats/byte_stream.h"

namespace qv {

enum class LineEnds {
    AsWritten,  // CR and LF each do their own part (mostly CR LF pairs)
    LfNewLine,  // mostly bare LFs: each LF acts as CR LF
    CrNewLine,  // mostly bare CRs: each CR acts as CR LF, and an LF right after it does nothing
};

// Counts CR LF pairs, bare LFs and bare CRs in the bytes up to the first ^Z and before a
// SAUCE record at the end, and takes the most common kind; then puts the file back where it
// was. A file that cannot be read counts as AsWritten.
LineEnds lineEndsOf(ByteStream& file);

}  // namespace qv
