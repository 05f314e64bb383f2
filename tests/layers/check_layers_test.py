#!/usr/bin/env python3
"""The layer check on small fixture trees: a tree that keeps its order passes, and each
kind of break fails, naming the file, the line and both modules."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "check_layers.py")

LAYERS = """# a small order
platform/store:
platform/engine: platform/store
core: platform/engine
gameplay: core
menu: gameplay
render: menu
app: render
"""

# A tree that keeps the order: includes of the module itself, of one right below it, of one
# below that (through what it builds on), of system headers and of tests' own helpers.
CLEAN = {
    "src/platform/store/prefs.h": "#pragma once\n",
    "src/platform/engine/engine.h": '#include "platform/store/prefs.h"\n',
    "src/core/Coins.cpp": '#include "core/Coins.h"\n#include "platform/store/prefs.h"\n',
    "src/core/Coins.h": "#include <vector>\n",
    "src/gameplay/Play.cpp": '#include "core/Coins.h"\n#include "platform/engine/engine.h"\n',
    "src/menu/Menu.cpp": '#include "gameplay/Play.h"\n',
    "src/render/window.cpp": '#include "menu/Menu.h"\n',
    "app/main.cpp": '#include "render/window.h"\n#include "app/Run.h"\n',
    "tests/MenuTest.cpp": '#include "menu/Menu.h"\n#include "render/window.h"\n',
}


def run(files, layers=LAYERS):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "cmake"))
        with open(os.path.join(root, "cmake", "layers.txt"), "w") as f:
            f.write(layers)
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True,
                              text=True)
        return done.returncode, done.stderr


class LayerCheck(unittest.TestCase):
    def test_a_tree_that_keeps_its_order_passes(self):
        code, err = run(CLEAN)
        self.assertEqual(code, 0, err)
        self.assertEqual(err, "")

    def test_each_break_fails_naming_where_and_which_modules(self):
        cases = [
            # (what, file, text, the expected line of the report)
            ("an upward include", "src/gameplay/Reward.cpp",
             '#include "core/Coins.h"\n#include "menu/Menu.h"\n',
             'src/gameplay/Reward.cpp:2: gameplay includes menu ("menu/Menu.h")'),
            ("platform reaching game code", "src/platform/engine/loop.cpp",
             '#include "core/Coins.h"\n',
             'src/platform/engine/loop.cpp:1: platform/engine includes core ("core/Coins.h")'),
            ("a lower platform module reaching a higher one", "src/platform/store/db.h",
             '#pragma once\n#include "platform/engine/engine.h"\n',
             'src/platform/store/db.h:2: platform/store includes platform/engine'),
            ("game code reaching the window", "src/core/Shot.cpp",
             '  #  include "render/window.h"\n',
             'src/core/Shot.cpp:1: core includes render ("render/window.h")'),
            ("a module folder the order does not hold", "src/stray/Thing.cpp", "\n",
             "src/stray: not declared"),
        ]
        for what, path, text, expected in cases:
            with self.subTest(what):
                code, err = run({**CLEAN, path: text})
                self.assertEqual(code, 1, err)
                self.assertIn(expected, err)
                self.assertIn("1 wrong include", err)

    def test_a_layers_file_that_builds_on_a_later_module_fails(self):
        layers = LAYERS.replace("core: platform/engine", "core: platform/engine gameplay")
        code, err = run(CLEAN, layers)
        self.assertEqual(code, 1)
        self.assertIn("layers.txt:4: core builds on gameplay, which is not declared above it",
                      err)


if __name__ == "__main__":
    unittest.main()
