#!/usr/bin/env python3
"""Fails when code reaches a platform service other than through X::current() / X::find().

Usage: check_access.py [ROOT]   (ROOT defaults to the repository holding this script)

Looks for the spellings the code no longer uses and for the engine's service registry
used outside src/platform, other than inside an access function (`current()`, `find()`,
a game class's `Instance()`) whose job is to reach it. Prints one line per finding.
"""
import os
import re
import sys

DIRS = ("src", "app", "tests", "bench", "fuzz")
EXTS = (".h", ".hpp", ".cpp", ".cc", ".inc")

OLD = [
    (re.compile(r"\bPhysicsWorld::get\("), "PhysicsWorld::current()"),
    (re.compile(r"(?<![\w])(?:Follow)?Camera::main\("), "Camera::find() / FollowCamera::find()"),
    (re.compile(r"\b(?:SceneLoader|Terrain)::active\("), "SceneLoader::find() / Terrain::find()"),
    (re.compile(r"\bCameraPath::current\("), "CameraPath::find()"),
    (re.compile(r"\bfind_current\("), "X::find()"),
    (re.compile(r"(?<![\w:.>])(?:wp::)?(?:find_)?(?:mediation_service|direct_ad_network)\("),
     "MediationService::current() / DirectAdNetwork::current() (or find())"),
    (re.compile(r"(?<![\w:.>])(?:wp::)?(?:set_)?settings_store\("),
     "SettingsStore::find() / SettingsStore::set_current()"),
    (re.compile(r"\bwp::random\(\)"), "wp::Random::current()"),
    (re.compile(r"(?<![\w:])(?:wp::)?Time::"), "Engine::current()'s clock"),
    (re.compile(r"platform/engine/time\.h"), "platform/engine/engine.h"),
]
REGISTRY = re.compile(r"\b(?:find_)?service<")
ACCESS_BODY = re.compile(r"\b(?:current|find|Instance)\(\)\s*(?:const\s*)?\{")


def findings(root):
    for d in DIRS:
        for dirpath, _, files in os.walk(os.path.join(root, d)):
            for name in sorted(files):
                if not name.endswith(EXTS):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8") as f:
                    lines = f.read().split("\n")
                for i, line in enumerate(lines):
                    code = line.split("//", 1)[0]
                    for pattern, instead in OLD:
                        if pattern.search(code):
                            yield f"{rel}:{i + 1}: reach it as {instead}"
                    if rel.startswith("src/platform/") or not REGISTRY.search(code):
                        continue
                    if not any(ACCESS_BODY.search(lines[j]) for j in range(max(0, i - 3), i + 1)):
                        yield f"{rel}:{i + 1}: the service registry is reached only inside X::current() / X::find()"


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    found = list(findings(root))
    for f in found:
        print(f)
    if found:
        print(f"check_access: {len(found)} finding(s); see \"Reaching a service\" in docs/architecture.md")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
