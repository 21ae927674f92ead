#!/usr/bin/env python3
"""Checks which folders of game/ write each module's state against a committed table.

A module's state is declared as MODULE_STATE(Struct, Object, FIELDS) from a field list
"#define FIELDS(X) X(type, name, dims, start) ...". A file under game/<folder>/ writes a module
when it assigns one of its fields or the whole object (=, +=, -=, *=, /=, %=, &=, |=, ^=, <<=,
>>=, ++, --, on the name, Object.name, Namespace::name or an element name[i]...), takes a
field's address (&name) or binds it to a non-const reference (auto& x = name). A member of
another struct (p.name, p->name) is not the module's field. Comments and strings are skipped;
files at the root of game/ count as the folder "(root)".

The table holds one line per object, "Object: folder folder ...", with # comments. Exit 1 when
the folders found differ from the table. --print prints the table found; --sites OBJECT lists
each write of that object as file:line.
"""
import argparse
import re
import sys
from collections import defaultdict
from pathlib import Path

SUFFIXES = {".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".inc", ".ipp"}
DECL = re.compile(r"\bMODULE_STATE\(\s*(\w+)\s*,\s*(\w+)\s*,\s*(\w+)\s*\)")
ASSIGN_OPS = ("<<=", ">>=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "++", "--")


def strip_code(text):
    """text with comments, string and character literals blanked (newlines kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(c + " " * (j - i - 2) + c if j - i >= 2 else c)
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def field_lists(files):
    """{list macro: [field names]} of every "#define NAME(X)" whose body holds X(...) entries."""
    lists = {}
    define = re.compile(r"^\s*#\s*define\s+(\w+)\(X\)((?:[^\n]*\\\n)*[^\n]*)", re.MULTILINE)
    for text in files.values():
        for name, body in define.findall(text):
            fields = re.findall(r"\bX\(\s*[\w:<> ]+?\s*,\s*(\w+)\s*,", body)
            if fields:
                lists[name] = fields
    return lists


def modules_of(files):
    """{object: set of names that write it when assigned}, from the MODULE_STATE lines."""
    lists = field_lists(files)
    modules = {}
    for path, text in files.items():
        text = re.sub(r"^\s*#(?:[^\n]*\\\n)*[^\n]*", "", strip_code(text), flags=re.MULTILINE)
        for _struct, obj, fields in DECL.findall(text):
            if fields not in lists:
                raise SystemExit(f"{path}: MODULE_STATE of {obj}: no field list {fields}")
            modules[obj] = set(lists[fields])
    return modules


def skip_indexes(code, j):
    """Position after any [..] subscripts (nested ones too) and spaces from j."""
    n = len(code)
    while True:
        while j < n and code[j] in " \t\n":
            j += 1
        if j >= n or code[j] != "[":
            return j
        depth = 0
        while j < n:
            depth += {"[": 1, "]": -1}.get(code[j], 0)
            j += 1
            if depth == 0:
                break


def is_write(code, start, end):
    """Whether the name at code[start:end] is written there."""
    j = skip_indexes(code, end)
    if any(code.startswith(op, j) for op in ASSIGN_OPS):
        return True
    if code.startswith("=", j) and not code.startswith("==", j):
        return True
    before = code[max(0, start - 200):start].rstrip()
    if before.endswith(("++", "--")):
        return True
    if before.endswith("&") and not before.endswith("&&"):
        # Unary: &name. Binary a & name has an operand before the &.
        prev = before[:-1].rstrip()
        if not prev or prev[-1] in "(,{=?:;" or prev.endswith("return"):
            return True
    begin = max(code.rfind(c, 0, start) for c in ";{}") + 1
    statement = code[begin:start]
    if re.search(r"&\s*\w+\s*(=|\{)\s*$", statement) and "const" not in statement:
        return True  # bound to a reference that can write it
    return False


QUALIFIER = re.compile(r"(\w+)\s*::\s*$")


def qualified_start(code, start):
    """Where the name at start begins with its Namespace:: qualifications."""
    while True:
        q = QUALIFIER.search(code, max(0, start - 200), start)
        if not q:
            return start
        start = q.start()


def writes_in(code, modules):
    """[(object, position)] of every write of a module in code."""
    names = defaultdict(set)
    for obj, fields in modules.items():
        names[obj].add(obj)
        for field in fields:
            names[field].add(obj)
    found = []
    for m in re.finditer(r"\b[A-Za-z_]\w*\b", code):
        name = m.group(0)
        if name not in names:
            continue
        start = m.start()
        # Namespace::name counts from the start of its qualification.
        start = qualified_start(code, start)
        lead = code[max(0, start - 200):start].rstrip()
        owners = names[name]
        if lead.endswith(".") or lead.endswith("->"):
            # A member: only Object.name is this module's field.
            o = re.search(r"(\w+)\s*(\.|->)$", lead)
            if not o or o.group(1) not in modules or o.group(1) not in owners:
                continue
            owners = {o.group(1)}
            start = o.start()
            start = qualified_start(code, start)
        if is_write(code, start, m.end()):
            found.extend((obj, m.start()) for obj in sorted(owners))
    return found


def scan(game):
    files = {}
    for path in sorted(game.rglob("*")):
        if path.suffix in SUFFIXES and path.is_file():
            files[path] = path.read_text(errors="replace")
    modules = modules_of(files)
    writers = {obj: set() for obj in modules}
    sites = defaultdict(list)
    for path, text in files.items():
        parts = path.relative_to(game).parts
        folder = parts[0] if len(parts) > 1 else "(root)"
        code = strip_code(text)
        for obj, pos in writes_in(code, modules):
            writers[obj].add(folder)
            line = code.count("\n", 0, pos) + 1
            sites[obj].append(f"{path.relative_to(game)}:{line}")
    return writers, sites


def read_table(path):
    table = {}
    for number, line in enumerate(path.read_text().splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        obj, sep, rest = line.partition(":")
        if not sep:
            raise SystemExit(f"{path}:{number}: expected 'Object: folder ...'")
        table[obj.strip()] = set(rest.split())
    return table


def format_table(writers):
    width = max(len(obj) for obj in writers) + 1
    return "".join(f"{obj + ':':<{width}} {' '.join(sorted(folders))}".rstrip() + "\n"
                   for obj, folders in sorted(writers.items()))


def main():
    default_game = Path(__file__).resolve().parent.parent / "game"
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("game", nargs="?", type=Path, default=default_game,
                        help="the game folder (default: %(default)s)")
    parser.add_argument("--table", type=Path,
                        help="the committed table (default: GAME/state/WRITERS.txt)")
    parser.add_argument("--print", action="store_true", help="print the table found")
    parser.add_argument("--sites", metavar="OBJECT", help="list each write of OBJECT")
    args = parser.parse_args()
    game = args.game.resolve()
    if not game.is_dir():
        print(f"{game}: not a folder", file=sys.stderr)
        return 2

    writers, sites = scan(game)
    if not writers:
        print(f"{game}: no MODULE_STATE declarations", file=sys.stderr)
        return 2
    if args.print:
        sys.stdout.write(format_table(writers))
        return 0
    if args.sites:
        if args.sites not in writers:
            print(f"no module object {args.sites}", file=sys.stderr)
            return 2
        print("\n".join(sites[args.sites]))
        return 0

    table_path = args.table or game / "state" / "WRITERS.txt"
    table = read_table(table_path)
    failed = False
    for obj in sorted(set(writers) | set(table)):
        found, listed = writers.get(obj), table.get(obj)
        if found is None:
            print(f"{obj}: listed in {table_path.name} but declared nowhere")
            failed = True
            continue
        if listed is None:
            print(f"{obj}: written from {' '.join(sorted(found)) or 'nowhere'}, "
                  f"but {table_path.name} has no line for it")
            failed = True
            continue
        for folder in sorted(found - listed):
            where = [s for s in sites[obj] if s.split("/")[0] == folder or
                     (folder == "(root)" and "/" not in s)]
            print(f"{obj}: written from {folder}, which {table_path.name} does not list "
                  f"({', '.join(where[:5])})")
            failed = True
        for folder in sorted(listed - found):
            print(f"{obj}: {table_path.name} lists {folder}, which no longer writes it")
            failed = True
    if failed:
        print(f"the writers differ from {table_path}: mend the code, or the table once the "
              f"new writer is reviewed (--print gives the table found)")
        return 1
    print(f"state writers as {table_path.name} says: {len(writers)} module objects")
    return 0


if __name__ == "__main__":
    sys.exit(main())
