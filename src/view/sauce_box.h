// The SAUCE box of the text viewers (F2): every field of the file's record and its comment
// lines, over the art until F2, Esc, Enter or Space is pressed again.
#pragma once

#include <string>
#include <vector>

#include "formats/sauce/sauce_record.h"
#include "screen/viewing_context.h"

namespace qv {

// The lines the box shows, label and value, then the comments. widthNote, when not empty,
// says how the width shown was found where the record gives none ("width guessed: 160").
std::vector<std::string> sauceBoxLines(const SauceRecord& record, int64_t fileLength,
                                       const std::string& widthNote = "");

// Draws the box in the middle of the text screen and waits until a closing key has been
// pressed and released; the caller redraws the art.
void showSauceBox(ViewingContext& p, const SauceRecord& record, int64_t fileLength,
                  const std::string& widthNote = "");

}  // namespace qv
