"""Rules of the editor's shaders that both the generator and the checker follow."""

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
