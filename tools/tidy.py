#!/usr/bin/env python3
"""Runs clang-tidy over the plug-in's sources, both platform layers included.

The native build's compile commands carry a gcc-only flag that clang does not know, and
the win32 build's name the mingw cross compiler; both are rewritten into a compile
database clang understands before clang-tidy reads it.

  tools/tidy.py NATIVE_BUILD WIN32_BUILD [FILE...]
"""
import json
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

GCC_ONLY = ("-fno-gnu-unique", "-fno-keep-inline-dllexport")


def mingw_includes(compiler):
    probe = subprocess.run([compiler, "-E", "-x", "c++", "-", "-v"], input="", capture_output=True, text=True)
    lines = probe.stderr.splitlines()
    start = lines.index("#include <...> search starts here:") + 1
    end = lines.index("End of search list.")
    return [line.strip() for line in lines[start:end]]


def rewritten(build, root, cross):
    entries = []
    for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
        path = os.path.realpath(entry["file"])
        if not path.startswith(os.path.join(root, "src") + os.sep):
            continue
        if "-DFIXTURE_BREAK=" in entry["command"]:  # the test fixture's build of the shared layers
            continue
        words = entry["command"].split()
        words = [w for w in words if w not in GCC_ONLY]
        if cross:
            compiler = words[0]
            words = ["clang++", "--target=i686-w64-mingw32", "-nostdinc++", "-nostdinc"] + \
                [f"-isystem{d}" for d in mingw_includes(compiler)] + words[1:]
        entry["command"] = " ".join(words)
        entry["file"] = path
        entries.append(entry)
    return entries


def main():
    root = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
    native, win32 = sys.argv[1], sys.argv[2]
    wanted = {os.path.realpath(f) for f in sys.argv[3:]}
    jobs = []
    with tempfile.TemporaryDirectory() as scratch:
        for name, build, cross in (("native", native, False), ("win32", win32, True)):
            entries = rewritten(build, root, cross)
            if cross:  # the shared sources are checked once, natively; here only what the DLL alone has
                entries = [e for e in entries if e["file"].endswith("win32.cpp")]
            if wanted:
                entries = [e for e in entries if e["file"] in wanted]
            folder = os.path.join(scratch, name)
            os.makedirs(folder)
            json.dump(entries, open(os.path.join(folder, "compile_commands.json"), "w"))
            jobs += [(folder, e["file"]) for e in entries]

        def tidy(job):
            folder, path = job
            run = subprocess.run(["clang-tidy", "-p", folder, "--quiet", path], capture_output=True, text=True)
            return path, run.returncode, run.stdout

        failed = 0
        with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            for path, code, output in pool.map(tidy, sorted(set(jobs))):
                if code != 0:
                    failed += 1
                    sys.stdout.write(output)
        print(f"clang-tidy: {len(jobs)} files, {failed} with findings")
        return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
