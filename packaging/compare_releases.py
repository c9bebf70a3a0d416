#!/usr/bin/env python3
"""Compares the release files of two build folders byte for byte.

  compare_releases.py FOLDER_A FOLDER_B FILE...

Prints the SHA-256 of each FILE (a path relative to both folders) and fails at the first
one that differs between the two, naming it.
"""
import hashlib
import os
import sys


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def main():
    first, second, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    for name in files:
        a, b = sha256(os.path.join(first, name)), sha256(os.path.join(second, name))
        if a != b:
            print(f"not reproducible: {name} differs\n  {a}  {first}\n  {b}  {second}", file=sys.stderr)
            return 1
        print(f"{a}  {name}")
    print(f"reproducible: {len(files)} files the same in {first} and {second}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
