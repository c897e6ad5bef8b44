#!/usr/bin/env python3
"""The tiles as players with a colour vision deficiency see them.

Runs the build's bin_picture (the play field with a full bin of all twelve
tile colours and the joker, composed by the game's own code, the tile
symbols off and on), puts the bin through the simulations of protanopia,
deuteranopia and tritanopia of Machado, Oliveira and Fernandes (2009,
severity 1, applied to linear sRGB), and writes for each simulation one
picture: the bin without the symbols on the left, with them on the right.
Then it measures, under each simulation and with normal vision, which pairs
of the twelve tile colours differ by less than 10 in CIEDE2000:

- the tile colour: the middle shade, which fills the face of a tile;
- without symbols: the largest difference anywhere on the two tiles as they
  lie in the bin (every shade, pixel by pixel), and the share of their
  pixels that differ by 10 or more;
- with symbols: the same with the symbols on.

    python3 scripts/colour_vision.py [BUILD_DIR [OUT_DIR]]

BUILD_DIR defaults to build/, OUT_DIR to docs/. Only the standard library;
the pictures are written as PNG. The table goes to standard output as
Markdown.
"""
import itertools
import math
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Machado et al. 2009, severity 1.0, on linear RGB.
SIMULATIONS = {
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216), (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413), (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602), (0.004733, 0.691367, 0.303900)),
}
COLOUR_NAMES = ["red", "green", "magenta", "yellow", "grey", "blue", "tan", "brown", "pink", "lime", "violet",
                "white"]
SYMBOL_NAMES = ["disc", "triangle", "square", "star", "ring", "plus", "heart", "crescent", "hourglass", "bars",
                "dots", "arrow"]

# The palette entries of the tile colours (shell/palette.h: colour k, shade s
# at 210 + 3k + s) and the rows of the tile lying in the bin on TileSurface
# (shell/sheet_regions.h: the flat frame 590 less the first row 70).
TILE_SHADES_FIRST = 210
BIN_TILE_TOP, BIN_TILE_ROWS, FRAME = 520, 36, 70
# The bin and the paddle above it on the screen, and the enlargement.
CROP = (255, 300, 345, 295)
ZOOM = 2


def read_bmp(path):
    """An 8-bit BMP as (width, height, rows of indices top down, palette of 8-bit RGB)."""
    data = open(path, "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    header = struct.unpack_from("<I", data, 14)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    if bits != 8:
        raise SystemExit(f"{path}: {bits}-bit, not 8-bit")
    colours = struct.unpack_from("<I", data, 46)[0] or 256
    palette = []
    for i in range(colours):
        b, g, r, _ = data[14 + header + 4 * i:18 + header + 4 * i]
        palette.append((r, g, b))
    stride = (width + 3) & ~3
    rows = []
    for y in range(abs(height)):
        start = offset + stride * y
        rows.append(data[start:start + width])
    if height > 0:
        rows.reverse()
    return width, abs(height), rows, palette


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b) tuples."""
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def to_linear(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def from_linear(c):
    c = min(1.0, max(0.0, c))
    c = 12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055
    return int(round(c * 255))


def simulate(rgb, matrix):
    if matrix is None:
        return rgb
    lin = [to_linear(c) for c in rgb]
    return tuple(from_linear(sum(m * v for m, v in zip(row, lin))) for row in matrix)


def lab(rgb):
    r, g, b = (to_linear(c) for c in rgb)
    x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047
    y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b
    z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116

    fx, fy, fz = f(x), f(y), f(z)
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def ciede2000(lab1, lab2):
    """Sharma, Wu and Dalal (2005), kL = kC = kH = 1."""
    L1, a1, b1 = lab1
    L2, a2, b2 = lab2
    C1, C2 = math.hypot(a1, b1), math.hypot(a2, b2)
    Cm = (C1 + C2) / 2
    G = 0.5 * (1 - math.sqrt(Cm ** 7 / (Cm ** 7 + 25 ** 7)))
    a1p, a2p = (1 + G) * a1, (1 + G) * a2
    C1p, C2p = math.hypot(a1p, b1), math.hypot(a2p, b2)
    h1p = math.degrees(math.atan2(b1, a1p)) % 360 if C1p else 0.0
    h2p = math.degrees(math.atan2(b2, a2p)) % 360 if C2p else 0.0
    dLp, dCp = L2 - L1, C2p - C1p
    if C1p * C2p == 0:
        dhp = 0.0
    elif abs(h2p - h1p) <= 180:
        dhp = h2p - h1p
    elif h2p - h1p > 180:
        dhp = h2p - h1p - 360
    else:
        dhp = h2p - h1p + 360
    dHp = 2 * math.sqrt(C1p * C2p) * math.sin(math.radians(dhp / 2))
    Lm, Cmp = (L1 + L2) / 2, (C1p + C2p) / 2
    if C1p * C2p == 0:
        hm = h1p + h2p
    elif abs(h1p - h2p) <= 180:
        hm = (h1p + h2p) / 2
    elif h1p + h2p < 360:
        hm = (h1p + h2p + 360) / 2
    else:
        hm = (h1p + h2p - 360) / 2
    T = (1 - 0.17 * math.cos(math.radians(hm - 30)) + 0.24 * math.cos(math.radians(2 * hm))
         + 0.32 * math.cos(math.radians(3 * hm + 6)) - 0.20 * math.cos(math.radians(4 * hm - 63)))
    dtheta = 30 * math.exp(-(((hm - 275) / 25) ** 2))
    Rc = 2 * math.sqrt(Cmp ** 7 / (Cmp ** 7 + 25 ** 7))
    Sl = 1 + 0.015 * (Lm - 50) ** 2 / math.sqrt(20 + (Lm - 50) ** 2)
    Sc = 1 + 0.045 * Cmp
    Sh = 1 + 0.015 * Cmp * T
    Rt = -math.sin(math.radians(2 * dtheta)) * Rc
    return math.sqrt((dLp / Sl) ** 2 + (dCp / Sc) ** 2 + (dHp / Sh) ** 2 + Rt * (dCp / Sc) * (dHp / Sh))


class Difference:
    """CIEDE2000 between two palette colours under a simulation, remembered."""

    def __init__(self, palette, matrix):
        self.lab = [lab(simulate(c, matrix)) for c in palette]
        self.known = {}

    def __call__(self, i, j):
        if i == j:
            return 0.0
        key = (min(i, j), max(i, j))
        if key not in self.known:
            self.known[key] = ciede2000(self.lab[i], self.lab[j])
        return self.known[key]


def bin_tile(tiles, k):
    """The indices of the tile of colour k lying in the bin."""
    rows = tiles[2]
    return [rows[y][FRAME * k:FRAME * (k + 1)] for y in range(BIN_TILE_TOP, BIN_TILE_TOP + BIN_TILE_ROWS)]


def tile_difference(diff, a, b):
    """Two tiles compared pixel by pixel where either is drawn: the largest
    difference, and the share of the pixels that differ by 10 or more."""
    most, pixels, apart = 0.0, 0, 0
    for row_a, row_b in zip(a, b):
        for i, j in zip(row_a, row_b):
            if i or j:
                d = diff(i, j)
                most = max(most, d)
                pixels += 1
                apart += d >= 10
    return most, 100.0 * apart / pixels


def bin_picture(frame, matrix):
    _, _, rows, palette = frame
    x0, y0, w, h = CROP
    colours = [simulate(c, matrix) for c in palette]
    out = []
    for y in range(y0, y0 + h):
        row = [colours[v] for v in rows[y][x0:x0 + w]]
        row = [p for p in row for _ in range(ZOOM)]
        out.extend([row] * ZOOM)
    return out


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    out_dir = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "docs"))
    program = os.path.join(build, "tests", "bin_picture")
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([program, tmp], check=True)
        frames = [read_bmp(os.path.join(tmp, f"frame-symbols-{n}.bmp")) for n in (0, 1)]
        tiles = [read_bmp(os.path.join(tmp, f"tiles-symbols-{n}.bmp")) for n in (0, 1)]
    palette = frames[0][3]
    gap = [(40, 40, 40)] * (8 * ZOOM)
    pictures = []
    for name, matrix in [("normal", None)] + list(SIMULATIONS.items()):
        plain, marked = bin_picture(frames[0], matrix), bin_picture(frames[1], matrix)
        if name == "normal":
            path = os.path.join(out_dir, "bin-symbols.png")
            write_png(path, len(marked[0]), len(marked), marked)
        else:
            path = os.path.join(out_dir, f"bin-{name}.png")
            rows = [a + gap + b for a, b in zip(plain, marked)]
            write_png(path, len(rows[0]), len(rows), rows)
        pictures.append(path)

    print("| vision | pair | tile colour | without symbols | with symbols |")
    print("|---|---|---|---|---|")
    for name, matrix in [("normal", None)] + list(SIMULATIONS.items()):
        diff = Difference(palette, matrix)
        below = 0
        for a, b in itertools.combinations(range(12), 2):
            face = diff(TILE_SHADES_FIRST + 3 * a + 1, TILE_SHADES_FIRST + 3 * b + 1)
            plain = tile_difference(diff, bin_tile(tiles[0], a), bin_tile(tiles[0], b))
            marked = tile_difference(diff, bin_tile(tiles[1], a), bin_tile(tiles[1], b))
            if face < 10 or plain[0] < 10 or marked[0] < 10:
                below += 1
                print(f"| {name} | {a} {COLOUR_NAMES[a]} ({SYMBOL_NAMES[a]}) / {b} {COLOUR_NAMES[b]} ({SYMBOL_NAMES[b]}) "
                      f"| {face:.1f} | {plain[0]:.1f} ({plain[1]:.0f} %) | {marked[0]:.1f} ({marked[1]:.0f} %) |")
        if below == 0:
            print(f"| {name} | none below 10 | | | |")
    print()
    for path in pictures:
        print(f"picture: {os.path.relpath(path, ROOT)}")


if __name__ == "__main__":
    main()
