#!/usr/bin/python3
"""Orvane artwork generator.

Draws the six built-in images of the editor and the message log from code
and writes them as PNGs into this
folder, together with ArtworkSentinels.h (pure pixels for pixel tests) and
preview.png (the editor's resting look, composed the way the shaders would).

    python3 resources/generate_artwork.py                 # all images + header + preview
    python3 resources/generate_artwork.py --preview OUT.png   # only a preview, to OUT.png

Needs Debian's python3-pil, fonts-dejavu-core and xfonts-terminus-dos.  The
build never runs this script: the PNGs are committed.
"""
import os
import sys

try:
    from PIL import Image, ImageDraw, ImageFont, ImageChops, PcfFontFile
except ImportError:  # e.g. a pyenv python3 without PIL: use Debian's interpreter
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

import gzip
import math

from artwork_rules import (CELL_MARGIN, ELEMENTS, FACE_H, FACE_W, MASK_TILE, SPRITE_CELL, hue_band, lettering_limit,
                           sprite_hull, unlike)

HERE = os.path.dirname(os.path.abspath(__file__))
SS = 4  # supersampling factor for anti-aliased drawing

DEJAVU = "/usr/share/fonts/truetype/dejavu/"
F_BOLD = DEJAVU + "DejaVuSans-Bold.ttf"
F_COND = DEJAVU + "DejaVuSansCondensed-Bold.ttf"
TERMINUS = "/usr/share/fonts/X11/misc/"

# ---------------------------------------------------------------- editor data
NAMES = ["None", "Soft Clip", "Hard Clip", "Heavy", "Asym", "Rectify", "Fold", "Sine Fold",
         "Zero Cross", "Bit Crush", "Sample Divide", "DC", "Width", "Gain", "Pan",
         "Low Pass", "High Pass"]
# the editor's module-type table, n/256
TYPE_COL = {  # id: (bg, text, knob, highlight or None, hoverExtent); the mask tiles are MASK_TILE's
    0: ((0, 0, 0), (0, 0, 0), (0, 0, 0), (254, 254, 243), 1.0),
    1: ((158, 43, 69), (236, 210, 67), (74, 139, 172), None, 0.4),
    2: ((253, 95, 4), (32, 38, 44), (230, 236, 229), None, 0.4),
    3: ((255, 72, 34), (241, 221, 188), (254, 216, 19), None, 0.4),
    4: ((190, 140, 99), (242, 232, 117), (54, 63, 51), None, 0.4),
    5: ((64, 138, 59), (240, 203, 48), (235, 82, 139), (197, 23, 88), 0.4),
    6: ((247, 247, 247), (253, 31, 3), (160, 163, 152), None, 0.4),
    7: ((136, 95, 148), (91, 217, 150), (237, 49, 113), (130, 24, 61), 0.4),
    8: ((236, 188, 28), (30, 22, 105), (204, 23, 43), None, 0.4),
    9: ((29, 150, 232), (253, 238, 58), (218, 60, 122), None, 0.4),
    10: ((255, 240, 56), (42, 154, 231), (226, 40, 38), None, 0.4),
    11: ((165, 155, 151), (255, 255, 255), (251, 233, 52), None, 0.4),
    12: ((55, 66, 50), (231, 140, 0), (156, 212, 9), None, 0.4),
    13: ((84, 57, 177), (245, 78, 173), (210, 225, 238), None, 0.4),
    14: ((240, 177, 105), (185, 116, 93), (249, 244, 143), None, 0.3),
    15: ((83, 187, 180), (253, 251, 129), (243, 143, 180), (235, 63, 134), 0.4),
    16: ((163, 98, 187), (146, 255, 201), (255, 146, 168), None, 0.4),
}
BAND_C0 = [(88, 84, 133), (86, 145, 98), (243, 234, 113), (217, 103, 128)]
BAND_C1 = [(50, 47, 92), (38, 93, 47), (217, 188, 0), (189, 49, 73)]
BAND_NAMES = ["LOW", "LOW MID", "HIGH MID", "HIGH"]

# banner palette (all neutral or warm, so that the greying shader leaves them alone)
CREAM = (238, 233, 221)
CREAM_HI = (250, 248, 242)
CREAM_LO = (214, 207, 193)
INK = (38, 36, 40)
INK_SOFT = (92, 88, 86)


def scale(c, k):
    return tuple(max(0, min(255, int(round(v * k)))) for v in c)


def mix(a, b, t):
    return tuple(int(round(x * (1 - t) + y * t)) for x, y in zip(a, b))


# ---------------------------------------------------------------- fonts
_term_cache = {}


def terminus(name):
    if name not in _term_cache:
        with gzip.open(TERMINUS + name + ".pcf.gz") as fp:
            f = PcfFontFile.PcfFontFile(fp, charset_encoding="iso8859-1")
        _term_cache[name] = f.glyph
    return _term_cache[name]


def term_text(img, x, y, text, fontname="ter-u12b_ibm437", fill=255, spacing=0):
    """Draw pixel-font text (crisp) with the top-left of the first cell at x, y."""
    glyphs = terminus(fontname)
    for ch in text:
        g = glyphs[ord(ch)] if ord(ch) < 256 else None
        if g is None:
            continue
        mask = g[3].convert("L")
        img.paste(fill, (x, y), mask)
        x += g[0][0] + spacing
    return x


def term_width(text, fontname="ter-u12b_ibm437", spacing=0):
    glyphs = terminus(fontname)
    return sum(glyphs[ord(c)][0][0] + spacing for c in text)


def ttf(path, px):
    return ImageFont.truetype(path, int(round(px * SS)))


def text_size(draw, text, font):
    b = draw.textbbox((0, 0), text, font=font)
    return b[2] - b[0], b[3] - b[1], b


# ---------------------------------------------------------------- helpers for label maps
class Layers:
    """Binary masks at SS x resolution, combined with priority into exclusive channels."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.m = {}

    def mask(self, key):
        if key not in self.m:
            self.m[key] = Image.new("L", (self.w * SS, self.h * SS), 0)
        return self.m[key]

    def draw(self, key):
        return ImageDraw.Draw(self.mask(key))

    def exclusive(self, order):
        """order: keys from highest to lowest priority.  Returns dict key -> L image at 1x
        (coverage 0..255), the coverages summing to at most 255 per pixel."""
        taken = Image.new("L", (self.w * SS, self.h * SS), 0)
        out = {}
        for k in order:
            m = self.mask(k).point(lambda v: 255 if v >= 128 else 0)
            m = ImageChops.subtract(m, taken)
            taken = ImageChops.lighter(taken, m)
            out[k] = m.resize((self.w, self.h), Image.BOX)
        return out


def S(v):
    return v * SS


def box(x0, y0, x1, y1):
    """Pixel-inclusive box at 1x -> SS-space rectangle covering those pixels."""
    return [x0 * SS, y0 * SS, (x1 + 1) * SS - 1, (y1 + 1) * SS - 1]


def circle(cx, cy, r):
    """Circle centred on pixel centre (cx, cy) in 1x units -> SS-space bbox."""
    cx, cy = (cx + 0.5) * SS, (cy + 0.5) * SS
    return [cx - r * SS, cy - r * SS, cx + r * SS, cy + r * SS]


def poly_ss(points):
    return [((x + 0.5) * SS, (y + 0.5) * SS) for x, y in points]


def thick_line(d, pts, width, fill=255):
    pts = poly_ss(pts)
    d.line(pts, fill=fill, width=int(round(width * SS)), joint="curve")
    for p in (pts[0], pts[-1]):
        r = width * SS / 2
        d.ellipse([p[0] - r, p[1] - r, p[0] + r, p[1] + r], fill=fill)


# ================================================================= selector.png
def make_selector():
    glyphs = terminus("ter-u16n_ibm437")
    img = Image.new("1", (128, 256), 0)
    for code in range(256):
        cx, cy = (code % 16) * 8, (code // 16) * 16
        g = glyphs[code]
        if code in (0x00, 0x20, 0xFF):   # blanks in code page 437
            continue
        if g is not None:
            img.paste(g[3], (cx, cy))
        elif code == 7:  # bullet
            d = ImageDraw.Draw(img)
            d.rectangle([cx + 2, cy + 6, cx + 5, cy + 9], fill=1)
        elif code == 14:  # double note
            d = ImageDraw.Draw(img)
            d.rectangle([cx + 2, cy + 3, cx + 7, cy + 4], fill=1)
            d.line([cx + 2, cy + 3, cx + 2, cy + 11], fill=1)
            d.line([cx + 7, cy + 3, cx + 7, cy + 10], fill=1)
            d.rectangle([cx + 0, cy + 10, cx + 2, cy + 12], fill=1)
            d.rectangle([cx + 5, cy + 9, cx + 7, cy + 11], fill=1)
    return img


# ================================================================= modules.png (ticker)
NOTICE_SHOWN = "ORVANE 1.0  \xfa  four bands, seventeen modules  \xfa  by zendrafel  \xfa"
NOTICE_SPARE = "Thanks for making noise with Orvane  \xfa  zendrafel  \xfa"


def make_ticker():
    font = "ter-u12b_ibm437"
    r = Image.new("L", (494, 21), 0)
    g = Image.new("L", (494, 21), 0)
    for img, text, level in ((r, NOTICE_SHOWN, 236), (g, NOTICE_SPARE, 200)):
        w = term_width(text, font)
        assert w <= 421, (text, w)
        x = 2 + (422 - w) // 2
        term_text(img, x, 4, text, font, fill=level)
    rgb = Image.merge("RGB", (r, g, Image.new("L", (494, 21), 0)))
    # 8-bit palette without transparency, (only 4 colours are used)
    return rgb.convert("P", palette=Image.ADAPTIVE, colors=8)


# ================================================================= dbg_txt.png (slot faces)
KNOB_C, KNOB_R = (71, 42), 30
# The knob area of the faces whose elements are masked, which the editor draws black:
# smaller than the element plate over it, so that the plate covers it wherever it orbits.
BLACK_KNOB_R = {7: 27, 15: 17}
PAN_LETTERING_END = 33   # Pan highlights only 0.3 of the face's width


def face_name_lines(t):
    n = NAMES[t]
    return n.split(" ") if " " in n else [n]


def card_shape(d, fill=255):
    """The slot card: rounded rectangle rows 1..76 (the next face starts 78 rows lower),
    with a small black notch at the top and the bottom edge."""
    d.rounded_rectangle(box(1, 1, 112, 76), radius=S(7), fill=fill)


def card_notches(d):
    for cy in (0.5, 77.5):
        cx = 17
        d.ellipse([(cx - 5) * SS, (cy - 3.5) * SS, (cx + 6) * SS, (cy + 3.5) * SS], fill=255)


def tracked_text(d, x, y, text, font, tracking):
    """Draws text with its left ink edge at x (SS units) and its top ink at y, each letter
    `tracking` pixels closer to the one before (0 keeps the font's own spacing)."""
    bb = text_size(d, text, font)[2]
    if tracking == 0:
        d.text((x - bb[0], y - bb[1]), text, font=font, fill=255)
        return
    x -= text_size(d, text[0], font)[2][0]
    for ch in text:
        d.text((x, y - bb[1]), ch, font=font, fill=255)
        x += font.getlength(ch) - tracking * SS


def lettering_right_column(lines, font, tracking):
    """The rightmost face column that the lines, drawn from x 4, cover once rendered."""
    probe = Image.new("L", (FACE_W * SS, FACE_H * SS), 0)
    d = ImageDraw.Draw(probe)
    for ln in lines:
        tracked_text(d, S(4), S(30), ln, font, tracking)
    box_ = probe.point(lambda v: 255 if v >= 128 else 0).getbbox()
    return (box_[2] - 1) // SS


def draw_face_name(d, t, max_x):
    """The type's name, left-aligned from x 4, in the largest size up to 12.5 px whose
    lettering ends at column max_x, drawn up to 0.6 px tighter before it is drawn smaller."""
    lines = face_name_lines(t)
    size, tracking = 12.5, 0.0
    while lettering_right_column(lines, ttf(F_COND, size), tracking) > max_x and size > 8:
        if tracking < 0.6:
            tracking += 0.3
        else:
            size, tracking = size - 0.5, 0.0
    font = ttf(F_COND, size)
    line_h = size * 1.12
    total = line_h * len(lines)
    y = 41 - total / 2
    for ln in lines:
        tracked_text(d, S(4), (y + (line_h - size * 0.74) / 2) * SS, ln, font, tracking)
        y += line_h
    # a short underline in the text channel
    d.rounded_rectangle(box(4, int(y + 3), 4 + 14, int(y + 4)), radius=S(1), fill=255)


def knob_area_left(radius):
    """The leftmost face column of the knob area of the given radius."""
    L = Layers(FACE_W, FACE_H)
    L.draw("knob").ellipse(circle(KNOB_C[0], KNOB_C[1], radius), fill=255)
    return L.exclusive(["knob"])["knob"].getbbox()[0]


def lettering_end(t, base):
    """The last column of type t's name: one clear column left of everything its knob and
    its elements ever cover, and within the highlighted part of the face."""
    bp = base.load()
    hulls = {}
    for sprite, _r, _o, _a in ELEMENTS[t]:
        cx, cy = (sprite // 6) * SPRITE_CELL, (sprite % 6) * SPRITE_CELL
        hulls[sprite] = sprite_hull(lambda u, v: bp[cx + u, cy + v][3])
    # face 0's mask is its whole card
    mask_left = {m: 1 if m == 0 else knob_area_left(BLACK_KNOB_R.get(m, KNOB_R)) for m in set(MASK_TILE.values())}
    end = lettering_limit(t, knob_area_left(BLACK_KNOB_R.get(t, KNOB_R)), hulls, mask_left)
    return min(end, PAN_LETTERING_END) if t == 14 else end


def make_faces(base):
    img_r = Image.new("L", (FACE_W * 17, FACE_H), 0)
    img_g = Image.new("L", (FACE_W * 17, FACE_H), 0)
    img_b = Image.new("L", (FACE_W * 17, FACE_H), 0)
    for t in range(17):
        L = Layers(FACE_W, FACE_H)
        if t == 0:
            # "None": magenta card (R+B) with a cyan plus (G+B); B everywhere inside (sprite mask)
            card_shape(L.draw("card"))
            card_notches(L.draw("notch"))
            dp = L.draw("plus")
            dp.rounded_rectangle(box(54, 25, 60, 53), radius=S(2), fill=255)
            dp.rounded_rectangle(box(43, 36, 71, 42), radius=S(2), fill=255)
            ex = L.exclusive(["notch", "plus", "card"])
            plus, card = ex["plus"], ex["card"]
            r = card
            g = plus
            b = ImageChops.add(card, plus)
        else:
            card_shape(L.draw("card"))
            card_notches(L.draw("notch"))
            dk = L.draw("knob")
            dk.ellipse(circle(KNOB_C[0], KNOB_C[1], BLACK_KNOB_R.get(t, KNOB_R)), fill=255)
            draw_face_name(L.draw("text"), t, lettering_end(t, base))
            ex = L.exclusive(["notch", "text", "knob", "card"])
            r, g, b = ex["card"], ex["text"], ex["knob"]
        img_r.paste(r, (t * FACE_W, 0))
        img_g.paste(g, (t * FACE_W, 0))
        img_b.paste(b, (t * FACE_W, 0))
    return Image.merge("RGB", (img_r, img_g, img_b))


# ================================================================= elements.png (chooser list)
LIST_W, LIST_H = 114, 389


def list_row_span(t):
    top = math.ceil(LIST_H * t / 17) + 1
    bot = math.floor(LIST_H * (t + 1) / 17) - 1
    return top, bot


def make_list():
    L = Layers(LIST_W, LIST_H)
    dr, dg = L.draw("bg"), L.draw("text")
    font = ttf(F_COND, 12)
    for t in range(17):
        top, bot = list_row_span(t)
        dr.rectangle(box(1, top, 112, bot), fill=255)
        cy = (top + bot) / 2
        if t == 0:
            # a crossed box
            x0, x1, y0, y1 = 48, 65, int(cy - 7), int(cy + 7)
            dg.rectangle(box(x0, y0, x1, y1), fill=255)
            inner = L.draw("bg_hole")
            dr2 = L.draw("hole")
            dr2.rectangle(box(x0 + 2, y0 + 2, x1 - 2, y1 - 2), fill=255)
            L.draw("cross").line(poly_ss([(x0 + 1, y0 + 1), (x1 - 1, y1 - 1)]), fill=255, width=S(2))
            L.draw("cross").line(poly_ss([(x0 + 1, y1 - 1), (x1 - 1, y0 + 1)]), fill=255, width=S(2))
        else:
            wd, hh, bb = text_size(dg, NAMES[t], font)
            x = (LIST_W * SS - wd) / 2 - bb[0]
            y = (cy + 0.5) * SS - hh / 2 - bb[1]
            dg.text((x, y), NAMES[t], font=font, fill=255)
    # the crossed box: outline and cross are lettering, the inside is background
    hole = L.mask("hole")
    cross = L.mask("cross")
    txt = L.mask("text")
    txt = ImageChops.subtract(txt, hole)
    txt = ImageChops.lighter(txt, cross)
    L.m["text"] = txt
    ex = L.exclusive(["text", "bg"])
    r, g = ex["bg"], ex["text"]
    b = Image.new("L", (LIST_W, LIST_H), 0)
    for y in range(LIST_H):
        for x in (0, LIST_W - 1):
            r.putpixel((x, y), 0)
            g.putpixel((x, y), 0)
            b.putpixel((x, y), 168)
    return Image.merge("RGB", (r, g, b))


# ================================================================= base.png (sprite sheet)
CELL = SPRITE_CELL


def wave_points(fn, x0=-30, x1=30, amp=20, n=60):
    pts = []
    for i in range(n + 1):
        u = i / n
        x = x0 + (x1 - x0) * u
        y = -fn(u * 2 * math.pi) * amp
        pts.append((96 + x, 96 + y))
    return pts


def knob_cap(L, plate_r=44, ring_r=60, pointer=True, disc_r=None):
    """Common knob: knob-colour ring (B) out to ring_r, background plate (R), text-colour
    pointer (G). disc_r, when larger, extends the knob colour beyond the ring."""
    L.draw("B").ellipse(circle(96, 96, max(ring_r, disc_r or 0)), fill=255)
    L.draw("R").ellipse(circle(96, 96, plate_r), fill=255)
    if pointer:
        thick_line(L.draw("G"), [(96, 96 - ring_r + 5), (96, 96 - plate_r - 5)], 9)


def sprite_layers():
    return Layers(CELL, CELL)


def icon_wave(L, fn, amp=20, width=7, axis=False, x0=-30, x1=30):
    d = L.draw("G")
    if axis:
        thick_line(d, [(96 + x0 - 2, 96), (96 + x1 + 2, 96)], 2.5)
    thick_line(d, wave_points(fn, x0, x1, amp), width)


def sprite_pictures():
    """sprite index -> Layers with keys R, G, B (priority G > R > B)."""
    sp = {}
    sat = lambda k: (lambda p: math.tanh(k * math.sin(p)) / math.tanh(k))

    def knob_wave(fn, **kw):
        L = sprite_layers()
        knob_cap(L)
        icon_wave(L, fn, **kw)
        return L

    sp[2] = knob_wave(sat(2.2))                                           # Soft Clip
    sp[3] = knob_wave(lambda p: max(-1, min(1, 1.9 * math.sin(p))))       # Hard Clip
    # Heavy: crushed square wave with teeth
    sp[4] = knob_wave(lambda p: max(-1, min(1, 6 * math.sin(p))) * (0.85 + 0.15 * math.cos(9 * p)), width=8)
    sp[5] = knob_wave(lambda p: min(0.55, math.sin(p)) if math.sin(p) > 0 else math.sin(p) * 1.0)  # Asym
    sp[6] = knob_wave(lambda p: 2 * abs(math.sin(p)) - 1)                 # Rectify

    def fold(v):
        while v > 1 or v < -1:
            v = 2 - v if v > 1 else -2 - v
        return v
    sp[7] = knob_wave(lambda p: fold(1.8 * math.sin(p)))                  # Fold
    sp[8] = knob_wave(lambda p: math.sin(2.6 * math.sin(p)), width=6)     # Sine Fold
    # Zero Cross: sine over an axis, crossings marked; the knob colour reaches past the
    # face's knob area, which masks it and is black, so that no black edge shows
    L = sprite_layers()
    knob_cap(L, disc_r=64)
    icon_wave(L, lambda p: math.sin(p), axis=True)
    for xx in (-30, 0, 30):
        L.draw("G").ellipse(circle(96 + xx, 96, 5), fill=255)
    sp[9] = L
    L = sprite_layers()                                                    # orbiting dot
    L.draw("G").ellipse(circle(96, 96, 13), fill=255)
    L.draw("R").ellipse(circle(96, 96, 6), fill=255)
    sp[10] = L
    # Bit Crush: stairs
    L = sprite_layers()
    knob_cap(L)
    steps = []
    n = 8
    for i in range(n):
        u0, u1 = i / n, (i + 1) / n
        v = round(math.sin((u0 + 0.5 / n) * 2 * math.pi) * 2) / 2
        x0, x1 = -30 + 60 * u0, -30 + 60 * u1
        steps += [(96 + x0, 96 - v * 22), (96 + x1, 96 - v * 22)]
    thick_line(L.draw("G"), steps, 6)
    sp[11] = L
    L = sprite_layers()                                 # spinning pixel, small enough to orbit clear of the name
    L.draw("G").rectangle([S(96 - 7), S(96 - 7), S(96 + 8) - 1, S(96 + 8) - 1], fill=255)
    L.draw("R").rectangle([S(96 - 3), S(96 - 3), S(96 + 4) - 1, S(96 + 4) - 1], fill=255)
    sp[12] = L
    # Sample Divide: held samples (lollipops)
    L = sprite_layers()
    knob_cap(L)
    d = L.draw("G")
    for i in range(6):
        x = -27 + i * 10.8
        v = math.sin((i + 0.5) / 6 * 2 * math.pi)
        y = -v * 20
        thick_line(d, [(96 + x, 96), (96 + x, 96 + y)], 3.5)
        d.ellipse(circle(96 + x, 96 + y, 4.5), fill=255)
    thick_line(d, [(96 - 32, 96), (96 + 32, 96)], 2.5)
    sp[13] = L
    # DC: a wave lifted above a dashed axis
    L = sprite_layers()
    knob_cap(L)
    icon_wave(L, lambda p: 0.45 + 0.5 * math.sin(p), amp=20, width=6)
    for xx in range(-30, 31, 12):
        thick_line(L.draw("G"), [(96 + xx - 3, 106), (96 + xx + 3, 106)], 3)
    sp[14] = L
    # Width: a double arrow (orbits), and a knob with two overlapping circles (orbits the
    # other way); both stay inside the face's knob area wherever they swing
    L = sprite_layers()
    d = L.draw("G")
    thick_line(d, [(96 - 32, 96), (96 + 32, 96)], 7)
    d.polygon(poly_ss([(96 - 40, 96), (96 - 25, 85), (96 - 25, 107)]), fill=255)
    d.polygon(poly_ss([(96 + 40, 96), (96 + 25, 85), (96 + 25, 107)]), fill=255)
    sp[15] = L
    L = sprite_layers()
    L.draw("B").ellipse(circle(96, 96, 50), fill=255)
    L.draw("R").ellipse(circle(96, 96, 40), fill=255)
    thick_line(L.draw("G"), [(96, 96 - 47), (96, 96 - 43)], 6)
    for cx in (84, 108):
        L.draw("G").ellipse(circle(cx, 100, 17), fill=255)
        L.draw("hole").ellipse(circle(cx, 100, 12), fill=255)
    sp[16] = L
    # Gain: amplifier triangle with a plus
    L = sprite_layers()
    knob_cap(L)
    d = L.draw("G")
    d.polygon(poly_ss([(96 - 22, 96 - 24), (96 - 22, 96 + 24), (96 + 26, 96)]), fill=255)
    L.draw("hole").polygon(poly_ss([(96 - 16, 96 - 13), (96 - 16, 96 + 13), (96 + 12, 96)]), fill=255)
    sp[17] = L
    # Pan: a balance bar with a marker
    L = sprite_layers()
    knob_cap(L)
    d = L.draw("G")
    thick_line(d, [(96 - 30, 104), (96 + 30, 104)], 5)
    d.polygon(poly_ss([(96, 98), (96 - 10, 80), (96 + 10, 80)]), fill=255)
    d.rectangle(box(96 - 33, 96, 96 - 29, 112), fill=255)
    d.rectangle(box(96 + 29, 96, 96 + 33, 112), fill=255)
    sp[18] = L
    # Low Pass: plate with the curve, a ring and a dot (all orbiting, no rotation)
    def lp(u):
        return 1.0 / math.sqrt(1 + (u / 0.5) ** 8)

    def filt_curve(fn):
        pts = []
        for i in range(41):
            u = i / 40
            pts.append((96 - 30 + 60 * u, 96 + 14 - 30 * fn(u)))
        return pts
    L = sprite_layers()
    L.draw("B").ellipse(circle(96, 96, 56), fill=255)
    L.draw("R").ellipse(circle(96, 96, 42), fill=255)
    thick_line(L.draw("G"), filt_curve(lp), 6)
    sp[19] = L
    L = sprite_layers()
    L.draw("G").ellipse(circle(96, 96, 36), fill=255)
    L.draw("hole").ellipse(circle(96, 96, 31), fill=255)
    sp[20] = L
    L = sprite_layers()                                 # the orbiting dot, small enough to pass the name
    L.draw("G").ellipse(circle(96, 96, 8), fill=255)
    L.draw("R").ellipse(circle(96, 96, 3.5), fill=255)
    sp[21] = L
    L = sprite_layers()
    knob_cap(L)
    thick_line(L.draw("G"), filt_curve(lambda u: lp(1 - u)), 6)
    sp[22] = L
    return sp


def put_rgba(base_px, ox, oy, r, g, b, a=None):
    """Write straight-alpha RGBA from 1x coverage images (exclusive channels)."""
    w, h = r.size
    rd, gd, bd = r.tobytes(), g.tobytes(), b.tobytes()
    ad = a.tobytes() if a is not None else None
    for y in range(h):
        for x in range(w):
            i = y * w + x
            rv, gv, bv = rd[i], gd[i], bd[i]
            av = ad[i] if ad is not None else min(255, rv + gv + bv)
            if av == 0:
                continue
            if ad is None:
                s = 255.0 / av
                px = (min(255, int(round(rv * s))), min(255, int(round(gv * s))), min(255, int(round(bv * s))), av)
            else:
                px = (rv, gv, bv, av)
            base_px[ox + x, oy + y] = px


def logo_mask():
    """The maker's logo 'zendrafel' as a binary mask 147 x 45 (x 3..149, rows 49..93 of the
    logo cell = editor x 3..149, rows 514..558)."""
    w, h = 147, 45
    L = Layers(w, h)
    d = L.draw("t")
    size = 34
    while True:
        font = ttf(F_BOLD, size)
        tw, th, bb = text_size(d, "zendrafel", font)
        if tw <= (w - 6) * SS:
            break
        size -= 0.5
    d.text(((w * SS - tw) / 2 - bb[0], (h * SS - th) / 2 - bb[1] - S(3)), "zendrafel", font=font, fill=255)
    # a thin swash under the name
    d.rounded_rectangle(box(8, h - 7, w - 9, h - 6), radius=S(1), fill=255)
    m = L.exclusive(["t"])["t"]
    return m


def make_base():
    img = Image.new("RGBA", (768, 1152), (0, 0, 0, 0))
    px = img.load()
    # --- 192-px grid: pupil (0,0), wet pointer (0,1)
    L = sprite_layers()
    L.draw("A").ellipse(circle(96, 96, 13), fill=255)
    L.draw("hole").ellipse(circle(91, 91, 3.2), fill=255)
    a = L.exclusive(["hole", "A"])["A"]
    z = Image.new("L", (CELL, CELL), 0)
    put_rgba(px, 0, 0, z, z, z, a)
    L = sprite_layers()
    d = L.draw("A")
    d.polygon(poly_ss([(96 - 4, 96 - 12), (96 + 4, 96 - 12), (96 + 2.5, 96 - 40), (96 - 2.5, 96 - 40)]), fill=255)
    d.ellipse(circle(96, 96 - 40, 2.5), fill=255)
    a = L.exclusive(["A"])["A"]
    put_rgba(px, 0, CELL, z, z, z, a)
    # --- module element sprites 2..22
    for idx, L in sprite_pictures().items():
        hole = L.mask("hole")
        for k in ("G", "R", "B"):
            L.m[k] = ImageChops.subtract(L.mask(k), hole)
        ex = L.exclusive(["G", "R", "B"])
        cx, cy = idx // 6, idx % 6
        put_rgba(px, cx * CELL, cy * CELL, ex["R"], ex["G"], ex["B"])
    # --- 48-px grid, all inside cell (3,5) of the 192-px grid, whose borders the scaled and
    # turned sprites around it share: nothing comes closer than CELL_MARGIN to them
    # (12,20): band buttons: A = 14x14 rounded square in the lower-left, R/G/B = M, S, bypass;
    # it starts CELL_MARGIN in, which the 15-px buttons' hit areas (16 px wide) allow
    bx = CELL_MARGIN
    ox, oy = 12 * 48, 20 * 48
    L = Layers(48, 48)
    L.draw("A").rounded_rectangle(box(bx, 34, bx + 13, 47), radius=S(3), fill=255)
    sh = L.exclusive(["A"])["A"]
    marks = {}
    for ch, key in (("M", "R"), ("S", "G")):
        m = Image.new("L", (48, 48), 0)
        term_text(m, bx + 4, 34, ch, "ter-u12b_ibm437")
        m2 = Image.new("L", (48, 48), 0)   # embolden horizontally
        m2.paste(m, (0, 0))
        m2 = ImageChops.lighter(m2, ImageChops.offset(m, 1, 0))
        marks[key] = m2
    bm = Image.new("L", (48 * SS, 48 * SS), 0)
    db = ImageDraw.Draw(bm)
    db.ellipse(circle(bx + 6.5, 40.5, 4.3), outline=255, width=int(1.6 * SS))
    db.line(poly_ss([(bx + 2.5, 45), (bx + 10.5, 36)]), fill=255, width=int(1.6 * SS))
    marks["B"] = bm.resize((48, 48), Image.BOX).point(lambda v: 255 if v > 110 else 0)
    for y in range(48):
        for x in range(48):
            av = sh.getpixel((x, y))
            if av == 0:
                continue
            rv, gv, bv = (marks[k].getpixel((x, y)) if av == 255 else 0 for k in ("R", "G", "B"))
            px[ox + x, oy + y] = (rv, gv, bv, av)
    # (12,21): letters A (R), B (G) and the copy arrow (B), each <= 9 px wide in x 0..11, y 36..47
    ox, oy = 12 * 48, 21 * 48
    for ch, ci in (("A", 0), ("B", 1)):
        m = Image.new("L", (48, 48), 0)
        term_text(m, 3, 36, ch, "ter-u12b_ibm437")
        m = ImageChops.lighter(m, ImageChops.offset(m, 1, 0))  # bold: 6 px wide
        for y in range(48):
            for x in range(48):
                if m.getpixel((x, y)):
                    p = list(px[ox + x, oy + y])
                    p[ci] = 255
                    p[3] = 255
                    px[ox + x, oy + y] = tuple(p)
    arrow = [(2, 41), (3, 41), (4, 41), (5, 41), (6, 41), (7, 41), (2, 42), (3, 42), (4, 42), (5, 42), (6, 42), (7, 42),
             (6, 38), (7, 39), (8, 40), (9, 41), (9, 42), (8, 43), (7, 44), (6, 45), (7, 40), (8, 41), (8, 42), (7, 43)]
    for x, y in arrow:
        p = list(px[ox + x, oy + y])
        p[2] = 255
        p[3] = 255
        px[ox + x, oy + y] = tuple(p)
    # (14,21): oversampling switch, R = on (toggle right), G = off (toggle left), in x 0..29, y 36..47
    ox, oy = 14 * 48, 21 * 48
    for ci, cxk in ((0, 22.5), (1, 6.5)):
        L = Layers(48, 48)
        L.draw("k").ellipse([(cxk - 5.0) * SS, 36.5 * SS, (cxk + 6.0) * SS, 47.5 * SS], fill=255)
        L.draw("hole").ellipse(circle(cxk, 41.5, 1.6), fill=255)
        k = L.exclusive(["hole", "k"])["k"]
        for y in range(48):
            for x in range(48):
                v = k.getpixel((x, y))
                if v:
                    p = list(px[ox + x, oy + y])
                    p[ci] = v
                    p[3] = 255
                    px[ox + x, oy + y] = tuple(p)
    # --- logo cell (3,11) of the 192 x 96 grid: R = figure, G = sweep stripe
    ox, oy = 576, 1056
    m = logo_mask()
    for y in range(45):
        for x in range(147):
            if m.getpixel((x, y)) >= 128:
                px[ox + 3 + x, oy + 49 + y] = (255, 0, 0, 255)
    for y in range(49, 94):
        for x in range(CELL_MARGIN, 96):
            centre = 48 + (y - 71) * 0.45
            v = max(0.0, 1.0 - abs(x - centre) / 26.0)
            v = int(round(255 * (v ** 1.5)))
            if v:
                p = px[ox + x, oy + y]
                px[ox + x, oy + y] = (p[0], v, 0, 255)
    return img


# ================================================================= banner.png
BW, BH = 478, 561
EYE_Y = 454
PANEL_TOP = 427        # the knob-row panels, right under the black rows of the slot faces
LABEL_TOP = 426        # CROSS and GAIN: their capitals' 8 rows start 2 below this, row 428
SOCKET_R = 17.5        # the eyes' sockets, within the knobs' hit discs (r 18), clear of the labels
WET_C, WET_R = (450, 514), 22   # the wet knob, drawn to its hit disc


def make_banner():
    big = Image.new("RGB", (BW * SS, BH * SS), CREAM)
    d = ImageDraw.Draw(big)
    # subtle paper gradient bands
    d.rectangle(box(0, 0, BW - 1, 22), fill=CREAM_HI)
    d.line([(0, S(23)), (S(BW), S(23))], fill=CREAM_LO, width=SS)
    # --- title strip: ORVANE with rainbow arcs
    font = ttf(F_BOLD, 17)
    title = "O R V A N E"
    tw, th, bb = text_size(d, title, font)
    tx = (BW * SS - tw) / 2 - bb[0]
    ty = S(11.5) - th / 2 - bb[1]
    d.text((tx, ty), title, font=font, fill=INK)
    for side in (-1, 1):
        cx = BW / 2 + side * (tw / SS / 2 + 26)
        for i, col in enumerate(BAND_C0 if side < 0 else BAND_C0):
            r = 16 - i * 3
            bbx = [(cx - r) * SS, (20 - r) * SS, (cx + r) * SS, (20 + r) * SS]
            d.arc(bbx, 180, 360, fill=col, width=int(2.2 * SS))
        # a thin rule out to the edge
        x0, x1 = (12, cx - 20) if side < 0 else (cx + 20, BW - 13)
        d.line([(x0 * SS, S(12)), (x1 * SS, S(12))], fill=CREAM_LO, width=SS)
    # --- crossover bar frame (bar itself x 74..403, rows 23..74 is drawn by the shader)
    d.rounded_rectangle(box(70, 26 - 7, 407, 78), radius=S(6), fill=INK)
    d.rectangle(box(74, 23, 403, 74), fill=(18, 17, 20))
    # left and right panels: small emblem / range captions
    for i, col in enumerate(BAND_C0):
        r = 24 - i * 5
        d.arc([(36 - r) * SS, (62 - r) * SS, (36 + r) * SS, (62 + r) * SS], 180, 360, fill=col, width=int(3.2 * SS))
    # --- column area: dark frame, black columns, tabs, knob row
    d.rounded_rectangle(box(6, 81, 471, 479), radius=S(9), fill=INK)
    d.rectangle(box(11, 86, 466, 474), fill=(0, 0, 0))
    for b in range(4):
        x0 = 11 + 114 * b
        c0, c1 = BAND_C0[b], BAND_C1[b]
        # header tab
        d.rounded_rectangle(box(x0 + 3, 88, x0 + 110, 110), radius=S(5), fill=c0)
        d.rectangle(box(x0 + 3, 103, x0 + 110, 105), fill=scale(c0, 0.8))
        tfont = ttf(F_BOLD, 10.5)
        name = BAND_NAMES[b]
        tw2, th2, bb2 = text_size(d, name, tfont)
        tcol = INK if b == 2 else CREAM_HI
        d.text(((x0 + 57) * SS - tw2 / 2 - bb2[0], S(96) - th2 / 2 - bb2[1]), name, font=tfont, fill=tcol)
        # knob row panel
        d.rounded_rectangle(box(x0 + 2, PANEL_TOP, x0 + 111, 473), radius=S(7), fill=c0)
        d.rounded_rectangle(box(x0 + 2, 466, x0 + 111, 473), radius=S(5), fill=scale(c0, 0.85))
        d.rectangle(box(x0 + 2, 466, x0 + 111, 468), fill=c0)
        for ex in (42, 94):
            cx = ex + 114 * b
            d.ellipse(circle(cx, EYE_Y, SOCKET_R), fill=c1)
            d.ellipse(circle(cx, EYE_Y, 16.0), fill=CREAM_HI)
            # a soft inner shade at the bottom of the socket (neutral)
            d.chord(circle(cx, EYE_Y, 16.0), 20, 160, fill=(226, 222, 214))
            d.ellipse(circle(cx, EYE_Y - 1.2, 14.6), fill=CREAM_HI)
    # --- pipes from each column into a junction left of the WET knob, past the QUALITY switch
    pipe_rows = {3: 489, 2: 494, 1: 499, 0: 504}   # top row of each 4-px pipe
    wet_c = WET_C
    junction = (417, 487, 421, 518)
    for b in (0, 1, 2, 3):
        c0 = BAND_C0[b]
        hi, lo = scale(c0, 1.12), scale(c0, 0.72)
        x = 11 + 114 * b + 57
        y = pipe_rows[b]
        x_end = junction[0] + 1
        rad = 6
        for w, col, off in ((4, lo, 0), (2.2, c0, -0.4), (0.9, hi, -1.0)):
            pts = [(x + 0.0, 476), (x, y + 1.5 - rad)]
            for k in range(1, 9):
                a = math.radians(90 * k / 8)
                pts.append((x + rad - rad * math.cos(a), y + 1.5 - rad + rad * math.sin(a)))
            pts.append((x_end, y + 1.5))
            pts = [(px_ + (0 if i < 2 else 0), py_ + off) for i, (px_, py_) in enumerate(pts)]
            d.line([((px_ + 0.5) * SS, (py_ + 0.5) * SS) for px_, py_ in pts], fill=col, width=int(w * SS), joint="curve")
        # flange where the pipe leaves the column frame
        d.rectangle(box(x - 4, 480, x + 4, 481), fill=INK_SOFT)
    # the junction, and one lead from it into the knob at 9 o'clock, between two scale marks
    d.rounded_rectangle(box(*junction), radius=S(2), fill=INK_SOFT)
    d.rectangle(box(junction[2], wet_c[1] - 2, wet_c[0] - WET_R + 1, wet_c[1] + 2), fill=INK_SOFT)
    # --- WET knob: its grip (dark rim, light face) as large as its hit disc; its scale
    # printed on the panel around it
    cx, cy = wet_c
    d.ellipse(circle(cx, cy, WET_R - 0.5), fill=INK)      # pixels whose centre lies within WET_R
    d.ellipse(circle(cx, cy, WET_R - 2.3), fill=CREAM_LO)
    d.ellipse(circle(cx, cy - 0.8, WET_R - 3.1), fill=CREAM_HI)
    for k in range(0, 9):
        a = math.radians(-144 + 36 * k)
        x1, y1 = cx + (WET_R + 2.6) * math.sin(a), cy - (WET_R + 2.6) * math.cos(a)
        x2, y2 = cx + (WET_R + 5.4) * math.sin(a), cy - (WET_R + 5.4) * math.cos(a)
        d.line(poly_ss([(x1, y1), (x2, y2)]), fill=INK_SOFT, width=int(1.4 * SS))
    # --- QUALITY switch track (x 351..380, rows 525..536) and its stub from the bus
    d.rectangle(box(364, 509, 367, 522), fill=INK_SOFT)
    d.rounded_rectangle(box(349, 523, 382, 538), radius=S(7.5), fill=INK)
    d.rounded_rectangle(box(351, 525, 380, 536), radius=S(6), fill=CREAM_HI)
    # --- copy and A/B boxes (x 207..236 / 251..262, rows 509..520)
    for (x0, x1) in ((207, 236), (251, 262)):
        d.rounded_rectangle(box(x0 - 2, 507, x1 + 2, 522), radius=S(3.5), fill=INK)
        d.rounded_rectangle(box(x0, 509, x1, 520), radius=S(2), fill=CREAM_HI)
    # --- maker's logo
    big_logo = logo_mask().resize((147 * SS, 45 * SS), Image.NEAREST)
    big.paste(INK, (3 * SS, 514 * SS), big_logo)
    # downsample
    img = big.resize((BW, BH), Image.BOX)
    dd = ImageDraw.Draw(img)
    # crisp pixel-font captions
    def cap(x_centre, y, text, col, font="ter-u12b_ibm437"):
        w = term_width(text, font)
        layer = Image.new("L", (BW, BH), 0)
        term_text(layer, int(round(x_centre - w / 2)), y, text, font)
        img.paste(col, (0, 0), layer)
    for b in range(4):
        tcol = INK if b == 2 else CREAM_HI
        if b > 0:
            cap(42 + 114 * b, LABEL_TOP, "CROSS", tcol)
        cap(94 + 114 * b, LABEL_TOP, "GAIN", tcol)
    cap(221.5, 524, "COPY", INK)
    cap(256.5, 524, "A/B", INK)
    cap(365.5, 540, "QUALITY", INK)
    cap(341, 525, "1x", INK_SOFT)
    cap(391, 525, "2x", INK_SOFT)
    cap(450, 546, "WET", INK)
    cap(440, 36, "FOUR", INK_SOFT)
    cap(440, 48, "BAND", INK_SOFT)
    cap(440, 60, "FX", INK_SOFT)
    # guarantee the additive area is pure black
    dd.rectangle([11, 106, 466, 426], fill=(0, 0, 0))
    return img


# ================================================================= preview (CPU version of the shaders)
def clamp255(v):
    return 0 if v < 0 else (255 if v > 255 else int(v + 0.5))


def make_preview(images, setting=None):
    banner, base, faces, elements, ticker = (images[k] for k in ("banner", "base", "faces", "elements", "ticker"))
    W, H = 478, 582
    out = Image.new("RGB", (W, H), (0, 0, 0))
    out.paste(banner, (0, 0))
    o = out.load()
    if setting is None:
        setting = {"types": [[1, 15, 0, 0], [9, 7, 0, 0], [8, 12, 0, 0], [3, 16, 0, 14]],
                   "values": [[0.7, 0.35, 0, 0], [0.5, 0.8, 0, 0], [0.25, 0.6, 0, 0], [0.9, 0.3, 0, 0.5]],
                   "cross": [0.25, 0.5, 0.75], "gains": [0.5, 0.62, 0.4, 0.55], "wet": 0.8}
    # step 2: faces (additive over black)
    fp = faces.load()
    for b in range(4):
        for s in range(4):
            t = setting["types"][b][s]
            bg, tx, kn, hl, he = TYPE_COL[t]
            mt = MASK_TILE.get(t, -1)
            if t == 0:
                bg, tx = BAND_C0[b], BAND_C1[b]
            if mt >= 0:
                kn = (0, 0, 0)
            X0, Y0 = 11 + 114 * b, 106 + 78 * s
            for fy in range(87):
                for fx in range(114):
                    r, g, bb = fp[114 * t + fx, fy]
                    if r == g == bb == 0:
                        continue
                    cur = o[X0 + fx, Y0 + fy]
                    o[X0 + fx, Y0 + fy] = tuple(clamp255(cur[k] + (bg[k] * r + tx[k] * g + kn[k] * bb) / 256.0) for k in range(3))
    # step 4: module elements (premultiplied over)
    for b in range(4):
        for s in range(4):
            t = setting["types"][b][s]
            if t == 0:
                continue
            bg, tx, kn, hl, he = TYPE_COL[t]
            mt = MASK_TILE.get(t, -1)
            v = setting["values"][b][s]
            X0, Y0 = 11 + 114 * b, 106 + 78 * s
            for (si, rs, orb, oas) in ELEMENTS[t]:
                cell = base.crop(((si // 6) * 192, (si % 6) * 192, (si // 6) * 192 + 192, (si % 6) * 192 + 192))
                ang = (0.5 - v) * 2 * math.pi * rs
                # premultiply, rotate (counter-clockwise on screen), halve
                prem = Image.new("RGBA", cell.size)
                cp = cell.load()
                pp = prem.load()
                for y in range(192):
                    for x in range(192):
                        r, g, bb, a = cp[x, y]
                        pp[x, y] = (r * a // 255, g * a // 255, bb * a // 255, a)
                prem = prem.rotate(math.degrees(ang), resample=Image.BICUBIC).resize((96, 96), Image.BOX)
                a_orb = (v - 0.5) * 2 * math.pi * oas
                sx = 34 + 114 * b + orb * math.sin(a_orb)
                sy = (582 - (386 - 78 * s) - 96) - orb * math.cos(a_orb)
                sp = prem.load()
                for y in range(96):
                    for x in range(96):
                        r, g, bb, a = sp[x, y]
                        if a == 0:
                            continue
                        X, Y = int(round(sx + x)), int(round(sy + y))
                        if not (X0 <= X < X0 + 114) or not (0 <= Y < 582):
                            continue
                        m = 1.0
                        if mt >= 0:
                            fy = Y - Y0
                            m = fp[114 * mt + (X - X0), fy][2] / 255.0 if 0 <= fy < 87 else 0.0
                        col = [(bg[k] * r + tx[k] * g + kn[k] * bb) / 256.0 * m for k in range(3)]
                        aa = a / 255.0 * m
                        cur = o[X, Y]
                        o[X, Y] = tuple(clamp255(col[k] + cur[k] * (1 - aa)) for k in range(3))

    def sprite(cell_box, size, pos_lb, rot, channel, color=(0, 0, 0)):
        """spriteProgram: cell drawn size x size with lower-left at pos (x from left, y from bottom)."""
        cell = base.crop(cell_box)
        ch = cell.split()[channel]
        a = cell.split()[3]
        ch = ImageChops.multiply(ch, a)
        if rot:
            ch = ch.rotate(math.degrees(rot), resample=Image.BICUBIC)
        if ch.size[0] != size:
            ch = ch.resize((size, size), Image.BOX)
        cp = ch.load()
        x0, ytop = pos_lb[0], H - pos_lb[1] - size
        for y in range(size):
            for x in range(size):
                al = cp[x, y] / 255.0
                if al <= 0:
                    continue
                X, Y = int(round(x0 + x)), int(round(ytop + y))
                if 0 <= X < W and 0 <= Y < H:
                    cur = o[X, Y]
                    o[X, Y] = tuple(clamp255(color[k] * al + cur[k] * (1 - al)) for k in range(3))
    # step 5: pupils
    for b in range(4):
        for k in range(2):
            if b == 0 and k == 0:
                X, Y = -6 + 3, 59 + 2   # looking slightly up-right
            elif k == 0:
                a = (setting["cross"][b - 1] - 0.5) * 0.8 * 2 * math.pi
                X, Y = 114 * b - 6 + 8 * math.sin(a), 59 + 8 * math.cos(a)
            else:
                a = (setting["gains"][b] - 0.5) * 0.8 * 2 * math.pi
                X, Y = 114 * b + 46 + 8 * math.sin(a), 59 + 8 * math.cos(a)
            sprite((0, 0, 192, 192), 96, (X, Y + 21), 0, 3)
    # step 6: wet knob and switches
    sprite((0, 192, 192, 384), 96, (402, 21 - 1), (0.5 - setting["wet"]) * 2 * math.pi * 0.8, 3)
    sprite((672, 1008, 720, 1056), 48, (351, 24 + 21), 0, 0)          # oversampling on
    sprite((576, 1008, 624, 1056), 48, (251, 40 + 21), 0, 0)          # A
    sprite((576, 1008, 624, 1056), 48, (207, 40 + 21), 0, 0)          # copy: A
    sprite((576, 1008, 624, 1056), 48, (225, 40 + 21), 0, 1)          #       B
    sprite((576, 1008, 624, 1056), 48, (216, 40 + 21), 0, 2)          #       arrow
    # step 10/11: crossover bar with a spectrum
    cut = setting["cross"]
    for x in range(74, 404):
        u = (x + 0.5 - 74) / 330.0
        reg = 0 if u < cut[0] else (1 if u < cut[1] else (2 if u < cut[2] else 3))
        dark = min(min(abs(u - c) for c in cut) * 250, 1.0)
        lvl = 0.55 + 0.18 * math.sin(u * 9.0) - 0.35 * u + 0.08 * math.sin(u * 31.0) + 0.12 * math.exp(-((u - 0.3) / 0.05) ** 2)
        top = 75 - lvl * 52
        for y in range(23, 75):
            col = BAND_C0[reg]
            if y + 0.5 >= top:
                col = BAND_C1[reg]
            o[x, y] = tuple(clamp255(col[k] * dark) for k in range(3))
    # step 13: ticker
    tp = ticker.convert("RGB").load()
    for y in range(21):
        for x in range(W):
            v = tp[x % 426, y][0]
            o[x, 561 + y] = (v, v, v)
    return out


# ================================================================= sentinels
def find_pure(getpx, x0, y0, x1, y1, want, nb=1):
    """First pixel nearest the region's pure-pixel centroid whose (2nb+1)^2 neighbourhood is all
    equal to `want` (a tuple).  Returns (x, y) or None."""
    cands = []
    for y in range(y0 + nb, y1 - nb + 1):
        for x in range(x0 + nb, x1 - nb + 1):
            if getpx(x, y) != want:
                continue
            ok = True
            for dy in range(-nb, nb + 1):
                for dx in range(-nb, nb + 1):
                    if getpx(x + dx, y + dy) != want:
                        ok = False
                        break
                if not ok:
                    break
            if ok:
                cands.append((x, y))
    if not cands:
        return None
    mx = sum(c[0] for c in cands) / len(cands)
    my = sum(c[1] for c in cands) / len(cands)
    return min(cands, key=lambda c: ((c[0] - mx) ** 2 + (c[1] - my) ** 2, c[1], c[0]))


CH_NAMES = ["R", "G", "B", "A"]


def collect_sentinels(images):
    S_ = []   # (image, cell name, cell index, channel, x, y, (r,g,b,a))

    def add(image, cellname, cellidx, ch, xy, val):
        if xy is None:
            raise SystemExit("no pure pixel for %s %s channel %s" % (image, cellname, ch))
        S_.append((image, cellname, cellidx, ch, xy[0], xy[1], val))
    faces = images["faces"].load()
    for t in range(17):
        g = lambda x, y: faces[x, y]
        x0 = 114 * t
        if t == 0:
            add("dbg_txt", "face", t, 0, find_pure(g, x0, 0, x0 + 21, 86, (255, 0, 255)), (255, 0, 255, 255))
            add("dbg_txt", "face", t, 1, find_pure(g, x0 + 40, 0, x0 + 75, 86, (0, 255, 255)), (0, 255, 255, 255))
            continue
        add("dbg_txt", "face", t, 0, find_pure(g, x0, 0, x0 + 21, 86, (255, 0, 0)), (255, 0, 0, 255))
        add("dbg_txt", "face", t, 1, find_pure(g, x0, 0, x0 + 21, 86, (0, 255, 0), nb=0), (0, 255, 0, 255))
        add("dbg_txt", "face", t, 2, find_pure(g, x0 + 35, 0, x0 + 113, 86, (0, 0, 255)), (0, 0, 255, 255))
    el = images["elements"].load()
    g = lambda x, y: el[x, y]
    for t in range(17):
        top, bot = list_row_span(t)
        add("elements", "row", t, 0, find_pure(g, 1, top, 112, bot, (255, 0, 0)), (255, 0, 0, 255))
        add("elements", "row", t, 1, find_pure(g, 1, top, 112, bot, (0, 255, 0), nb=0), (0, 255, 0, 255))
    add("elements", "edge", 0, 2, (0, 194), (0, 0, 168, 255))
    bp = images["base"].load()
    g = lambda x, y: bp[x, y]
    add("base", "pupil", 0, 3, find_pure(g, 0, 0, 191, 191, (0, 0, 0, 255), nb=2), (0, 0, 0, 255))
    add("base", "wetPointer", 1, 3, find_pure(g, 0, 192, 191, 383, (0, 0, 0, 255)), (0, 0, 0, 255))
    for idx in range(2, 23):
        cx, cy = (idx // 6) * 192, (idx % 6) * 192
        for ch, want in ((0, (255, 0, 0, 255)), (1, (0, 255, 0, 255)), (2, (0, 0, 255, 255))):
            xy = find_pure(g, cx, cy, cx + 191, cy + 191, want)
            if xy is not None:
                add("base", "sprite", idx, ch, xy, want)
    ox, oy = 576, 960
    add("base", "buttons", 0, 3, find_pure(g, ox, oy, ox + 47, oy + 47, (0, 0, 0, 255), nb=0), (0, 0, 0, 255))
    for ch, want in ((0, (255, 0, 0, 255)), (1, (0, 255, 0, 255)), (2, (0, 0, 255, 255))):
        add("base", "buttons", 0, ch, find_pure(g, ox, oy, ox + 47, oy + 47, want, nb=0), want)
    ox, oy = 576, 1008
    for ch, want in ((0, (255, 0, 0, 255)), (1, (0, 255, 0, 255)), (2, (0, 0, 255, 255))):
        add("base", "letters", 0, ch, find_pure(g, ox, oy, ox + 47, oy + 47, want, nb=0), want)
    ox, oy = 672, 1008
    for ch, want in ((0, (255, 0, 0, 255)), (1, (0, 255, 0, 255))):
        add("base", "oversamplingSwitch", 0, ch, find_pure(g, ox, oy, ox + 47, oy + 47, want), want)
    ox, oy = 576, 1056
    add("base", "logo", 0, 0, find_pure(g, ox + 96, oy, ox + 191, oy + 95, (255, 0, 0, 255), nb=0), (255, 0, 0, 255))
    # the brightest sweep pixel
    best = max(((bp[ox + x, oy + y][1], -abs(x - 48), x, y) for y in range(49, 94) for x in range(1, 96) if bp[ox + x, oy + y][0] == 0))
    add("base", "logoSweep", 0, 1, (ox + best[2], oy + best[3]), bp[ox + best[2], oy + best[3]])
    tk = images["ticker"].convert("RGB").load()
    g = lambda x, y: tk[x, y]
    rv = max(tk[x, y][0] for x in range(426) for y in range(21))
    gv = max(tk[x, y][1] for x in range(426) for y in range(21))
    add("modules", "notice", 0, 0, find_pure(g, 0, 0, 425, 20, (rv, 0, 0), nb=0), (rv, 0, 0, 255))
    add("modules", "notice", 1, 1, find_pure(g, 0, 0, 425, 20, (0, gv, 0), nb=0), (0, gv, 0, 255))
    bn = images["banner"].load()
    # flips and mirrors: an ink pixel of the "FOUR" caption, which stands at the top right
    # only, where neither a flipped nor a mirrored banner shows anything like it
    lone = lambda x, y: bn[x, y] if all(unlike(bn[x, y], c) for c in (bn[BW - 1 - x, y], bn[x, BH - 1 - y])) else None
    add("banner", "caption", 0, -1, find_pure(lone, 420, 36, 460, 47, INK_SOFT, nb=0), INK_SOFT + (255,))
    add("banner", "column", 0, -1, (60, 250), (0, 0, 0, 255))
    for b in range(4):
        add("banner", "tabColour", b, -1, (11 + 114 * b + 10, 101), bn[11 + 114 * b + 10, 101] + (255,))
        add("banner", "socket", b, -1, (94 + 114 * b, 446), bn[94 + 114 * b, 446] + (255,))
    sel = images["selector"].load()
    for code in (ord("0"), ord("A"), ord(":")):
        x0, y0 = (code % 16) * 8, (code // 16) * 16
        xy = next((x, y) for y in range(y0, y0 + 16) for x in range(x0, x0 + 8) if sel[x, y])
        add("selector", "glyph", code, 0, xy, (255, 255, 255, 255))
    return S_


def write_header(sentinels, path):
    lines = [
        "// Generated by resources/generate_artwork.py - do not edit by hand.",
        "// Sentinel pixels of the built-in images: per image, cell and channel one pixel (image",
        "// coordinates, x from the left, y from the top row) whose value is known and whose",
        "// neighbours carry the same value where the cell allows, so that an editor pixel test can",
        "// map it through the editor's fixed drawing positions and expect a pure colour.",
        "// channel: 0 red, 1 green, 2 blue, 3 alpha only (shape), -1 a plain colour of banner.png.",
        "// rgba: the decoded value (RGB images report alpha 255).",
        "#pragma once",
        "",
        "namespace OrvaneArtwork",
        "{",
        "struct PixelSentinel",
        "{",
        "    const char* image;   // file name without .png",
        "    const char* cell;    // which part of the image",
        "    int cellIndex;       // face / row / sprite id / glyph code / band, as the cell says",
        "    int channel;",
        "    int x, y;",
        "    unsigned char r, g, b, a;",
        "};",
        "",
        "constexpr PixelSentinel sentinels[] =",
        "{",
    ]
    for (im, cell, idx, ch, x, y, v) in sentinels:
        lines.append('    { "%s", "%s", %d, %d, %d, %d, %d, %d, %d, %d },' % (im, cell, idx, ch, x, y, v[0], v[1], v[2], v[3]))
    lines += ["};", "", "constexpr int numSentinels = (int) (sizeof (sentinels) / sizeof (sentinels[0]));",
              "", "// Geometry the editor relies on.",
              "constexpr int faceWidth = 114, faceHeight = 87, listRows = 17;",
              "constexpr int spriteCell = 192, smallCell = 48, tickerLength = 426;",
              "constexpr int pupilCentreX = 96, pupilCentreY = 96;          // in sprite cell (0,0)",
              "constexpr int wetPointerTipX = 96, wetPointerTipY = 192 + 56; // in base.png (cell (0,1))",
              "} // namespace OrvaneArtwork", ""]
    with open(path, "w") as f:
        f.write("\n".join(lines))


# ================================================================= main
def build_all():
    base = make_base()
    return {"selector": make_selector(), "ticker": make_ticker(), "faces": make_faces(base),
            "elements": make_list(), "base": base, "banner": make_banner()}


def save_all(images, outdir):
    def save(img, name):
        img.save(os.path.join(outdir, name), optimize=True)
    save(images["banner"], "banner.png")
    save(images["base"], "base.png")
    save(images["faces"], "dbg_txt.png")
    save(images["elements"], "elements.png")
    save(images["ticker"], "modules.png")
    save(images["selector"], "selector.png")


def main(argv):
    if len(argv) >= 2 and argv[0] == "--preview":
        images = build_all()
        make_preview(images).save(argv[1], optimize=True)
        print("wrote preview", argv[1])
        return 0
    outdir = HERE
    if len(argv) >= 2 and argv[0] == "--out":
        outdir = argv[1]
        os.makedirs(outdir, exist_ok=True)
    images = build_all()
    save_all(images, outdir)
    write_header(collect_sentinels(images), os.path.join(outdir, "ArtworkSentinels.h"))
    make_preview(images).save(os.path.join(outdir, "preview.png"), optimize=True)
    print("wrote six images, ArtworkSentinels.h and preview.png to", outdir)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
