#!/usr/bin/env python3
"""clang-tidy over every project source of a compile database, in parallel, and
clang-format --dry-run over every tracked source; any finding fails (exit 1).

A source whose preprocessed text (comments and macro definitions kept), compile command,
.clang-tidy and clang-tidy version are unchanged since it last came out clean is not
checked again: a clean run leaves a stamp per source in <build>/tidy-clean.

With --since-file FILE (CI), clang-tidy checks only the sources changed since the commit
named in FILE, and every source that includes a changed header (directly or through other
headers); a change to .clang-tidy, or a commit that is not in the history, checks every
source. With --record FILE, a clean check of every source of a
tree whose sources are all committed writes HEAD's commit to FILE.

usage: lint.py BUILD_DIR [-j JOBS] [--since-file FILE | --record FILE]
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


# Where a quoted #include is looked for: next to the includer, then the include roots.
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
INCLUDE_ROOTS = [ROOT] + [os.path.join(ROOT, d) for d in ("src", "tests", "fuzz")]
# A change to the checks can change every verdict. (A changed compile flag rarely does, and
# a build file's change would otherwise cost a whole-tree check on every such submission.)
EVERYTHING = re.compile(r"(^|/)\.clang-tidy$")


def includers(files, changed):
    """The project files that include any of `changed`, directly or through other headers."""
    users = {}  # header -> files that include it
    for f in files:
        try:
            with open(f, errors="replace") as text:
                found = INCLUDE.findall(text.read())
        except OSError:
            continue
        for name in found:
            for base in [os.path.dirname(f)] + INCLUDE_ROOTS:
                path = os.path.normpath(os.path.join(base, name))
                if os.path.isfile(path):
                    users.setdefault(path, set()).add(f)
                    break
    reached = set(changed)
    todo = list(changed)
    while todo:
        for user in users.get(todo.pop(), ()):
            if user not in reached:
                reached.add(user)
                todo.append(user)
    return reached


def changed_since(base_file):
    """The files changed since the commit in `base_file`, or None when every source must be
    checked (with the reason)."""
    try:
        with open(os.path.join(ROOT, base_file)) as f:
            base = f.read().strip()
    except OSError:
        return None, f"no {base_file}"
    if run(["git", "cat-file", "-e", base + "^{commit}"], cwd=ROOT).returncode != 0:
        return None, f"commit {base or '(none)'} of {base_file} is not in the history"
    # The commit against the working tree: committed and uncommitted changes alike.
    diff = run(["git", "diff", "--name-only", base], cwd=ROOT)
    untracked = run(["git", "ls-files", "--others", "--exclude-standard"], cwd=ROOT)
    if diff.returncode != 0:
        return None, f"git diff {base} failed"
    names = diff.stdout.split() + untracked.stdout.split()
    if any(EVERYTHING.search(n) for n in names):
        return None, "the lint's own configuration changed"
    return {os.path.join(ROOT, n) for n in names}, base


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
    scope = parser.add_mutually_exclusive_group()
    scope.add_argument("--since-file")
    scope.add_argument("--record")
    opts = parser.parse_args()

    with open(os.path.join(opts.build, "compile_commands.json")) as f:
        entries = [e for e in json.load(f)
                   if os.path.join(e["directory"], e["file"]).startswith(OWN)]
    whole_tree = True
    if opts.since_file:
        changed, why = changed_since(opts.since_file)
        if changed is None:
            print(f"lint: clang-tidy on every source ({why})")
        else:
            own = [os.path.join(ROOT, n) for n in run(["git", "ls-files"] + [
                d + "/" for d in ("app", "src", "tests", "bench", "fuzz")], cwd=ROOT).stdout.split()]
            reached = includers(set(own) | changed, changed)
            all_count = len(entries)
            entries = [e for e in entries
                       if os.path.normpath(os.path.join(e["directory"], e["file"])) in reached]
            whole_tree = False
            print(f"lint: clang-tidy on {len(entries)} of {all_count} sources: changed since "
                  f"{why[:12]} or including a changed header")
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
    clean = not failed and fmt.returncode == 0
    if clean and whole_tree and opts.record:
        record(opts.record)
    return 0 if clean else 1


def record(base_file):
    """Writes HEAD to `base_file` when the sources just found clean are HEAD's."""
    dirty = run(["git", "status", "--porcelain", "--untracked-files=no", "--", "app", "src",
                 "tests", "bench", "fuzz", "CMakeLists.txt", ".clang-tidy", "scripts/lint.py"], cwd=ROOT).stdout
    head = run(["git", "rev-parse", "HEAD"], cwd=ROOT).stdout.strip()
    if dirty or not head:
        print(f"lint: {base_file} kept (uncommitted sources were checked)")
        return
    path = os.path.join(ROOT, base_file)
    try:
        with open(path) as f:
            if f.read().strip() == head:
                return
    except OSError:
        pass
    with open(path, "w") as f:
        f.write(head + "\n")
    print(f"lint: {base_file} now {head[:12]}, the last commit linted clean (commit it)")


if __name__ == "__main__":
    sys.exit(main())
