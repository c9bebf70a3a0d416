#!/usr/bin/env python3
"""refhost validate run as a user runs it (under Wine with --wine).

  validate_e2e.py --refhost R [--wine] [--library L] --fails CHECK|none [--crash] [--time-limit S]
      one run against L (by default the plug-in beside R): exactly CHECK fails, every
      other check passes or is skipped for its stated reason, and --json and --log give
      the documented format; with --crash, CHECK's process crashed or hung and every other
      check is reported all the same.
  validate_e2e.py --refhost R [--wine] --command-line --readme README.md
      the options: selection, --only-failed, --list against the README's table, the exit
      codes of a wrong command line and of a missing library.
"""
import argparse
import functools
import hashlib
import json
import os
import re
import sys
import tempfile
import unittest

import host
from json_test import REFERENCE, keys_and_types

ARGS = None
KOVASK_GROUP = "kovask."
CHECKS_FAILED = 5  # the exit code of a validation in which a check failed
WINDOWS_ONLY = {"frame.exports-remove-their-slots", "frame.registers-kept"}


def refhost(*args):
    return host.refhost(*args)


def beside_refhost(name):
    return os.path.join(os.path.dirname(os.path.abspath(ARGS.refhost)), name)


def default_plugin():
    return beside_refhost("Kovask.dll" if ARGS.wine else "libKovask.so")


@functools.cache
def listed():
    """The checks as `refhost validate --list` gives them: name and strictness."""
    result = refhost("validate", "--list")
    assert result.returncode == 0, result.stderr.decode()
    rows = re.findall(r"^\s*(\S+\.\S+)\s+(\d+)\s", result.stdout.decode(), re.M)
    return {name: int(level) for name, level in rows}


def expected_skip(check, kovask):
    name = check["name"]
    if name.startswith(KOVASK_GROUP) and not kovask:
        return "not Kovask" in (check["detail"] or "")
    return name in WINDOWS_ONLY and not ARGS.wine and "32-bit Windows" in (check["detail"] or "")


def one_run():
    library = ARGS.library or default_plugin()
    fails = [] if ARGS.fails == "none" else [ARGS.fails]
    with tempfile.TemporaryDirectory() as folder:
        log = os.path.join(folder, "validate.json")
        chosen = ["--dll", library] if ARGS.library else []
        limit = ["--time-limit", ARGS.time_limit] if ARGS.time_limit else []
        result = refhost("validate", *chosen, *limit, "--json", "--log", log)
        problems = []
        expect = lambda held, problem: held or problems.append(problem)
        expect(result.returncode == (CHECKS_FAILED if fails else 0), f"exit code {result.returncode}: {result.stderr.decode()}")
        doc = json.loads(result.stdout.decode("utf-8"))
        expect(json.load(open(log, encoding="utf-8")) == doc, "the log is not the run printed")
    expect(list(doc)[:2] == ["format", "command"] and (doc["format"], doc["command"]) == (1, "validate"),
           "not the reference host's format")
    documented = set(re.findall(r"`([A-Za-z0-9]+)`", open(REFERENCE, encoding="utf-8").read()))
    for key, types in keys_and_types(doc, {}).items():
        expect(key in documented and len(types) <= 1, f"the key {key} ({sorted(types)}) is not as documented")
    digest = hashlib.sha256(open(library, "rb").read()).hexdigest()
    expect(doc["library"]["sha256"] == digest, f"library hash {doc['library']['sha256']}, not {digest}")
    expect(doc["library"]["size"] == os.path.getsize(library), "library size")
    expect(doc["machine"]["wine"] is not None if ARGS.wine else doc["machine"]["wine"] is None, "machine")
    checks = doc["checks"]
    kovask = os.path.basename(library).lower() in ("kovask.dll", "libkovask.so")
    names = [c["name"] for c in checks]
    expect(names == [n for n, level in listed().items() if level <= 5], f"checks run: {names}")
    failed = [c["name"] for c in checks if c["status"] == "failed"]
    expect(failed == fails, f"failed: {failed}, not {fails}")
    for c in checks:
        if c["status"] == "failed":
            expect(all(c[k] for k in ("detail", "expected", "got")), f"{c['name']}: failed without saying why")
            expect((c["ended"] is not None) == ARGS.crash, f"{c['name']}: ended {c['ended']}")
        elif c["status"] == "skipped":
            expect(expected_skip(c, kovask), f"{c['name']} skipped: {c['detail']}")
        else:
            expect(c["ended"] is None and c["expected"] is None and c["cases"] > 0, f"{c['name']}: {c}")
    if kovask:
        expect(all(c["status"] == "passed" for c in checks if c["name"].startswith(KOVASK_GROUP)), "kovask group")
    for problem in problems:
        print("validate:", problem, file=sys.stderr)
    print(f"validate {os.path.basename(library)}: {len(checks)} checks, failed {failed}, "
          f"{doc['summary']['seconds']:.1f} s, {len(problems)} problems")
    return 1 if problems else 0


class CommandLine(unittest.TestCase):
    def test_include_exclude_and_only_failed_choose_what_runs_and_shows(self):
        result = refhost("validate", "--include", "^palette\\.", "--exclude", "icons", "--only-failed")
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        text = result.stdout.decode("utf-8")
        self.assertNotIn("passed   palette", text)  # --only-failed shows no passed check
        self.assertRegex(text, r"\n2 checks: 2 passed, 0 failed, 0 skipped in ")
        lines = refhost("validate", "--include", "^palette\\.", "--exclude", "icons").stdout.decode()
        self.assertEqual(re.findall(r"^  passed\s+(\S+)", lines, re.M),
                         ["palette.catalogue-parses", "palette.listing-runs-to-its-end"])

    def test_the_strictness_chooses_the_checks_and_their_inputs(self):
        runs = {}
        for level in ("1", "10"):
            doc = json.loads(refhost("validate", "--strictness", level, "--include", "^(threads|text)\\.",
                                     "--json").stdout)
            runs[level] = {c["name"]: c for c in doc["checks"]}
        self.assertEqual(list(runs["1"]), ["text.capacity-never-overrun"])  # the threads run from 2
        self.assertGreater(runs["10"]["text.capacity-never-overrun"]["cases"],
                           runs["1"]["text.capacity-never-overrun"]["cases"])
        self.assertEqual(runs["10"]["threads.no-deadlock"]["status"], "passed")

    def test_the_readme_table_lists_every_check_with_its_strictness(self):
        readme = open(ARGS.readme, encoding="utf-8").read()
        rows = re.findall(r"^\| `([a-z]+\.[a-z0-9.-]+)` \| .* \| (\d+) \|$", readme, re.M)
        self.assertEqual({name: int(level) for name, level in rows}, listed())

    def test_a_wrong_command_line_and_a_missing_library_say_why(self):
        for args, code, words in ((["--strictness", "11"], 2, "--strictness"), (["--include", "("], 2, "--include"),
                                  (["--frobnicate"], 2, "--frobnicate"),
                                  (["--dll", beside_refhost("no-such.dll")], 3, "no-such.dll")):
            result = refhost("validate", *args)
            self.assertEqual(result.returncode, code, args)
            self.assertIn(words, result.stderr.decode())


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--refhost", required=True)
    parser.add_argument("--wine", action="store_true")
    parser.add_argument("--library")
    parser.add_argument("--fails")
    parser.add_argument("--crash", action="store_true")
    parser.add_argument("--time-limit")
    parser.add_argument("--command-line", action="store_true")
    parser.add_argument("--readme")
    ARGS = parser.parse_args()
    host.Args.refhost, host.Args.wine = ARGS.refhost, ARGS.wine
    if not ARGS.command_line:
        return one_run()
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(CommandLine)
    return 0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
