#!/usr/bin/env python3
"""refhost validate run as a user runs it (under Wine with --wine).

  validate_e2e.py --refhost R [--wine] [--library L] --fails CHECK[,CHECK]|none [--crash [CHECK]]
                  [--time-limit S] [--fault NAME] [--exclude REGEX]
      one run against L (by default the plug-in beside R): exactly the CHECKs fail, every
      other check passes or is skipped for its stated reason, --json and --log give the
      documented format, the JUnit report one test case per check with the failures and
      skips marked, the log in the system's line ends, and the run's scratch folder is gone; with --crash, the failed
      checks' processes (or that of the CHECK named) crashed or hung, every other check is
      reported all the same, and the summary names the cause and the checks it stopped.
      --fault runs the fixture with that fault (FIXTURE_FAULT); --exclude leaves checks
      out as refhost's own option does.
  validate_e2e.py --refhost R [--wine] --command-line --checks-table docs/validate-checks.md
      the options: selection, --only-failed, --list against the table of checks in the
      docs, the exit codes of a wrong command line and of a missing library.
"""
import argparse
import fcntl
import functools
import hashlib
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree
from concurrent.futures import ThreadPoolExecutor

import host
from json_test import REFERENCE, keys_and_types

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import gen_checks_table  # noqa: E402  (tools/ beside tests/)

ARGS = None
KOVASK_GROUP = "kovask."
CHECKS_FAILED = 5  # the exit code of a validation in which a check failed
NOTHING_CHECKED = 6  # ... in which no check ran to a verdict
CANNOT_SERVE = 3  # ... whose library or value-text library cannot be used
WINE_DEBUG_LINE = re.compile(r"^[0-9a-f]{4}:(err|fixme|warn|trace):")  # Wine's own, not refhost's
WINDOWS_ONLY = {"frame.exports-remove-their-slots", "frame.registers-kept", "values.read-as-defined",
                "values.read-by-their-bits"}
CUT_AT_ONE = ("the process ended during: GetCompo, language 9, capacity 1, into a buffer of exactly that size: "
              "wrote past the end of a buffer of capacity 1")
# What the report says of a check whose process ended, in the runs where the call it ended in
# is known: (fixture variant, fault) -> the check, its detail with the step a user reads (a
# pattern where the threads' timing chooses the calls), and whether the process ends only
# natively.
ENDED_AT = {
    ("capacity", None): ("text.capacity-never-overrun", CUT_AT_ONE, False),
    ("overrun", None): ("text.capacity-never-overrun", CUT_AT_ONE, False),
    (None, "identity-no-modulo"): (
        "identity.well-formed", "the process ended during: Identity, each pair with length 256 into as many bytes "
        "and one", False),
    ("element", None): (
        "items.expansion-inside-the-array", "the process ended during: InitParCompo, item 1, one entry short: "
        "4 entries", True),
    (None, "value-check-writes-past-zero"): (
        "text.capacity-never-overrun", "the process ended during: CtlValCompo on the defaults of item 0, capacity 0, "
        "into a buffer of exactly that size: wrote past the end of a buffer of capacity 0", True),
    (None, "vector-constant-counted"): (
        "items.vector-given-back", "the process ended during: InitParCompo of item 0 building its own vector, passed "
        "a constant vector (reference count -1 on a read-only page)", True),
    ("deadlock", None): ("threads.no-deadlock", re.compile(
        r"no new step for 10 s \(a hang or a deadlock\); last step: after the run's end, still in a call: "
        r"thread [1-4] in [A-Z].*"), False),
}


# What the report says of a check that a fault fails, word for word, where the words come
# from code of their own (the problems a broken call left, a listing line's numbers, what a
# trap came out as): fault -> (check, detail, got, under Wine only).
FAILED_WITH = {
    "x87-stack": ("frame.floating-point-kept", "GetTypOp",
                  "values left on the x87 stack (tag word 0x3FFF, not 0xFFFF), by GetTypOp", False),
    "listing-first-number": ("palette.listing-runs-to-its-end", "PrintCompo, line 0, its numbers",
                             "0.000000 and -1.000000, end flag 0", False),
    "nan-compared": ("values.read-by-their-bits", "CtlValCompo and InitParCompo on item 0's values, every number a "
                     "signalling NaN from StrVumToFloat, under control word 0x1372",
                     "CtlValCompo raised floating-point invalid operation (0xC0000090)", True),
}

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


def expected_skip(check, kovask, fails):
    name, detail = check["name"], check["detail"] or ""
    if name.startswith(KOVASK_GROUP) and not kovask:
        return "not Kovask" in detail
    if "palette.catalogue-parses" in fails and "see palette.catalogue-parses" in detail:
        return True  # the checks that need the items, when the catalogue gives none
    return name in WINDOWS_ONLY and not ARGS.wine and "32-bit Windows" in detail


def native_path(path):
    """A path the run printed, as this side of Wine sees it."""
    if not ARGS.wine:
        return path
    return subprocess.run(["winepath", "-u", path], capture_output=True, text=True).stdout.strip()


def one_run():
    library = ARGS.library or default_plugin()
    fails = [] if ARGS.fails == "none" else ARGS.fails.split(",")
    crashed = fails if ARGS.crash is True else [ARGS.crash] if ARGS.crash else []
    with tempfile.TemporaryDirectory() as folder:
        log, junit = os.path.join(folder, "validate.json"), os.path.join(folder, "validate.xml")
        chosen = ["--dll", library] if ARGS.library else []
        limit = ["--time-limit", ARGS.time_limit] if ARGS.time_limit else []
        left_out = ["--exclude", ARGS.exclude] if ARGS.exclude else []
        result = refhost("validate", *chosen, *limit, *left_out, "--json", "--log", log, "--junit", junit)
        problems = []
        expect = lambda held, problem: held or problems.append(problem)
        expect(result.returncode == (CHECKS_FAILED if fails else 0), f"exit code {result.returncode}: {result.stderr.decode()}")
        doc = json.loads(result.stdout.decode("utf-8"))
        expect(json.load(open(log, encoding="utf-8")) == doc, "the log is not the run printed")
        logged = open(log, "rb").read()
        expect(logged.count(b"\r\n") == logged.count(b"\n") if ARGS.wine else b"\r" not in logged,
               "the log is not in the system's line ends")
        for problem in junit_problems(ElementTree.parse(junit).getroot(), doc["checks"]):
            problems.append("junit: " + problem)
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
    chosen = [n for n, level in listed().items() if level <= 5 and not (ARGS.exclude and re.search(ARGS.exclude, n))]
    expect(names == chosen, f"checks run: {names}")
    failed = [c["name"] for c in checks if c["status"] == "failed"]
    expect(failed == fails, f"failed: {failed}, not {fails}")
    for c in checks:
        if c["status"] == "failed":
            expect(all(c[k] for k in ("detail", "expected", "got")), f"{c['name']}: failed without saying why")
            expect((c["ended"] is not None) == (c["name"] in crashed), f"{c['name']}: ended {c['ended']}")
        elif c["status"] == "skipped":
            expect(expected_skip(c, kovask, fails), f"{c['name']} skipped: {c['detail']}")
        elif c["name"] in WINDOWS_ONLY and not ARGS.wine:
            expect(False, f"{c['name']} ran natively, where it has nothing to watch: {c}")
        else:
            expect(c["ended"] is None and c["expected"] is None and c["cases"] > 0, f"{c['name']}: {c}")
    if kovask:
        expect(all(c["status"] == "passed" for c in checks if c["name"].startswith(KOVASK_GROUP)), "kovask group")
    problems += ended_problems(library, checks) + failed_problems(checks)
    stopped = sorted(name for cause in doc["summary"]["causes"] for name in cause["checks"])
    expect(stopped == sorted(crashed), f"the causes name {stopped}, not {sorted(crashed)}")
    expect(doc["summary"]["ran"] == doc["summary"]["passed"] + doc["summary"]["failed"], "summary: ran")
    expect(not os.path.exists(native_path(doc["scratch"])), f"the scratch folder {doc['scratch']} is left")
    for problem in problems:
        print("validate:", problem, file=sys.stderr)
    print(f"validate {os.path.basename(library)}{' with ' + ARGS.fault if ARGS.fault else ''}: {len(checks)} checks, failed {failed}, "
          f"{doc['summary']['seconds']:.1f} s, {len(problems)} problems")
    return 1 if problems else 0


def ended_problems(library, checks):
    """What the report says otherwise than ENDED_AT of the check whose process ended."""
    variant = re.fullmatch(r"(?:lib)?Fixture(?:_(\w+))?\.(?:dll|so)", os.path.basename(library))
    row = ENDED_AT.get((variant.group(1), ARGS.fault)) if variant else None
    if row is None or (row[2] and ARGS.wine):
        return []
    name, words, _ = row
    detail = next((c["detail"] for c in checks if c["name"] == name), None) or ""
    if not (words.fullmatch(detail) if isinstance(words, re.Pattern) else detail == words):
        return [f"{name}: ended with {detail!r}, not {getattr(words, 'pattern', words)!r}"]
    threads = [int(t) for t in re.findall(r"thread (\d+) in ", detail)]
    if threads != sorted(set(threads)) or not all(1 <= t <= 4 for t in threads):
        return [f"{name}: the threads named are {threads}, not each of 1 to 4 at most once, in order"]
    return []


def failed_problems(checks):
    """What the report says otherwise than FAILED_WITH of the check the fault fails."""
    row = FAILED_WITH.get(ARGS.fault)
    if row is None or (row[3] and not ARGS.wine):
        return []
    name, detail, got, _ = row
    said = next(((c["detail"], c["got"]) for c in checks if c["name"] == name), None)
    return [] if said == (detail, got) else [f"{name}: said {said!r}, not {(detail, got)!r}"]


def junit_problems(root, checks):
    """What the JUnit report says otherwise than the run's JSON: the shape CI servers read
    (testsuites > testsuite > testcase, counts as attributes), a case per check in order,
    a failure with the check's detail as its message, a skip with its reason."""
    problems = []
    suites = root.findall("testsuite")
    if root.tag != "testsuites" or len(suites) != 1:
        return [f"<{root.tag}> with {len(suites)} test suites"]
    cases = suites[0].findall("testcase")
    statuses = [c["status"] for c in checks]
    for element in (root, suites[0]):
        counts = {key: int(element.get(key)) for key in ("tests", "failures", "errors", "skipped")}
        if counts != {"tests": len(checks), "failures": statuses.count("failed"), "errors": 0,
                      "skipped": statuses.count("skipped")}:
            problems.append(f"<{element.tag}> counts {counts}")
        float(element.get("time"))
    if [c.get("name") for c in cases] != [c["name"] for c in checks]:
        problems.append("the test cases are not the checks")
    for case, check in zip(cases, checks):
        failure, skipped = case.find("failure"), case.find("skipped")
        if check["status"] == "failed":
            if failure is None or failure.get("message") != check["detail"] or check["got"] not in failure.text:
                problems.append(f"{check['name']}: failed, not so in the report")
            elif failure.get("type") != (check["ended"]["error"] if check["ended"] else "failed"):
                problems.append(f"{check['name']}: failure type {failure.get('type')}")
        elif check["status"] == "skipped":
            if skipped is None or skipped.get("message") != check["detail"] or failure is not None:
                problems.append(f"{check['name']}: skipped, not so in the report")
        elif failure is not None or skipped is not None:
            problems.append(f"{check['name']}: passed, not so in the report")
        if case.get("classname") != check["name"].split(".")[0]:
            problems.append(f"{check['name']}: class {case.get('classname')}")
    return problems


class CommandLine(unittest.TestCase):
    def test_include_exclude_and_only_failed_choose_what_runs_and_shows(self):
        chosen = ["--include", "^palette\\.(catalogue-parses|icons-load-and-free|listing-runs-to-its-end)$",
                  "--exclude", "icons"]
        result = refhost("validate", *chosen, "--only-failed")
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        text = result.stdout.decode("utf-8")
        self.assertNotIn("passed   palette", text)  # --only-failed shows no passed check
        self.assertRegex(text, r"\n2 of 2 checks ran: 2 passed, 0 failed; 0 skipped; in ")
        lines = refhost("validate", *chosen).stdout.decode()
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

    def test_the_table_of_checks_in_the_docs_is_the_list(self):
        listing = json.loads(refhost("validate", "--list", "--json").stdout.decode("utf-8"))["checks"]
        self.assertEqual(open(ARGS.checks_table, encoding="utf-8").read(),
                         gen_checks_table.HEAD + gen_checks_table.table(listing),
                         f"{ARGS.checks_table} is not refhost validate --list (the native build writes it)")

    def test_a_wrong_command_line_and_a_missing_library_say_why(self):
        for args, code, words in ((["--strictness", "11"], 2, "--strictness"), (["--include", "("], 2, "--include"),
                                  (["--frobnicate"], 2, "--frobnicate"),
                                  (["--dll", beside_refhost("no-such.dll")], 3, "no-such.dll")):
            result = refhost("validate", *args)
            self.assertEqual(result.returncode, code, args)
            self.assertIn(words, result.stderr.decode())

    def test_a_library_that_cannot_serve_stops_the_run_with_one_line(self):
        with tempfile.TemporaryDirectory() as folder:
            cases = ((["--valuetext", ARGS.checks_table], ARGS.checks_table, "no library"),
                     (["--valuetext", wrong_width_copy(folder)], "wrong-width", "-bit"),
                     (["--valuetext", default_plugin()], default_plugin(), "lacks StrVumToFloat and StrToStrVum"),
                     (["--dll", ARGS.checks_table], ARGS.checks_table, "no library"),
                     # Windows' loader catches the fault of the library's start and fails the load with 998.
                     (["--dll", fixture_file("load")], fixture_file("load"), "crashed while loading"))
            for args, file, words in cases:
                with self.subTest(args=args):
                    result = refhost("validate", *args)
                    lines = [line for line in result.stderr.decode("utf-8").splitlines()
                             if not WINE_DEBUG_LINE.match(line)]
                    self.assertEqual(result.returncode, CANNOT_SERVE, lines)
                    self.assertEqual(len(lines), 1, lines)
                    self.assertIn(os.path.basename(file), lines[0])
                    self.assertIn(words, lines[0])
                    self.assertNotIn("%1", lines[0])
                    self.assertEqual(result.stdout, b"", "no check runs")

    def test_a_run_in_which_every_check_was_skipped_passes_nothing_and_says_so_once(self):
        chosen = ["kovask.identity", "kovask.catalogue", "kovask.controls"]
        result = refhost("validate", "--dll", fixture_file(), "--include", "^(" + "|".join(chosen) + ")$")
        text = result.stdout.decode("utf-8")
        self.assertEqual(result.returncode, NOTHING_CHECKED, text)
        self.assertRegex(text, r"\n0 of 3 checks ran: 0 passed, 0 failed; 3 skipped; in ")
        self.assertIn("no check ran to a verdict", text)
        # Skipped alike, the three stand in one entry with their count, the reason once.
        self.assertEqual(re.findall(r"^  skipped  (.*)$", text, re.M), ["kovask.{identity, catalogue, controls} (3 checks)"])
        self.assertEqual(text.count("not Kovask"), 1, text)

    def test_the_summary_names_what_the_strictness_the_selection_and_the_system_left_out(self):
        # Each strictness on either side of where a part begins: its "not checked" lines, word for word.
        languages = ("every language but 9, the codes 0 and 1036, the frame's sweep over every item, and the "
                     "bitmaps taken and given back many times (from strictness 4)")
        capacities = "every capacity, in every language, and the code 65535 (from strictness 8)"
        threads = "the threads' longer runs: {} threads for {} s here, 7 for 3.0 s at 10"
        cases = ((1, [languages, capacities]), (2, [languages, capacities, threads.format(3, "0.6")]),
                 (3, [languages, capacities, threads.format(3, "0.9")]), (4, [capacities, threads.format(4, "1.2")]),
                 (7, [capacities, threads.format(5, "2.1")]), (8, [threads.format(6, "2.4")]), (10, []))
        chosen = ("palette.bitmaps-given-back", "frame.registers-kept")
        include = "^(" + "|".join(re.escape(name) for name in chosen) + ")$"
        with ThreadPoolExecutor(len(cases)) as pool:
            runs = pool.map(lambda case: refhost("validate", "--strictness", str(case[0]), "--include", include),
                            cases)
        for (level, parts), result in zip(cases, runs):
            with self.subTest(strictness=level):
                above = [f"the check {name} (from strictness {n})" for name, n in listed().items() if n > level]
                at_level = sum(n <= level for n in listed().values())
                system = ["palette.bitmaps-given-back: the rounds of every bitmap taken and given back: the system "
                          "gives no count of GDI objects"] if ARGS.wine and level >= 4 else []
                skipped = [] if ARGS.wine else ["the skipped check frame.registers-kept"]
                text = result.stdout.decode("utf-8")
                self.assertEqual(re.findall(r"^not checked: (.*)$", text, re.M),
                                 parts + above + [f"{at_level - 2} checks that --include and --exclude left out"] +
                                 system + skipped, text)

    def test_list_json_is_the_list(self):
        doc = json.loads(refhost("validate", "--list", "--json").stdout.decode("utf-8"))
        self.assertEqual((doc["format"], doc["command"]), (1, "validate --list"))
        self.assertEqual({c["name"]: c["fromStrictness"] for c in doc["checks"]}, listed())

    def test_paths_with_a_letter_outside_ascii(self):
        with tempfile.TemporaryDirectory() as parent:
            folder = os.path.join(parent, "uml_\u00e4")
            os.mkdir(folder)
            library = shutil.copy(default_plugin(), folder)
            value_text = shutil.copy(beside_refhost(os.path.basename(value_text_file())), folder)
            log = os.path.join(folder, "log.json")
            result = refhost("validate", "--dll", library, "--valuetext", value_text, "--log", log, "--json",
                             "--include", "^(palette\\.catalogue-parses|identity\\.well-formed)$")
            self.assertEqual(result.returncode, 0, result.stderr.decode("utf-8"))
            doc = json.load(open(log, encoding="utf-8"))
            self.assertEqual((doc["library"]["path"], doc["summary"]["ran"]), (library, 2))

    def test_in_process_runs_one_check_inside_refhost(self):
        result = refhost("validate", "--in-process", "palette.bitmaps-given-back", "--dll", fixture_file("symbol"))
        self.assertEqual(result.returncode, CHECKS_FAILED, result.stderr.decode("utf-8"))
        self.assertRegex(result.stdout.decode("utf-8"), r"^  FAILED +palette\.bitmaps-given-back +\d+ cases ")
        self.assertIn("step: DonneCompo, item 0, without its points", result.stderr.decode("utf-8"))

    def test_the_checks_processes_end_with_refhost(self):
        # The threads' check repeated a hundred times runs for minutes; refhost killed while
        # it runs takes it along. The seed marks this run's processes among any others.
        seed = str(random.randrange(10**8, 10**9))
        command = (["wine"] if ARGS.wine else []) + [ARGS.refhost, "validate", "--include", "^threads\\.",
                                                      "--repeat", "100", "--seed", seed]
        with subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) as run:
            try:
                # Running: it has written its first step (it is put in its job before it starts).
                self.assertTrue(wait_for(lambda: any(os.path.getsize(r) > 0 for r in check_results(seed)), 60),
                                "the check's process never started")
                result = check_results(seed)[0]
                scratch = os.path.dirname(result)
                # Another run beside it leaves the live run's folder alone.
                self.assertEqual(refhost("validate", "--include", "^identity\\.").returncode, 0)
                self.assertTrue(os.path.exists(result), "a run removed the scratch of a live run")
            finally:
                run.kill()
        gone = wait_for(lambda: not check_processes(seed), 20)
        for pid in check_processes(seed):
            os.kill(pid, 9)
        self.assertTrue(gone, "the check's process outlived refhost")
        # The killed run could not remove its scratch folder; the next run does.
        self.assertEqual(refhost("validate", "--include", "^identity\\.").returncode, 0)
        self.assertFalse(os.path.exists(scratch), f"the scratch folder {scratch} of the killed run is left")

    def test_a_later_run_removes_the_scratch_that_a_librarys_process_kept(self):
        # Under Windows the process the library starts keeps the run's files open until it
        # ends with the run's job, after refhost: the run cannot remove its folder itself.
        result = refhost("validate", "--dll", fixture_file("child"), "--include", "^identity\\.", "--json")
        scratch = native_path(json.loads(result.stdout.decode("utf-8"))["scratch"])
        self.assertEqual(refhost("validate", "--include", "^identity\\.").returncode, 0)
        self.assertFalse(os.path.exists(scratch), f"the scratch folder {scratch} is left")

    def test_a_run_removes_only_this_users_folders_of_runs_that_are_gone(self):
        if ARGS.wine:
            self.skipTest("natively: the temporary folder there is one that other users share")
        with tempfile.TemporaryDirectory() as temporary, tempfile.TemporaryDirectory() as elsewhere:
            def folder(name, *files):
                os.mkdir(os.path.join(temporary, name))
                for file in files:
                    open(os.path.join(temporary, name, file), "w").close()
            folder("refhost-scratch-1", "1-check.out")        # its run is gone, its lock left behind
            open(os.path.join(temporary, "refhost-scratch-1.lock"), "w").close()
            folder("refhost-scratch-2", "2-check.result")     # gone, killed before it took its lock
            folder("refhost-scratch-3", "3-check.out")        # alive: its lock is held
            live = open(os.path.join(temporary, "refhost-scratch-3.lock"), "w")
            fcntl.flock(live, fcntl.LOCK_EX)
            open(os.path.join(elsewhere, "kept"), "w").close()
            os.symlink(elsewhere, os.path.join(temporary, "refhost-scratch-4"))  # a link, not a folder of ours
            folder("refhost-scratch-x", "other")              # not a run's name
            result = subprocess.run([ARGS.refhost, "validate", "--include", "^identity\\."], capture_output=True,
                                    env=dict(os.environ, TMPDIR=temporary))
            self.assertEqual(result.returncode, 0, result.stderr.decode())
            self.assertEqual(sorted(os.listdir(temporary)), ["refhost-scratch-3", "refhost-scratch-3.lock",
                                                             "refhost-scratch-4", "refhost-scratch-x"])
            self.assertEqual(os.listdir(os.path.join(temporary, "refhost-scratch-3")), ["3-check.out"])
            self.assertEqual(os.listdir(elsewhere), ["kept"])
            live.close()

    def test_a_log_that_cannot_be_written_is_found_before_the_run(self):
        result = refhost("validate", "--log", os.path.join(beside_refhost("no-such-folder"), "log.txt"))
        self.assertEqual(result.returncode, 1)
        self.assertIn("no-such-folder", result.stderr.decode("utf-8"))
        self.assertEqual(result.stdout, b"", "no check runs")


def check_command_lines(seed):
    """The processes that run a check with this seed, by their command lines: pid and words."""
    found = {}
    for entry in os.listdir("/proc"):
        try:
            line = open(f"/proc/{entry}/cmdline", "rb").read().replace(b"\0", b" ").decode("utf-8")
        except (OSError, ValueError):
            continue
        if "--run-check" in line and f"--seed {seed} " in line:
            found[int(entry)] = line.split()
    return found


def check_processes(seed):
    return list(check_command_lines(seed))


def check_results(seed):
    """The result files those processes write their steps to, as this side sees them."""
    files = []
    for words in check_command_lines(seed).values():
        path = native_path(words[words.index("--result") + 1])
        if os.path.exists(path):
            files.append(path)
    return files


def wait_for(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.2)
    return condition()


def fixture_file(variant=None):
    name = "Fixture" + ("_" + variant if variant else "")
    return beside_refhost(name + ".dll" if ARGS.wine else "lib" + name + ".so")


def value_text_file():
    return beside_refhost("pelmorad.dll" if ARGS.wine else "libpelmorad.so")


def wrong_width_copy(folder):
    """The value-text library with the other width in its header: 64-bit under Windows
    (the machine field of its PE header), 32-bit natively (the class byte of its ELF one)."""
    data = bytearray(open(value_text_file(), "rb").read())
    if ARGS.wine:
        header = int.from_bytes(data[0x3C:0x40], "little")
        data[header + 4:header + 6] = (0x8664).to_bytes(2, "little")
    else:
        data[4] = 1
    path = os.path.join(folder, "wrong-width" + os.path.splitext(value_text_file())[1])
    open(path, "wb").write(data)
    return path


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--refhost", required=True)
    parser.add_argument("--wine", action="store_true")
    parser.add_argument("--library")
    parser.add_argument("--fails")
    parser.add_argument("--crash", nargs="?", const=True, default=None)
    parser.add_argument("--time-limit")
    parser.add_argument("--command-line", action="store_true")
    parser.add_argument("--checks-table")
    parser.add_argument("--fault")
    parser.add_argument("--exclude")
    ARGS = parser.parse_args()
    if ARGS.fault:
        os.environ["FIXTURE_FAULT"] = ARGS.fault  # read by the fixture in each check's process
    host.Args.refhost, host.Args.wine = ARGS.refhost, ARGS.wine
    if not ARGS.command_line:
        return one_run()
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(CommandLine)
    return 0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
