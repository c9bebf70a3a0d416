#!/usr/bin/env python3
"""The release zip as a Windows user unpacks it: refhost.exe run from the unpacked folder under
Wine, with nothing copied anywhere, as README.txt shows it.

  unpacked_release.py --zip Z --valuetext PELMORAD

Without --valuetext, the commands that read no value work, and one that does says in one line
which option it needs. With it, the datasheet is written into the folder's "sheet" in French
throughout, and refhost validate passes.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import zipfile


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def refhost(folder, *args):
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        code = subprocess.run(["wine", "refhost.exe", *args], cwd=folder, stdout=out, stderr=err,
                              timeout=300).returncode
        out.seek(0)
        err.seek(0)
        return code, out.read().decode("utf-8", "replace"), err.read().decode("utf-8", "replace")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zip", required=True)
    parser.add_argument("--valuetext", required=True)
    args = parser.parse_args()
    problems = []
    with tempfile.TemporaryDirectory(prefix="kovask-unpacked-") as unpacked:
        with zipfile.ZipFile(args.zip) as archive:
            archive.extractall(unpacked)
        folder = os.path.join(unpacked, os.path.basename(args.zip)[: -len(".zip")])
        valuetext = windows_path(args.valuetext)

        for command in (["identity"], ["symbols", "--out", "symbols"], ["schema", "4", "--lang", "12"]):
            code, _, err = refhost(folder, *command)
            if code != 0:
                problems.append(f"refhost {' '.join(command)}: exit {code}, {err.strip()}")
        code, out, err = refhost(folder, "check", "4", "13;24 V;0;")
        if code != 3 or len(err.strip().splitlines()) != 1 or "--valuetext" not in err:
            problems.append(f"refhost check without a value-text library: exit {code}, {err.strip()!r}")

        code, _, err = refhost(folder, "datasheet", "--valuetext", valuetext, "--lang", "12", "--out", "sheet")
        page = os.path.join(folder, "sheet", "index.html")
        if code != 0 or not os.path.isfile(page):
            problems.append(f"refhost datasheet: exit {code}, {err.strip()}")
        else:
            text = open(page, encoding="utf-8").read()
            headings = re.findall(r"<h3>(.*?)</h3>", text)
            for expected in ("Fonctionnement", "Paramètres", "Points de connexion", "Pour les intégrateurs"):
                if expected not in headings:
                    problems.append(f"the datasheet has no heading {expected!r}")
            for english in ("How it behaves", "Parameters", "Connection points", "For integrators", 'lang="en"'):
                if english in text:
                    problems.append(f"the French datasheet holds {english!r}")

        code, out, err = refhost(folder, "validate", "--valuetext", valuetext, "--strictness", "1")
        if code != 0:
            problems.append(f"refhost validate: exit {code}, {(out + err).strip()[-300:]}")
    for problem in problems:
        print("unpacked release:", problem, file=sys.stderr)
    print(f"unpacked release: {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
