#!/usr/bin/env python3
"""Instruction budgets of the benchmark cases.

Counts the instructions per run of every case of the native benchmark program in one
callgrind run (`kovask_bench --count`, see counting.h): each case's count is the count of
its counted runs less that of a batch without runs, divided by the runs. Instruction
counts repeat to the instruction where times move by tens of percent, so a slower export
shows here at once.

  budgets.py --check  BUILD BASELINE   every case against its budget; fails when one has
                                       grown by more than 2 %, naming it with both counts,
                                       or when a case is more than 1.25 times its floor
                                       (its time target where that is tighter)
  budgets.py --update BUILD BASELINE   writes the counts as the new budgets
  budgets.py --win32  WIN32_BUILD      the win32 build's counts, Kovask.dll under Wine under
                                       callgrind, and each case's ratio to its floor; fails
                                       when one is more than 1.25 times its floor (its
                                       time target where that is tighter)

BUILD is the Release build of the benchmarks (build/bench), BASELINE the committed file
(bench/baseline.tsv), WIN32_BUILD the win32 build (build/win32). The win32 counts include
what Wine's own code runs in the process (its ntdll, kernel32, user32), so they hold the
ratios, not budgets: they move with Wine's version.
"""
import os
import re
import subprocess
import sys
import tempfile

GROWTH = 1.02  # the most a case may grow over its budget
TO_FLOOR = 1.25  # the most a case's instructions may be of its floor's

HEADER = """\
# Instructions per run of every benchmark case, counted by callgrind in one run of the
# native benchmark program (the Release build, build/bench). `./run bench --check` holds
# each case to its count here and fails when one grows by more than 2 %; `./run bench
# --update` writes this file anew, and the commit that does so says why.
"""


def toolchain(build):
    """The compiler, C library and valgrind the counts depend on."""
    cache = open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8").read()
    compiler = re.search(r"^CMAKE_CXX_COMPILER:\w+=(.*)$", cache, re.M).group(1)
    version = subprocess.run([compiler, "-dumpfullversion"], capture_output=True, text=True).stdout.strip()
    valgrind = subprocess.run(["valgrind", "--version"], capture_output=True, text=True).stdout.strip()
    return f"{os.path.basename(compiler)} {version}, {os.confstr('CS_GNU_LIBC_VERSION')}, {valgrind}"


def parse_dumps(text, empty, cases):
    """Adds each dump's count to {case: total} for the batch without runs or to cases."""
    for dump in text.split("\npart:"):
        trigger = re.search(r"^desc: Trigger: Client Request: (.*)$", dump, re.M)
        if trigger is None:
            continue
        name, runs, floor, unit, units, target = trigger.group(1).split("\t")
        total = int(re.search(r"^summary: (\d+)$", dump, re.M).group(1))
        if int(runs) == 0:
            empty[name] = total
        else:
            cases[name] = (total, int(runs), floor, unit, int(units), float(target))


def count(program, cwd=None, children=False):
    """{case: (instructions per run, floor, unit, units per run, target)} in the program's order."""
    with tempfile.TemporaryDirectory() as scratch:
        command = ["valgrind", "--tool=callgrind", "--instr-atstart=no", "--collect-atstart=no",
                   "--combine-dumps=yes", f"--callgrind-out-file={scratch}/callgrind.out.%p",
                   f"--log-file={scratch}/valgrind.log.%p"]
        if children:  # Wine starts the program as a child; its server is left alone
            command += ["--trace-children=yes", "--trace-children-skip=*wineserver*"]
        if subprocess.run(command + program + ["--count"], cwd=cwd, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode != 0:
            for log in sorted(os.listdir(scratch)):
                if log.startswith("valgrind.log"):
                    sys.stderr.write(open(os.path.join(scratch, log), encoding="utf-8").read()[-2000:])
            sys.exit("budgets: the benchmark program failed under callgrind")
        empty, totals = {}, {}
        for out in sorted(os.listdir(scratch)):
            if out.startswith("callgrind.out"):
                parse_dumps(open(os.path.join(scratch, out), encoding="utf-8").read(), empty, totals)
    cases = {name: (round((total - empty[name]) / runs), floor, unit, units, target)
             for name, (total, runs, floor, unit, units, target) in totals.items()}
    if not cases:
        sys.exit("budgets: callgrind counted no case")
    return cases


def most_over_floor(target):
    """The most a case's instructions may be of its floor's: its own time target where that is
    tighter than TO_FLOOR."""
    return min(target, TO_FLOOR) if target > 0 else TO_FLOOR


def over_floor(cases):
    """The cases with more instructions than their floor's allow."""
    return [f"{name}: {n} instructions per run, {n / cases[floor][0]:.3f} times its floor's {cases[floor][0]} "
            f"(at most {most_over_floor(target)})"
            for name, (n, floor, _unit, _units, target) in cases.items()
            if floor in cases and n > most_over_floor(target) * cases[floor][0]]


def load(path):
    """The budgets: {case: instructions per run}, and the toolchain they were counted with."""
    budgets, counted_with = {}, ""
    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if line.startswith("# counted with: "):
            counted_with = line[len("# counted with: "):]
        elif line and not line.startswith("#") and not line.startswith("case\t"):
            name, _unit, instructions = line.split("\t")
            budgets[name] = int(instructions)
    return budgets, counted_with


def write(path, cases, counted_with):
    with open(path, "w", encoding="utf-8") as f:
        f.write(HEADER + f"# counted with: {counted_with}\ncase\tunit\tinstructions\n")
        for name, (instructions, _floor, unit, _units, _target) in cases.items():
            f.write(f"{name}\t{unit}\t{instructions}\n")


def show(cases, budgets):
    """One line per case: its budget, its count now, the ratio, and its ratio to its floor."""
    print(f"{'case':36} {'budget':>10} {'now':>10} {'ratio':>7} {'/floor':>7}  per")
    for name, (instructions, floor, unit, units, _target) in cases.items():
        budget = budgets.get(name)
        ratio = f"{instructions / budget:.3f}" if budget else "-"
        to_floor = f"{instructions / cases[floor][0]:.2f}" if floor in cases else ""
        per = unit if units == 1 else f"run of {units} {unit}s ({instructions / units:.0f} per {unit})"
        print(f"{name:36} {budget if budget else '-':>10} {instructions:>10} {ratio:>7} {to_floor:>7}  {per}")


def check(cases, budgets, counted_with, now_with):
    failures = []
    for name, (instructions, _floor, unit, _units, _target) in cases.items():
        budget = budgets.get(name)
        if budget is None:
            failures.append(f"{name}: no budget ({instructions} instructions per run now)")
        elif instructions > budget * GROWTH:
            failures.append(f"{name}: {budget} -> {instructions} instructions per run, "
                            f"{instructions / budget:.3f} times its budget (at most {GROWTH})")
    failures += [f"{name}: has a budget but is no longer counted" for name in budgets if name not in cases]
    failures += over_floor(cases)
    below = [name for name, (n, *_rest) in cases.items() if name in budgets and n * GROWTH < budgets[name]]
    if below:
        print(f"\nbelow their budgets by more than 2 %: {', '.join(below)} (./run bench --update keeps the gain)")
    if counted_with != now_with:
        print(f"\nthe budgets were counted with {counted_with}; this is {now_with}: counts may differ for that alone")
    if failures:
        print("\nover budget:\n  " + "\n  ".join(failures))
        return 1
    print(f"\nevery case within {GROWTH} times its budget and {TO_FLOOR} times its floor (its target where tighter)")
    return 0


def win32(build):
    cases = count(["wine", "./kovask_bench.exe"], cwd=build, children=True)
    show(cases, {})
    failures = over_floor(cases)
    if failures:
        print("\nover their floors:\n  " + "\n  ".join(failures))
        return 1
    print(f"\nevery case of the win32 build within {TO_FLOOR} times its floor (its target where tighter)")
    return 0


def main(argv):
    if len(argv) == 3 and argv[1] == "--win32":
        return win32(argv[2])
    if len(argv) != 4 or argv[1] not in ("--check", "--update"):
        sys.exit(__doc__)
    mode, build, baseline = argv[1:]
    cases = count([os.path.join(build, "kovask_bench")])
    now_with = toolchain(build)
    if mode == "--update":
        old = load(baseline)[0] if os.path.exists(baseline) else {}
        write(baseline, cases, now_with)
        show(cases, old)
        print(f"\n{baseline} written: {len(cases)} cases")
        return 0
    budgets, counted_with = load(baseline)
    show(cases, budgets)
    return check(cases, budgets, counted_with, now_with)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
