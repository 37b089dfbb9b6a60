"""Writes the meter view's images into a folder: the build runs it.

    makeimages.py FOLDER

ledmask.png, the level meters' LED mask: 300 x 12 pixels, transparent but for
white cells 3 pixels wide with 1-pixel gaps, from x = 2 to 296. The two
pixels at each end stay transparent, so that a hold marker at the bottom or
the top of the scale, which the meter draws 2 pixels either side of the
level, lights nothing there.
"""

import struct
import sys
import zlib

WIDTH = 300
HEIGHT = 12
MARGIN = 2
CELL = 3
PITCH = 4


def png(width, height, rows):
    """An 8-bit RGBA PNG of the rows (bytes of width * 4 each)."""

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def led_mask():
    row = bytearray(WIDTH * 4)
    x = MARGIN
    while x + CELL <= WIDTH - MARGIN:
        for cell_x in range(x, x + CELL):
            row[cell_x * 4:cell_x * 4 + 4] = b"\xff\xff\xff\xff"
        x += PITCH
    return png(WIDTH, HEIGHT, [bytes(row)] * HEIGHT)


def main(arguments):
    if len(arguments) != 1:
        sys.stderr.write(__doc__)
        return 2
    with open(arguments[0].rstrip("/") + "/ledmask.png", "wb") as out:
        out.write(led_mask())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
