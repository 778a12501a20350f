"""Rules of the editor's shaders and module-type table that both the generator and the checker follow."""
import math


def hue_band(c, low_column=False, below=False):
    """Which band's grey-out applies to an RGB colour (the base shader's rule), or None."""
    r, g, b = c[:3]
    if g <= 0:
        return None
    if b * 0.8 > r or (low_column and not below) or (low_column and below and b * 0.9 > r):
        return 0
    if g * 0.8 > r:
        return 1
    if r * 0.6 > b and g > b:
        return 2
    if r * 0.6 > g:
        return 3
    return None


def unlike(a, b):
    """Whether a frame test tells two colours apart: they differ by more than 16 in some
    channel, far more than the tolerance the tests allow for the drawing."""
    return max(abs(a[k] - b[k]) for k in range(3)) > 16


# The editor's module-type table: type id -> its elements as
# (spriteIndex, rotationScale, orbitRadius, orbitAngleScale); and type id -> the face whose
# blue channel masks its elements, for the types that have one.
ELEMENTS = {1: [(2, .8, 0, .8)], 2: [(3, .8, 0, .8)], 3: [(4, .8, 0, .8)], 4: [(5, .8, 0, .8)],
            5: [(6, .8, 0, .8)], 6: [(7, .8, 0, .8)], 7: [(8, .8, 0, .8)],
            8: [(9, -.1, 0, .8), (10, 0, 22, .8)], 9: [(11, .8, 0, .8), (12, -.8, 25, .8)],
            10: [(13, .8, 0, .8)], 11: [(14, .8, 0, .8)], 12: [(15, 0, 10, .8), (16, -.4, -5, .8)],
            13: [(17, .8, 0, .8)], 14: [(18, .8, 0, .8)],
            15: [(19, 0, 8, .8), (20, 0, 18, .8), (21, 0, 31, .8)], 16: [(22, .8, 0, .8)]}
MASK_TILE = {7: 0, 8: 8, 15: 0}

SPRITE_CELL = 192      # base.png's cells of the sprites that the editor draws scaled and turned

# Every 192-px cell of base.png keeps this many transparent rows and columns along its
# borders. The editor draws those cells at half size, most of them turned, with linear
# filtering and no mipmaps: a sample reads the 2 x 2 texels around its point, and the
# point lies inside the cell wherever the pixel's centre lies inside the drawn quad, so
# it reads at most one texel past the cell's edge. Where the driver multisamples, a pixel
# that the quad only partly covers is shaded at its centre, up to half a pixel diagonal
# (0.71 px, 1.41 texels at half size) outside the quad, which reaches a second texel.
# Two clear texels on each side of every border keep every neighbour out of every sprite.
CELL_MARGIN = 2
FACE_W, FACE_H = 114, 87
KNOB_CENTRE = (71, 42)  # where a resting element's centre falls on its face (pixel corner, rows down)
LABEL_GAP = 1           # clear columns between a face's lettering and its knob
ORBIT_GAP = 2           # ... and an element that orbits past the lettering


def element_angles(amount, rotation_scale, orbit_angle_scale):
    """Rotation (counter-clockwise) and orbit angle of an element at one eased value."""
    two_pi = 2 * math.pi
    return (0.5 - amount) * two_pi * rotation_scale, (amount - 0.5) * two_pi * orbit_angle_scale


def element_centre(orbit_radius, orbit_angle):
    """Centre of an element on its face, x right and y down: the orbit moves it up at angle 0."""
    return (KNOB_CENTRE[0] + orbit_radius * math.sin(orbit_angle),
            KNOB_CENTRE[1] - orbit_radius * math.cos(orbit_angle))


def face_to_cell(x, y, centre, rotation):
    """The sprite-cell point (texels, rows down) that the module program shows at face point
    (x, y) of an element centred on `centre` and turned by `rotation`."""
    dx, dy = x - centre[0], centre[1] - y              # screen offset, y up
    c, s = math.cos(-rotation), math.sin(-rotation)
    ux, uy = dx * c - dy * s, dx * s + dy * c          # undo the turn
    return (ux + 48) * 2, (48 - uy) * 2


def cell_to_face(u, v, centre, rotation):
    """The inverse of face_to_cell."""
    ux, uy = u / 2 - 48, 48 - v / 2
    c, s = math.cos(rotation), math.sin(rotation)
    return centre[0] + ux * c - uy * s, centre[1] - (ux * s + uy * c)


def convex_hull(points):
    """Convex hull of (x, y) points, counter-clockwise (Andrew's monotone chain)."""
    pts = sorted(set(points))
    if len(pts) <= 2:
        return pts

    def half(seq):
        out = []
        for p in seq:
            while len(out) >= 2 and ((out[-1][0] - out[-2][0]) * (p[1] - out[-2][1])
                                     - (out[-1][1] - out[-2][1]) * (p[0] - out[-2][0])) <= 0:
                out.pop()
            out.append(p)
        return out
    lower, upper = half(pts), half(reversed(pts))
    return lower[:-1] + upper[:-1]


def sprite_hull(alpha_at):
    """Hull of the centres of a sprite cell's texels with any alpha; alpha_at(u, v) reads the cell."""
    return convex_hull([(u + 0.5, v + 0.5) for v in range(SPRITE_CELL) for u in range(SPRITE_CELL) if alpha_at(u, v)])


def element_left_column(hull, rotation_scale, orbit_radius, orbit_angle_scale, steps=400):
    """The leftmost face column that an element's picture reaches at any of its two eased
    values (they move independently while they ease). Linear filtering reads a texel for
    every sample point within one texel, half a pixel, of its centre: a texel centred at
    x shows in the columns whose centre lies right of x - 0.5."""
    amounts = [k / steps for k in range(steps + 1)]
    reach = min(min(cell_to_face(u, v, (0.0, 0.0), element_angles(a, rotation_scale, 0)[0])[0] for u, v in hull)
                for a in amounts)
    orbit = min(element_centre(orbit_radius, element_angles(a, 0, orbit_angle_scale)[1])[0] for a in amounts)
    return math.floor(orbit + reach - 1.0) + 1


def lettering_limit(t, knob_area_left, hulls, mask_left):
    """The last face column that type t's name may use: LABEL_GAP clear columns left of its
    knob area and of the elements that stay in place, ORBIT_GAP clear columns left of the
    elements that orbit past the name. An element masked by a face's knob area shows nowhere
    left of that area."""
    limit = knob_area_left - 1 - LABEL_GAP
    for sprite, rotation_scale, orbit_radius, orbit_angle_scale in ELEMENTS[t]:
        column = element_left_column(hulls[sprite], rotation_scale, orbit_radius, orbit_angle_scale)
        if t in MASK_TILE:
            column = max(column, mask_left[MASK_TILE[t]])
        limit = min(limit, column - 1 - (ORBIT_GAP if orbit_radius else LABEL_GAP))
    return limit
