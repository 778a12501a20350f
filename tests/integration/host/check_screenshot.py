#!/usr/bin/env python3
"""Checks a screenshot of Orvane's editor: 478 x 582 pixels, and its top 22 rows
are the top of banner.png, the title strip that the editor draws first and
nothing covers. Each channel may differ a little, for the texture filtering of
other OpenGL drivers.

    python3 check_screenshot.py SCREENSHOT.png RESOURCE_DIR
"""
import os
import sys

WIDTH, HEIGHT = 478, 582
STRIP_ROWS = 22
TOLERANCE = 8


def main(argv):
    screenshot_path, resources = argv[1], argv[2]
    sys.path.insert(0, resources)
    from check_artwork import Png

    shot = Png(screenshot_path)
    if (shot.width, shot.height) != (WIDTH, HEIGHT):
        print("the screenshot is %d x %d, the editor %d x %d" % (shot.width, shot.height, WIDTH, HEIGHT))
        return 1

    banner = Png(os.path.join(resources, "banner.png"))
    off = [(x, y) for y in range(STRIP_ROWS) for x in range(WIDTH)
           if max(abs(a - b) for a, b in zip(shot(x, y)[:3], banner(x, y)[:3])) > TOLERANCE]

    if off:
        x, y = off[0]
        print("%d of the %d pixels of the top %d rows differ from banner.png by more than %d; "
              "the first at (%d, %d) is %s instead of %s"
              % (len(off), WIDTH * STRIP_ROWS, STRIP_ROWS, TOLERANCE, x, y, shot(x, y)[:3], banner(x, y)[:3]))
        return 1

    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
