#!/usr/bin/env python3
"""Tests of tools/gen_sheet_words.py: the table of the datasheet's words goes through, and a
table a translator left incomplete or broken stops the build with the row named.

Run as: python3 tools/test_gen_sheet_words.py
"""

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOL = os.path.join(ROOT, "tools", "gen_sheet_words.py")
TABLE = os.path.join(ROOT, "tools", "refhost", "examine", "sheet_words.tsv")

HEADING = "word\t9 English\t12 French\t17 Japanese\n"


def generate(table):
    """The generator's exit code, its message, and the header it wrote."""
    with tempfile.TemporaryDirectory(prefix="kovask-words-") as folder:
        src = os.path.join(folder, "words.tsv")
        with open(src, "w", encoding="utf-8") as f:
            f.write(table)
        header = os.path.join(folder, "list.h")
        run = subprocess.run([sys.executable, TOOL, "--src", src, "--header", header,
                              "--cpp", os.path.join(folder, "texts.cpp")], capture_output=True, text=True)
        written = open(header, encoding="ascii").read() if run.returncode == 0 else ""
        return run.returncode, run.stderr, written


class SheetWords(unittest.TestCase):
    def test_the_projects_table_goes_through(self):
        with open(TABLE, encoding="utf-8") as f:
            code, message, header = generate(f.read())
        self.assertEqual(code, 0, message)
        self.assertIn("{1, 4, 7, 9, 10, 12, 13, 16, 17, 22, 25, 33, 57}", header)

    def test_a_complete_row_becomes_a_word(self):
        code, message, header = generate(HEADING + "Greeting\tHello {0}\tBonjour {0}\tこんにちは{0}\n")
        self.assertEqual(code, 0, message)
        self.assertIn("    Greeting,\n    Count\n", header)

    def test_a_broken_table_is_refused_with_its_row(self):
        cases = [
            ("Greeting\tHello\tBonjour\n", "2 texts for 3 languages"),
            ("Greeting\tHello\t \tこんにちは\n", "no text in language 12"),
            ("Greeting\tHello {0}\tBonjour\tこんにちは{0}\n", "language 12 has places"),
            ("Greeting\tHello {1}\tBonjour {1}\tこんにちは{1}\n", "not numbered from {0}"),
            ("Greeting\tHello <b>\tBonjour\tこんにちは\n", "markup"),
            ("Greeting\tHi.\tSalut.\tはい。 いいえ。\n", "space after its full stop"),
            ("Greeting\tHi\tSalut\tはい\nGreeting\tHi\tSalut\tはい\n", "a new name"),
            ("greeting\tHi\tSalut\tはい\n", "a new name"),
        ]
        for rows, expected in cases:
            with self.subTest(expected):
                code, message, _ = generate(HEADING + rows)
                self.assertNotEqual(code, 0)
                self.assertIn(expected, message)
                self.assertRegex(message, r"words\.tsv:\d+: ")


if __name__ == "__main__":
    unittest.main()
