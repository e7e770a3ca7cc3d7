#!/usr/bin/env python3
"""The layer check against small planted trees: what rule 7 refuses and what it lets pass."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-layers.py")


def check(files):
    """The check's output and status for a tree of `files` (path under framework/: text)."""
    with tempfile.TemporaryDirectory() as root:
        files = {"TestHooks.h": "#pragma once\n", **files}
        for name, text in files.items():
            path = os.path.join(root, "framework", name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        run = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return run.stdout, run.returncode


class DefinedInItsUnit(unittest.TestCase):
    ROWS = [
        # name, files, the breach said (None: the tree passes)
        ("a free function declared in one unit and defined in another",
         {"win32/Scope.h": "namespace yox::win32 {\nvoid ShowTexts();\n}\n",
          "win32/Scope.cpp": '#include "Scope.h"\n',
          "win32/Texts.cpp": "void yox::win32::ShowTexts() {}\n"},
         "framework/win32/Texts.cpp: defines yox::win32::ShowTexts, which "
         "framework/win32/Scope.h declares"),
        ("the same, defined inside the namespace",
         {"win32/Scope.h": "namespace yox::win32 {\nvoid ShowTexts();\n}\n",
          "win32/Texts.cpp": "namespace yox::win32 {\nvoid ShowTexts() {}\n}\n"},
         "defines ShowTexts"),
        ("a member defined outside its class's unit",
         {"win32/Loop.h": "class Loop {\npublic:\n    Loop();\n    void Run() const;\n};\n",
          "win32/Other.cpp": "Loop::Loop() {}\nvoid Loop::Run() const {\n}\n"},
         "framework/win32/Other.cpp: defines Loop::Run"),
        ("a core header's functions defined by each backend's file of its name",
         {"Window.h": "class CWnd {\n    void Show();\n};\nint AfxBox(const char* text);\n",
          "qt/Window.cpp": '#include "Window.h"\nvoid CWnd::Show() {}\n'
                           "int AfxBox(const char*) { return 0; }\n",
          "win32/Window.cpp": '#include "Window.h"\nvoid CWnd::Show() {\n}\n'},
         None),
        ("a public header's function defined in its backend",
         {"win32/include/Caption.h": "namespace yox::win32 {\nbool Fits(int w);\n}\n",
          "win32/Caption.cpp": '#include "Caption.h"\nbool yox::win32::Fits(int) { return true; }\n'},
         None),
        ("a file's own function of a name that a header declares too",
         {"win32/Scope.h": "void Show();\n",
          "win32/Texts.cpp": "namespace {\nvoid Show() {}\n}\n"},
         None),
    ]

    def test_rows(self):
        for name, files, said in self.ROWS:
            with self.subTest(name):
                out, status = check(files)
                if said is None:
                    self.assertEqual((out, status), ("", 0))
                else:
                    self.assertIn(said, out)
                    self.assertEqual(status, 1)


if __name__ == "__main__":
    unittest.main()
