#!/usr/bin/env python3
"""The layering check on copies of this checkout, each with one include added."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CHECK = os.path.join(ROOT, "tools", "layering", "check_layers.py")


def run_check(root):
    result = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


class CheckLayersTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls._tmp = tempfile.TemporaryDirectory()
        cls.tree = os.path.join(cls._tmp.name, "tree")
        for layer in ("engine", "game"):
            shutil.copytree(os.path.join(ROOT, layer), os.path.join(cls.tree, layer),
                            ignore=shutil.ignore_patterns("*.txt", "*.md"))

    @classmethod
    def tearDownClass(cls):
        cls._tmp.cleanup()

    def with_include(self, file, include):
        """Appends the include to one file of the copy; undone when the test ends."""
        path = os.path.join(self.tree, file)
        with open(path, encoding="utf-8") as f:
            original = f.read()
        self.addCleanup(lambda: open(path, "w", encoding="utf-8").write(original))
        with open(path, "a", encoding="utf-8") as f:
            f.write(f'\n#include "{include}"\n')

    def test_the_tree_as_it_stands_passes(self):
        code, output = run_check(self.tree)
        self.assertEqual(code, 0, output)

    def test_each_wrong_include_fails_naming_the_folders(self):
        cases = [
            # (file that gains the include, the include, words the failure must hold)
            ("game/flow/Level.cpp", "game/ui/UIGoals.hpp", ["game/flow and game/ui include each other"]),
            ("game/flow/Level.cpp", "../ui/UIGoals.hpp", ["game/flow and game/ui include each other"]),
            ("engine/core/World.cpp", "game/content/LevelGoal.hpp",
             ["engine/core includes game/content", "engine/core/World.cpp"]),
            ("engine/time/Clock.cpp", "engine/core/World.hpp", ["engine/core and engine/time include each other"]),
            # a loop through another folder: the flow includes the field, the field the localization
            ("game/localization/LocalizeTextComponent.cpp", "game/flow/Level.hpp",
             ["game/localization", "game/flow", "game/field", "include each other through"]),
        ]
        for file, include, expected in cases:
            with self.subTest(file=file, include=include):
                self.with_include(file, include)
                code, output = run_check(self.tree)
                self.assertEqual(code, 1, output)
                for words in expected:
                    self.assertIn(words, output)
                self.doCleanups()


if __name__ == "__main__":
    unittest.main()
