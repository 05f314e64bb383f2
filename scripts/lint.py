#!/usr/bin/env python3
"""clang-tidy over every project source of a compile database, in parallel, and
clang-format --dry-run over every tracked source; any finding fails (exit 1).

A source whose preprocessed text (comments and macro definitions kept), compile command,
.clang-tidy and clang-tidy version are unchanged since it last came out clean is not
checked again: a clean run leaves a stamp per source in <build>/tidy-clean.

usage: lint.py BUILD_DIR [-j JOBS]
"""
import argparse
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Only the project's own sources; the build folder's generated files are not ours.
OWN = tuple(os.path.join(ROOT, d) + os.sep for d in ("app", "src", "tests", "bench", "fuzz"))
DIAGNOSTIC = re.compile(r"^\S+:\d+:\d+: (warning|error): ")
# clang-tidy's own tallies, not part of any finding.
TALLY = re.compile(r"^(\d+ (warnings?|errors?)( and \d+ errors?)? generated\.|Suppressed \d+ warnings|"
                   r"Use -header-filter|\d+ warnings? treated as errors?)")


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)


def stamp_key(entry, salt):
    """Hash of what clang-tidy's verdict on this source depends on."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    # The compile command with its output replaced by the preprocessed text on stdout.
    pre = []
    skip = False
    for a in args:
        if skip:
            skip = False
            continue
        if a == "-o":
            skip = True
            continue
        if a in ("-c", "-MD") or a.startswith(("-MF", "-MT")):
            if a in ("-MF", "-MT"):
                skip = True
            continue
        pre.append(a)
    text = subprocess.run(pre + ["-E", "-C", "-dD", "-o", "-"], cwd=entry["directory"],
                          capture_output=True).stdout
    h = hashlib.sha256(salt)
    h.update(" ".join(args).encode())
    h.update(text)
    return h.hexdigest()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("-j", type=int, default=os.cpu_count())
    opts = parser.parse_args()

    with open(os.path.join(opts.build, "compile_commands.json")) as f:
        entries = [e for e in json.load(f)
                   if os.path.join(e["directory"], e["file"]).startswith(OWN)]
    stamps = os.path.join(opts.build, "tidy-clean")
    os.makedirs(stamps, exist_ok=True)
    with open(os.path.join(ROOT, ".clang-tidy"), "rb") as f:
        salt = f.read() + run(["clang-tidy", "--version"]).stdout.encode()

    def check(entry):
        key = stamp_key(entry, salt)
        if os.path.exists(os.path.join(stamps, key)):
            return key, None
        r = run(["clang-tidy", "-p", opts.build, "--quiet", entry["file"]])
        if r.returncode == 0:
            open(os.path.join(stamps, key), "w").close()
            return key, None
        return key, r.stdout + r.stderr

    with ThreadPoolExecutor(max_workers=opts.j) as pool:
        results = list(pool.map(check, entries))

    # Stamps of sources that changed since are never hit again.
    live = {key for key, _ in results}
    for name in os.listdir(stamps):
        if name not in live:
            os.remove(os.path.join(stamps, name))

    # A header's finding shows once, not once per source that includes it.
    shown = set()
    for entry, (_, out) in zip(entries, results):
        if out is None:
            continue
        blocks = []
        for line in out.splitlines():
            if DIAGNOSTIC.match(line):
                blocks.append([line])
            elif blocks and not TALLY.match(line):
                blocks[-1].append(line)
        if not blocks:  # no diagnostic, yet it failed: show what it said
            blocks = [[f"{entry['file']}: clang-tidy failed"] + out.splitlines()]
        for block in blocks:
            if block[0] not in shown:
                shown.add(block[0])
                print("\n".join(block).replace(ROOT + os.sep, ""))
    failed = sum(1 for _, out in results if out is not None)
    print(f"lint: clang-tidy: {failed} of {len(results)} sources with findings")

    sources = run(["git", "ls-files", "*.cpp", "*.h"], cwd=ROOT).stdout.split()
    fmt = run(["clang-format", "--dry-run", "--Werror"] + sources, cwd=ROOT)
    if fmt.returncode != 0:
        print(fmt.stderr, end="")
    print(f"lint: clang-format: {'clean' if fmt.returncode == 0 else 'changes needed (make format)'}")
    return 1 if failed or fmt.returncode != 0 else 0


if __name__ == "__main__":
    sys.exit(main())
