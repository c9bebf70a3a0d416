#!/usr/bin/env python3
"""End-to-end checks of the reference host against the real plug-in.

Runs refhost (under Wine with --wine) as a user would: the demo and its road of the rotary
switch, the command line's help, errors and exit codes, the width of the text, the JSON
format (cli_test, json_test), and the datasheet opened in headless Chromium, whose rendered
DOM must show every component with its pictures, the page's language and every connection
point's role (datasheet_test); a screenshot is written next to the page.

E2E_FILTER, when set, runs only the tests whose names contain it (unittest's -k).
"""

import argparse
import os
import subprocess
import sys
import types
import unittest

import cli_test
import datasheet_test
import json_test
from host import Args


def all_tests():
    """One module of the test cases of the three, for unittest to load and filter."""
    tests = types.ModuleType("refhost_e2e_tests")
    for module in (cli_test, json_test, datasheet_test):
        for name, value in vars(module).items():
            if isinstance(value, type) and issubclass(value, unittest.TestCase) and value.__module__ == module.__name__:
                setattr(tests, name, value)
    return tests


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--refhost", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--wine", action="store_true")
    parser.add_argument("--project-version", required=True, help="the version refhost --version must print")
    args, rest = parser.parse_known_args()
    Args.refhost, Args.out, Args.wine, Args.version = args.refhost, args.out, args.wine, args.project_version
    if os.environ.get("E2E_FILTER"):
        rest += ["-k", os.environ["E2E_FILTER"]]
    keeper = None
    if args.wine:
        # A Wine program that waits on its input for the whole run keeps one wine server up;
        # otherwise every start of refhost would bring up a fresh server, seconds apiece.
        # The server must not be started by a run whose output is captured: it would keep the
        # capture open for as long as it lives. So it is up before the first such run.
        quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
        keeper = subprocess.Popen(["wine", "cmd.exe"], stdin=subprocess.PIPE, **quiet)
        subprocess.run(["wine", "cmd.exe", "/c", "exit"], stdin=subprocess.DEVNULL, timeout=120, **quiet)
    try:
        program = unittest.main(argv=[sys.argv[0], *rest], module=all_tests(), verbosity=2, exit=False)
    finally:
        if keeper is not None:
            keeper.stdin.close()
            try:
                keeper.wait(timeout=30)
            except subprocess.TimeoutExpired:
                keeper.kill()
    sys.exit(0 if program.result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
