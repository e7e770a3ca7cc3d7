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
   on the include path; they include none of the backend's own headers. Tests, tools, the
   drive library, fuzz targets, benchmarks and packaging include no backend header but those.
5. TestHooks.h, what only tests and benchmarks call, is included by no header of the layer and
   nothing of the program: outside tests, fuzz targets and benchmarks, only by a .cpp file of
   the layer that defines something it declares.
6. No header of a backend has the name of a core header: includes are bare names, and the
   backend's own folder is searched first, so such a header would silently stand in for the
   core's in every file of the backend.
7. A function is defined in the unit whose header declares it: a free function in the .cpp of
   its header's name beside it, a member in the .cpp of its class's header; for a core header
   also in a backend's .cpp of that name (the core declares, each backend defines), and for a
   backend's public header in a .cpp of its name in that backend. A function declared in one
   unit and defined in another would let the two call each other with no include to show it.
   TestHooks.h, whose hooks are each defined with what they reach into, is exempt, and so are
   the definitions in ELSEWHERE, each with its reason.
8. The drive library (drive/), with which the tool and the suites drive the program, stands on
   the layer alone: it includes its own files, the core's and a backend's public headers, and
   nothing else of the tree. The layer and the program (framework/, src/, res/) include none of
   it. A backend's Headless.h, what the drive library's headless start needs of it, is
   included by the drive library alone (and the backend's .cpp that defines it): the program
   never starts headless.

Prints one line per breach and exits with 1 when there is any. Checks this checkout, or the
tree named as its argument.
"""
import os
import re
import sys

# The tree to check: this checkout, or the one named on the command line.
ROOT = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.dirname(
    os.path.dirname(os.path.abspath(__file__)))
FRAMEWORK = os.path.join(ROOT, "framework")
BACKENDS = ("qt", "win32", "web")
SEAM = "AfxNative.h"
PUBLIC = "include"  # a backend's public folder
# The build machine's stand-in for the Windows seam, for the resource script generator alone.
HOST = os.path.join(FRAMEWORK, "win32", "host")
OUTSIDE = ("tests", "tools", "fuzz", "bench", "packaging", "src", "res", "drive")
DRIVE = os.path.join(ROOT, "drive")
PROGRAM = ("src", "res")
HEADLESS = "Headless.h"
TEST_HOOKS = "TestHooks.h"
# Functions defined outside the unit that declares them (rule 7), with the reason.
ELSEWHERE = {
    ("framework/DataExchange.cpp", "CWnd::UpdateData"):
        "data exchange, a layer above the window, runs the window's exchange",
}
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


def code_of(path):
    """The file's text without comments, literals and preprocessor lines."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        elif c == "#" and (i == 0 or text[i - 1] == "\n"):
            while i < n and text[i] != "\n":
                i += 2 if text.startswith("\\\n", i) else 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


NAMESPACE = re.compile(r"(?:^|\s)(?:inline\s+)?namespace\s*([\w:]*)$")
CLASS = re.compile(r"(?:^|[\s;])(?:class|struct|union)\s+([\w:]+)\s*(?:final\s*)?(?::[^{]*)?$")
DECLARATOR = re.compile(r"((?:::)?(?:\w+\s*::\s*)*(?:operator\s*[^\s(]+|~?\w+))\s*$")
NOT_FUNCTIONS = {"if", "for", "while", "switch", "return", "sizeof", "decltype", "catch",
                 "alignof", "alignas", "static_assert", "noexcept", "requires"}


def declarator(statement):
    """The (qualified) name before a statement's first parameter list, or None."""
    angle = 0
    for k, ch in enumerate(statement):
        if ch == "<":
            angle += 1
        elif ch == ">" and angle:
            angle -= 1
        elif ch == "(" and not angle:
            m = DECLARATOR.search(statement[:k])
            if not m or "=" in statement[:k]:
                return None
            name = re.sub(r"\s+", "", m.group(1))
            return None if name.split("::")[-1] in NOT_FUNCTIONS else name
    return None


def functions(path):
    """What a file declares and defines: the functions it declares without a body, as (class
    or "", name); the functions whose bodies it holds at namespace scope, outside an anonymous
    namespace, by qualified name; the namespaces it opens; the classes whose bodies it holds."""
    text = code_of(path)
    declared, defined, namespaces, classes = [], [], set(), set()
    scopes = []  # ("namespace", name), ("class", name) or ("body", None)
    start = 0
    for i, c in enumerate(text):
        if c not in ";{}":
            continue
        statement = " ".join(text[start:i].split())
        start = i + 1
        in_body = any(kind == "body" for kind, _ in scopes)
        owners = [name for kind, name in scopes if kind == "class"]
        if c == "}":
            if scopes:
                scopes.pop()
            continue
        if c == ";":
            if not in_body and "(" in statement and not re.match(
                    r"(using|typedef|friend|static_assert)\b", statement) and not re.search(
                    r"=\s*(delete|default)$", statement):
                name = declarator(statement)
                if name:
                    declared.append(("::".join(owners), name))
            continue
        scope = ("body", None)
        if not in_body:
            ns, cls = NAMESPACE.search(statement), CLASS.search(statement)
            if ns or statement.startswith("extern"):
                scope = ("namespace", ns.group(1) if ns else "extern")
                if ns and ns.group(1):
                    namespaces.update(ns.group(1).split("::"))
            elif cls and "(" not in statement and "=" not in statement:
                scope = ("class", cls.group(1))
                classes.add("::".join(owners + [cls.group(1)]))
            elif not owners and not any(kind == "namespace" and not name for kind, name in scopes):
                name = declarator(statement)
                if name:
                    defined.append(name)
        scopes.append(scope)
    return declared, defined, namespaces, classes


def unit_of(header):
    """The .cpp files that may define what a header declares."""
    folder, name = os.path.split(header)
    stem = os.path.splitext(name)[0] + ".cpp"
    allowed = {os.path.join(folder, stem)}
    if folder == FRAMEWORK:
        allowed.update(os.path.join(FRAMEWORK, b, stem) for b in BACKENDS)
    if is_public(header):
        allowed.add(os.path.join(FRAMEWORK, backend_of(header), stem))
    return allowed


def definitions_outside_their_unit():
    """Rule 7: a line for each function defined outside the unit that declares it."""
    found = {path: functions(path) for path in sources(FRAMEWORK)}
    namespaces = set().union(*(f[2] for f in found.values()))
    free, members = {}, {}  # name -> headers; class -> headers
    for path, (declared, _, _, classes) in found.items():
        if not path.endswith(".h") or os.path.basename(path) == TEST_HOOKS:
            continue
        for owner, name in declared:
            if not owner and "::" not in name:
                free.setdefault(name, set()).add(path)
        for cls in classes:
            members.setdefault(cls, set()).add(path)
    breaches = []
    for path, (_, defined, _, classes) in found.items():
        if not path.endswith(".cpp"):
            continue
        for qualified in defined:
            parts = [p for p in qualified.split("::") if p]
            while len(parts) > 1 and parts[0] in namespaces:
                parts.pop(0)
            owner = "::".join(parts[:-1])
            if owner in classes:
                continue  # a class of this file's own
            headers = members.get(owner, set()) if owner else free.get(parts[-1], set())
            if (rel(path), qualified) in ELSEWHERE:
                continue
            if headers and not any(path in unit_of(h) for h in headers):
                where = ", ".join(sorted(rel(h) for h in headers))
                breaches.append(f"{rel(path)}: defines {qualified}, which {where} declares")
    return breaches


def drive_breaches():
    """Rule 8: a line for each include across the drive library's edges."""
    layer = [FRAMEWORK] + [public_folder(b) for b in BACKENDS]

    def found(name, folders):
        return any(os.path.isfile(os.path.join(f, name)) for f in folders)

    breaches = []
    for path in sources(DRIVE):
        for kind, name in includes(path):
            if kind == '"' and not found(name, [os.path.dirname(path), DRIVE] + layer):
                breaches.append(f'{rel(path)}: the drive library includes "{name}", '
                                "neither its own nor the layer's")
    for top in ("framework",) + PROGRAM:
        for path in sources(os.path.join(ROOT, top)):
            for kind, name in includes(path):
                if kind == '"' and found(name, [DRIVE]) and not found(
                        name, [os.path.dirname(path)] + layer):
                    breaches.append(f'{rel(path)}: includes "{name}" of the drive library')
    for top in ("framework",) + OUTSIDE:
        if top == "drive":
            continue
        for path in sources(os.path.join(ROOT, top)):
            own = path in (os.path.join(FRAMEWORK, b, "Headless.cpp") for b in BACKENDS)
            if not own and any(kind == '"' and os.path.basename(name) == HEADLESS
                               for kind, name in includes(path)):
                breaches.append(f"{rel(path)}: includes {HEADLESS}, for the drive library")
    return breaches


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

    breaches += definitions_outside_their_unit()
    breaches += drive_breaches()

    for line in breaches:
        print(line)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
