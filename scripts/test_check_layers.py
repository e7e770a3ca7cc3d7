#!/usr/bin/env python3
"""The layer check against small planted trees: what rules 7 and 8 refuse and what they let
pass."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-layers.py")


def check(files, top="framework"):
    """The check's output and status for a tree of `files` (path under `top`, or under the
    tree's root when `top` is "": text)."""
    with tempfile.TemporaryDirectory() as root:
        hooks = os.path.join("framework", "TestHooks.h")
        files = {os.path.relpath(hooks, top or "."): "#pragma once\n", **files}
        for name, text in files.items():
            path = os.path.join(root, top, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        run = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return run.stdout, run.returncode


def check_rows(case, rows, top="framework"):
    """Each row's tree passes, or fails with the breach it names."""
    for name, files, said in rows:
        with case.subTest(name):
            out, status = check(files, top)
            if said is None:
                case.assertEqual((out, status), ("", 0))
            else:
                case.assertIn(said, out)
                case.assertEqual(status, 1)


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
        check_rows(self, self.ROWS)



class DriveOnTheLayer(unittest.TestCase):
    CORE = {"framework/Wnd.h": "#pragma once\n",
            "framework/qt/include/Headless.h": "#pragma once\n",
            "framework/qt/Headless.cpp": '#include "Headless.h"\n',
            "drive/Drive.h": "#pragma once\n",
            "drive/win32/Pump.h": "#pragma once\n",
            "tests/support/TestSupport.h": '#include "Drive.h"\n'}
    ROWS = [
        # name, files beside CORE, the breach said (None: the tree passes)
        ("the drive library on its own files, the core and a backend's public header",
         {"drive/qt/Drive.cpp": '#include "Drive.h"\n#include "Wnd.h"\n#include "Headless.h"\n'
                                "#include <QWidget>\n",
          "drive/win32/Drive.cpp": '#include "Pump.h"\n',
          "tests/support/win32/TestSupport.cpp": '#include "win32/Pump.h"\n',
          "tools/Tool.cpp": '#include "Drive.h"\n'},
         None),
        ("the drive library including the tests' support",
         {"drive/Drive.cpp": '#include "Drive.h"\n#include "TestSupport.h"\n'},
         'drive/Drive.cpp: the drive library includes "TestSupport.h"'),
        ("the program including the drive library",
         {"src/YOX.cpp": '#include "Drive.h"\n'},
         'src/YOX.cpp: includes "Drive.h" of the drive library'),
        ("the layer including the drive library",
         {"framework/win32/Window.cpp": '#include "win32/Pump.h"\n'},
         'framework/win32/Window.cpp: includes "win32/Pump.h" of the drive library'),
        ("the program including the headless start's header",
         {"src/YOX.cpp": '#include "Headless.h"\n'},
         "src/YOX.cpp: includes Headless.h, for the drive library"),
        ("another file of the backend including it",
         {"framework/qt/App.cpp": '#include "Headless.h"\n'},
         "framework/qt/App.cpp: includes Headless.h"),
    ]

    def test_rows(self):
        check_rows(self, [(name, {**self.CORE, **files}, said) for name, files, said in self.ROWS],
                   top="")

if __name__ == "__main__":
    unittest.main()
