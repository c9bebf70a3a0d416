"""The reference host as the end-to-end tests run it: the program (under Wine with --wine),
its JSON documents, the width of its text in a terminal, and headless Chromium."""

import json
import os
import shutil
import subprocess
import tempfile
import unicodedata


class Args:
    """Set by refhost_e2e.main from the command line."""
    refhost = None
    out = None
    wine = False
    version = None


def refhost(*args, cwd=None):
    command = (["wine"] if Args.wine else []) + [Args.refhost, *args]
    # The output goes through files, not pipes: a wine server that this run starts, or that
    # another program of the same Wine prefix keeps up, holds the run's output handles and
    # would keep a pipe open for as long as it lives.
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        code = subprocess.run(command, stdout=out, stderr=err, timeout=300, cwd=cwd).returncode
        out.seek(0)
        err.seek(0)
        return subprocess.CompletedProcess(command, code, out.read(), err.read())


def refhost_json(*args):
    result = refhost(*args, "--json")
    if result.returncode != 0:
        raise AssertionError("refhost %s failed: %s" % (" ".join(args), result.stderr.decode()))
    return json.loads(result.stdout.decode("utf-8"))


def display_width(line):
    """The columns a line takes in a terminal: wide East Asian characters two, marks none."""
    width = 0
    for ch in line:
        if unicodedata.combining(ch) or unicodedata.category(ch) in ("Mn", "Me", "Cf"):
            continue
        width += 2 if unicodedata.east_asian_width(ch) in "WF" else 1
    return width


def chromium(*args, env=None):
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    if browser is None:
        raise AssertionError("chromium is not installed (./run setup installs it)")
    with tempfile.TemporaryDirectory(prefix="kovask-chromium-") as profile:
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--user-data-dir=" + profile]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        return subprocess.run([browser, *flags, *args], capture_output=True, timeout=120, env=env)
