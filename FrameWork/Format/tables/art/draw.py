#!/usr/bin/env python3
"""Draws the table pages' 16 x 16 button pictures as 24-bit bitmaps."""
import struct

W = H = 16
WHITE, BLACK, GREY, BLUE = (255, 255, 255), (0, 0, 0), (160, 160, 160), (40, 80, 200)


def save(name, pixels):
    rows = b""
    for y in range(H - 1, -1, -1):
        for x in range(W):
            r, g, b = pixels[y][x]
            rows += bytes((b, g, r))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(name.lower() + ".bmp", "wb") as out:
        out.write(header + info + rows)


def blank():
    return [[WHITE] * W for _ in range(H)]


def hline(p, x0, x1, y, c=BLACK):
    for x in range(max(0, x0), min(W, x1)):
        p[y][x] = c


def box(p, x0, y0, x1, y1, c=BLACK, fill=None):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            edge = y in (y0, y1) or x in (x0, x1)
            if edge:
                p[y][x] = c
            elif fill:
                p[y][x] = fill


def align(h, v):
    p = blank()
    box(p, 0, 0, 15, 15, GREY)
    lengths = [10, 6, 8]
    top = {"TOP": 2, "MIDDLE": 5, "BOTTOM": 9}[v]
    for i, n in enumerate(lengths):
        y = top + i * 2
        if h == "LEFT":
            x0 = 2
        elif h == "RIGHT":
            x0 = 14 - n
        elif h == "CENTER":
            x0 = (16 - n) // 2
        else:
            x0, n = 2, 12
        hline(p, x0, x0 + n, y)
    return p


for v in ("MIDDLE", "BOTTOM"):
    for h in ("LEFT", "CENTER", "RIGHT", "JUSTIFY"):
        save("ALIGN_%s_%s" % (v, h), align(h, v))


def text_lines(p, x0, x1, rows):
    for y in rows:
        hline(p, x0, x1, y, GREY)


def layout(where, wrap):
    p = blank()
    x0 = {"LEFT": 1, "RIGHT": 8, "CENTER": 4}[where]
    if wrap:
        other = (10, 15) if where == "LEFT" else (1, 6)
        text_lines(p, other[0], other[1], range(3, 11, 2))
    text_lines(p, 1, 15, (1, 13, 15) if wrap else (1, 3, 13, 15))
    box(p, x0, 5 if not wrap else 3, x0 + 6, 11, BLUE, (200, 215, 245))
    return p


save("LEFT_NO_WRAP", layout("LEFT", False))
save("RIGHT_NO_WRAP", layout("RIGHT", False))
save("CENTER_NO_WRAP", layout("CENTER", False))
save("LEFT_WRAP", layout("LEFT", True))
save("RIGHT_WRAP", layout("RIGHT", True))
p = blank()
text_lines(p, 1, 15, (1, 3, 13, 15))
box(p, 4, 5, 11, 11, BLUE)
save("NO_WRAP_AROUND", p)
p = blank()
text_lines(p, 8, 15, range(3, 12, 2))
text_lines(p, 1, 15, (1, 13, 15))
box(p, 1, 4, 6, 11, BLUE)
save("WRAP_AROUND", p)


def grid(cols, rows, mark=None):
    p = blank()
    box(p, 0, 0, 15, 15, BLACK)
    for c in range(1, cols):
        for y in range(16):
            p[y][c * 15 // cols] = BLACK
    for r in range(1, rows):
        hline(p, 0, 16, r * 15 // rows)
    if mark:
        x0, y0, x1, y1 = mark
        box(p, x0, y0, x1, y1, BLUE, (200, 215, 245))
    return p


save("INSERT_ABOVE", grid(3, 3, (1, 1, 14, 4)))
save("INSERT_BELOW", grid(3, 3, (1, 11, 14, 14)))
save("INSERT_LEFT", grid(3, 3, (1, 1, 4, 14)))
save("INSERT_RIGHT", grid(3, 3, (11, 1, 14, 14)))
save("CELL_INSERT_LEFT", grid(3, 3, (1, 6, 4, 9)))
save("CELL_INSERT_RIGHT", grid(3, 3, (11, 6, 14, 9)))
save("INSERT_TABLE_BASIC", grid(3, 4))
save("INSERT_TABLE_FINANCIAL_A", grid(2, 5))
save("INSERT_TABLE_FINANCIAL_B", grid(4, 5))
save("INSERT_TABLE_FINANCIAL_C", grid(5, 5))
save("INSERT_TABLE_LIST", grid(1, 5))
save("INSERT_TABLE_SIGNATURE", grid(2, 2))
save("INSERT_TABLE_NO_SELECT", blank())
save("CELL_MERGE_LEFT", grid(3, 3, (1, 6, 9, 9)))
save("CELL_MERGE_RIGHT", grid(3, 3, (6, 6, 14, 9)))
