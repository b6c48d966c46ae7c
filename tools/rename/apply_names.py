#!/usr/bin/env python3
"""Applies the code-names table (names.py) to C++ sources and markdown.

    tools/rename/apply_names.py [--check] [paths...]     (default: the whole tree)

An identifier named in the table is renamed wherever it stands in code or comments; string literals keep
their text, since they are content keys, object names and log lines. Inside a field, operation or
enumeration list (HC_FIELDS, HC_FIELDS_BASE, HC_STRUCT, HC_OPERATIONS, HC_GAME_ENUM) a renamed item
becomes `(newName, "oldName")`, so content keeps reading it under the old key; a behaviour class whose
name changes gains HC_CONTENT_KEY("OldName"). Files named after a renamed class move (git mv) and their
#include lines follow. A branch that predates the rename can run this on itself before merging main.
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from names import CLASSES, IDENTIFIERS, FILES  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CODE_DIRS = ["src", "apps", "tests", "bench", "tools", "fuzz"]
LIST_MACROS = {"HC_FIELDS": 1, "HC_FIELDS_BASE": 2, "HC_STRUCT": 1, "HC_OPERATIONS": 0, "HC_GAME_ENUM": 1}
CLASS_MACROS = {"HC_FIELDS", "HC_FIELDS_BASE"}

NAMES = dict(CLASSES)
NAMES.update(IDENTIFIERS)
IDENT = re.compile(r"[A-Za-z_\u0080-\uffff][A-Za-z_0-9\u0080-\uffff]*")


def tokens(text):
    """Yields (kind, text) with kind in ident, string, comment, other."""
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == "/" and text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            yield "comment", text[i:j]
            i = j
        elif c == "/" and text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            yield "comment", text[i:j]
            i = j
        elif c == "R" and text.startswith('R"', i):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if m:
                end = text.find(")" + m.group(1) + '"', i)
                j = n if end < 0 else end + len(m.group(1)) + 2
                yield "string", text[i:j]
                i = j
                continue
            yield "ident", "R"
            i += 1
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            yield "string", text[i:j]
            i = j
        elif c.isdigit() or (c == "." and i + 1 < n and text[i + 1].isdigit()):
            # a number with its suffix or exponent is not an identifier
            m = re.compile(r"[0-9.]([0-9A-Za-z_.']|[eEpP][+-])*").match(text, i)
            yield "other", m.group(0)
            i = m.end()
        else:
            m = IDENT.match(text, i)
            if m:
                yield "ident", m.group(0)
                i = m.end()
            else:
                yield "other", c
                i += 1


# Names that are also plain words (or the physics library) in prose keep their spelling in comments.
PROSE = {"Bullet", "projectile", "Wire"}


def rename_comment(text):
    # a name in double quotes is a content key, an object name or a message: it stays
    return re.sub(r'"[^"\n]*"|[A-Za-z_\u0080-\uffff][A-Za-z_0-9\u0080-\uffff]*',
                  lambda m: m.group(0) if m.group(0).startswith('"') or m.group(0) in PROSE
                  else NAMES.get(m.group(0), m.group(0)), text)


def rename_cpp(text):
    toks = list(tokens(text))
    out = []
    k = 0
    while k < len(toks):
        kind, t = toks[k]
        if kind == "ident" and t in LIST_MACROS:
            # find the argument list
            j = k + 1
            while j < len(toks) and toks[j][1].isspace():
                j += 1
            if j < len(toks) and toks[j][1] == "(":
                depth, arg, m = 0, 0, j
                pieces = [t]
                for m in range(k + 1, len(toks)):
                    kk, tt = toks[m]
                    if tt == "(":
                        depth += 1
                        if depth == 2:  # an already keyed item: rename its code name only
                            pass
                    elif tt == ")":
                        depth -= 1
                        if depth == 0:
                            pieces.append(")")
                            break
                    elif tt == "," and depth == 1:
                        arg += 1
                    if tt in ("(", ")", ","):
                        pieces.append(tt)
                        continue
                    if kk == "ident":
                        new = NAMES.get(tt)
                        if new and depth == 1 and arg >= LIST_MACROS[t]:
                            pieces.append('({}, "{}")'.format(new, tt))
                        else:
                            pieces.append(new or tt)
                    elif kk == "comment":
                        pieces.append(rename_comment(tt))
                    else:
                        pieces.append(tt)
                out.append("".join(pieces))
                # a renamed behaviour class keeps its content key
                if t in CLASS_MACROS:
                    first = next((tt for kk, tt in toks[j + 1:m] if kk == "ident"), None)
                    if first in CLASSES:
                        out.append('\n  HC_CONTENT_KEY("{}")'.format(first))
                k = m + 1
                continue
        if kind == "ident":
            out.append(NAMES.get(t, t))
        elif kind == "comment":
            out.append(rename_comment(t))
        else:
            out.append(t)
        k += 1
    text = "".join(out)
    # includes follow the moved files
    def inc(m):
        path = m.group(2)
        return m.group(1) + FILE_PATHS.get(path, path) + m.group(3)
    return re.sub(r'(#\s*include\s+")([^"]+)(")', inc, text)


def rename_markdown(text):
    # code spans and prose alike; a content key quoted in double quotes stays
    return re.sub(r'"[^"\n]*"|[A-Za-z_\u0080-\uffff][A-Za-z_0-9\u0080-\uffff]*',
                  lambda m: m.group(0) if m.group(0).startswith('"') or m.group(0) in PROSE
                  else NAMES.get(m.group(0), m.group(0)), text)


def moved_files():
    """Maps old include paths (relative to src/ or the tree) to new ones, for every file of FILES."""
    paths = {}
    for old, new in FILES.items():
        for ext in (".h", ".cpp"):
            paths[old + ext] = new + ext
    return paths


FILE_PATHS = {}


def main(argv):
    check = "--check" in argv
    roots = [a for a in argv if not a.startswith("--")] or [os.path.join(ROOT, d) for d in CODE_DIRS]
    FILE_PATHS.update({k.split("/", 1)[1] if k.startswith("src/") else k: v.split("/", 1)[1] if v.startswith("src/") else v
                       for k, v in moved_files().items()})
    # every file, moved first
    if not check:
        for old, new in moved_files().items():
            if os.path.exists(os.path.join(ROOT, old)):
                subprocess.run(["git", "-C", ROOT, "mv", old, new], check=True)
    changed = 0
    walk = [(os.path.dirname(r), [], [os.path.basename(r)]) if os.path.isfile(r) else None for r in roots]
    for r, single in zip(roots, walk):
        for dirpath, _, files in ([single] if single else os.walk(r)):
            if "/build" in dirpath or "/.git" in dirpath:
                continue
            for f in files:
                p = os.path.join(dirpath, f)
                if f.endswith((".h", ".cpp", ".hpp", ".cc")):
                    fn = rename_cpp
                elif f.endswith(".md"):
                    fn = rename_markdown
                else:
                    continue
                text = open(p, encoding="utf-8").read()
                new = fn(text)
                if new != text:
                    changed += 1
                    if check:
                        print(p)
                    else:
                        open(p, "w", encoding="utf-8").write(new)
    print("{} files {}".format(changed, "would change" if check else "changed"), file=sys.stderr)
    return 1 if check and changed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
