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
the folders found differ from the table, or when code outside a module's namespace writes its
state without naming it (Main_Module::StageChoice = 0, not StageChoice = 0 under a using
directive). --print prints the table found; --sites OBJECT lists each write of that object as
file:line; --qualify writes the missing Namespace:: in place.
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


NAMESPACE = re.compile(r"\bnamespace\s+(\w+(?:\s*::\s*\w+)*)?\s*\{")


def namespace_spans(code):
    """[(begin, end, name)] of the named namespace blocks in code (inline and anonymous ones
    are transparent: they take the enclosing name)."""
    spans = []
    opens = {m.end() - 1: m for m in NAMESPACE.finditer(code)}
    stack = []  # (name or None, position of its opening brace)
    for i, c in enumerate(code):
        if c == "{":
            m = opens.get(i)
            name = None
            if m:
                inline = code[max(0, m.start() - 10):m.start()].rstrip().endswith("inline")
                if m.group(1) and not inline:
                    name = "::".join(part.strip() for part in m.group(1).split("::"))
            stack.append((name, i))
        elif c == "}" and stack:
            name, begin = stack.pop()
            if name:
                spans.append((begin, i, name))
    return spans


def namespace_at(spans, pos):
    """The innermost named namespace around pos, or "" at global scope."""
    inner = ""
    width = None
    for begin, end, name in spans:
        if begin < pos < end and (width is None or end - begin < width):
            inner, width = name, end - begin
    return inner


def modules_of(files):
    """({object: set of names that write it when assigned}, {object: its namespace}), from the
    MODULE_STATE lines."""
    lists = field_lists(files)
    modules, homes = {}, {}
    for path, text in files.items():
        code = re.sub(r"^\s*#(?:[^\n]*\\\n)*[^\n]*", "", strip_code(text), flags=re.MULTILINE)
        spans = namespace_spans(code)
        for m in DECL.finditer(code):
            _struct, obj, fields = m.groups()
            if fields not in lists:
                raise SystemExit(f"{path}: MODULE_STATE of {obj}: no field list {fields}")
            modules[obj] = set(lists[fields])
            homes[obj] = namespace_at(spans, m.start())
    return modules, homes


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
    """[(object, position, qualifier, begin)] of every write of a module in code; qualifier is
    the Namespace:: written before it, if any, and begin where the written name (Object.name
    or Namespace::name included) begins."""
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
        bare = start
        start = qualified_start(code, start)
        qualifier = re.sub(r"\s+", "", code[start:bare])
        lead = code[max(0, start - 200):start].rstrip()
        owners = names[name]
        if lead.endswith(".") or lead.endswith("->"):
            # A member: only Object.name is this module's field.
            o = re.search(r"(\w+)\s*(\.|->)$", lead)
            if not o or o.group(1) not in modules or o.group(1) not in owners:
                continue
            owners = {o.group(1)}
            start = o.start()
            bare = start
            start = qualified_start(code, start)
            qualifier = re.sub(r"\s+", "", code[start:bare])
        if is_write(code, start, m.end()):
            found.extend((obj, m.start(), qualifier, start) for obj in sorted(owners))
    return found


def scan(game):
    files = {}
    for path in sorted(game.rglob("*")):
        if path.suffix in SUFFIXES and path.is_file():
            files[path] = path.read_text(errors="replace")
    modules, homes = modules_of(files)
    writers = {obj: set() for obj in modules}
    sites = defaultdict(list)
    unqualified = []  # writes of another namespace's state without its Namespace::
    for path, text in files.items():
        parts = path.relative_to(game).parts
        folder = parts[0] if len(parts) > 1 else "(root)"
        code = strip_code(text)
        spans = namespace_spans(code)
        for obj, pos, qualifier, begin in writes_in(code, modules):
            writers[obj].add(folder)
            line = code.count("\n", 0, pos) + 1
            site = f"{path.relative_to(game)}:{line}"
            sites[obj].append(site)
            home = homes[obj]
            if home and namespace_at(spans, pos) != home and \
                    not qualifier.rstrip(":").endswith(home):
                unqualified.append((path, begin, f"{site}: {obj} of {home} written without "
                                                  f"{home}::", home))
    return writers, sites, unqualified


def qualify(unqualified):
    """Writes Namespace:: before each of the given writes, in place."""
    by_file = defaultdict(set)
    for path, begin, _message, home in unqualified:
        by_file[path].add((begin, home))
    for path, inserts in by_file.items():
        text = path.read_text()
        for begin, home in sorted(inserts, reverse=True):
            text = text[:begin] + home + "::" + text[begin:]
        path.write_text(text)
        print(f"{path}: {len(inserts)} writes qualified")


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
    parser.add_argument("--qualify", action="store_true",
                        help="write Namespace:: before each unqualified write of another "
                             "namespace's state, in place")
    args = parser.parse_args()
    game = args.game.resolve()
    if not game.is_dir():
        print(f"{game}: not a folder", file=sys.stderr)
        return 2

    writers, sites, unqualified = scan(game)
    if not writers:
        print(f"{game}: no MODULE_STATE declarations", file=sys.stderr)
        return 2
    if args.print:
        sys.stdout.write(format_table(writers))
        return 0
    if args.qualify:
        qualify(unqualified)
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
    for _path, _begin, message, _home in unqualified:
        print(message)
    if unqualified:
        print("another namespace's state is written with its Namespace:: in front "
              "(--qualify writes them)")
        failed = True
    if failed:
        print(f"the writers differ from {table_path}: mend the code, or the table once the "
              f"new writer is reviewed (--print gives the table found)")
        return 1
    print(f"state writers as {table_path.name} says: {len(writers)} module objects")
    return 0


if __name__ == "__main__":
    sys.exit(main())
