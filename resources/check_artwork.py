#!/usr/bin/env python3
"""Checks of Orvane's six built-in images (ctest: artwork_checks).

Standard library only (zlib + struct PNG decoding), so CI needs no imaging package.
Checks sizes, PNG colour types and the channel-coding rules that the editor's shaders
depend on, and the sentinel pixels of ArtworkSentinels.h.

    python3 resources/check_artwork.py [RESOURCE_DIR]
"""
import math
import os
import re
import struct
import sys
import zlib

from artwork_rules import (CELL_MARGIN, ELEMENTS, FACE_W, MASK_TILE, SPRITE_CELL, element_angles, element_centre,
                           face_to_cell, hue_band, lettering_limit, sprite_hull, unlike)


# ------------------------------------------------------------------ PNG decoding
class Png:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError("%s: not a PNG" % path)
        pos, idat, self.palette, self.trns, self.chunks = 8, b"", None, None, []
        while pos < len(data):
            (ln,) = struct.unpack(">I", data[pos:pos + 4])
            typ = data[pos + 4:pos + 8]
            body = data[pos + 8:pos + 8 + ln]
            pos += 12 + ln
            self.chunks.append(typ)
            if typ == b"IHDR":
                (self.width, self.height, self.depth, self.ctype, _c, _f, self.interlace) = struct.unpack(">IIBBBBB", body)
            elif typ == b"PLTE":
                self.palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
            elif typ == b"tRNS":
                self.trns = body
            elif typ == b"IDAT":
                idat += body
            elif typ == b"IEND":
                break
        if self.interlace:
            raise ValueError("%s: interlaced PNGs are not handled" % path)
        channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[self.ctype]
        bpp_bits = channels * self.depth
        stride = (self.width * bpp_bits + 7) // 8
        bpp = max(1, bpp_bits // 8)
        raw = zlib.decompress(idat)
        rows, prev, p = [], bytearray(stride), 0
        for _ in range(self.height):
            ft = raw[p]
            line = bytearray(raw[p + 1:p + 1 + stride])
            p += 1 + stride
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                if ft == 1:
                    line[i] = (line[i] + a) & 255
                elif ft == 2:
                    line[i] = (line[i] + b) & 255
                elif ft == 3:
                    line[i] = (line[i] + ((a + b) >> 1)) & 255
                elif ft == 4:
                    pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                    pr = a if (pa <= pb and pa <= pc) else (b if pb <= pc else c)
                    line[i] = (line[i] + pr) & 255
            rows.append(line)
            prev = line
        # expand to RGBA tuples
        self.px = []
        for line in rows:
            out = []
            if self.depth < 8:
                vals = []
                per = 8 // self.depth
                mask = (1 << self.depth) - 1
                for byte in line:
                    for k in range(per):
                        vals.append((byte >> (8 - self.depth * (k + 1))) & mask)
                vals = vals[:self.width]
            else:
                vals = list(line)
            if self.ctype == 0:
                mx = (1 << self.depth) - 1
                out = [(v * 255 // mx,) * 3 + (255,) for v in vals]
            elif self.ctype == 3:
                out = [self.palette[v] + (255,) for v in vals]
            elif self.ctype == 2:
                out = [tuple(vals[i:i + 3]) + (255,) for i in range(0, len(vals), 3)]
            elif self.ctype == 6:
                out = [tuple(vals[i:i + 4]) for i in range(0, len(vals), 4)]
            else:
                raise ValueError("colour type %d not handled" % self.ctype)
            self.px.append(out)

    def __call__(self, x, y):
        return self.px[y][x]


# ------------------------------------------------------------------ test bookkeeping
failures = []
passed = [0]


def check(cond, msg):
    if cond:
        passed[0] += 1
    else:
        failures.append(msg)


def region(x0, y0, x1, y1):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            yield x, y


BAND_C = [[(88, 84, 133), (50, 47, 92)], [(86, 145, 98), (38, 93, 47)],
          [(243, 234, 113), (217, 188, 0)], [(217, 103, 128), (189, 49, 73)]]


# ------------------------------------------------------------------ the images
def check_banner(im):
    check((im.width, im.height) == (478, 561), "banner: size %dx%d" % (im.width, im.height))
    check(im.ctype == 2 and im.depth == 8, "banner: must be 8-bit RGB (colour type 2), is %d/%d" % (im.ctype, im.depth))
    check(b"tRNS" not in im.chunks, "banner: has a tRNS chunk")
    check(all(im(x, y)[3] == 255 for x, y in region(0, 0, 477, 560)), "banner: not fully opaque")
    nonblack = [(x, y) for x, y in region(11, 106, 466, 426) if im(x, y)[:3] != (0, 0, 0)]
    check(not nonblack, "banner: column area x 11-466 rows 106-426 not pure black, e.g. %s" % nonblack[:3])
    # greying by hue: inside the columns of Low Mid, High Mid and High (rows 86-474) every
    # pixel is either never greyed or greyed with its own column's band
    for b in (1, 2, 3):
        bad = [(x, y) for x, y in region(11 + 114 * b, 86, 124 + 114 * b, 474)
               if hue_band(im(x, y), False, False) not in (None, b)]
        check(not bad, "banner: column %d holds pixels greyed with another band, e.g. %s" % (b, bad[:3]))
    # the header tabs use the band colours (colour 0) at their centre line
    for b in range(4):
        c = im(11 + 114 * b + 10, 101)[:3]
        check(hue_band(c, b == 0, False) == b, "banner: tab of band %d has colour %s of another hue" % (b, c))
        check(max(abs(c[k] - BAND_C[b][0][k]) for k in range(3)) <= 3, "banner: tab %d colour %s != band colour 0" % (b, c))
    # eye sockets: light discs at (42+114b, 454) and (94+114b, 454), r >= 15
    for b in range(4):
        for cx in (42 + 114 * b, 94 + 114 * b):
            for dx, dy in ((0, 0), (10, 0), (-10, 0), (0, 10), (0, -10), (7, 7), (-7, -7)):
                c = im(cx + dx, 454 + dy)
                check(min(c[:3]) >= 200, "banner: eye socket (%d,454) not light at offset (%d,%d): %s" % (cx, dx, dy, c))
    # light backgrounds under the black sprites
    for name, (x0, y0, x1, y1) in (("QUALITY track", (353, 527, 378, 534)), ("A/B box", (252, 510, 261, 519)),
                                   ("copy box", (208, 510, 235, 519))):
        dark = [(x, y) for x, y in region(x0, y0, x1, y1) if min(im(x, y)[:3]) < 190]
        check(not dark, "banner: %s background not light, e.g. %s" % (name, dark[:3]))
    dark = [(x, y) for x, y in region(430, 494, 470, 534) if (x - 450) ** 2 + (y - 514) ** 2 <= 19 ** 2 and min(im(x, y)[:3]) < 190]
    check(not dark, "banner: wet knob face not light, e.g. %s" % dark[:3])
    check_wet_grip(im)
    check_knob_labels(im)
    # the static logo lies inside its hit rectangle x 3-149, rows 514-558
    ink = [(x, y) for x, y in region(3, 514, 149, 558) if max(im(x, y)[:3]) < 80]
    check(len(ink) > 300, "banner: no logo figure in x 3-149, rows 514-558")


def check_wet_grip(im):
    """The wet knob is drawn as large as what the pointer can grab: its dark rim runs all
    round just inside the hit disc (radius 22 around (450, 514)) and nothing dark lies
    outside that disc near it, so a press on anything that looks like the knob turns it."""
    cx, cy, r = 450, 514, 22
    dark = lambda c: max(c[:3]) < 70
    outside = [(x, y) for x, y in region(cx - 30, cy - 30, im.width - 1, cy + 30)
               if (x - cx) ** 2 + (y - cy) ** 2 > r * r and dark(im(x, y))]
    check(not outside, "banner: the wet knob is drawn dark outside its hit radius %d, e.g. %s" % (r, outside[:3]))
    gaps = []
    for k in range(36):
        a = math.radians(10 * k)
        rim = [d for d in range(17, r + 1) if dark(im(int(round(cx + d * math.sin(a))), int(round(cy - d * math.cos(a)))))]
        if not rim or max(rim) < r - 2:
            gaps.append(10 * k)
    check(not gaps, "banner: the wet knob's rim does not run at its hit radius at %s degrees" % gaps[:6])


def check_knob_labels(im):
    """CROSS and GAIN lie inside their knob panels: the label above each eye is framed by
    the panel's colour on every side, clear of the black above and of the eye socket,
    which lies within the knob's hit disc (radius 18 around row 454)."""
    for b in range(4):
        panel = BAND_C[b][0]
        for name, cx in (("CROSS", 42 + 114 * b), ("GAIN", 94 + 114 * b)):
            if b == 0 and name == "CROSS":
                continue
            box = (cx - 20, 418, cx + 20, 454 - 18)
            is_panel = lambda c: max(abs(c[k] - panel[k]) for k in range(3)) <= 3
            label = [(x, y) for x, y in region(*box) if not is_panel(im(x, y)) and im(x, y)[:3] != (0, 0, 0)]
            if not label:
                check(False, "banner: no %s label in band %d" % (name, b))
                continue
            x0, y0 = min(p[0] for p in label), min(p[1] for p in label)
            x1, y1 = max(p[0] for p in label), max(p[1] for p in label)
            frame = [(x, y) for x, y in region(x0 - 1, y0 - 1, x1 + 1, y1 + 1)
                     if (x in (x0 - 1, x1 + 1) or y in (y0 - 1, y1 + 1)) and not is_panel(im(x, y))]
            check(len(label) >= 20 and not frame,
                  "banner: %s of band %d (x %d-%d, rows %d-%d) not inside its panel, e.g. %s"
                  % (name, b, x0, x1, y0, y1, frame[:3]))


def check_faces(im):
    check((im.width, im.height) == (1938, 87), "dbg_txt: size %dx%d" % (im.width, im.height))
    check(im.ctype == 2 and im.depth == 8, "dbg_txt: must be 8-bit RGB, is %d/%d" % (im.ctype, im.depth))
    for t in range(17):
        x0 = 114 * t
        over = [(x, y) for x, y in region(x0, 0, x0 + 113, 86) if sum(im(x, y)[:3]) > 255 + 2 and t > 0]
        check(not over, "dbg_txt: face %d channels not exclusive, e.g. %s" % (t, over[:3]))
        # rows 78-86 overlap the next face's rows 0-8 and add: keep them black
        lit = [(x, y) for x, y in region(x0, 78, x0 + 113, 86) if im(x, y)[:3] != (0, 0, 0)]
        check(not lit, "dbg_txt: face %d rows 78-86 not black (they add onto the next face)" % t)
        if t == 0:
            inside = [(x, y) for x, y in region(x0, 0, x0 + 113, 86) if im(x, y)[0] or im(x, y)[1]]
            check(inside and all(im(x, y)[2] >= max(im(x, y)[0], im(x, y)[1]) - 1 and
                                 abs(im(x, y)[2] - im(x, y)[0] - im(x, y)[1]) <= 2 for x, y in inside),
                  "dbg_txt: face 0 must be magenta (R+B) with a cyan (G+B) plus")
            check(im(x0 + 57, 39)[:3] == (0, 255, 255), "dbg_txt: face 0 has no cyan plus at its centre")
            check(im(x0 + 20, 20)[:3] == (255, 0, 255), "dbg_txt: face 0 not magenta at (20,20)")
            continue
        ext = 33 if t == 14 else 44
        wide = [(x - x0, y) for x, y in region(x0, 0, x0 + 113, 86) if im(x, y)[1] and x - x0 > ext]
        check(not wide, "dbg_txt: face %d lettering (G) beyond x %d: %s" % (t, ext, wide[:3]))
        check(any(im(x, y)[1] > 200 for x, y in region(x0, 0, x0 + ext, 86)), "dbg_txt: face %d has no lettering" % t)
        check(im(x0 + 71, 42)[:3] == (0, 0, 255), "dbg_txt: face %d knob area (B) missing at (71,42)" % t)
        bl = [(x - x0, y) for x, y in region(x0, 0, x0 + 113, 86) if im(x, y)[2] and x - x0 <= 34]
        check(not bl, "dbg_txt: face %d knob area reaches into the left 30%%: %s" % (t, bl[:3]))
        check(im(x0 + 100, 10)[:3] == (255, 0, 0), "dbg_txt: face %d background (R) missing at (100,10)" % t)
    # Zero Cross (face 8) masks its orbiting sprite 10 (orbit 22 px, +-144 degrees)
    for k in range(-8, 9):
        a = math.radians(144 * k / 8)
        x, y = 114 * 8 + 71 + 22 * math.sin(a), 42 - 22 * math.cos(a)
        check(im(int(round(x)), int(round(y)))[2] == 255, "dbg_txt: face 8 knob area does not cover the orbit at %d deg" % (18 * k))


def face_column_of(im, t, channel, pick):
    cols = [x - FACE_W * t for x, y in region(FACE_W * t, 0, FACE_W * t + FACE_W - 1, 86) if im(x, y)[channel]]
    return pick(cols) if cols else None


def cell_alpha(base, sprite):
    ox, oy = (sprite // 6) * SPRITE_CELL, (sprite % 6) * SPRITE_CELL
    return [[base(ox + u, oy + v)[3] for u in range(SPRITE_CELL)] for v in range(SPRITE_CELL)]


def sampled(alpha, u, v):
    """The module program's linear filtering of a cell's alpha at cell point (u, v), 0 to 1."""
    x, y = u - 0.5, v - 0.5
    i, j = math.floor(x), math.floor(y)
    fx, fy = x - i, y - j
    at = lambda a, b: alpha[b][a] if 0 <= a < SPRITE_CELL and 0 <= b < SPRITE_CELL else 0
    return ((at(i, j) * (1 - fx) + at(i + 1, j) * fx) * (1 - fy) + (at(i, j + 1) * (1 - fx) + at(i + 1, j + 1) * fx) * fy) / 255


def check_faces_with_elements(faces, base):
    """How each face meets the element sprites drawn over it, at every amount."""
    alphas = {s: cell_alpha(base, s) for t in ELEMENTS for s, _r, _o, _a in ELEMENTS[t]}
    hulls = {s: sprite_hull(lambda u, v: a[v][u]) for s, a in alphas.items()}
    mask_left = {m: face_column_of(faces, m, 2, min) for m in set(MASK_TILE.values())}
    # The name stays left of every column that the knob area or an element ever covers,
    # with clear columns between.
    for t in range(1, 17):
        limit = lettering_limit(t, face_column_of(faces, t, 2, min), hulls, mask_left)
        end = face_column_of(faces, t, 1, max)
        check(end is not None and end <= limit,
              "dbg_txt: face %d lettering reaches column %s, beyond %d, too near its knob or elements" % (t, end, limit))
    # Faces whose elements are masked have their knob area drawn black; the elements cover
    # it completely wherever they are, so that no black shows beside them.
    for t in sorted(MASK_TILE):
        black = [(x - FACE_W * t, y) for x, y in region(FACE_W * t, 0, FACE_W * t + FACE_W - 1, 86) if faces(x, y)[2]]
        for k in range(51):
            amount = k / 50
            placed = []
            for sprite, rotation_scale, orbit_radius, orbit_angle_scale in ELEMENTS[t]:
                rotation, orbit = element_angles(amount, rotation_scale, orbit_angle_scale)
                placed.append((alphas[sprite], element_centre(orbit_radius, orbit), rotation))
            bare = []
            for x, y in black:
                clear = 1.0
                for alpha, centre, rotation in placed:
                    clear *= 1 - sampled(alpha, *face_to_cell(x + 0.5, y + 0.5, centre, rotation))
                if clear > 0.005:
                    bare.append((x, y))
            if bare:
                check(False, "dbg_txt: face %d black knob area shows beside its elements at amount %.2f, e.g. %s"
                      % (t, amount, bare[:3]))
                break
        else:
            passed[0] += 1


def check_list(im):
    check((im.width, im.height) == (114, 389), "elements: size %dx%d" % (im.width, im.height))
    check(im.ctype == 2 and im.depth == 8, "elements: must be 8-bit RGB, is %d/%d" % (im.ctype, im.depth))
    for y in range(389):
        for x in range(114):
            b = im(x, y)[2]
            if x in (0, 113):
                if b != 168:
                    check(False, "elements: edge column x=%d row %d blue %d != 168" % (x, y, b))
                    return
            elif b != 0:
                check(False, "elements: blue %d at (%d,%d), only the edge columns carry blue" % (b, x, y))
                return
    passed[0] += 1
    for t in range(17):
        top = math.ceil(389 * t / 17) + 1
        bot = math.floor(389 * (t + 1) / 17) - 1
        ys = [y for y in range(int(389 * t / 17), min(389, int(math.ceil(389 * (t + 1) / 17)))) if y < top or y > bot]
        lit = [(x, y) for y in ys for x in range(114) if im(x, y)[0] or im(x, y)[1]]
        check(not lit, "elements: row %d separator rows not black: %s" % (t, lit[:3]))
        check(any(im(x, y)[1] > 200 for x, y in region(1, top, 112, bot)), "elements: row %d has no lettering" % t)
        check(any(im(x, y)[:3] == (255, 0, 0) for x, y in region(1, top, 112, bot)), "elements: row %d has no background" % t)
        over = [(x, y) for x, y in region(1, top, 112, bot) if im(x, y)[0] + im(x, y)[1] > 257]
        check(not over, "elements: row %d red and green overlap: %s" % (t, over[:3]))


SPRITE_RADIUS = {10: 32, 12: 26, 15: 56, 16: 66, 19: 60, 20: 40, 21: 14}


def check_base(im):
    check((im.width, im.height) == (768, 1152), "base: size %dx%d" % (im.width, im.height))
    check(im.ctype == 6 and im.depth == 8, "base: must be 8-bit RGBA (colour type 6), is %d/%d" % (im.ctype, im.depth))
    used = [[False] * 768 for _ in range(1152)]

    def mark(x0, y0, w, h):
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                used[y][x] = True
    # pupil (0,0): a disc of alpha around the centre
    check(im(96, 96)[3] == 255 and im(96 + 10, 96)[3] == 255 and im(96 + 20, 96)[3] == 0 and im(96, 96 + 20)[3] == 0,
          "base: pupil cell (0,0) is not a disc of radius 10-19 around (96,96)")
    mark(0, 0, 192, 192)
    # wet pointer (0,1): a needle upward from the centre
    check(im(96, 192 + 96 - 25)[3] == 255 and im(96, 192 + 96 + 25)[3] == 0 and im(96 + 25, 192 + 96)[3] == 0
          and im(96 - 25, 192 + 96)[3] == 0, "base: wet pointer (0,1) does not point straight up")
    tip = max((96 - (y - 192) for x, y in region(0, 192, 191, 383) if im(x, y)[3] > 0), default=0)
    check(0 < tip <= 44, "base: wet pointer reaches %d px up (at most 44)" % tip)
    mark(0, 192, 192, 192)
    for idx in range(2, 23):
        cx, cy = (idx // 6) * 192, (idx % 6) * 192
        mark(cx, cy, 192, 192)
        lim = SPRITE_RADIUS.get(idx, 76)
        n = 0
        for x, y in region(cx, cy, cx + 191, cy + 191):
            r, g, b, a = im(x, y)
            if a == 0:
                continue
            n += 1
            if abs(r + g + b - 255) > 3:
                check(False, "base: sprite %d pixel (%d,%d) channels %s do not add up to one" % (idx, x, y, (r, g, b, a)))
                break
            d = math.hypot(x - cx - 95.5, y - cy - 95.5)
            if d > lim + 1:
                check(False, "base: sprite %d reaches radius %.0f > %d" % (idx, d, lim))
                break
        check(n > 50, "base: sprite %d is empty" % idx)
    # 48-px cells inside cell (3,5): (12,20) buttons, (12,21) letters, (14,21) switch; the others empty
    for (gx, gy) in ((13, 20), (14, 20), (15, 20), (13, 21), (15, 21)):
        lit = [(x, y) for x, y in region(48 * gx, 48 * gy, 48 * gx + 47, 48 * gy + 47) if im(x, y) != (0, 0, 0, 0)]
        check(not lit, "base: 48-px cell (%d,%d) must be empty: %s" % (gx, gy, lit[:3]))
    ox, oy = 576, 960
    mark(ox, oy, 48, 48)
    # the shape falls on the buttons' hit areas, which reach 16 px from the drawn cell's left
    # edge (the first of two overlapping 15-px steps wins), so it may start CELL_MARGIN in
    shape = [(x - ox, y - oy) for x, y in region(ox, oy, ox + 47, oy + 47) if im(x, y)[3] > 0]
    check(shape and max(p[0] for p in shape) <= 15 and min(p[1] for p in shape) >= 33,
          "base: button shape must lie in x 0-15, y 33-47 of cell (12,20)")
    for ch, nm in ((0, "mute"), (1, "solo"), (2, "bypass")):
        pts = [(x, y) for x, y in region(ox, oy, ox + 47, oy + 47) if im(x, y)[ch] > 0]
        check(len(pts) >= 6, "base: button cell has no %s mark" % nm)
        check(all(im(x, y)[3] == 255 for x, y in pts), "base: %s mark not under full alpha" % nm)
    ox, oy = 576, 1008
    mark(ox, oy, 48, 48)
    for ch, nm in ((0, "A"), (1, "B"), (2, "arrow")):
        pts = [(x - ox, y - oy) for x, y in region(ox, oy, ox + 47, oy + 47) if im(x, y)[ch] > 0]
        check(len(pts) >= 6, "base: letters cell has no %s" % nm)
        check(pts and max(p[0] for p in pts) <= 11 and min(p[1] for p in pts) >= 36
              and max(p[0] for p in pts) - min(p[0] for p in pts) <= 8,
              "base: %s must be <= 9 px wide inside x 0-11, y 36-47 of cell (12,21)" % nm)
        check(all(im(x + ox, y + oy)[3] == 255 for x, y in pts), "base: %s not under full alpha" % nm)
    ox, oy = 672, 1008
    mark(ox, oy, 48, 48)
    for ch, nm in ((0, "on"), (1, "off")):
        pts = [(x - ox, y - oy) for x, y in region(ox, oy, ox + 47, oy + 47) if im(x, y)[ch] > 0]
        check(len(pts) >= 20, "base: switch has no %s picture" % nm)
        check(pts and max(p[0] for p in pts) <= 29 and min(p[1] for p in pts) >= 36,
              "base: switch %s picture outside x 0-29, y 36-47 of cell (14,21)" % nm)
        check(all(im(x + ox, y + oy)[3] == 255 for x, y in pts), "base: switch %s not under full alpha" % nm)
    blue = [(x, y) for x, y in region(ox, oy, ox + 47, oy + 47) if im(x, y)[2]]
    check(not blue, "base: switch cell carries blue")
    # logo cell (3,11) of the 192x96 grid: R figure in x 3-149, y 49-93; G only in the sweep stripe x 1-95
    ox, oy = 576, 1056
    mark(ox, oy, 192, 96)
    fig = [(x - ox, y - oy) for x, y in region(ox, oy, ox + 191, oy + 95) if im(x, y)[0] > 0]
    check(len(fig) > 300, "base: logo figure missing")
    check(fig and min(p[0] for p in fig) >= 3 and max(p[0] for p in fig) <= 149 and min(p[1] for p in fig) >= 49
          and max(p[1] for p in fig) <= 93, "base: logo figure outside x 3-149, y 49-93 of its cell")
    check(all(im(x + ox, y + oy)[0] == 255 and im(x + ox, y + oy)[3] == 255 for x, y in fig),
          "base: logo figure must be R 255 under alpha 255")
    sweep = [(x - ox, y - oy) for x, y in region(ox, oy, ox + 191, oy + 95) if im(x, y)[1] > 0]
    check(sweep and all(p[0] <= 95 for p in sweep), "base: logo sweep (G) missing or beyond cell x 95")
    check(all(im(x + ox, y + oy)[3] == 255 for x, y in sweep), "base: logo sweep not under full alpha")
    # where the sweep reads at rest and at the start of its run, green must be zero
    for (x0, x1) in ((384, 575), (0, 93)):
        g = [(x, y) for x, y in region(x0, 1105, x1, 1149) if im(x, y)[1] > 0]
        check(not g, "base: green where the logo sweep reads at rest: %s" % g[:3])
    # every 192-px cell keeps its border clear for its scaled and turned neighbours
    near_border = []
    for y in range(1152):
        for x in range(768):
            if min(x % SPRITE_CELL, SPRITE_CELL - 1 - x % SPRITE_CELL, y % SPRITE_CELL, SPRITE_CELL - 1 - y % SPRITE_CELL) < CELL_MARGIN \
                    and im(x, y) != (0, 0, 0, 0):
                near_border.append((x, y))
    check(not near_border, "base: pixels within %d of a 192-px cell's border: %s" % (CELL_MARGIN, near_border[:4]))
    # every unused pixel is empty
    stray = []
    for y in range(1152):
        row = used[y]
        for x in range(768):
            if not row[x] and im(x, y) != (0, 0, 0, 0):
                stray.append((x, y))
                if len(stray) > 3:
                    break
        if len(stray) > 3:
            break
    check(not stray, "base: pixels outside the used cells: %s" % stray)


def check_ticker(im):
    check((im.width, im.height) == (494, 21), "modules: size %dx%d" % (im.width, im.height))
    check(im.ctype in (2, 3) and im.depth == 8, "modules: must be 8-bit palette or RGB, is %d/%d" % (im.ctype, im.depth))
    check(b"tRNS" not in im.chunks, "modules: carries transparency (tRNS)")
    tail = [(x, y) for x, y in region(426, 0, 493, 20) if im(x, y)[:3] != (0, 0, 0)]
    check(not tail, "modules: x 426-493 must be black: %s" % tail[:3])
    red = [(x, y) for x, y in region(0, 0, 425, 20) if im(x, y)[0] > 0]
    check(len(red) > 200 and max(im(x, y)[0] for x, y in red) >= 200, "modules: no light notice in red")
    check(all(2 <= x <= 423 for x, _ in red), "modules: red notice outside x 2-423")
    check(all(im(x, y)[2] == 0 for x, y in region(0, 0, 493, 20)), "modules: blue must be zero")
    rows = [sum(im(x, y)[0] for x in range(426)) for y in range(21)]
    check(rows != rows[::-1], "modules: the notice is vertically symmetric (flips undetectable)")
    check(sum(im(x, y)[1] for x, y in region(0, 0, 425, 20)) > 0, "modules: no second notice in green")


def check_selector(im):
    check((im.width, im.height) == (128, 256), "selector: size %dx%d" % (im.width, im.height))
    check(im.ctype == 0 and im.depth in (1, 8), "selector: must be greyscale, is %d/%d" % (im.ctype, im.depth))
    vals = set(im(x, y)[0] for x, y in region(0, 0, 127, 255))
    check(vals <= {0, 255}, "selector: pixels other than black and white: %s" % sorted(vals)[:5])

    def cell(code):
        x0, y0 = (code % 16) * 8, (code // 16) * 16
        return [[im(x0 + x, y0 + y)[0] for x in range(8)] for y in range(16)]
    check(all(v == 255 for row in cell(0xDB) for v in row), "selector: full block 0xDB not white")
    check(all(v == 0 for row in cell(0x20) for v in row), "selector: space not empty")
    check(all(v == 0 for row in cell(0x00) for v in row), "selector: NUL not empty")
    lower = cell(0xDC)
    check(all(v == 255 for row in lower[8:] for v in row) and all(v == 0 for row in lower[:8] for v in row),
          "selector: lower half block 0xDC wrong (atlas flipped?)")
    left = cell(0xDD)
    check(all(row[x] == 255 for row in left for x in range(4)) and all(row[x] == 0 for row in left for x in range(4, 8)),
          "selector: left half block 0xDD wrong (atlas mirrored?)")
    for ch in "0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz":
        check(any(v for row in cell(ord(ch)) for v in row), "selector: glyph %r empty" % ch)
    one, zero = cell(ord("1")), cell(ord("0"))
    check(one != zero, "selector: glyphs 0 and 1 equal")
    # the colon: two separate dots, one above the other
    colon = cell(ord(":"))
    lit_rows = [y for y in range(16) if any(colon[y])]
    check(lit_rows and lit_rows[-1] - lit_rows[0] >= 4 and any(not any(colon[y]) for y in range(lit_rows[0], lit_rows[-1])),
          "selector: ':' is not two dots")


def check_sentinels(folder, imgs):
    path = os.path.join(folder, "ArtworkSentinels.h")
    if not os.path.exists(path):
        check(False, "ArtworkSentinels.h missing")
        return
    text = open(path).read()
    pat = re.compile(r'\{\s*"(\w+)",\s*"(\w+)",\s*(-?\d+),\s*(-?\d+),\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)\s*\}')
    n = 0
    for m in pat.finditer(text):
        image, cell, idx, ch, x, y = m.group(1), m.group(2), int(m.group(3)), int(m.group(4)), int(m.group(5)), int(m.group(6))
        want = tuple(int(m.group(k)) for k in range(7, 11))
        im = imgs[image]
        got = im(x, y)
        check(got == want, "sentinel %s %s %d ch %d at (%d,%d): %s != %s" % (image, cell, idx, ch, x, y, got, want))
        if (image, cell) == ("banner", "caption"):
            turned = (im(im.width - 1 - x, y), im(x, im.height - 1 - y))
            check(all(unlike(want, c) for c in turned),
                  "sentinel banner caption at (%d,%d): a mirrored or flipped banner shows %s there, too like %s"
                  % (x, y, turned, want))
        n += 1
    check(n >= 60, "ArtworkSentinels.h: only %d sentinels" % n)


def main(argv):
    folder = argv[0] if argv else os.path.dirname(os.path.abspath(__file__))
    files = {"banner": "banner.png", "base": "base.png", "dbg_txt": "dbg_txt.png",
             "elements": "elements.png", "modules": "modules.png", "selector": "selector.png"}
    imgs = {}
    for key, fn in files.items():
        try:
            imgs[key] = Png(os.path.join(folder, fn))
        except Exception as e:  # noqa
            failures.append("%s: cannot decode: %s" % (fn, e))
    if len(imgs) == len(files):
        check_banner(imgs["banner"])
        check_base(imgs["base"])
        check_faces(imgs["dbg_txt"])
        check_faces_with_elements(imgs["dbg_txt"], imgs["base"])
        check_list(imgs["elements"])
        check_ticker(imgs["modules"])
        check_selector(imgs["selector"])
        check_sentinels(folder, imgs)
    for f in failures:
        print("FAIL:", f)
    print("artwork checks: %d passed, %d failed" % (passed[0], len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
