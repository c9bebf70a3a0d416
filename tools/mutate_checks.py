#!/usr/bin/env python3
"""One-token mutants of refhost validate's checks, each run against the validator's tests
natively: how many of them the tests catch.

  tools/mutate_checks.py [--build B] [--seed N] [--count N] [--jobs N] [--part K/N] [--list]

The checks under tools/refhost/validate/checks/ of this checkout are changed in place, one
mutant at a time, and put back after each (also when the run is interrupted); the run
refuses to start while that folder has changes of its own (in a git checkout). Kovask's own group (kovask.cpp,
Kovask's answers rather than the host's rules) and the platform files are left out.
B is the native build folder the mutants are built in: by default build/mutate, which the
tool configures with the native preset and builds whole first. The unmutated tree must pass
the tests there, or the run stops.

Kinds of change: a comparison turned (< <= > >= == !=), && and || swapped, a condition
negated, an integer constant moved by one, a statement deleted; the sample takes as many of
each kind (--count in all), chosen by --seed. For each mutant: build refhost (a mutant that
does not build counts as none), then `ctest -R ^validate_`, which stops at the first failed
test (caught) or runs them all (SURVIVED). Prints one line per mutant and the share caught
at the end, and writes the table mutants-K-of-N.tsv into the current folder (where, change,
verdict, the line as it stands). --list prints the sample without building anything;
--part K/N takes every N-th mutant from the K-th, for runs side by side in copies of the tree.
"""
import argparse
import os
import random
import re
import signal
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CHECKS = "tools/refhost/validate/checks"
SWAPS = {"<": ["<=", ">"], "<=": ["<", ">="], ">": [">=", "<"], ">=": [">", "<="], "==": ["!="], "!=": ["=="],
         "&&": ["||"], "||": ["&&"]}
OPERATOR = re.compile(r"(?<![<>=!&|+\-*/%^])(<=|>=|==|!=|&&|\|\||<|>)(?![<>=&|])")
NUMBER = re.compile(r"(?<![\w.])(\d+)(?![\w.'])")
DECLARATION = re.compile(r"(return|const |static |using |namespace|struct|class|\}|[\w:<>]+ [\w]+( =|\(|\{|;))")


def masked(line):
    """The line with string and character literals and comments blanked, same length."""
    out, i, quote = [], 0, None
    while i < len(line):
        c = line[i]
        if quote:
            if c == "\\":
                out += "  "
                i += 2
                continue
            out.append(" " if c != quote else c)
            if c == quote:
                quote = None
        elif c in "\"'":
            quote = c
            out.append(c)
        elif line.startswith("//", i):
            out += " " * (len(line) - i)
            break
        else:
            out.append(c)
        i += 1
    return "".join(out)[: len(line)]


def sites(path, text):
    """Every mutant of one file: (path, line index, start, end, replacement, what changed)."""
    lines = text.split("\n")
    found = []
    for n, line in enumerate(lines):
        code = masked(line)
        stripped = code.strip()
        if not stripped or stripped.startswith("#") or "template" in code or "#include" in line:
            continue
        for m in OPERATOR.finditer(code):
            op = m.group(1)
            # a template's angle brackets or a stream are no comparison
            if op in "<>" and re.search(r"\w<[\w:, *&]*>|std::|<<|>>|->", code[max(0, m.start() - 30): m.end() + 30]):
                continue
            for new in SWAPS[op]:
                found.append((path, n, m.start(), m.end(), new, f"{op} -> {new}"))
        for m in NUMBER.finditer(code):
            value = int(m.group(1))
            for new in {value + 1, max(value - 1, 0)} - {value}:
                found.append((path, n, m.start(), m.end(), str(new), f"{value} -> {new}"))
        cond = re.search(r"\b(if|while) \((.*)\)\s*(\{|\S.*;|$)", code)
        if cond:
            start = code.index("(", cond.start()) + 1
            end = start + len(cond.group(2))
            found.append((path, n, start, end, "!(" + line[start:end] + ")", "condition negated"))
        follows_statement = n > 0 and lines[n - 1].strip().endswith((";", "{", "}"))
        if stripped.endswith(";") and not DECLARATION.match(stripped) and follows_statement:
            found.append((path, n, 0, len(line), "", "statement deleted"))
    return found


def kind_of(site):
    change = site[5]
    if re.match(r"\d", change):
        return "constant"
    if "->" not in change:
        return change  # "condition negated", "statement deleted"
    return "logic" if change.startswith(("&&", "||")) else "comparison"


def sample_of(args):
    files = sorted(f for f in os.listdir(os.path.join(ROOT, CHECKS))
                   if f.endswith(".cpp") and not f.endswith(("_win32.cpp", "_posix.cpp")) and f != "kovask.cpp")
    every = []
    for f in files:
        path = os.path.join(CHECKS, f)
        with open(os.path.join(ROOT, path)) as source:
            every += sites(path, source.read())
    # As many of each kind of change, so that the constants (most of the sites) do not
    # crowd out the conditions.
    kinds = {}
    for s in every:
        kinds.setdefault(kind_of(s), []).append(s)
    chooser = random.Random(args.seed)
    sample = []
    for kind in sorted(kinds):
        sample += chooser.sample(kinds[kind], min(args.count // len(kinds), len(kinds[kind])))
    chooser.shuffle(sample)
    print(f"{len(every)} sites in {len(files)} files ({', '.join(f'{k} {len(v)}' for k, v in sorted(kinds.items()))}); "
          f"{len(sample)} sampled (seed {args.seed})", flush=True)
    part, parts = (int(x) for x in args.part.split("/"))
    return sample[part - 1::parts], part, parts


def run(command, cwd, timeout):
    try:
        return subprocess.run(command, cwd=cwd, capture_output=True, text=True, timeout=timeout).returncode
    except subprocess.TimeoutExpired:
        return -1


def build_refhost(build, jobs):
    return run(["cmake", "--build", build, "-j", str(jobs), "--target", "refhost"], ROOT, 600) == 0


def validate_tests(build, jobs, stop_on_failure=True):
    return run(["ctest", "-R", "^validate_", "-j", str(jobs), "--timeout", "60"] +
               (["--stop-on-failure"] if stop_on_failure else []), build, 1800)


def prepared(build, jobs):
    """The build folder configured and built whole, the unmutated tree's tests green there."""
    if not os.path.exists(os.path.join(build, "build.ninja")):
        if run(["cmake", "--preset", "native", "-B", build], ROOT, 600) != 0:
            return "cannot configure " + build
    if run(["cmake", "--build", build, "-j", str(jobs)], ROOT, 3600) != 0:
        return f"the unmutated tree does not build in {build}"
    if validate_tests(build, jobs, stop_on_failure=False) != 0:
        return f"the unmutated tree fails the validator's tests (ctest -R ^validate_ in {build})"
    return None


def mutated(site):
    """Applies one mutant; the file's text as it was."""
    path, n, start, end, new, _ = site
    full = os.path.join(ROOT, path)
    with open(full) as source:
        original = source.read()
    lines = original.split("\n")
    lines[n] = lines[n][:start] + new + lines[n][end:]
    with open(full, "w") as out:
        out.write("\n".join(lines))
    return original


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "mutate"),
                        help="the native build folder (default: build/mutate, configured and built here)")
    parser.add_argument("--seed", type=int, default=31)
    parser.add_argument("--count", type=int, default=140, help="the size of the sample, over all kinds")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--list", action="store_true", help="print the sample and stop")
    parser.add_argument("--part", default="1/1", help="K/N: every N-th mutant of the sample from the K-th")
    args = parser.parse_args()
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)  # --list | head ends quietly
    sample, part, parts = sample_of(args)
    if args.list:
        for s in sample:
            print(f"{s[0]}:{s[1] + 1}: {s[5]}")
        return 0
    in_git = run(["git", "rev-parse", "--git-dir"], ROOT, 60) == 0
    if in_git and run(["git", "diff", "--quiet", "HEAD", "--", CHECKS], ROOT, 60) != 0:
        print(f"{CHECKS} has changes of its own (a run that was killed leaves its mutant): "
              "commit or restore them first", file=sys.stderr)
        return 2
    build = os.path.abspath(args.build)
    problem = prepared(build, args.jobs)
    if problem:
        print(problem, file=sys.stderr)
        return 1
    # A terminated run puts the file back as an interrupted one does.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(130))
    rows = []
    began_all = time.monotonic()
    with open(f"mutants-{part}-of-{parts}.tsv", "w") as table:
        for i, site in enumerate(sample, 1):
            began = time.monotonic()
            full, original = os.path.join(ROOT, site[0]), mutated(site)
            try:
                verdict = "no build"
                if build_refhost(build, args.jobs):
                    verdict = "caught" if validate_tests(build, args.jobs) != 0 else "SURVIVED"
            finally:
                with open(full, "w") as out:
                    out.write(original)
            where = f"{os.path.basename(site[0])}:{site[1] + 1}"
            line = original.split("\n")[site[1]].strip()
            rows.append((where, site[5], verdict))
            table.write(f"{where}\t{site[5]}\t{verdict}\t{line}\n")
            table.flush()
            print(f"[{i}/{len(sample)}] {where} {site[5]}: {verdict} ({time.monotonic() - began:.0f} s)", flush=True)
    build_refhost(build, args.jobs)  # the build left as the tree is
    mutants = [r for r in rows if r[2] != "no build"]
    caught = [r for r in mutants if r[2] == "caught"]
    print(f"{len(caught)} of {len(mutants)} mutants caught ({100 * len(caught) / max(1, len(mutants)):.0f} %); "
          f"{len(rows) - len(mutants)} did not build; {time.monotonic() - began_all:.0f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
