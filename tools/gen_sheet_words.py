#!/usr/bin/env python3
"""Turns the datasheet's words (a table: one row a word, a column a language) into the
reference host's enum of words and its table of texts, and refuses a table that is not
complete: every row has a text in every language, with the same places {0}, {1}, ... in
each, and nothing that HTML would read as markup."""
import argparse
import re
import sys

PLACE = re.compile(r"\{(\d)\}")
NAME = re.compile(r"^[A-Z][A-Za-z0-9]*$")
COLUMN = re.compile(r"^(\d+) (\S.*)$")


def fail(path, line, message):
    sys.exit(f"{path}:{line}: {message}")


def read_table(path):
    """The language codes of the columns and the rows (name, texts), in file order."""
    languages, rows, names = None, [], set()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cells = line.split("\t")
            if languages is None:
                if cells[0] != "word" or not all(COLUMN.match(c) for c in cells[1:]):
                    fail(path, number, 'expected the heading "word", then "CODE Language" for each column')
                languages = [int(COLUMN.match(c).group(1)) for c in cells[1:]]
                continue
            name, texts = cells[0], cells[1:]
            if not NAME.match(name) or name in names or name == "Count":
                fail(path, number, f"{name!r}: a word needs a new name in CamelCase")
            if len(texts) != len(languages):
                fail(path, number, f"{name}: {len(texts)} texts for {len(languages)} languages")
            check_texts(path, number, name, dict(zip(languages, texts)))
            names.add(name)
            rows.append((name, texts))
    if languages is None:
        fail(path, 1, "no heading")
    return languages, rows


def check_texts(path, number, name, texts):
    places = {language: sorted(PLACE.findall(text)) for language, text in texts.items()}
    english = places.get(9, [])
    if sorted(set(english)) != [str(i) for i in range(len(set(english)))]:
        fail(path, number, f"{name}: the places are not numbered from {{0}} without a gap")
    for language, text in texts.items():
        if not text.strip():
            fail(path, number, f"{name}: no text in language {language}")
        if sorted(set(places[language])) != sorted(set(english)):
            fail(path, number, f"{name}: language {language} has places {places[language]}, English {english}")
        if any(c in text for c in '<>&"'):
            fail(path, number, f"{name}: language {language} holds a character of HTML markup")
        if "\u3002 " in text:
            fail(path, number, f"{name}: language {language} has a space after its full stop")


def cpp_literal(text):
    # The texts go in as UTF-8, as the compiler reads the file; only a backslash needs escaping.
    return '"' + text.replace("\\", "\\\\") + '"'


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--src", required=True)
    parser.add_argument("--header", required=True)
    parser.add_argument("--cpp", required=True)
    args = parser.parse_args()
    languages, rows = read_table(args.src)
    with open(args.header, "w", encoding="ascii") as f:
        f.write("// Generated from tools/refhost/examine/sheet_words.tsv.\n#pragma once\n\n")
        f.write("#include <array>\n#include <cstdint>\n\nnamespace refhost {\n\n")
        f.write("enum class Word {\n" + "".join(f"    {name},\n" for name, _ in rows) + "    Count\n};\n\n")
        f.write(f"// The languages of the table's columns, in their order.\n")
        f.write(f"inline constexpr std::array<std::uint16_t, {len(languages)}> kWordLanguages = {{")
        f.write(", ".join(str(l) for l in languages) + "};\n\n")
        f.write("// The texts of each word, a column per language.\n")
        f.write(f"extern const char* const kWordTexts[][{len(languages)}];\n\n}}  // namespace refhost\n")
    with open(args.cpp, "w", encoding="utf-8") as f:
        f.write('// Generated from tools/refhost/examine/sheet_words.tsv.\n#include "refhost/examine/sheet_word_list.h"\n\n')
        f.write(f"namespace refhost {{\n\nconst char* const kWordTexts[][{len(languages)}] = {{\n")
        for name, texts in rows:
            f.write(f"    // {name}\n    {{" + ",\n     ".join(cpp_literal(t) for t in texts) + "},\n")
        f.write("};\n\n}  // namespace refhost\n")


if __name__ == "__main__":
    main()
