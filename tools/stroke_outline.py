"""Turns the centre lines of a stroked glyph into the closed contours of the same glyph drawn
with a broad pen: used by make_stroke_fonts.py for the Bold font.

The pen is a disc of radius `pen` at the joints and square at the free ends of strokes, and
the shape is cut to the pen's reach around the glyph's box, so that stems and slanted
strokes alike stand flat on the baseline and end flat at the top. The strokes are painted together
on a fine grid, so overlapping strokes merge into one shape; its boundary is followed into
closed loops (the outside of a letter and each of its counters), which are simplified and
rounded to whole font units. Every contour ends on its first point, so it stays closed at
every size the font is drawn at.
"""

import math

GRID = 4  # grid cells per font unit
TOLERANCE = 1.5  # how far (in grid cells) a simplified contour may stray from the shape


def outline(strokes, pen):
    """The closed contours of `strokes` (lists of (x, y) in font units, y up) drawn with a pen
    of radius `pen`."""
    segments = pen_segments(strokes, pen)
    if not segments:
        return []
    xs = [x for s in strokes for x, _ in s]
    ys = [y for s in strokes for _, y in s]
    box = (min(xs) - pen, min(ys) - pen, max(xs) + pen, max(ys) + pen)
    inside = paint(segments, pen, box)
    contours = []
    for loop in boundary_loops(inside):
        points = simplify(loop)
        contour = []
        for gx, gy in points + points[:1]:
            p = (int(round(gx / GRID)), int(round(gy / GRID)))
            if not contour or contour[-1] != p:
                contour.append(p)
        if len(set(contour)) >= 3:
            contours.append(contour)
    return contours


def pen_segments(strokes, pen):
    """Each segment with how far the pen reaches past its ends: `pen` at a free end of a
    stroke that touches no other stroke (a square end), 0 elsewhere (a round joint)."""
    segments = []
    for index, stroke in enumerate(strokes):
        points = [p for i, p in enumerate(stroke) if i == 0 or p != stroke[i - 1]]
        if len(points) == 1:
            segments.append((points[0], points[0], 0, 0))
            continue
        closed = points[0] == points[-1]
        others = [s for i, s in enumerate(strokes) if i != index]
        for i, (a, b) in enumerate(zip(points, points[1:])):
            first, last = i == 0, i == len(points) - 2
            reach_a = pen if first and not closed and not touches(a, others, pen) else 0
            reach_b = pen if last and not closed and not touches(b, others, pen) else 0
            segments.append((a, b, reach_a, reach_b))
    return segments


def touches(point, strokes, pen):
    for stroke in strokes:
        for a, b in zip(stroke, stroke[1:] or stroke):
            if distance_to_segment(point, a, b, 0, 0) <= pen:
                return True
    return False


def distance_to_segment(p, a, b, reach_a, reach_b):
    """The distance from p to the segment a-b lengthened by reach_a and reach_b at its ends;
    measured square (as a rectangle's edge) along the segment past a lengthened end."""
    ax, ay = a
    dx, dy = b[0] - ax, b[1] - ay
    length = math.hypot(dx, dy)
    if length == 0:
        return math.hypot(p[0] - ax, p[1] - ay)
    ux, uy = dx / length, dy / length
    along = (p[0] - ax) * ux + (p[1] - ay) * uy
    across = abs(-(p[0] - ax) * uy + (p[1] - ay) * ux)
    if -reach_a <= along <= length + reach_b:
        return across
    if along < 0 and reach_a == 0:
        return math.hypot(along, across)
    if along > length and reach_b == 0:
        return math.hypot(along - length, across)
    return math.inf


def paint(segments, pen, box):
    """{(gx, gy)} of the grid cells within `box` (left, bottom, right, top) whose centres the
    pen covers (cell gx spans x from gx / GRID to (gx + 1) / GRID)."""
    inside = set()
    for a, b, reach_a, reach_b in segments:
        margin = pen + 1
        x0 = math.floor((min(a[0], b[0]) - margin) * GRID)
        x1 = math.ceil((max(a[0], b[0]) + margin) * GRID)
        y0 = math.floor((min(a[1], b[1]) - margin) * GRID)
        y1 = math.ceil((max(a[1], b[1]) + margin) * GRID)
        x0, x1 = max(x0, math.floor(box[0] * GRID)), min(x1, math.ceil(box[2] * GRID))
        y0, y1 = max(y0, math.floor(box[1] * GRID)), min(y1, math.ceil(box[3] * GRID))
        for gy in range(y0, y1):
            cy = (gy + 0.5) / GRID
            for gx in range(x0, x1):
                if (gx, gy) in inside:
                    continue
                if distance_to_segment(((gx + 0.5) / GRID, cy), a, b, reach_a, reach_b) <= pen:
                    inside.add((gx, gy))
    return inside


# The cell edges a filled cell shows toward an empty neighbour, as grid corners in the order
# that keeps the shape on their left: (neighbour offset, from corner, to corner).
EDGES = (
    ((0, -1), (0, 0), (1, 0)),
    ((1, 0), (1, 0), (1, 1)),
    ((0, 1), (1, 1), (0, 1)),
    ((-1, 0), (0, 1), (0, 0)),
)


def boundary_loops(inside):
    """The boundary of the painted cells as closed loops of grid corners: outlines run
    counter-clockwise, counters clockwise. At a corner where two cells touch only
    diagonally, a loop turns right, so the two stay apart."""
    outgoing = {}
    for gx, gy in inside:
        for (nx, ny), (fx, fy), (tx, ty) in EDGES:
            if (gx + nx, gy + ny) not in inside:
                outgoing.setdefault((gx + fx, gy + fy), []).append((gx + tx, gy + ty))
    unused = {(f, t) for f, targets in outgoing.items() for t in targets}
    loops = []
    while unused:
        first = min(unused)
        loop, edge = [], first
        while True:
            unused.discard(edge)
            loop.append(edge[0])
            edge = following(edge, outgoing)
            if edge == first:
                break
        loops.append(loop)
    return loops


def following(edge, outgoing):
    """The boundary edge after `edge`: the only one leaving its end, or the right turn."""
    (fx, fy), here = edge
    choices = outgoing[here]
    if len(choices) == 1:
        return here, choices[0]
    heading = (here[0] - fx, here[1] - fy)
    right = (here[0] + heading[1], here[1] - heading[0])
    return here, right if right in choices else choices[0]


def simplify(loop):
    """The corners of a closed loop that keep it within TOLERANCE of the original: the loop
    is split at its point farthest from the first and each half simplified on its own."""
    if len(loop) < 4:
        return list(loop)
    far = max(range(len(loop)), key=lambda i: squared(loop[i], loop[0]))
    first = douglas_peucker(loop[:far + 1])
    second = douglas_peucker(loop[far:] + loop[:1])
    return first[:-1] + second[:-1]


def douglas_peucker(points):
    if len(points) < 3:
        return list(points)
    a, b = points[0], points[-1]
    index, worst = 0, -1.0
    for i in range(1, len(points) - 1):
        d = distance_to_segment(points[i], a, b, 0, 0)
        if d > worst:
            index, worst = i, d
    if worst <= TOLERANCE:
        return [a, b]
    return douglas_peucker(points[:index + 1])[:-1] + douglas_peucker(points[index:])


def squared(p, q):
    return (p[0] - q[0]) ** 2 + (p[1] - q[1]) ** 2
