// Momentum scrolling along one axis: held keys accelerate by one step every other frame up
// to a top speed, released keys let the view slow down the same way once an arrow key has
// been used, and the ends of the range stop the view or bounce it back at half speed.
#pragma once

#include <cstdint>

namespace qv {

struct GlideAxis {
    int32_t position = 0;
    int32_t velocity = 0;
    int32_t maxPosition = 0;
};

// The key part of a frame: a held key changes the velocity by d toward its direction, up to
// vmax, except that a view resting at an end does not push against it. True when a key was
// held.
bool glideAccelerate(GlideAxis& a, bool negativeHeld, bool positiveHeld, int d, int vmax);
// Slowing down: the velocity moves d toward 0.
void glideSlow(GlideAxis& a, int d);

enum class GlideEdge { None, Start, End };
// Moves by the velocity and applies the edge rules; reports which end was passed.
GlideEdge glideMove(GlideAxis& a, bool bounceAllowed);

// The whole step as the text viewer runs it for one axis.
GlideEdge glideScroll(GlideAxis& a, bool negativeHeld, bool positiveHeld, bool arrowUsed,
                      bool bounceAllowed, int d, int vmax);

// Half the velocity, rounded toward minus infinity.
constexpr int32_t glideHalf(int32_t v) {
    return v >= 0 ? v / 2 : -((-v + 1) / 2);
}

}  // namespace qv
