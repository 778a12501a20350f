#!/usr/bin/env python3
"""Checks that the editor's crossover bar shows the spectrum of what plays, from
screenshots of the same setting: one taken while silence played, the others while
audio played.

With silence the bottom of the bar at x 120 is the Low band's plain area colour.
While audio plays, the spectrum fills the bar from its bottom up in the bands'
darker detail colours, so some of the bar's bottom rows, the ones any sound
reaches, must differ clearly from the silent screenshot; between two silent
screenshots none does.

    python3 check_spectrum.py SILENCE.png PLAYING.png... RESOURCE_DIR
"""
import sys

BAR_X = range(74, 404)
BOTTOM_ROWS = range(60, 75)
PLAIN_X = 120
LOW_AREA_COLOUR = (88, 84, 133)
TOLERANCE = 8          # for the texture filtering of other OpenGL drivers
CLEAR_DIFFERENCE = 24  # a spectrum pixel against its band's plain colour: 41 or more
MIN_CHANGED = 50       # of 4950: the demo loop changes over 1000, at 8000 Hz over 250


def differs(a, b, by):
    return max(abs(p - q) for p, q in zip(a[:3], b[:3])) > by


def main(argv):
    silence_path, playing_paths, resources = argv[1], argv[2:-1], argv[-1]
    sys.path.insert(0, resources)
    from check_artwork import Png

    silence = Png(silence_path)
    coloured = [y for y in BOTTOM_ROWS if differs(silence(PLAIN_X, y), LOW_AREA_COLOUR, TOLERANCE)]

    if coloured:
        print("with silence playing, the bar at (%d, %d) is %s, not the Low band's plain %s"
              % (PLAIN_X, coloured[0], silence(PLAIN_X, coloured[0])[:3], LOW_AREA_COLOUR))
        return 1

    failed = False
    area = len(BAR_X) * len(BOTTOM_ROWS)

    for path in playing_paths:
        playing = Png(path)
        changed = sum(1 for y in BOTTOM_ROWS for x in BAR_X
                      if differs(playing(x, y), silence(x, y), CLEAR_DIFFERENCE))

        if changed < MIN_CHANGED:
            print("%s: only %d of the %d pixels of the bar's rows %d-%d differ from the silent screenshot "
                  "by more than %d; the spectrum does not show"
                  % (path, changed, area, BOTTOM_ROWS[0], BOTTOM_ROWS[-1], CLEAR_DIFFERENCE))
            failed = True

    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
