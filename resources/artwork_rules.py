"""Rules of the editor's shaders that both the generator and the checker follow."""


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
