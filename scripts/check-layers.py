#!/usr/bin/env python3
"""Checks the direction of the dialog layer's includes (see docs/architecture.md).

1. The include graph of framework/ has no cycle, counting a header and the .cpp of the same name
   in the same folder as one unit (a unit that includes another uses it).
2. The portable core (framework/*) includes no file of a backend and no header of a toolkit or
   an operating system: only its own files, the C++ standard library, and "AfxNative.h", the
   one header each backend provides for it.
3. Each .cpp of framework/ whose name has a header in its own folder, in its backend's public
   folder or in the core includes that header first: a header is defined by its own .cpp files.
4. A backend's public headers are the ones in its include/ folder, the only one of its folders
   on the include path; they include none of the backend's own headers. Tests, tools, fuzz
   targets, benchmarks and packaging include no backend header but those.
5. TestHooks.h, what only tests and benchmarks call, is included by no header of the layer and
   nothing of the program: outside tests, fuzz targets and benchmarks, only by a .cpp file of
   the layer that defines something it declares.
6. No header of a backend has the name of a core header: includes are bare names, and the
   backend's own folder is searched first, so such a header would silently stand in for the
   core's in every file of the backend.

Prints one line per breach and exits with 1 when there is any.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FRAMEWORK = os.path.join(ROOT, "framework")
BACKENDS = ("qt", "win32")
SEAM = "AfxNative.h"
PUBLIC = "include"  # a backend's public folder
# The build machine's stand-in for the Windows seam, for the resource script generator alone.
HOST = os.path.join(FRAMEWORK, "win32", "host")
OUTSIDE = ("tests", "tools", "fuzz", "bench", "packaging", "src", "res")
TEST_HOOKS = "TestHooks.h"
HOOK_USERS = ("tests", "fuzz", "bench")
STANDARD = {
    "algorithm", "array", "atomic", "cerrno", "charconv", "chrono", "climits", "cmath",
    "compare", "concepts", "cstddef", "cstdint", "cstdio", "cstdlib", "cstring", "deque",
    "exception", "filesystem", "functional", "initializer_list", "iterator", "limits", "map",
    "memory", "mutex", "numeric", "optional", "set", "span", "sstream", "stdexcept", "string",
    "string_view", "system_error", "tuple", "type_traits", "unordered_map", "utility",
    "variant", "vector",
    "emmintrin.h",  # the compiler's own vector instructions, where the processor has them
    "immintrin.h",  # the same, for variants chosen at run time
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def sources(top):
    for folder, _, files in os.walk(top):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                yield os.path.join(folder, name)


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return INCLUDE.findall(f.read())


def backend_of(path):
    rel = os.path.relpath(path, FRAMEWORK).split(os.sep)
    return rel[0] if len(rel) > 1 and rel[0] in BACKENDS else None


def public_folder(backend):
    return os.path.join(FRAMEWORK, backend, PUBLIC)


def is_public(path):
    backend = backend_of(path)
    return backend is not None and os.path.dirname(path) in (public_folder(backend), HOST)


def resolve(path, name):
    """The framework file a quoted include of `path` names, or None for one outside it: the
    including file's own folder first, then the include path (the core and, for a backend's
    file, that backend's public folder)."""
    folders = [os.path.dirname(path), FRAMEWORK]
    backend = backend_of(path)
    if backend:
        folders.append(public_folder(backend))
    for folder in folders:
        candidate = os.path.normpath(os.path.join(folder, name))
        if os.path.isfile(candidate) and candidate.startswith(FRAMEWORK):
            return candidate
    return None


def rel(path):
    return os.path.relpath(path, ROOT)


def main():
    breaches = []
    graph = {}
    for path in sources(FRAMEWORK):
        core = backend_of(path) is None and os.path.dirname(path) == FRAMEWORK
        edges = []
        for kind, name in includes(path):
            if kind == "<":
                if core and name not in STANDARD:
                    breaches.append(f"{rel(path)}: the core includes <{name}>")
                continue
            if core and name == SEAM:
                continue  # the backend's seam, found through the backend's include path
            target = resolve(path, name)
            if target is None:
                if core:
                    breaches.append(f'{rel(path)}: the core includes "{name}" from outside it')
                continue
            if core and backend_of(target):
                breaches.append(f"{rel(path)}: the core includes {rel(target)}")
            if is_public(path) and not is_public(target) and backend_of(target):
                breaches.append(f"{rel(path)}: a public header includes {rel(target)}, "
                                "a backend's own")
            edges.append(target)
        graph[path] = edges

        if path.endswith(".cpp"):
            stem = os.path.splitext(os.path.basename(path))[0] + ".h"
            own = [os.path.join(os.path.dirname(path), stem), os.path.join(FRAMEWORK, stem)]
            if backend_of(path):
                own.append(os.path.join(public_folder(backend_of(path)), stem))
            if any(os.path.isfile(h) for h in own):
                quoted = [name for kind, name in includes(path) if kind == '"']
                if not quoted or quoted[0] != stem:
                    breaches.append(f"{rel(path)}: does not include {stem} first")

    # The same graph between units: a header and its .cpp beside it are one.
    def unit(path):
        return os.path.splitext(path)[0]

    units = {}
    for path, edges in graph.items():
        units.setdefault(unit(path), set()).update(unit(t) for t in edges if unit(t) != unit(path))
    graph = {node: sorted(edges) for node, edges in units.items()}

    # A cycle: depth-first search, with the path of the units being visited.
    state = {}

    def visit(node, trail):
        state[node] = "open"
        for nxt in graph.get(node, []):
            if state.get(nxt) == "open":
                cycle = trail[trail.index(nxt):] + [nxt]
                breaches.append("include cycle: " + " -> ".join(rel(c) for c in cycle))
            elif nxt not in state:
                visit(nxt, trail + [nxt])
        state[node] = "done"

    for node in graph:
        if node not in state:
            visit(node, [node])

    internal, public = {}, set()
    for backend in BACKENDS:
        for path in sources(os.path.join(FRAMEWORK, backend)):
            if not path.endswith(".h"):
                continue
            if is_public(path):
                public.add(os.path.basename(path))
            else:
                internal.setdefault(os.path.basename(path), rel(path))
    for name in public:
        internal.pop(name, None)
    for backend in BACKENDS:
        for path in sources(os.path.join(FRAMEWORK, backend)):
            core_twin = os.path.join(FRAMEWORK, os.path.basename(path))
            if path.endswith(".h") and os.path.isfile(core_twin):
                breaches.append(f"{rel(path)}: has the name of the core's {rel(core_twin)}")
    for top in OUTSIDE:
        for path in sources(os.path.join(ROOT, top)):
            for kind, name in includes(path):
                base = os.path.basename(name)
                if kind == '"' and base in internal and not os.path.isfile(
                        os.path.join(os.path.dirname(path), name)):
                    breaches.append(f"{rel(path)}: includes {internal[base]}, a backend's own")

    with open(os.path.join(FRAMEWORK, TEST_HOOKS), encoding="utf-8") as f:
        hooks = re.findall(r"^\w[\w:<>, ]*?(\w+)\(", f.read(), re.M)
    for top in ("framework",) + OUTSIDE:
        if top in HOOK_USERS:
            continue
        for path in sources(os.path.join(ROOT, top)):
            if not any(kind == '"' and os.path.basename(name) == TEST_HOOKS
                       for kind, name in includes(path)):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            defines = path.endswith(".cpp") and top == "framework" and any(
                re.search(rf"\b{hook}\([^;]*?\)\s*{{", text) for hook in hooks)
            if not defines:
                breaches.append(f"{rel(path)}: includes {TEST_HOOKS}, for tests and benchmarks")

    for line in breaches:
        print(line)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
