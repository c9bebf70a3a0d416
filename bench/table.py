#!/usr/bin/env python3
"""Prints one table from the result files of the native and the Wine benchmark runs.

Each file holds one line per case: name, floor, target, unit, nanoseconds per unit, the
median of its ratios to its floor over the passes (each the median of a pass's rounds,
batch by batch in the same rounds), and the lowest and highest ratio of the passes
(tab-separated). Every case is shown with its time, its ratio to its floor with that
spread, and its ratio to the bare GetTypOp call, for each platform; a missed target is
marked.
"""
import sys

BARE = "GetTypOp"


def load(path):
    cases = {}
    order = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            name, floor, target, unit, ns, paired, low, high = line.rstrip("\n").split("\t")
            cases[name] = {"floor": floor, "target": float(target), "unit": unit, "ns": float(ns),
                           "paired": float(paired) if paired else None,
                           "spread": (float(low), float(high)) if low else None}
            order.append(name)
    return order, cases


def cell(cases, name):
    """Time, ratio to the floor, ratio to the bare call, and the verdict on the target."""
    c = cases.get(name)
    if c is None or c["ns"] < 0:
        return ["-", "-", "-", ""]
    bare = cases.get(BARE)
    ratio = c["paired"]
    verdict = ""
    if c["target"] > 0 and ratio is not None:
        # The median is held to the target; the spread says how far to trust it.
        verdict = "ok" if ratio <= c["target"] else "MISSED"
    per_call = c["ns"] if c["unit"] != "element" else None
    return [
        f'{c["ns"]:.1f}',
        f'{ratio:.2f} ({c["spread"][0]:.2f}-{c["spread"][1]:.2f})' if ratio is not None else "",
        f'{c["ns"] / bare["ns"]:.0f}' if bare and bare["ns"] > 0 and per_call is not None else "",
        verdict,
    ]


def main(paths):
    runs = [(label, *load(path)) for label, path in paths]
    order = []
    for _, names, _ in runs:
        order += [n for n in names if n not in order]
    header = ["case", "unit", "target"]
    for label, _, _ in runs:
        header += [f"{label} ns", "/floor (passes)", "/GetTypOp", ""]
    rows = []
    for name in order:
        any_cases = next(c for _, _, c in runs if name in c)
        info = any_cases[name]
        row = [name, info["unit"], f'<={info["target"]:g}x' if info["target"] > 0 else ""]
        for _, _, cases in runs:
            row += cell(cases, name)
        rows.append(row)
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(len(header))]
    line = lambda r: "  ".join(v.ljust(w) if i < 3 else v.rjust(w) for i, (v, w) in enumerate(zip(r, widths)))
    print(line(header).rstrip())
    print("  ".join("-" * w for w in widths))
    for r in rows:
        print(line(r).rstrip())
    missed = [r[0] for r in rows if "MISSED" in r]
    print()
    print("targets: " + ("all met" if not missed else "missed by " + ", ".join(missed)))


if __name__ == "__main__":
    args = sys.argv[1:]
    if not args or len(args) % 2:
        sys.exit("usage: table.py LABEL FILE [LABEL FILE ...]")
    main(list(zip(args[::2], args[1::2])))
