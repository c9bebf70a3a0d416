#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target into fuzz/corpus/<target>/.

A target reads its numbers from the end of the input (FuzzedDataProvider takes integers
from the back) and its text from the front, so a seed is built field by field in the
order the target reads them and laid out the same way. The seeds are the cases the
tests care about: the catalogue and schema in a few languages and capacities, the value
lists of each kind, the expansions of each family, tables with and without the
value-text library.
"""
import hashlib
import os
import re
import struct
import sys


def host_languages():
    """The thirteen language codes, as the host simulator lists them."""
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "hostsim", "languages.h")
    with open(header, encoding="utf-8") as f:
        codes = re.search(r"kLanguages = \{([0-9, ]+)\}", f.read()).group(1)
    return [int(code) for code in codes.split(",")]


def host_kind_count():
    """The number of kinds, the rows of the host simulator's kinds."""
    table = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "hostsim", "expected_kinds.cpp")
    with open(table, encoding="utf-8") as f:
        return len(re.findall(r"\{\.kind = \d+,", f.read()))


LANGUAGES = host_languages()
KINDS = host_kind_count()
# The bounds the targets draw within: a kind or the two past them, a palette entry from -2
# to two past the last, a listing line to two past the identity line.
KIND_HIGH = KINDS + 1
ENTRY_HIGH = KINDS + 2
LINE_HIGH = KINDS + 3


class Seed:
    def __init__(self):
        self.tail = []  # bytes in the order they are consumed
        self.text = b""

    def int(self, value, low, high):
        span = high - low
        count = 0
        while count < 8 and (span >> (8 * count)) > 0:
            count += 1
        x = value - low
        for i in reversed(range(count)):
            self.tail.append((x >> (8 * i)) & 0xFF)
        return self

    def u8(self, v):
        return self.int(v, 0, 0xFF)

    def u16(self, v):
        return self.int(v, 0, 0xFFFF)

    def u32(self, v):
        return self.int(v & 0xFFFFFFFF, 0, 0xFFFFFFFF)

    def i32(self, v):
        return self.int(v, -(2**31), 2**31 - 1)

    def u64(self, v):
        return self.int(v, 0, 2**64 - 1)

    def bool(self, v):
        return self.u8(1 if v else 0)

    def language(self, code):
        if code in LANGUAGES:
            return self.bool(False).int(LANGUAGES.index(code), 0, len(LANGUAGES) - 1)
        return self.bool(True).u16(code)

    def capacity(self, value, size):
        if value == -(2**31):
            return self.int(0, 0, 7)
        if value < 0:
            return self.int(1, 0, 7).int(value, -(2**31), 0)
        return self.int(2, 0, 7).int(value, 0, size)

    def units(self, text):
        """The text the targets decode: ASCII as bytes, runs as 0xFE n, others as 0xFF lo hi."""
        out = b""
        for ch in text:
            code = ord(ch)
            out += bytes([code]) if code < 0xF0 else bytes([0xFF, code & 0xFF, code >> 8])
        self.text += out
        return self

    def run(self, count):
        self.text += bytes([0xFE, count])
        return self

    def data(self):
        return self.text + bytes(reversed(self.tail))


def ctlvalcompo(kind, values, library=0, language=9, terminated=True, capacity=None, run=None, answer=0):
    s = Seed().int(library, 0, 9)
    if 0 <= kind <= KIND_HIGH:
        s.bool(True).int(kind, 0, KIND_HIGH)
    else:
        s.bool(False).u32(kind)
    s.language(language).bool(terminated).int(1, 0, 3)
    if capacity is None:
        s.int(0, 0, 3).u32(0)
    elif capacity < 0:
        s.int(3, 0, 3).u32(1 if capacity != -(2**31) else 0)
    else:
        s.int(2, 0, 3).u32(capacity)
    s.int(answer, 0, 5).u32(0x5EED)
    if run:
        head, count, rest = run
        s.units(head).run(count).units(rest)
    else:
        s.units(values)
    return s


def text_target(units, capacity, language, text="", kind=None, line=None, fill=None):
    s = Seed()
    if line is not None:
        s.bool(True).int(line, -2, LINE_HIGH) if -2 <= line <= LINE_HIGH else s.bool(False).i32(line)
    if kind is not None:
        s.bool(True).int(kind, 0, KIND_HIGH) if kind <= KIND_HIGH else s.bool(False).u32(kind)
    top = 120 if line is not None else 300 if kind is not None else 400
    s.int(units, 1, top).capacity(capacity, units).language(language)
    if fill is not None:
        s.u8(fill)
    return s.u32(0xC0FFEE).units(text)


def typecompovisual(kind, position, language=9):
    s = Seed()
    s.bool(True).int(kind, 0, KIND_HIGH) if kind <= KIND_HIGH else s.bool(False).u16(kind)
    return s.language(language).u8(0x20).u8(0x6B).u32(7).units(position)


def pelectro(entries, counted=None, form=0, window=0, language=9, earlier=0):
    names = ["pelmorad.dll", "PELMORAD.DLL", "PelMorad.Dll", "pelmorad.dll ", "c:\\pelmorad.dll", "kovask.dll",
             "pelmorad.dl", "pelmorad.dll\0x.dll", "pelmorad.dll12345", "p\u00c9lmorad.dll"]
    s = Seed().int(earlier, 0, 3).bool(True).language(12).int(len(entries), 0, 6)
    for name, handle in entries:
        s.int(1, 0, 5).int(names.index(name), 0, 9)
        s.int(handle, 0, 5)
        if handle == 1:
            s.u8(3)
    s.int(len(entries) if counted is None else counted, 0, len(entries))
    return s.int(form, 0, 7).int(window, 0, 2).language(language).u32(1)


def records(operation, kinds, counted=None, index=0, form=0, language=9, with_points=1, entry=None):
    s = Seed().int(operation, 0, 5).int(len(kinds), 0, 4)
    s.int(len(kinds) if counted is None else counted, 0, len(kinds)).int(form, 0, 7)
    s.bool(True).int(index, 0, 5) if index <= 5 else s.bool(False).u16(index)
    s.language(language).language(12).u8(with_points).u32(3)
    for kind in kinds:
        s.u8(0x33).bool(True).int(kind, 0, KIND_HIGH)
    if entry is not None:
        s.bool(True).int(entry, -2, ENTRY_HIGH) if -2 <= entry <= ENTRY_HIGH else s.bool(False).i32(entry)
    return s


TEXTS = ["0", "1", "5", "12", "0.5", "-3", "1k", "", "true", "false", "abc", "1e400", "2,5 V", "1234567890123456"]


def initparcompo(kind, texts=(), given=None, elements=16, counted=None, slot=0, counter=0, use_given=None,
                 components=1, index=0, lacks=False, answer=0, unaligned=0):
    s = Seed().int(15 if lacks else 0, 0, 15)
    s.u8(1 if (given is not None if use_given is None else use_given) else 0)
    if given is None:
        s.int(5, 0, 5)
    else:
        s.int(0, 0, 5).int(len(given), 0, 24)
    s.i32(1).int(components, 0, 3).int(index, 0, 4).int(0, 0, 255).int(elements, 0, 40)
    s.int(elements if counted is None else counted, 0, elements).int(slot, 0, 42)
    s.bool(True).u16(counter).language(9).language(12).u8(0xAB).int(answer, 0, 5)
    s.int(unaligned, 0, 1).int(unaligned, 0, 1).u32(9)
    for value in given or []:
        s.int(1, 0, 5).u64(struct.unpack("<Q", struct.pack("<d", value))[0])
    for _ in range(components):
        s.bool(True).int(kind, 0, KIND_HIGH)
        for t in range(20):
            s.int(1, 0, 3).int(TEXTS.index(texts[t] if t < len(texts) else ""), 0, len(TEXTS) - 1)
    return s


def corpus():
    yield "ctlvalcompo", [
        ctlvalcompo(1, "1;2;V1;A1;"), ctlvalcompo(0, "2;-3;12;0.5;"), ctlvalcompo(0, "1;abc;1kV;-1;"),
        ctlvalcompo(0, "1;0;0;0;extra;"), ctlvalcompo(3, "True;true;false;x;false;false;false;false;10;1m;"),
        ctlvalcompo(4, "12;5;1;"), ctlvalcompo(4, "13;0;0;"), ctlvalcompo(7, "4;1;1;"), ctlvalcompo(6, " 3;1;1;"),
        ctlvalcompo(2, "0;5;10;1"), ctlvalcompo(9, "a;b;c"), ctlvalcompo(5, "3;1;1;xyz;"), ctlvalcompo(0, "abc"),
        ctlvalcompo(0, "1;5;0;0;", library=8), ctlvalcompo(0, "1;5;0;0;", library=9),
        ctlvalcompo(0, "1;5;0;0;", library=8, answer=4), ctlvalcompo(0, "1;5;0;0;", library=9, answer=5),
        ctlvalcompo(0, "1;5;10;2;", capacity=5), ctlvalcompo(0, "1;5;0;0;", capacity=-1),
        ctlvalcompo(4, "", run=("1;1", 209, ";0;")), ctlvalcompo(0, "1;5e-400;0;0;", terminated=False),
        ctlvalcompo(5, "2147483648;1;1;", language=1036)]
    yield "getcompo", [text_target(400, 400, 9), text_target(14, 14, 9), text_target(5, 1, 9),
                       text_target(200, 200, 22), text_target(200, 200, 1036), text_target(8, 0, 9, "XXXX"),
                       text_target(8, -(2**31), 12)]
    yield "getvalcompo", [text_target(300, 300, 9, kind=k) for k in (0, 3, 5)] + [
        text_target(10, 10, 9, kind=4), text_target(1, 1, 9, kind=2), text_target(100, 100, 12, kind=2),
        text_target(20, 20, 9, "keep", kind=8), text_target(20, 0, 9, kind=1), text_target(20, -5, 9, kind=0xFFFFFFFF)]
    yield "printcompo", [text_target(120, 120, 9, line=n, fill=0x11) for n in (0, 4, 9, 10)] + [
        text_target(3, 3, 9, line=1, fill=0x22), text_target(8, 8, 9, line=-1, fill=0), text_target(8, 0, 9, line=2, fill=3),
        text_target(60, 60, 22, line=5, fill=9)]
    yield "pelectro", [pelectro([("kovask.dll", 1), ("PELMORAD.DLL", 2)]), pelectro([("kovask.dll", 1), ("pelmorad.dll", 0)]),
                       pelectro([("pelmorad.dll", 4), ("kovask.dll", 0)]),
                       pelectro([("pelmorad.dll", 2), ("pelmorad.dll", 3)]), pelectro([], form=6), pelectro([], form=7),
                       pelectro([("pelmorad.dll ", 2), ("c:\\pelmorad.dll", 2)]), pelectro([("pelmorad.dll12345", 2)]),
                       pelectro([("pelmorad.dll\0x.dll", 4)], window=1, earlier=1), pelectro([("kovask.dll", 0)], counted=0)]
    yield "typecompovisual", [typecompovisual(5, ""), typecompovisual(7, "", 10), typecompovisual(1, "1"),
                              typecompovisual(0, "0"), typecompovisual(3, "1"), typecompovisual(12, "1"),
                              typecompovisual(0, "1234567890123456"), typecompovisual(2, "2147483648"),
                              typecompovisual(0, " -12"), typecompovisual(1, "1.5")]
    yield "initparcompo", [
        initparcompo(0, ["1", "5", "12", "0.5"], elements=4, counter=10), initparcompo(3, ["true", "false"], elements=13, slot=5),
        initparcompo(4, ["5"], elements=19, slot=7, counter=100), initparcompo(5, ["5"], elements=19, slot=7, counter=100),
        initparcompo(6, [], elements=12), initparcompo(7, [], elements=12), initparcompo(2, [], elements=8, counted=7),
        initparcompo(0, given=[8.0], elements=2), initparcompo(0, given=[2.5, 1.0], elements=2),
        initparcompo(0, given=[], elements=2), initparcompo(0, use_given=True, elements=2),
        initparcompo(0, use_given=True, elements=2, answer=5), initparcompo(0, lacks=True, answer=4),
        initparcompo(0, ["1", "5", "12", "0.5"], elements=4, counter=10, unaligned=1),
        initparcompo(1, given=[1.0, 1.0, 5.0], elements=6), initparcompo(0, lacks=True),
        initparcompo(4, elements=3, counter=65530), initparcompo(0, components=1, index=1)]
    yield "records", [records(0, [3]), records(0, [5, 9]), records(1, [0], index=0), records(2, [4, 4], index=1),
                      records(0, [1, 2], index=2), records(0, [], form=6), records(1, [0], form=7),
                      records(3, [9]), records(3, [5]), records(4, [3], with_points=0), records(4, [6], with_points=1),
                      records(4, [11]), records(0, [0, 0, 0], counted=1, index=1)] + [
                      records(5, [], entry=e) for e in (0, 8, 9, -1, 2**31 - 1, -(2**31))]
    yield "allocation", [allocation(n, w, text="0;12 V;x;") for w in range(5) for n in (1, 2, 5)]
    yield "identity", [identity([255] * 5), identity([0, 1, 3, 256, 257]), identity([20, 2, 5, 100, 6]),
                       identity([0xFFFFFFFF, 511, 19, 0, 5])]
    # Texts a library may write: catalogues and schemas as the host reads them, an empty
    # entry, a name of 3,000 units (a run of 125 × 24), lone surrogates, a pair, words to wrap,
    # letters of two bytes in UTF-8.
    yield "readers", [Seed().units(t) for t in (
        "PCommutators;I2 NO/NC switch;IDIL switch;I1c 12p;", "Position;it1;;Max. voltage;ft0;Volts;Max. current;ft0;A;",
        "PFixtures;IButton;ISelector;;", ";;", "", "P;I;", "Clo\udc00sed;btfals\ud800;;Max. current;ft0;A\ud800;",
        "PFix\udc00tures;IButton\ud800;ISel\ud800\ud800ector;", "PSmile;I\ud83d\ude00 face;", "\ud800",
        "PPage;I" + "a few words " * 20 + ";", "\u00d0Fixtures;I\u00e9l\u00e9ment;")] + [Seed().units("PFixtures;IButton;ISelector x").run(125).units(";")]


def identity(maxima):
    s = Seed()
    for m in maxima:
        s.bool(True).int(m, 0, 300) if m <= 300 else s.bool(False).u32(m)
    return s.u32(5)


def allocation(nth, which, units=200, capacity=200, kind=4, line=2, text=""):
    s = Seed().int(nth, 1, 48).int(which, 0, 4).language(12).int(units, 1, 300).int(capacity, 1, units)
    return s.int(kind, 0, KIND_HIGH).int(line, -1, LINE_HIGH).units(text)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    for target, seeds in corpus():
        folder = os.path.join(root, target)
        os.makedirs(folder, exist_ok=True)
        for old in os.listdir(folder):
            # Seeds are named by 16 hexadecimal digits of their SHA-1; the inputs that longer
            # runs found and libFuzzer's -merge=1 kept carry the whole of it, and stay.
            if re.fullmatch(r"[0-9a-f]{16}", old):
                os.remove(os.path.join(folder, old))
        for seed in seeds:
            data = seed.data()
            with open(os.path.join(folder, hashlib.sha1(data).hexdigest()[:16]), "wb") as f:
                f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
