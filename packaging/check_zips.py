#!/usr/bin/env python3
"""Checks the two release zips as a user and a maintainer receive them.

  check_zips.py --zip Z --symbols-zip S --suite-plugin DLL --epoch N --objdump O --addr2line A
                --build-path P [--build-path P ...]

The release zip holds exactly Kovask.dll, refhost.exe, README.txt, LICENSE, CHANGELOG.md and
SHA256SUMS.txt (the hash of each of the others), the symbols zip exactly Kovask.dll.debug and
refhost.exe.debug, each in the folder of its zip's name (the folder's entry first, mode 755),
sorted, mode 644, dated N. The
zipped DLL is the one the suite ran against. Each program has no debug sections, names its
symbols file with its CRC, and carries N in its PE header (the DLL in its export directory
too). README.txt gives every command a user types, in lines of at most 78 columns. No file
holds a build folder. Every export's address, looked up in the symbols file, names the
export's own function in a source file of the project.
"""
import argparse
import hashlib
import os
import re
import struct
import subprocess
import sys
import tempfile
import time
import zipfile
import zlib

RELEASE_FILES = ["CHANGELOG.md", "Kovask.dll", "LICENSE", "README.txt", "SHA256SUMS.txt", "refhost.exe"]
SYMBOLS_FILES = ["Kovask.dll.debug", "refhost.exe.debug"]
# What a user types, as README.txt shows it: each pattern must match one of its lines.
README_COMMANDS = [
    r"certutil -hashfile Kovask-[0-9.]+-win32\.zip SHA256",
    r"certutil -hashfile refhost\.exe SHA256",
    r'refhost datasheet --lang \S+ --out sheet --valuetext "[^"]*\\pelmorad\.dll"',
    r"sheet\\index\.html",
    r'refhost validate --valuetext "[^"]*\\pelmorad\.dll"',
    r"refhost validate .*--log validate\.txt",
]
README_WIDTH = 78
# Its sections in the order a user needs them; the maintainers' steps (the cross toolchain)
# and the repository's documents are not for its reader.
README_SECTIONS = ["What is here", "Checking the download", "What Windows may say",
                   "Finding the component-library folder", "Installing", "Checking that it loaded",
                   "The datasheet", "Checking Kovask on your machine", "Upgrading and removing",
                   "When something is wrong", "Reporting a problem"]
README_NOT_FOR_USERS = [r"addr2line", r"i686-w64-mingw32", r"\bdocs/"]


class Findings:
    def __init__(self):
        self.problems = []

    def expect(self, condition, problem):
        if not condition:
            self.problems.append(problem)


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def check_entries(zip_path, folder, expected, epoch, findings):
    """The entries of one zip; returns their contents by file name."""
    dos_time = time.gmtime(epoch - epoch % 2)[:6]  # a zip's local time counts in two seconds
    with zipfile.ZipFile(zip_path) as archive:
        entries = archive.infolist()
        names = [e.filename for e in entries]
        # The folder first, then its files.
        findings.expect(names == [folder + "/"] + [folder + "/" + f for f in expected], f"{zip_path}: entries {names}")
        for e in entries:
            mode = 0o40755 if e.is_dir() else 0o100644
            findings.expect(e.date_time == dos_time, f"{e.filename}: dated {e.date_time}, not {dos_time}")
            findings.expect(e.external_attr >> 16 == mode, f"{e.filename}: mode {oct(e.external_attr >> 16)}")
        return {os.path.basename(e.filename): archive.read(e) for e in entries if not e.is_dir()}


def pe_time_stamp(image):
    header = struct.unpack_from("<I", image, 0x3C)[0]
    return struct.unpack_from("<I", image, header + 8)[0]


def debuglink(objdump, dll):
    """The symbols file name and CRC that the DLL's .gnu_debuglink section holds."""
    dump = run(objdump, "-s", "-j", ".gnu_debuglink", dll)
    # objdump -s: " ADDRESS " (as many digits as the image needs), then four groups of eight
    # hex digits in 35 columns, then text
    rows = [(m.end(), line) for line in dump.splitlines() for m in [re.match(r"^ [0-9a-f]+ ", line)] if m]
    data = b"".join(bytes.fromhex(line[start:start + 35].replace(" ", "")) for start, line in rows)
    name = data.split(b"\0", 1)[0].decode()
    return name, struct.unpack_from("<I", data, len(data) - 4)[0]


def exports(objdump, dll):
    """The image base, the export directory's time stamp and every export's RVA by name."""
    dump = run(objdump, "-p", dll)
    base = int(re.search(r"^ImageBase\s+([0-9a-f]+)", dump, re.M).group(1), 16)
    stamp = int(re.search(r"^Time/Date stamp\s+([0-9a-f]+)", dump, re.M).group(1), 16)
    rows = re.findall(r"\[\s*(\d+)\] \+base\[\s*\d+\] ([0-9a-f]+) Export RVA", dump)
    addresses = {int(i): int(rva, 16) for i, rva in rows}
    table = dump[dump.index("[Ordinal/Name Pointer] Table"):]
    names = {name: addresses[int(i)] for i, name in re.findall(r"^\s+\[\s*(\d+)\] (\w+)$", table, re.M)}
    return base, stamp, names


def check_debuglink(objdump, program, symbols, findings):
    """The program names its symbols file, PROGRAM.debug, with that file's CRC."""
    expected = os.path.basename(program) + ".debug"
    name, crc = debuglink(objdump, program)
    findings.expect(name == expected, f"{os.path.basename(program)}: .gnu_debuglink names {name}")
    findings.expect(expected in symbols and crc == zlib.crc32(symbols[expected]),
                    f"{os.path.basename(program)}: .gnu_debuglink CRC is not that of {expected}")


def check_plugin(files, symbols, args, folder, findings):
    dll = os.path.join(folder, "Kovask.dll")
    debug = os.path.join(folder, "Kovask.dll.debug")
    open(dll, "wb").write(files["Kovask.dll"])
    open(debug, "wb").write(symbols["Kovask.dll.debug"])
    findings.expect(files["Kovask.dll"] == open(args.suite_plugin, "rb").read(),
                    f"the suite ran against another DLL than the zipped one ({args.suite_plugin})")
    sections = re.findall(r"^\s+\d+\s+(\S+)\s+[0-9a-f]{8}\s", run(args.objdump, "-h", dll), re.M)
    findings.expect(not [s for s in sections if s.startswith(".debug")], f"debug sections left: {sections}")
    check_debuglink(args.objdump, dll, symbols, findings)
    base, stamp, names = exports(args.objdump, dll)
    for what, value in (("Kovask.dll PE header", pe_time_stamp(files["Kovask.dll"])), ("export directory", stamp),
                        ("Kovask.dll.debug PE header", pe_time_stamp(symbols["Kovask.dll.debug"]))):
        findings.expect(value == args.epoch, f"{what} stamped {value}, not {args.epoch}")
    findings.expect(len(names) == 18, f"{len(names)} exports")
    lines = run(args.addr2line, "-f", "-e", debug, *[hex(base + rva) for rva in names.values()]).splitlines()
    for (export, rva), function, place in zip(names.items(), lines[0::2], lines[1::2]):
        findings.expect(function.split("@")[0] == export and os.path.normpath(place).startswith("src/"),
                        f"{export} at {hex(base + rva)} resolves to {function} in {place}")


def check_refhost(files, symbols, args, folder, findings):
    exe = os.path.join(folder, "refhost.exe")
    open(exe, "wb").write(files["refhost.exe"])
    sections = re.findall(r"^\s+\d+\s+(\S+)\s+[0-9a-f]{8}\s", run(args.objdump, "-h", exe), re.M)
    findings.expect(not [s for s in sections if s.startswith(".debug")], f"refhost.exe: debug sections {sections}")
    findings.expect(".rsrc" in sections, "refhost.exe: no resources (version, manifest)")
    check_debuglink(args.objdump, exe, symbols, findings)
    for what, value in (("refhost.exe PE header", pe_time_stamp(files["refhost.exe"])),
                        ("refhost.exe.debug PE header", pe_time_stamp(symbols["refhost.exe.debug"]))):
        findings.expect(value == args.epoch, f"{what} stamped {value}, not {args.epoch}")


def check_readme(files, findings):
    """Every command a user is to type stands on a line of its own; no line is wider than
    a console window; the hashes listed are those of the files beside them."""
    lines = files["README.txt"].decode("utf-8").split("\r\n")
    for pattern in README_COMMANDS:
        findings.expect(any(re.search(pattern, line) for line in lines), f"README.txt: no line matches {pattern}")
    headings = [line for line, under in zip(lines, lines[1:]) if under and set(under) == {"-"}]
    shown = [h for h in headings if h in README_SECTIONS]
    findings.expect(shown == README_SECTIONS, f"README.txt: sections {headings}, not in the order {README_SECTIONS}")
    for pattern in README_NOT_FOR_USERS:
        findings.expect(not any(re.search(pattern, line) for line in lines), f"README.txt: a line matches {pattern}")
    for number, line in enumerate(lines, 1):
        findings.expect(len(line) <= README_WIDTH, f"README.txt:{number}: {len(line)} columns")
    sums = dict(reversed(line.split("  ", 1)) for line in files["SHA256SUMS.txt"].decode().split("\r\n") if line)
    listed = sorted(sums)
    findings.expect(listed == sorted(f for f in RELEASE_FILES if f != "SHA256SUMS.txt"),
                    f"SHA256SUMS.txt lists {listed}")
    for name, digest in sums.items():
        findings.expect(name in files and hashlib.sha256(files[name]).hexdigest() == digest,
                        f"SHA256SUMS.txt: {name} has another hash")


def main():
    parser = argparse.ArgumentParser()
    for option in ("--zip", "--symbols-zip", "--suite-plugin", "--objdump", "--addr2line"):
        parser.add_argument(option, required=True)
    parser.add_argument("--epoch", type=int, required=True)
    parser.add_argument("--build-path", action="append", required=True)
    args = parser.parse_args()
    for path in (args.zip, args.symbols_zip):
        if not os.path.exists(path):
            print(f"release zips: {path} is not made yet (cpack makes it)", file=sys.stderr)
            return 1
    findings = Findings()
    # Each zip unpacks into the folder of its own name, the debug files apart from the DLL.
    files = check_entries(args.zip, os.path.basename(args.zip)[: -len(".zip")], RELEASE_FILES, args.epoch, findings)
    symbols = check_entries(args.symbols_zip, os.path.basename(args.symbols_zip)[: -len(".zip")], SYMBOLS_FILES,
                            args.epoch, findings)
    for name, content in {**files, **symbols}.items():
        for path in args.build_path:
            for form in (path.encode(), path.encode("utf-16-le")):
                findings.expect(form not in content, f"{name} holds the build path {path}")
    if "Kovask.dll" in files and "Kovask.dll.debug" in symbols:
        with tempfile.TemporaryDirectory() as folder:
            check_plugin(files, symbols, args, folder, findings)
    if "refhost.exe" in files and "refhost.exe.debug" in symbols:
        with tempfile.TemporaryDirectory() as folder:
            check_refhost(files, symbols, args, folder, findings)
    if "README.txt" in files and "SHA256SUMS.txt" in files:
        check_readme(files, findings)
    for problem in findings.problems:
        print("release zips:", problem, file=sys.stderr)
    print(f"release zips: {len(files) + len(symbols)} files checked, {len(findings.problems)} problems")
    return 1 if findings.problems else 0


if __name__ == "__main__":
    sys.exit(main())
