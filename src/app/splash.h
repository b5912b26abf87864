// The splash picture of a browse run: a 320x200 picture in 256 colours that fades in,
// stays while the directory is read, and fades out when the first key has been read.
#pragma once

#include "app/program.h"

namespace qv {

void showSplash(Program& p);
void endSplash(Program& p);

}  // namespace qv
