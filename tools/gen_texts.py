#!/usr/bin/env python3
"""Turns res/texts.txt into the Windows string table (.rc) and the native table (.cpp)."""
import argparse
import re
import sys

LINE = re.compile(r'^(\d+) (\d+) "(.*)"$')


def read_texts(path):
    texts = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            m = LINE.match(line)
            if not m:
                sys.exit(f"{path}:{number}: expected LANGUAGE NUMBER \"TEXT\"")
            ident = int(m.group(1)) * 1000 + int(m.group(2))
            if ident in texts:
                sys.exit(f"{path}:{number}: text {ident} given twice")
            texts[ident] = m.group(3)
    return texts


def rc_literal(text):
    # Resource compilers double a quote; every other unit goes as an escape so that the
    # file's own encoding cannot matter.
    return 'L"' + "".join(f"\\x{ord(c):04x}" if ord(c) < 0x10000 else "" for c in text) + '"'


def cpp_literal(text):
    out = []
    for c in text:
        code = ord(c)
        if 0x20 <= code < 0x7F and c not in '"\\?':
            out.append(c)
        else:
            out.append(f"\\u{code:04x}" if code < 0x10000 else f"\\U{code:08x}")
    return 'u"' + "".join(out) + '"'


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--src", required=True)
    parser.add_argument("--rc")
    parser.add_argument("--cpp")
    args = parser.parse_args()
    texts = read_texts(args.src)
    if args.rc:
        with open(args.rc, "w", encoding="ascii") as f:
            # Every block carries English (United States), 1033: the number picks the language.
            f.write("LANGUAGE 0x09, 0x01\nSTRINGTABLE\nBEGIN\n")
            for ident in sorted(texts):
                f.write(f"  {ident}, {rc_literal(texts[ident])}\n")
            f.write("END\n")
    if args.cpp:
        with open(args.cpp, "w", encoding="ascii") as f:
            f.write('// Generated from res/texts.txt.\n#include "platform/native_texts.h"\n\n')
            f.write("namespace kovask::platform {\n\nconst NativeText kNativeTexts[] = {\n")
            for ident in sorted(texts):
                f.write(f"    {{{ident}, {cpp_literal(texts[ident])}}},\n")
            f.write("};\n\nconst std::size_t kNativeTextCount = sizeof(kNativeTexts) / sizeof(kNativeTexts[0]);\n")
            f.write("\n}  // namespace kovask::platform\n")


if __name__ == "__main__":
    main()
