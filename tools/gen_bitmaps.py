#!/usr/bin/env python3
"""Build the plug-in's bitmaps from their pixel maps.

The pixel maps in res/bitmaps/NAME.txt are the one source of the bitmaps: every
such file is one bitmap, the palette icons IMAG1, IMAG2, ... (the page, then one
per component kind) and the symbols IMAGC2, IMAGC3, ... (one per kind). Each file
starts with optional comment lines ("#" in the first column), followed by the
rows of the bitmap, all of one width; the rows give its size, which for a symbol
the plug-in's kinds table must match (the tests compare them). An icon is 16 x 16.
Every character is one lowercase hexadecimal digit naming an entry of the
standard 16-colour palette (the order of kPalette in src/platform/bitmap_source.h).

From them this tool writes, on request:
  --bmp-dir DIR   DIR/NAME.bmp, uncompressed 4-bit bitmaps for the Windows resources
  --rc FILE       a resource script fragment that names those .bmp files (needs --bmp-dir)
  --cpp FILE      the kBitmapSources table of the POSIX layer
  --png-dir DIR   DIR/NAME.png, enlarged by --scale, for looking at the drawings

Standard library only, so that every build machine can run it.
"""

import argparse
import os
import re
import struct
import sys
import zlib

ICON_SIZE = 16
ICON = re.compile(r"IMAG([1-9][0-9]*)$")
SYMBOL = re.compile(r"IMAGC([1-9][0-9]*)$")

# The standard 16-colour palette as (red, green, blue), in index order.
PALETTE = (
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0x80, 0x80, 0x80),
    (0xC0, 0xC0, 0xC0), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
)

HEX_DIGITS = "0123456789abcdef"


class MapError(Exception):
    """A pixel map that is missing or malformed."""


class PixelMap:
    def __init__(self, name, width, height, rows):
        self.name = name
        self.width = width
        self.height = height
        self.rows = rows  # list of `height` strings of `width` hex digits, top row first

    def index(self, x, y):
        return HEX_DIGITS.index(self.rows[y][x])


def read_map(path, name):
    """Reads one pixel map and checks its rows and alphabet; an icon must be 16 x 16."""
    try:
        with open(path, "r", encoding="ascii", newline="") as f:
            text = f.read()
    except FileNotFoundError:
        raise MapError("%s: missing pixel map of %s" % (path, name)) from None
    except UnicodeDecodeError:
        raise MapError("%s: not plain ASCII text" % path) from None
    except OSError as e:
        raise MapError("%s: cannot read: %s" % (path, e.strerror or e)) from None

    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()  # the newline that ends the last row
    lines = [line[:-1] if line.endswith("\r") else line for line in lines]

    first = 0
    while first < len(lines) and lines[first].startswith("#"):
        first += 1
    rows = lines[first:]
    if not rows or not rows[0]:
        raise MapError("%s: %s has no rows of pixels" % (path, name))
    width, height = len(rows[0]), len(rows)
    if ICON.match(name) and (width, height) != (ICON_SIZE, ICON_SIZE):
        raise MapError("%s: the icon %s is %d x %d pixels, not %d pixels wide and high"
                       % (path, name, width, height, ICON_SIZE))
    for i, row in enumerate(rows):
        line_no = first + i + 1
        if len(row) != width:
            raise MapError("%s:%d: %s is %d pixels wide (its first row), this row has %d characters"
                           % (path, line_no, name, width, len(row)))
        for col, ch in enumerate(row):
            if ch not in HEX_DIGITS:
                raise MapError("%s:%d:%d: bad pixel %r (expected one of %s)"
                               % (path, line_no, col + 1, ch, HEX_DIGITS))
    return PixelMap(name, width, height, rows)


def bitmap_names(src_dir):
    """The bitmaps the folder holds, icons then symbols, each in number order. The icons
    run from IMAG1 without a gap and the symbols from IMAGC2, one fewer than the icons:
    one icon for the page and one icon and one symbol for each component kind."""
    try:
        stems = [f[:-4] for f in os.listdir(src_dir) if f.endswith(".txt")]
    except OSError as e:
        raise MapError("%s: cannot list the pixel maps: %s" % (src_dir, e.strerror or e)) from None
    icons = sorted(int(m.group(1)) for m in map(ICON.match, stems) if m)
    symbols = sorted(int(m.group(1)) for m in map(SYMBOL.match, stems) if m)
    strangers = sorted(s for s in stems if not ICON.match(s) and not SYMBOL.match(s))
    if strangers:
        raise MapError("%s: %s.txt is no bitmap's name (IMAGn or IMAGCn)" % (src_dir, strangers[0]))
    kinds = len(icons) - 1
    for name, have, want in (("IMAG", icons, range(1, kinds + 2)), ("IMAGC", symbols, range(2, kinds + 2))):
        for n in want:
            if n not in have:
                raise MapError("%s: missing pixel map of %s%d (%s.txt)" % (src_dir, name, n, name + str(n)))
        for n in have:
            if n not in want:
                raise MapError("%s: %s%d has no component kind: there are %d icons, so %d symbols"
                               % (src_dir, name, n, len(icons), kinds))
    return ["IMAG%d" % n for n in icons] + ["IMAGC%d" % n for n in symbols]


def read_all(src_dir):
    return [read_map(os.path.join(src_dir, name + ".txt"), name) for name in bitmap_names(src_dir)]


def bmp_bytes(pm):
    """An uncompressed 4-bit BMP: file header, BITMAPINFOHEADER, 16 RGBQUADs, rows bottom-up."""
    row_bytes = ((pm.width * 4 + 31) // 32) * 4
    pixel_bytes = bytearray()
    for y in range(pm.height - 1, -1, -1):
        row = bytearray(row_bytes)
        for x in range(pm.width):
            value = pm.index(x, y)
            if x % 2 == 0:
                row[x // 2] |= value << 4
            else:
                row[x // 2] |= value
        pixel_bytes += row
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII",
                       40, pm.width, pm.height,  # positive height: bottom-up rows
                       1, 4,                     # planes, bits per pixel
                       0, len(pixel_bytes),      # BI_RGB, image size
                       0, 0,                     # resolution not given
                       16, 0)                    # colours used, all important
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixel_bytes), 0, 0, offset)
    return header + info + palette + bytes(pixel_bytes)


def png_bytes(pm, scale):
    """An 8-bit RGB PNG of the bitmap, each pixel drawn as a scale x scale square."""
    raw = bytearray()
    for y in range(pm.height):
        line = bytearray([0])  # filter type None
        for x in range(pm.width):
            line += bytes(PALETTE[pm.index(x, y)]) * scale
        raw += bytes(line) * scale

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    ihdr = struct.pack(">IIBBBBB", pm.width * scale, pm.height * scale, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def cpp_text(maps):
    out = [
        "// Generated by tools/gen_bitmaps.py from res/bitmaps/*.txt. Do not edit.",
        '#include "platform/bitmap_source.h"',
        "",
        "namespace kovask::platform {",
        "namespace {",
        "",
        "const BitmapSource kTable[] = {",
    ]
    for pm in maps:
        out.append('    {"%s", %d, %d,' % (pm.name, pm.width, pm.height))
        for i, row in enumerate(pm.rows):
            out.append('     "%s"%s' % (row, "}," if i == pm.height - 1 else ""))
    out += [
        "};",
        "",
        "}  // namespace",
        "",
        "const std::span<const BitmapSource> kBitmapSources{kTable};",
        "",
        "}  // namespace kovask::platform",
        "",
    ]
    return "\n".join(out)


def rc_text(maps, bmp_dir):
    folder = os.path.abspath(bmp_dir).replace("\\", "/")
    # The resource compiler's dependency scan does not follow BITMAP files, so the script
    # carries a checksum of the pixels: a changed drawing changes the script, and the
    # build compiles the resources again.
    pixels = zlib.crc32(b"".join(bmp_bytes(pm) for pm in maps)) & 0xFFFFFFFF
    out = [
        "// Generated by tools/gen_bitmaps.py from res/bitmaps/*.txt. Do not edit.",
        "// Pixels: crc32 %08x" % pixels,
        "LANGUAGE 0x0C, 0x01",
    ]
    for pm in maps:
        out.append('%s BITMAP "%s/%s.bmp"' % (pm.name, folder, pm.name))
    out.append("")
    return "\n".join(out)


def write_if_changed(path, data):
    """Writes `data` (bytes) to `path` unless the file already holds exactly that, so
    that an unchanged output keeps its time stamp and triggers no rebuild."""
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Build the plug-in's bitmaps from their pixel maps.")
    parser.add_argument("--src", default=os.path.join(here, "..", "res", "bitmaps"),
                        help="folder of the NAME.txt pixel maps (default: res/bitmaps)")
    parser.add_argument("--bmp-dir", help="write NAME.bmp files into this folder")
    parser.add_argument("--cpp", help="write the kBitmapSources table to this .cpp file")
    parser.add_argument("--rc", help="write a resource script fragment naming the .bmp files")
    parser.add_argument("--png-dir", help="write enlarged NAME.png files into this folder")
    parser.add_argument("--scale", type=int, default=8, help="enlargement of the PNGs (default 8)")
    args = parser.parse_args(argv)

    if not (args.bmp_dir or args.cpp or args.rc or args.png_dir):
        parser.error("nothing to do: give --bmp-dir, --cpp, --rc or --png-dir")
    if args.rc and not args.bmp_dir:
        parser.error("--rc names the .bmp files and so needs --bmp-dir")
    if args.scale < 1:
        parser.error("--scale must be at least 1")

    try:
        maps = read_all(args.src)
    except MapError as e:
        print("gen_bitmaps: error: %s" % e, file=sys.stderr)
        return 1

    outputs = []
    if args.bmp_dir:
        outputs += [(os.path.join(args.bmp_dir, pm.name + ".bmp"), bmp_bytes(pm)) for pm in maps]
    if args.rc:
        outputs.append((args.rc, rc_text(maps, args.bmp_dir).encode("utf-8")))
    if args.cpp:
        outputs.append((args.cpp, cpp_text(maps).encode("ascii")))
    if args.png_dir:
        outputs += [(os.path.join(args.png_dir, pm.name + ".png"), png_bytes(pm, args.scale))
                    for pm in maps]
    for path, data in outputs:
        try:
            write_if_changed(path, data)
        except OSError as e:
            print("gen_bitmaps: error: %s: cannot write: %s" % (path, e.strerror or e), file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
