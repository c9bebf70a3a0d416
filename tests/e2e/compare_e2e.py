#!/usr/bin/env python3
"""refhost snapshot and refhost compare run as a plug-in author runs them (under Wine with --wine).

  compare_e2e.py --refhost R [--wine] --released SNAPSHOT
      the plug-in beside R answers exactly as the snapshot of the last release does; in a git
      checkout, the commit that last changed the snapshot also changed CHANGELOG.md.
  compare_e2e.py --refhost R [--wine] --kovask
      the plug-in against itself and against its own snapshot: exit 0; a snapshot is the
      same bytes every time; copies of its snapshot with one answer changed each exit 7
      with the line that names the change; a wrong command line and files that are no
      library or snapshot exit 2 and 3.
  compare_e2e.py --refhost R [--wine] --base FIXTURE --variant NAME --library VARIANT
      the fixture library against one of its broken variants: exit 7, and a line that names
      what the variant broke.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

import host

ARGS = None
DIFFERS = 7  # the exit code of a comparison in which an answer differs

# What each broken variant of the fixture changes, as the report's line names it. Under Wine a
# write past a buffer may come back as an access violation the host catches, natively it ends
# the process: either is named.
VARIANT_LINES = {
    "point": r"kind 1, Selector, every language: MakeCompo \(one record\): connection point 3 moved from \(4, 0\) to",
    "default": r"kind 0, Button, every language but 12: GetValCompo \(capacity 5000\): text is now \"Closed;btFalse;",
    "capacity": r"language 9: GetCompo \(.*capacity 1.*\): (crashed|now raises access violation)",
    "overrun": r"GetCompo \(capacity 5000\): text is now \"IButton;ISelector;\", was \"PFixtures;",
    "element": r"kind 1, Selector, language 9: InitParCompo \(the defaults, an element array one entry short\): "
               r"(crashed|raises access violation \(0xC0000005\) instead of the range error)",
    "x87": r"the library: GetTypOp \(no arguments\): (floating-point state is now \"changed\"|calling convention broken)",
    "slots": r"the library: RInCompo \(four zero slots\): calling convention broken by RInCompo",
    "lock": r"the library: SupImage \(on another thread, after every error above\): came back is now false",
    "deadlock": r"the library: ImagCompo and DonneCompo \(on two threads at once\): (hung|crashed)",
    "symbol": r"the library: SupImage \(every icon and symbol handed out\): bitmaps still there is now [1-9]",
    "load": r"the library: loading the library \(.*\): the new library (crashed while it loads|did not load)",
    "empty": r"every language but 12: GetCompo \(capacity 5000\): text is now \"PFixtures;IButton;ISelector;;\"",
    "long": r"every language but 12: GetCompo \(capacity 5000\): text is now \"PFixtures;IButton;ISelector xxxx",
    "surrogate": r"every language but 12: GetCompo \(capacity 5000\): text is now \"PFix.tures;IButton.;",
}


def refhost(*args):
    return host.refhost(*args)


def plugin():
    name = "Kovask.dll" if ARGS.wine else "libKovask.so"
    return os.path.join(os.path.dirname(os.path.abspath(ARGS.refhost)), name)


def report(result):
    return result.stdout.decode("utf-8") + result.stderr.decode("utf-8")


def compare(old, new, *options):
    """The exit code and the report of refhost compare (its standard output; Wine may add lines of its own
    to standard error)."""
    result = refhost("compare", old, new, "--time-limit", "10", *options)
    return result.returncode, result.stdout.decode("utf-8") + (report(result) if result.returncode not in (0, 7) else "")


def take_snapshot(folder, name="snapshot.json"):
    path = os.path.join(folder, name)
    result = refhost("snapshot", "--dll", plugin(), "--out", path)
    assert result.returncode == 0, report(result)
    return path


class Released(unittest.TestCase):
    def test_the_plugin_answers_as_the_last_release(self):
        code, text = compare(ARGS.released, plugin())
        self.assertEqual(code, 0, "the plug-in answers otherwise than the last release (MAINTAINING.md says what to "
                                  "do when the change is meant):\n" + text)

    def test_a_changed_snapshot_comes_with_its_changelog_line(self):
        folder = os.path.dirname(os.path.abspath(ARGS.released))
        git = ["git", "-C", folder]
        if subprocess.run(git + ["rev-parse"], capture_output=True).returncode != 0:
            self.skipTest("not a git checkout")
        dirty = subprocess.run(git + ["status", "--porcelain", "--", ARGS.released], capture_output=True, text=True)
        self.assertEqual(dirty.stdout, "", "the snapshot is changed but not committed: commit it with the "
                                           "CHANGELOG.md line that says why")
        last = subprocess.run(git + ["log", "-1", "--format=%H", "--", ARGS.released], capture_output=True,
                              text=True).stdout.strip()
        if not last:
            self.skipTest("the snapshot's history is not in this checkout")
        files = subprocess.run(git + ["show", "--name-only", "--format=", last], capture_output=True,
                               text=True).stdout.split()
        self.assertIn("CHANGELOG.md", files, "commit " + last + " changed the release's snapshot without a "
                                             "CHANGELOG.md line that says why")


def edited(path, folder, name, change):
    """A copy of the snapshot at `path` in which `change` has altered the answers."""
    document = json.load(open(path, encoding="utf-8"))
    change(document["answers"])
    out = os.path.join(folder, name + ".json")
    json.dump(document, open(out, "w", encoding="utf-8"))
    return out


def answers(items, call, kind=None, question=None):
    return [a for a in items if a["call"] == call and a["kind"] == kind and (question is None or a["question"] == question)]


def move_point(items):
    for a in answers(items, "MakeCompo", 3):
        a["facts"]["connection point 15"] = "(24, 58)"


def slot_one_further(items):
    for a in answers(items, "InitParCompo", 4, "the defaults"):
        a["facts"]["slot handed back"] = "s+12"


def rotary_keeps_13(items):
    for a in answers(items, "CtlValCompo", 4, 'value 0 = "13"'):
        a["facts"]["written"] = "13" + a["facts"]["written"][1:]


def french_for_1036(items):
    catalogues = answers(items, "GetCompo", None, "capacity 5000")
    english = next(a for a in catalogues if 1036 in a["languages"])
    french = next(a for a in catalogues if a["languages"] == [12])
    english["languages"].remove(1036)
    items.insert(items.index(english) + 1, dict(french, languages=[1036]))


class Kovask(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="compare-e2e-")
        cls.snapshot = take_snapshot(cls.folder)

    def test_the_same_library_twice_and_against_its_snapshot(self):
        for old, new in ((plugin(), plugin()), (plugin(), self.snapshot), (self.snapshot, self.snapshot)):
            code, text = compare(old, new)
            self.assertEqual(code, 0, text)
            self.assertRegex(text, r": \d+ questions, \d+ answers, every one the same\n$")

    def test_a_snapshot_is_the_same_bytes_every_time(self):
        again = take_snapshot(self.folder, "again.json")
        self.assertEqual(open(self.snapshot, "rb").read(), open(again, "rb").read())

    def test_each_changed_answer_is_named(self):
        cases = [
            ("moved", move_point, "kind 3, DIL switch, every language: MakeCompo (one record): connection point 15 "
                                  "moved from (23, 58) to (24, 58)"),
            ("slot", slot_one_further, "kind 4, 1c 12p, every language: InitParCompo (the defaults): hands back the "
                                       "slot s+12 instead of s+11"),
            ("rule", rotary_keeps_13, 'kind 4, 1c 12p, every language: CtlValCompo (value 0 = "13"): written is now '
                                      '"13;0;0;", was "1;0;0;"'),
            ("fallback", french_for_1036, "language 1036: GetCompo (capacity 5000): the text is now French, was "
                                          "English"),
        ]
        for name, change, line in cases:
            with self.subTest(name):
                code, text = compare(self.snapshot, edited(self.snapshot, self.folder, name, change))
                self.assertEqual(code, DIFFERS, text)
                self.assertIn("\n  " + line + "\n", text)
                self.assertRegex(text, r"answers, \d+ differ, in 1 change:\n")

    def test_json_lists_the_change(self):
        changed = edited(self.snapshot, self.folder, "json", move_point)
        result = refhost("compare", self.snapshot, changed, "--json")
        self.assertEqual(result.returncode, DIFFERS, report(result))
        document = json.loads(result.stdout.decode("utf-8"))
        self.assertEqual((document["format"], document["command"], document["same"]), (1, "compare", False))
        [change] = document["changes"]
        self.assertEqual((change["subject"], change["languages"], change["fact"], change["before"], change["after"]),
                         ("kind 3, DIL switch", "every language", "connection point 15", "(23, 58)", "(24, 58)"))

    def test_what_is_no_library_or_snapshot(self):
        text_file = os.path.join(self.folder, "notes.json")
        open(text_file, "w").write('{"format": 1, "command": "place"}')
        missing = os.path.join(self.folder, "missing.dll")
        for old, new, code in ((self.snapshot, text_file, 3), (missing, self.snapshot, 3)):
            result = refhost("compare", old, new)
            self.assertEqual(result.returncode, code, report(result))
        self.assertEqual(refhost("compare", self.snapshot).returncode, 2)
        self.assertEqual(refhost("snapshot").returncode, 2)


class Variant(unittest.TestCase):
    def test_the_variant_differs_in_what_it_broke(self):
        code, text = compare(ARGS.base, ARGS.library)
        self.assertEqual(code, DIFFERS, text)
        self.assertRegex(text, VARIANT_LINES[ARGS.variant])


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--refhost", required=True)
    parser.add_argument("--wine", action="store_true")
    parser.add_argument("--released")
    parser.add_argument("--kovask", action="store_true")
    parser.add_argument("--base")
    parser.add_argument("--variant")
    parser.add_argument("--library")
    ARGS = parser.parse_args()
    host.Args.refhost, host.Args.wine = ARGS.refhost, ARGS.wine
    case = Released if ARGS.released else Kovask if ARGS.kovask else Variant
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(case)
    return 0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
