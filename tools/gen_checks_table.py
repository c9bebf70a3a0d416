#!/usr/bin/env python3
"""Writes docs/validate-checks.md, the table of refhost validate's checks, from what the
checks' code says of itself (`refhost validate --list --json`); the native build runs it
after it links refhost, so that a check added in its group's file is in the table too.
The file is written only when it changes.

  tools/gen_checks_table.py REFHOST OUT
"""
import json
import os
import subprocess
import sys

HEAD = """# The checks of `refhost validate`

Every check, in the order a run takes them, with the strictness from which it runs (`--strictness`, 5 by
default) and what it checks: the list that `refhost validate --list` prints from the checks' code
(`--list --json` as JSON). The native build writes this file from that list (`tools/gen_checks_table.py`);
the end-to-end test `validate_command_line` holds it to the list of each build.

"""
TABLE_HEAD = "| check | from strictness | what it checks |\n| --- | --- | --- |\n"


def table(checks):
    return TABLE_HEAD + "".join(f"| `{c['name']}` | {c['fromStrictness']} | {c['description']} |\n" for c in checks)


def main():
    refhost, out = sys.argv[1:3]
    listing = subprocess.run([refhost, "validate", "--list", "--json"], check=True, capture_output=True)
    text = HEAD + table(json.loads(listing.stdout.decode("utf-8"))["checks"])
    try:
        if open(out, encoding="utf-8").read() == text:
            return 0
    except FileNotFoundError:
        pass
    # Whole or not at all: another native build of this checkout may write it at the same time.
    scratch = f"{out}.{os.getpid()}"
    with open(scratch, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(scratch, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
