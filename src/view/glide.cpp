/*
 * Implements the steps of one axis; glideScroll chains them as accelerate, or else slow down once
 * an arrow was used, and then move.
 */
#include "view/glide.h"

namespace qv {

bool glideAccelerate(GlideAxis& a, bool negativeHeld, bool positiveHeld, int d, int vmax) {
    if (negativeHeld) {
        if (a.velocity > -vmax) {
            // At the start with velocity 0 or -1, the velocity is held at 0 so that a resting view
            // does not push past the end.
            if (a.position == 0 && a.velocity >= -1)
                a.velocity = 0;
            else
                a.velocity -= d;
        }
        return true;
    }
    if (positiveHeld) {
        if (a.velocity < vmax) {
            if (a.position == a.maxPosition && a.velocity <= 1)
                a.velocity = 0;
            else
                a.velocity += d;
        }
        return true;
    }
    return false;
}

void glideSlow(GlideAxis& a, int d) {
    if (a.velocity > 0)
        a.velocity -= d;
    else if (a.velocity < 0)
        a.velocity += d;
}

GlideEdge glideMove(GlideAxis& a, bool bounceAllowed) {
    a.position += a.velocity;
    if (a.position < 0) {
        if (bounceAllowed) {
            // A bounce mirrors the position about 0 and reverses the velocity at half speed;
            // velocity -7 ending at -3 gives position 3 and velocity 3.
            a.velocity = -(glideHalf(a.velocity) + 1);
            a.position = -a.position;
        } else {
            a.velocity = 0;
            // Without a bounce the view stops one step inside the end, at 1 or at maxPosition - 1.
            a.position = 1;
        }
        return GlideEdge::Start;
    }
    if (a.position > a.maxPosition) {
        if (bounceAllowed) {
            a.velocity = -(glideHalf(a.velocity) - 1);
            a.position = 2 * a.maxPosition - a.position;
        } else {
            a.velocity = 0;
            a.position = a.maxPosition - 1;
        }
        return GlideEdge::End;
    }
    return GlideEdge::None;
}

GlideEdge glideScroll(GlideAxis& a, bool negativeHeld, bool positiveHeld, bool arrowUsed,
                      bool bounceAllowed, int d, int vmax) {
    if (!glideAccelerate(a, negativeHeld, positiveHeld, d, vmax) && arrowUsed) glideSlow(a, d);
    return glideMove(a, bounceAllowed);
}

}  // namespace qv
