#!/usr/bin/env python3
"""make_icons.py -- draws the program's icons and writes them as C++ tables.

The picture is a sandstone tile with a letter R carved into it, shaded the way
the program itself shades its plane: a height field, lit by emboss (the height
at a point less the height one step toward the light, up and to the left).
At 32 x 32 each pixel averages an 8 x 8 grid of samples of that field; the
16 x 16 picture applies the same rule on the pixel grid (render_small). Every
pixel is an index into the 16-colour palette below.

    tools/make_icons.py                 writes res/icons.cpp
    tools/make_icons.py --preview DIR   also writes enlarged PNG previews there
    tools/make_icons.py --hicolor DIR   also writes the desktop's icons, DIR/NxN/relievo.png

The desktop's icons at 16 and 32 are the resource's two pictures as they are; the
larger ones are the same field sampled at their own size in full colour, their
edge as transparent as it is uncovered.
"""
import math
import os
import struct
import sys
import zlib

SAMPLES = 8  # per pixel and axis

# 0: the dark outline; 1-15: the stone from shadow to highlight.
PALETTE = [0x201810] + [
    (int(r) << 16) | (int(g) << 8) | int(b)
    for r, g, b in (
        (40 + 215 * t, 28 + 200 * t, 16 + 160 * t) for t in (i / 14 for i in range(15))
    )
]


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def letter_distance(u, v):
    """Distance from (u, v), in tile units 0..1, to the strokes of the R."""
    d = min(
        segment_distance(u, v, 0.33, 0.22, 0.33, 0.79),  # stem
        segment_distance(u, v, 0.33, 0.22, 0.50, 0.22),  # top
        segment_distance(u, v, 0.33, 0.52, 0.50, 0.52),  # middle
        segment_distance(u, v, 0.47, 0.52, 0.68, 0.79),  # leg
    )
    # The bowl: the right half of a ring through the top and middle strokes.
    cx, cy, r = 0.50, 0.37, 0.15
    if u >= cx:
        d = min(d, abs(math.hypot(u - cx, v - cy) - r))
    return d


def tile_inside(x, y, size, margin, radius):
    """Distance inside the rounded square (negative outside), in pixels."""
    lo, hi = margin + radius, size - margin - radius
    qx = max(lo - x, 0.0, x - hi)
    qy = max(lo - y, 0.0, y - hi)
    edge = min(x - margin, size - margin - x, y - margin, size - margin - y)
    if qx > 0 and qy > 0:
        return radius - math.hypot(qx, qy)
    return edge


def height(x, y, size):
    margin, radius, bevel = size / 32, size / 8, size / 10
    inside = tile_inside(x, y, size, margin, radius)
    if inside <= 0:
        return None
    h = min(1.0, inside / bevel)
    half_width = 0.075 if size >= 32 else 0.09  # strokes a pixel and a half wide at 16
    stroke = half_width - letter_distance(x / size, y / size)  # > 0 inside the letter
    carve = max(0.0, min(1.0, stroke * size / (size / 16)))
    return h - 0.7 * carve


def covered_samples(px, py, size, samples):
    """The pixel's samples * samples points that fall on the tile, with their heights."""
    for sy in range(samples):
        for sx in range(samples):
            x = px + (sx + 0.5) / samples
            y = py + (sy + 0.5) / samples
            h = height(x, y, size)
            if h is not None:
                yield x, y, h


def render(size):
    step = max(1.0, size / 24)  # the emboss shift toward the light, in pixels
    # At 16 x 16 the carving's edges would blur into the letter: less emboss,
    # a darker floor.
    gain, floor = (2.2, 0.7) if size >= 32 else (1.0, 0.35)
    pixels, mask = [], []
    for py in range(size):
        for px in range(size):
            shades, covered = [], 0
            for x, y, h in covered_samples(px, py, size, SAMPLES):
                covered += 1
                toward_light = height(x - step, y - step, size)
                if toward_light is None:
                    toward_light = 0.0
                # Emboss, darkened in the carving so the letter reads small.
                shades.append((0.55 + gain * (h - toward_light)) * (floor + (1 - floor) * h))
            if covered * 2 < SAMPLES * SAMPLES:
                pixels.append(0)
                mask.append(1)
                continue
            mask.append(0)
            shade = sum(shades) / len(shades)
            if covered < SAMPLES * SAMPLES:
                pixels.append(0)  # the rim: outline
            else:
                pixels.append(1 + max(0, min(14, round(shade * 12))))
    return pixels, mask


# At 16 x 16 a sampled carving blurs, so the small picture is laid out on the
# pixel grid instead: two bevel rings round a flat face, and this R, whose
# strokes are shaded by the same emboss rule one pixel at a time.
SMALL_LETTER = [
    "XXXXXX.",
    "XX...XX",
    "XX...XX",
    "XXXXXX.",
    "XX.XX..",
    "XX..XX.",
    "XX...XX",
    "XX...XX",
]
SMALL_LETTER_AT = (4, 4)  # column, row of its top-left corner


def render_small():
    size = 16
    letter = set()
    for row, text in enumerate(SMALL_LETTER):
        for col, c in enumerate(text):
            if c == "X":
                letter.add((SMALL_LETTER_AT[0] + col, SMALL_LETTER_AT[1] + row))
    pixels, mask = [], []
    for y in range(size):
        for x in range(size):
            ring = min(x, y, size - 1 - x, size - 1 - y)
            corner = min(x, size - 1 - x) + min(y, size - 1 - y) == 0
            if corner:
                pixels.append(0)
                mask.append(1)
                continue
            mask.append(0)
            lit_side = x + y < size - 1  # the half facing the light, up and left
            if ring == 0:
                value = 0  # outline
            elif ring == 1:
                value = 15 if lit_side else 3
            elif ring == 2:
                value = 13 if lit_side else 6
            elif (x, y) in letter:
                # The wall above or left of a carved pixel shades it.
                value = 2 if ((x - 1, y) not in letter or (x, y - 1) not in letter) else 5
            elif (x - 1, y) in letter or (x, y - 1) in letter:
                value = 12  # the carving's far wall, facing the light
            else:
                value = 9  # the face
            pixels.append(value)
    return pixels, mask


HICOLOR_SIZES = (16, 32, 48, 64, 128, 256)


def stone(shade):
    """The palette's stone ramp (entries 1-15) read at a continuous shade."""
    t = max(0.0, min(14.0, shade * 12))
    low = int(t)
    high = min(14, low + 1)
    f = t - low
    a, b = PALETTE[1 + low], PALETTE[1 + high]
    return tuple(round(((a >> s) & 255) * (1 - f) + ((b >> s) & 255) * f) for s in (16, 8, 0))


def render_rgba(size):
    """The tile at size x size in RGBA: render()'s rule without the palette."""
    samples = SAMPLES if size <= 64 else 4  # plenty at that size, and four times faster
    step = max(1.0, size / 24)
    rim = max(1.0, size / 32)  # the outline, a pixel wide at 32
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            shades, covered, edge = [], 0, 0
            for x, y, h in covered_samples(px, py, size, samples):
                covered += 1
                if tile_inside(x, y, size, size / 32, size / 8) < rim:
                    edge += 1
                    continue
                toward_light = height(x - step, y - step, size)
                if toward_light is None:
                    toward_light = 0.0
                shades.append((0.55 + 2.2 * (h - toward_light)) * (0.7 + 0.3 * h))
            if not covered:
                row.append((0, 0, 0, 0))
                continue
            outline = tuple((PALETTE[0] >> s) & 255 for s in (16, 8, 0))
            colour = stone(sum(shades) / len(shades)) if shades else outline
            w = edge / covered  # the outline's share of the covered samples
            rgb = tuple(round(c * (1 - w) + o * w) for c, o in zip(colour, outline))
            row.append(rgb + (round(255 * covered / (samples * samples)),))
        rows.append(row)
    return rows


def resource_rgba(pixels, mask, size):
    """A resource picture in RGBA: its palette's colours, transparent where masked."""
    return [[(0, 0, 0, 0) if mask[y * size + x] else
             tuple((PALETTE[pixels[y * size + x]] >> s) & 255 for s in (16, 8, 0)) + (255,)
             for x in range(size)] for y in range(size)]


def png_chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def write_rgba_png(path, rows):
    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in rows)
    size = len(rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" +
                png_chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
                png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))


def write_hicolor(folder, big, small):
    for size in HICOLOR_SIZES:
        if size == 16:
            rows = resource_rgba(*small, 16)
        elif size == 32:
            rows = resource_rgba(*big, 32)
        else:
            rows = render_rgba(size)
        os.makedirs(os.path.join(folder, "%dx%d" % (size, size)), exist_ok=True)
        write_rgba_png(os.path.join(folder, "%dx%d" % (size, size), "relievo.png"), rows)


def table(name, values, width):
    rows = [
        "    " + ",".join(str(v) for v in values[i:i + width]) + ","
        for i in range(0, len(values), width)
    ]
    # One row of pixels a line, as drawn: the formatter leaves the table alone.
    return ("// clang-format off\nconst uint8_t %s[%d * %d] = {\n%s\n};\n// clang-format on\n" %
            (name, width, width, "\n".join(rows)))


def write_png(path, pixels, mask, size, scale):
    raw = b""
    for y in range(size * scale):
        raw += b"\0"
        for x in range(size * scale):
            i = (y // scale) * size + x // scale
            c = 0x808080 if mask[i] else PALETTE[pixels[i]]
            raw += bytes(((c >> 16) & 255, (c >> 8) & 255, c & 255))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    width = size * scale
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, width, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    big, small = render(32), render_small()
    palette = ",\n".join("    0x%06X" % c for c in PALETTE)
    text = (
        "// icons.cpp -- the pixels of icons 107 and 108: a sandstone tile with a carved R.\n"
        "// Written by tools/make_icons.py; change the script and run it again rather than\n"
        "// editing these tables.\n"
        "#include \"res/icons.h\"\n\nnamespace {\n\n"
        "const uint32_t tilePalette[16] = {\n%s,\n};\n\n" % palette +
        "// Palette indices, rows top-down.\n" + table("tile32Pixels", big[0], 32) + "\n" +
        "// 1 = transparent.\n" + table("tile32Mask", big[1], 32) + "\n" +
        table("tile16Pixels", small[0], 16) + "\n" + table("tile16Mask", small[1], 16) + "\n"
        "}  // namespace\n\n"
        "const IconImage bumpIconImages[2] = {\n"
        "    {32, 32, tilePalette, tile32Pixels, tile32Mask},\n"
        "    {16, 16, tilePalette, tile16Pixels, tile16Mask},\n"
        "};\n\n"
        "// The small icon is the same picture as the large icon's 16 x 16 image.\n"
        "const IconImage smallIconImages[1] = {\n"
        "    {16, 16, tilePalette, tile16Pixels, tile16Mask},\n"
        "};\n"
    )
    with open(os.path.join(root, "res", "icons.cpp"), "w") as f:
        f.write(text)
    if len(sys.argv) == 3 and sys.argv[1] == "--hicolor":
        write_hicolor(sys.argv[2], big, small)
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        write_png(os.path.join(sys.argv[2], "icon32.png"), *big, 32, 12)
        write_png(os.path.join(sys.argv[2], "icon16.png"), *small, 16, 24)


if __name__ == "__main__":
    main()
