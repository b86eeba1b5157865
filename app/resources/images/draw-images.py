#!/usr/bin/env python3
# Draws the application's images (the icon and the two status images of the printer list) as
# PNG files; run it again after changing a shape. Needs only the Python standard library.
import math
import struct
import sys
import zlib


def write_png(path, width, height, pixels):
    rows = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def render(size, shade, samples=4):
    """shade(x, y) -> (r, g, b, a) in 0..1 for a point of the unit square; supersampled."""
    pixels = []
    for py in range(size):
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size
                    y = (py + (sy + 0.5) / samples) / size
                    r, g, b, a = shade(x, y)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = samples * samples
            a = acc[3] / n
            if a > 0:
                pixels += [round(255 * acc[0] / acc[3]), round(255 * acc[1] / acc[3]),
                           round(255 * acc[2] / acc[3]), round(255 * a)]
            else:
                pixels += [0, 0, 0, 0]
    return pixels


def in_arrow(x, y, cx, top, bottom, head, shaft, up=True):
    # An arrow pointing up (or down) centred on cx between top and bottom.
    if not up:
        top, bottom = 1 - bottom, 1 - top
        y = 1 - y
    if y < top or y > bottom:
        return False
    if y < top + head:
        return abs(x - cx) <= (y - top) / head * head * 0.95
    return abs(x - cx) <= shaft / 2


def over(base, top):
    r, g, b, a = top
    br, bg, bb, ba = base
    out_a = a + ba * (1 - a)
    if out_a == 0:
        return (0, 0, 0, 0)
    mix = lambda c, bc: (c * a + bc * ba * (1 - a)) / out_a
    return (mix(r, br), mix(g, bg), mix(b, bb), out_a)


def icon(x, y):
    # Rounded square, deep blue to teal, with a printer body and a rising arrow.
    m, rad = 0.06, 0.18
    dx = max(abs(x - 0.5) - (0.5 - m - rad), 0)
    dy = max(abs(y - 0.5) - (0.5 - m - rad), 0)
    if math.hypot(dx, dy) > rad:
        return (0, 0, 0, 0)
    t = y
    color = (0.08 + 0.05 * t, 0.27 + 0.25 * t, 0.55 + 0.1 * t, 1.0)
    # printer body
    if 0.2 <= x <= 0.8 and 0.56 <= y <= 0.78:
        color = over(color, (0.93, 0.95, 0.98, 1.0))
        if 0.3 <= x <= 0.7 and 0.7 <= y <= 0.73:
            color = (0.3, 0.4, 0.5, 1.0)
    if 0.3 <= x <= 0.7 and 0.78 < y <= 0.86:
        color = over(color, (0.8, 0.86, 0.92, 1.0))
    # arrow rising above the printer
    if in_arrow(x, y, 0.5, 0.14, 0.54, 0.18, 0.12):
        color = (1.0, 0.72, 0.16, 1.0)
    return color


def status(base_rgb, up):
    def shade(x, y):
        d = math.hypot(x - 0.5, y - 0.5)
        if d > 0.47:
            return (0, 0, 0, 0)
        color = (*base_rgb, 1.0)
        if d > 0.41:
            color = tuple(c * 0.75 for c in base_rgb) + (1.0,)
        if in_arrow(x, y, 0.5, 0.2, 0.8, 0.3, 0.2, up=up):
            color = (1.0, 1.0, 1.0, 1.0)
        return color
    return shade


def main(folder):
    write_png(f"{folder}/QuentaTool.png", 256, 256, render(256, icon, 2))
    write_png(f"{folder}/QuentaV2_Possible.png", 32, 32, render(32, status((0.16, 0.62, 0.3), True)))
    write_png(f"{folder}/QuentaV2_NowUpdate.png", 32, 32, render(32, status((0.95, 0.55, 0.1), False)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
