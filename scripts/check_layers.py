#!/usr/bin/env python3
"""Checks that every module includes only the modules it builds on.

The modules and what each builds on come from cmake/layers.txt (the same lines the build
makes its libraries from). Every "#include "<module>/..."" in a module's sources must name
the module itself or one it builds on, directly or through others; tests/, bench/ and fuzz/
may include anything. Each wrong include is printed as
    FILE:LINE: MODULE includes OTHER ("PATH"), which MODULE does not build on
and the check fails (exit 1). A layers file that names a module before declaring it, or a
folder under src/ that the file does not declare, fails too.

usage: check_layers.py [--root DIR] [--layers FILE]
"""
import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_layers(path):
    """The modules in their declared order, each with the set of modules it builds on
    (closed over what those build on), and the errors of the file itself."""
    order, below, errors = [], {}, []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            name, sep, rest = line.partition(":")
            name = name.strip()
            if not sep or not name:
                errors.append(f"{path}:{number}: expected 'module: modules it builds on'")
                continue
            if name in below:
                errors.append(f"{path}:{number}: {name} is declared twice")
                continue
            reach = set()
            for dep in rest.split():
                if dep not in below:
                    errors.append(f"{path}:{number}: {name} builds on {dep}, "
                                  f"which is not declared above it")
                    continue
                reach.add(dep)
                reach |= below[dep]
            order.append(name)
            below[name] = reach
    return order, below, errors


def module_of(path, modules):
    """The module a path (relative to the source root, '/'-separated) belongs to: the
    longest declared module that is a folder prefix of it, or None."""
    best = None
    for m in modules:
        if path.startswith(m + "/") and (best is None or len(m) > len(best)):
            best = m
    return best


def source_files(root, folder):
    for base, dirs, files in os.walk(os.path.join(root, folder)):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(base, name)


def check(root, layers_path):
    order, below, errors = read_layers(layers_path)
    modules = set(order)
    # Every game or platform folder is a module: a new one must take its place in the order.
    src = os.path.join(root, "src")
    for name in sorted(os.listdir(src)) if os.path.isdir(src) else []:
        if not os.path.isdir(os.path.join(src, name)):
            continue
        if name == "platform":
            for sub in sorted(os.listdir(os.path.join(src, name))):
                if os.path.isdir(os.path.join(src, name, sub)) and f"platform/{sub}" not in modules:
                    errors.append(f"src/platform/{sub}: not declared in {layers_path}")
        elif name not in modules:
            errors.append(f"src/{name}: not declared in {layers_path}")

    # Include paths are relative to src/ ("core/...", "platform/engine/...") or to the root
    # (app/...); a source's own module is found the same way.
    for folder, prefix in (("src", ""), ("app", "app/")):
        for path in source_files(root, folder):
            rel = os.path.relpath(path, os.path.join(root, folder)).replace(os.sep, "/")
            own = module_of(prefix + rel, modules)
            if own is None:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    other = module_of(m.group(1), modules)
                    if other is None or other == own or other in below[own]:
                        continue
                    shown = os.path.relpath(path, root).replace(os.sep, "/")
                    errors.append(f'{shown}:{number}: {own} includes {other} ("{m.group(1)}"), '
                                  f"which {own} does not build on")
    return errors


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=here, help="the source tree (default: this one)")
    parser.add_argument("--layers", help="the layers file (default: ROOT/cmake/layers.txt)")
    args = parser.parse_args()
    layers = args.layers or os.path.join(args.root, "cmake", "layers.txt")
    errors = check(args.root, layers)
    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        print(f"layer check: {len(errors)} wrong include(s) or declaration(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
