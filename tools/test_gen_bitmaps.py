#!/usr/bin/env python3
"""Tests of tools/gen_bitmaps.py and of the pixel maps in res/bitmaps.

Run as: python3 tools/test_gen_bitmaps.py

The generator is run as a program into a temporary folder; its outputs are read back
with this file's own parsers and compared against this file's own tables (sizes,
connection points) and against kPalette as src/platform/bitmap_source.h defines it.
"""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
from collections import Counter

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOL = os.path.join(ROOT, "tools", "gen_bitmaps.py")
SRC = os.path.join(ROOT, "res", "bitmaps")
HEADER = os.path.join(ROOT, "src", "platform", "bitmap_source.h")

# The bitmaps as the folder holds them, icons then symbols in number order, the order of
# kBitmapSources; their sizes are those of the maps. Whether a symbol's size and marks fit
# its kind is the plug-in's geometry to say: tests/bitmap_resource_test.cpp checks that.
def _number(name):
    return int(name.lstrip("IMAGC"))


_STEMS = [f[:-4] for f in os.listdir(SRC) if f.endswith(".txt")]
NAMES = (sorted((n for n in _STEMS if not n.startswith("IMAGC")), key=_number)
         + sorted((n for n in _STEMS if n.startswith("IMAGC")), key=_number))
MAGENTA = 13


def header_palette():
    with open(HEADER, encoding="utf-8") as f:
        text = f.read()
    body = re.search(r"kPalette\s*\[\s*16\s*\]\s*=\s*\{([^}]*)\}", text).group(1)
    values = [int(v, 16) for v in re.findall(r"0x([0-9A-Fa-f]+)", body)]
    assert len(values) == 16, values
    return values


def read_pixel_map(path):
    """Rows of palette indices, top row first, from a NAME.txt map."""
    with open(path, encoding="ascii") as f:
        lines = f.read().splitlines()
    rows = [line for line in lines if not line.startswith("#")]
    return [[int(ch, 16) for ch in row] for row in rows]


def parse_bmp(data):
    """Headers, palette (0xRRGGBB) and rows (top first) of a 4-bit BMP; also the
    padding bytes, which must be zero."""
    magic, file_size, _r1, _r2, offset = struct.unpack_from("<2sIHHI", data, 0)
    (info_size, width, height, planes, bpp, compression, image_size,
     _xppm, _yppm, clr_used, _clr_important) = struct.unpack_from("<IiiHHIIiiII", data, 14)
    palette = []
    for i in range(16):
        b, g, r, zero = struct.unpack_from("<BBBB", data, 54 + 4 * i)
        palette.append((r << 16) | (g << 8) | b | (zero << 24))
    row_bytes = (width * 4 + 31) // 32 * 4
    rows, padding = [], b""
    for y in range(abs(height)):
        start = offset + y * row_bytes
        raw = data[start:start + row_bytes]
        row = []
        for x in range(width):
            byte = raw[x // 2]
            row.append(byte >> 4 if x % 2 == 0 else byte & 0x0F)
        padding += raw[(width + 1) // 2:]
        rows.append(row)
    if height > 0:
        rows.reverse()  # stored bottom-up
    return {
        "magic": magic, "file_size": file_size, "offset": offset, "info_size": info_size,
        "width": width, "height": height, "planes": planes, "bpp": bpp,
        "compression": compression, "image_size": image_size, "clr_used": clr_used,
        "palette": palette, "rows": rows, "padding": padding,
        "pixel_end": offset + abs(height) * row_bytes,
    }


def run_tool(*args):
    return subprocess.run([sys.executable, TOOL] + list(args),
                          capture_output=True, text=True)


class GeneratedOutputs(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="kovask-bitmaps-")
        cls.bmp_dir = os.path.join(cls.tmp, "bmp")
        cls.cpp = os.path.join(cls.tmp, "gen", "bitmaps.cpp")
        cls.rc = os.path.join(cls.tmp, "gen", "bitmaps.rc")
        result = run_tool("--src", SRC, "--bmp-dir", cls.bmp_dir, "--cpp", cls.cpp, "--rc", cls.rc)
        if result.returncode != 0:
            raise AssertionError("generator failed: %s" % result.stderr)
        cls.maps = {name: read_pixel_map(os.path.join(SRC, name + ".txt")) for name in NAMES}
        cls.sizes = {name: (len(rows[0]), len(rows)) for name, rows in cls.maps.items()}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def bmp(self, name):
        with open(os.path.join(self.bmp_dir, name + ".bmp"), "rb") as f:
            return f.read()

    def test_bmp_headers_palette_and_pixels(self):
        palette = header_palette()
        for name in NAMES:
            with self.subTest(name=name):
                data = self.bmp(name)
                bmp = parse_bmp(data)
                width, height = self.sizes[name]
                self.assertEqual(bmp["magic"], b"BM")
                self.assertEqual(bmp["file_size"], len(data))
                self.assertEqual(bmp["offset"], 14 + 40 + 16 * 4)
                self.assertEqual(bmp["info_size"], 40)
                self.assertEqual((bmp["width"], bmp["height"]), (width, height))
                self.assertEqual((bmp["planes"], bmp["bpp"], bmp["compression"]), (1, 4, 0))
                self.assertEqual(bmp["clr_used"], 16)
                self.assertEqual(bmp["palette"], palette)
                self.assertEqual(bmp["pixel_end"], len(data))
                self.assertEqual(bmp["image_size"], len(data) - bmp["offset"])
                self.assertEqual(bmp["padding"].strip(b"\0"), b"")
                self.assertEqual(bmp["rows"], self.maps[name])

    def test_icons_are_16_pixels_square_and_one_more_than_the_symbols(self):
        icons = [n for n in NAMES if not n.startswith("IMAGC")]
        symbols = [n for n in NAMES if n.startswith("IMAGC")]
        self.assertEqual(icons, ["IMAG%d" % n for n in range(1, len(icons) + 1)])
        self.assertEqual(symbols, ["IMAGC%d" % n for n in range(2, len(icons) + 1)])
        for name in icons:
            self.assertEqual(self.sizes[name], (16, 16), name)

    def test_icon_of_kind_0_is_its_symbol_on_white(self):
        white = 15
        on_white = [[white if v == MAGENTA else v for v in row] for row in self.maps["IMAGC2"]]
        self.assertEqual(self.maps["IMAG2"], on_white)

    def test_cpp_table_holds_the_maps(self):
        gxx = shutil.which("g++")
        if not gxx:
            self.skipTest("g++ not found")
        main_cpp = os.path.join(self.tmp, "print_bitmaps.cpp")
        with open(main_cpp, "w") as f:
            f.write('#include <cstdio>\n'
                    '#include "platform/bitmap_source.h"\n'
                    'int main() {\n'
                    '    for (const auto& b : kovask::platform::kBitmapSources)\n'
                    '        std::printf("%s %d %d %s\\n", b.name, b.width, b.height, b.pixels);\n'
                    '}\n')
        exe = os.path.join(self.tmp, "print_bitmaps")
        flags = ["-std=c++20", "-Wall", "-Wextra", "-Werror", "-I", os.path.join(ROOT, "src")]
        build = subprocess.run([gxx] + flags + [main_cpp, self.cpp, "-o", exe],
                               capture_output=True, text=True)
        self.assertEqual(build.returncode, 0, build.stderr)
        out = subprocess.run([exe], capture_output=True, text=True, check=True).stdout
        expected = ["%s %d %d %s" % (name, self.sizes[name][0], self.sizes[name][1],
                                     "".join("%x" % v for row in self.maps[name] for v in row))
                    for name in NAMES]
        self.assertEqual(out.splitlines(), expected)

    def test_cpp_compiles_cleanly(self):
        compilers = [c for c in ("g++", "clang++") if shutil.which(c)]
        if not compilers:
            self.skipTest("no C++ compiler found")
        for cxx in compilers:
            with self.subTest(compiler=cxx):
                result = subprocess.run(
                    [cxx, "-std=c++20", "-Wall", "-Wextra", "-Werror", "-fsyntax-only",
                     "-I", os.path.join(ROOT, "src"), self.cpp],
                    capture_output=True, text=True)
                self.assertEqual(result.returncode, 0, result.stderr)

    def test_rc_names_every_bmp_under_french(self):
        with open(self.rc, encoding="utf-8") as f:
            lines = [l.strip() for l in f if l.strip() and not l.lstrip().startswith("//")]
        self.assertEqual(lines[0], "LANGUAGE 0x0C, 0x01")
        folder = os.path.abspath(self.bmp_dir).replace("\\", "/")
        self.assertEqual(lines[1:], ['%s BITMAP "%s/%s.bmp"' % (n, folder, n) for n in NAMES])

    def test_rc_compiles_to_french_bitmap_resources(self):
        windres = shutil.which("i686-w64-mingw32-windres") or shutil.which("windres")
        if not windres:
            self.skipTest("windres not found")
        res = os.path.join(self.tmp, "bitmaps.res")
        result = subprocess.run([windres, "-i", self.rc, "-O", "res", "-o", res],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(res, "rb") as f:
            found = {}
            for type_id, name, language, data in read_res_entries(f.read()):
                if type_id == 2:  # RT_BITMAP
                    found[name] = (language, data)
        self.assertEqual(sorted(found), sorted(NAMES))
        for name in NAMES:
            with self.subTest(name=name):
                language, data = found[name]
                self.assertEqual(language, 0x040C)
                self.assertEqual(data, self.bmp(name)[14:])  # resource = file without its file header


    def test_png_view_is_the_map_enlarged(self):
        import zlib
        palette = header_palette()
        png_dir = os.path.join(self.tmp, "png")
        result = run_tool("--src", SRC, "--png-dir", png_dir, "--scale", "3")
        self.assertEqual(result.returncode, 0, result.stderr)
        for name in ("IMAG1", "IMAGC5"):
            with self.subTest(name=name):
                with open(os.path.join(png_dir, name + ".png"), "rb") as f:
                    data = f.read()
                self.assertEqual(data[:8], b"\x89PNG\r\n\x1a\n")
                pos, chunks = 8, {}
                while pos < len(data):
                    length, kind = struct.unpack_from(">I4s", data, pos)
                    chunks[kind] = chunks.get(kind, b"") + data[pos + 8:pos + 8 + length]
                    pos += 12 + length
                width, height, depth, colour_type = struct.unpack_from(">IIBB", chunks[b"IHDR"])
                self.assertEqual((width, height, depth, colour_type),
                                 (self.sizes[name][0] * 3, self.sizes[name][1] * 3, 8, 2))
                raw = zlib.decompress(chunks[b"IDAT"])
                stride = 1 + 3 * width
                for y in range(height):
                    line = raw[y * stride:(y + 1) * stride]
                    self.assertEqual(line[0], 0)  # no filter
                    want = b"".join(palette[v].to_bytes(3, "big") * 3 for v in self.maps[name][y // 3])
                    self.assertEqual(line[1:], want, "row %d" % y)


class BmpEncoding(unittest.TestCase):
    def test_odd_width_rows_are_padded_to_four_bytes(self):
        # The seventeen bitmaps all have rows of a whole number of 32-bit words, so
        # the padding only shows on a width such as 5 (3 bytes of pixels, the last one
        # half used, then 1 byte of padding).
        sys.path.insert(0, os.path.dirname(TOOL))
        saved, sys.dont_write_bytecode = sys.dont_write_bytecode, True  # no __pycache__ in tools/
        try:
            import gen_bitmaps
        finally:
            sys.path.pop(0)
            sys.dont_write_bytecode = saved
        rows = ["0123f", "9abcd"]
        data = gen_bitmaps.bmp_bytes(gen_bitmaps.PixelMap("T", 5, 2, rows))
        bmp = parse_bmp(data)
        self.assertEqual(len(data), 14 + 40 + 64 + 2 * 4)
        self.assertEqual(bmp["image_size"], 8)
        self.assertEqual(bmp["padding"], bytes(2))  # one byte per row
        self.assertEqual(bmp["rows"], [[int(c, 16) for c in row] for row in rows])
        self.assertEqual(data[-8:], bytes([0x9A, 0xBC, 0xD0, 0, 0x01, 0x23, 0xF0, 0]))


class ResourceScript(unittest.TestCase):
    def test_a_changed_pixel_changes_the_script(self):
        # The build recompiles the resources only when the script changes: the .bmp
        # files it names are not followed by the resource compiler's dependency scan.
        with tempfile.TemporaryDirectory(prefix="kovask-bitmaps-") as tmp:
            scripts = []
            for change in (None, _replace_row("IMAGC6", 20, "d" * 32)):
                src = os.path.join(tmp, "src%d" % len(scripts))
                shutil.copytree(SRC, src)
                if change:
                    change(src)
                rc = os.path.join(tmp, "bitmaps%d.rc" % len(scripts))
                # The same .bmp folder for both, so that only the pixels differ.
                result = run_tool("--src", src, "--bmp-dir", os.path.join(tmp, "bmp"), "--rc", rc)
                self.assertEqual(result.returncode, 0, result.stderr)
                with open(rc, encoding="utf-8") as f:
                    scripts.append(f.read())
            self.assertNotEqual(scripts[0], scripts[1])


def read_res_entries(data):
    """(type, name, language, data) of each resource in a 32-bit .res file."""
    def ident(pos):
        if struct.unpack_from("<H", data, pos)[0] == 0xFFFF:
            return struct.unpack_from("<H", data, pos + 2)[0], pos + 4
        chars = []
        while True:
            unit = struct.unpack_from("<H", data, pos)[0]
            pos += 2
            if unit == 0:
                return "".join(chars), pos
            chars.append(chr(unit))

    pos = 0
    while pos + 8 <= len(data):
        size, header_size = struct.unpack_from("<II", data, pos)
        type_id, p = ident(pos + 8)
        name, p = ident(p)
        p = (p + 3) & ~3
        _version, _flags, language = struct.unpack_from("<IHH", data, p)
        if size:
            yield type_id, name, language, data[pos + header_size:pos + header_size + size]
        pos = (pos + header_size + size + 3) & ~3


def _replace_row(name, row_index, new_row):
    def mutate(folder):
        path = os.path.join(folder, name + ".txt")
        with open(path) as f:
            lines = f.read().splitlines()
        first = next(i for i, l in enumerate(lines) if not l.startswith("#"))
        if new_row is None:
            del lines[first + row_index]
        else:
            lines[first + row_index] = new_row
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
    return mutate


def _append_row(name):
    def mutate(folder):
        width = len(read_pixel_map(os.path.join(folder, name + ".txt"))[0])
        with open(os.path.join(folder, name + ".txt"), "a") as f:
            f.write("d" * width + "\n")
    return mutate


def _add(name, rows):
    def mutate(folder):
        with open(os.path.join(folder, name + ".txt"), "w") as f:
            f.write("\n".join(rows) + "\n")
    return mutate


def _remove(name):
    return lambda folder: os.remove(os.path.join(folder, name + ".txt"))


# The names one past the last icon and the last symbol: no kind has them.
_PAST_ICON = "IMAG%d" % (sum(1 for n in NAMES if not n.startswith("IMAGC")) + 1)
_PAST_SYMBOL = "IMAGC%d" % (sum(1 for n in NAMES if n.startswith("IMAGC")) + 2)


class BrokenMaps(unittest.TestCase):
    """The generator refuses a wrong map, names the file, and writes nothing."""

    CASES = [
        # (what, change to a copy of res/bitmaps, file named in the message, words in it)
        ("missing file", _remove("IMAGC4"), "IMAGC4.txt", "missing"),
        ("row too short", _replace_row("IMAG3", 5, "f" * 15), "IMAG3.txt:", "wide"),
        ("row too long", _replace_row("IMAGC5", 61, "d" * 25), "IMAGC5.txt:", "wide"),
        ("icon row missing", _replace_row("IMAG9", 0, None), "IMAG9.txt", "high"),
        ("icon row too many", _append_row("IMAG1"), "IMAG1.txt", "high"),
        ("symbol without its kind's icon", _add(_PAST_SYMBOL, ["d" * 16] * 16), _PAST_SYMBOL, "no component kind"),
        ("icon without its symbol", _add(_PAST_ICON, ["f" * 16] * 16), _PAST_SYMBOL, "missing"),
        ("a file that names no bitmap", _add("IMAGX", ["d"]), "IMAGX.txt", "no bitmap"),
        ("upper-case digit", _replace_row("IMAGC2", 3, "D" * 16), "IMAGC2.txt:", "bad pixel"),
        ("not a digit", _replace_row("IMAG9", 15, "f" * 15 + "g"), "IMAG9.txt:", "bad pixel"),
        ("comment among the rows", _replace_row("IMAG6", 8, "#" + "f" * 15), "IMAG6.txt:", "bad pixel"),
    ]

    def test_broken_maps_are_refused(self):
        for what, mutate, file_name, words in self.CASES:
            with self.subTest(what):
                with tempfile.TemporaryDirectory(prefix="kovask-bitmaps-") as tmp:
                    src = os.path.join(tmp, "src")
                    shutil.copytree(SRC, src)
                    mutate(src)
                    cpp = os.path.join(tmp, "bitmaps.cpp")
                    bmp_dir = os.path.join(tmp, "bmp")
                    result = run_tool("--src", src, "--bmp-dir", bmp_dir, "--cpp", cpp,
                                      "--rc", os.path.join(tmp, "bitmaps.rc"))
                    self.assertNotEqual(result.returncode, 0)
                    self.assertIn(file_name, result.stderr)
                    self.assertIn(words, result.stderr)
                    self.assertFalse(os.path.exists(cpp))
                    self.assertFalse(os.path.exists(bmp_dir))

    def test_the_unchanged_copy_is_accepted(self):
        # The fixture of the cases above is good as it stands, so every refusal
        # comes from the one change each case makes.
        with tempfile.TemporaryDirectory(prefix="kovask-bitmaps-") as tmp:
            src = os.path.join(tmp, "src")
            shutil.copytree(SRC, src)
            result = run_tool("--src", src, "--cpp", os.path.join(tmp, "bitmaps.cpp"))
            self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    unittest.main()
