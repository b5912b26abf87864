// The GIF viewer: shows a GIF file full-screen in a 256-colour mode, its logical screen
// centred and every image drawn at its own place on it, and returns a ViewResult. Several
// images play as an animation (delays, disposal, looping until a key); Esc while drawing
// ends the view at once; otherwise the finished picture waits for a key.
#pragma once

#include <string>

#include "frame/program.h"

namespace qv {

int viewGif(Program& p, const std::string& fileName);

// The display rows of an interlaced image in the order the file stores them: pass 1 from
// row 0 every 8 rows, pass 2 from 4 every 8, pass 3 from 2 every 4, pass 4 from 1 every 2.
class InterlaceOrder {
  public:
    explicit InterlaceOrder(int height) : height_(height) {}
    // The display row of the next stored row; the height itself once every row was given.
    int nextInterlacedRow();

  private:
    int height_;
    int pass_ = 0;  // 0: before the first row of pass 1
    int row_ = 0;
};

}  // namespace qv
