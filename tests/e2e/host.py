"""The reference host as the end-to-end tests run it: the program (under Wine with --wine),
its JSON documents, the width of its text in a terminal, and headless Chromium."""

import json
import os
import pty
import re
import select
import shutil
import subprocess
import tempfile
import time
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
        code = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=out, stderr=err, timeout=300,
                              cwd=cwd).returncode
        out.seek(0)
        err.seek(0)
        return subprocess.CompletedProcess(command, code, out.read(), err.read())


class OwnConsole:
    """refhost run alone in a console of its own, as a double-click starts it: a terminal of
    its own (a pty), which Wine gives it as its console."""

    def __init__(self):
        self.pid, self.terminal = pty.fork()
        if self.pid == 0:
            os.execvp("wine", ["wine", Args.refhost])
        self.shown, self.code = "", None

    def read_until(self, text, seconds=120):
        """What the console showed until `text` appeared, its cursor moves taken out."""
        raw, deadline = b"", time.monotonic() + seconds
        while text not in self.shown and time.monotonic() < deadline:
            if select.select([self.terminal], [], [], 0.5)[0]:
                raw += os.read(self.terminal, 4096)
                # Wine's console draws a space as "erase, one column right".
                self.shown = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "",
                                    raw.decode("utf-8", "replace").replace("\x1b[K\x1b[1C", " "))
        return self.shown

    def exit_code(self, seconds):
        """The program's exit code, or None while it still runs after `seconds`."""
        deadline = time.monotonic() + seconds
        while self.code is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.code = os.waitstatus_to_exitcode(status)
                break
            if time.monotonic() > deadline:
                return None
            if select.select([self.terminal], [], [], 0.2)[0]:
                try:
                    os.read(self.terminal, 4096)
                except OSError:
                    pass
        return self.code

    def press_key(self):
        os.write(self.terminal, b"x")

    def close(self):
        if self.exit_code(0) is None:
            os.kill(self.pid, 9)
            os.waitpid(self.pid, 0)
        os.close(self.terminal)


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
