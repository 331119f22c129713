#!/usr/bin/env python3
"""Writes CadrelIDE's pictures: the frame icon (app_icon.ico, 32 and 16
pixels), the about box's logo (logo01.bmp) and the start-up window's
(logo02.bmp). The pictures are drawn here, from shapes; run it again after
changing them: python3 make_images.py (it writes beside itself)."""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

NAVY = (20, 34, 64)
TEAL = (38, 166, 154)
LIGHT = (230, 240, 245)


def mark(x, y, size):
    """The program's mark at (x, y) of a size x size square: a ring open to
    the right (a "C") around a filled dot; None outside it."""
    c = (size - 1) / 2.0
    dx, dy = x - c, y - c
    r = math.hypot(dx, dy) / (size / 2.0)
    angle = math.degrees(math.atan2(-dy, dx))
    if r <= 0.28:
        return LIGHT
    if 0.55 <= r <= 0.92 and not (-40 <= angle <= 40):
        return TEAL
    return None


def icon_image(size):
    """One 32-bit icon image: BITMAPINFOHEADER, bottom-up BGRA rows, the AND mask."""
    rows = []
    mask_rows = []
    for y in range(size - 1, -1, -1):
        row = bytearray()
        bits = 0
        mask = bytearray()
        for x in range(size):
            colour = mark(x, y, size)
            inside = math.hypot(x - (size - 1) / 2.0, y - (size - 1) / 2.0) <= size / 2.0
            if colour is None and inside:
                colour = NAVY
            if colour is None:
                row += bytes((0, 0, 0, 0))
                bits = (bits << 1) | 1
            else:
                row += bytes((colour[2], colour[1], colour[0], 255))
                bits <<= 1
            if x % 8 == 7:
                mask.append(bits & 0xFF)
                bits = 0
        while len(mask) % 4:
            mask.append(0)
        rows.append(bytes(row))
        mask_rows.append(bytes(mask))
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    return header + b''.join(rows) + b''.join(mask_rows)


def write_icon(path, sizes):
    images = [icon_image(s) for s in sizes]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        out += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(path, 'wb') as f:
        f.write(out + b''.join(images))


def write_bitmap(path, width, height, pixel):
    """An 8-bit RLE8 bitmap of the pixels pixel(x, y) gives (palette indexes)."""
    palette, pixels = pixel
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = [pixels(x, y) for x in range(width)]
        x = 0
        while x < width:
            run = 1
            while x + run < width and run < 255 and row[x + run] == row[x]:
                run += 1
            data += bytes((run, row[x]))
            x += run
        data += b'\x00\x00'
    data[-2:] = b'\x00\x01'
    colours = b''.join(bytes((b, g, r, 0)) for r, g, b in palette)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 8, 1, len(data), 2835, 2835, len(palette), 0)
    offset = 14 + len(info) + len(colours)
    head = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    with open(path, 'wb') as f:
        f.write(head + info + colours + data)


def logo(width, height, mark_size, mark_x, band):
    """Black behind the start-up texts, a navy field, the mark, and a teal
    band under it."""
    palette = [(0, 0, 0), NAVY, TEAL, LIGHT]
    index = {c: i for i, c in enumerate(palette)}
    mark_y = (height - band - mark_size) // 2

    def pixels(x, y):
        if y >= height - band:
            return 0  # the texts' strip: white on black
        if mark_x <= x < mark_x + mark_size and mark_y <= y < mark_y + mark_size:
            colour = mark(x - mark_x, y - mark_y, mark_size)
            if colour is not None:
                return index[colour]
        if y == height - band - 3 or y == height - band - 4:
            return index[TEAL]
        return index[NAVY]

    return palette, pixels


if __name__ == '__main__':
    write_icon(os.path.join(HERE, 'app_icon.ico'), [32, 16])
    write_bitmap(os.path.join(HERE, 'logo01.bmp'), 120, 120, logo(120, 120, 88, 16, 0))
    write_bitmap(os.path.join(HERE, 'logo02.bmp'), 414, 260, logo(414, 260, 120, 147, 90))
