// How a text file ends its lines, decided once from its bytes before the art is read: files
// written for the DOS console end them with CR LF, release notes from other systems with LF
// alone (Unix) or CR alone (classic Mac).
#pragma once

#include "formats/byte_stream.h"

namespace qv {

enum class LineEnds {
    AsWritten,  // CR and LF each do their own part (CR LF files, and files with both)
    LfNewLine,  // the file holds LF but no CR: each LF acts as CR LF
    CrNewLine,  // the file holds CR but no LF: each CR acts as CR LF
};

// Looks at the bytes up to the first ^Z and before a SAUCE record at the end, then puts the
// file back where it was. A file that cannot be read counts as AsWritten.
LineEnds lineEndsOf(ByteStream& file);

}  // namespace qv
