#!/usr/bin/env python3
"""Checks that the folders directly under game/ include each other without cycles.

Every quoted include in a file under game/<folder>/ is resolved the way the compiler does
(the including file's directory, then game/, then the repository root). An include that lands
in another folder of game/ is an edge between the two folders. Files at the root of game/
belong to no folder. Exit 1 and print every cycle when there is one; --counts prints the edges.
With --floors FILE it also holds every include to the floor order written in FILE, one line per
folder: "- `shell` may include: match, coin, ..." (a folder without a line may include nothing).
"""
import argparse
import re
import sys
from collections import Counter
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
SUFFIXES = {".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".inc", ".ipp"}


def folder_of(path, game):
    """The direct subfolder of game/ that holds path, or None."""
    try:
        parts = path.relative_to(game).parts
    except ValueError:
        return None
    return parts[0] if len(parts) > 1 else None


def resolve(name, includer, game):
    for base in (includer.parent, game, game.parent):
        candidate = (base / name).resolve()
        if candidate.is_file():
            return candidate
    return None


def edges_of(game):
    edges = Counter()
    for path in sorted(game.rglob("*")):
        src = folder_of(path, game)
        if src is None or path.suffix not in SUFFIXES or not path.is_file():
            continue
        for name in INCLUDE.findall(path.read_text(errors="replace")):
            target = resolve(name, path, game)
            dst = folder_of(target, game) if target else None
            if dst is not None and dst != src:
                edges[(src, dst)] += 1
    return edges


FLOOR = re.compile(r"^- `([\w-]+)` may include: (.*)$", re.MULTILINE)


def floors_of(text):
    """{folder: set of folders it may include} from the floor lines of a document."""
    allowed = {}
    for folder, rest in FLOOR.findall(text):
        allowed[folder] = {name.strip(" `.") for name in rest.split(",")} - {"nothing of the game"}
    return allowed


def cycles_of(edges):
    """Every elementary cycle, each listed once, starting from its smallest folder."""
    succ = {}
    for src, dst in edges:
        succ.setdefault(src, []).append(dst)
    found = []

    def walk(start, node, path):
        for nxt in sorted(succ.get(node, [])):
            if nxt == start:
                found.append(path + [start])
            elif nxt > start and nxt not in path:
                walk(start, nxt, path + [nxt])

    for start in sorted(succ):
        walk(start, start, [start])
    return found


def main():
    default_game = Path(__file__).resolve().parent.parent / "game"
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("game", nargs="?", type=Path, default=default_game,
                        help="the game folder (default: %(default)s)")
    parser.add_argument("--floors", type=Path,
                        help="a document whose floor lines say what each folder may include")
    parser.add_argument("--counts", action="store_true",
                        help="print the number of includes between each pair of folders")
    args = parser.parse_args()
    game = args.game.resolve()
    if not game.is_dir():
        print(f"{game}: not a folder", file=sys.stderr)
        return 2

    edges = edges_of(game)
    if args.counts:
        for (src, dst), n in sorted(edges.items()):
            print(f"{src} -> {dst}: {n}")

    failed = False
    if args.floors:
        allowed = floors_of(args.floors.read_text(errors="replace"))
        if not allowed:
            print(f"{args.floors}: no floor lines", file=sys.stderr)
            return 2
        for (src, dst), n in sorted(edges.items()):
            if dst not in allowed.get(src, set()):
                print(f"{src} includes {dst} ({n}), which its floor line does not allow")
                failed = True

    cycles = cycles_of(edges)
    for cycle in cycles:
        steps = " -> ".join(f"{dst} ({edges[(src, dst)]})" for src, dst in zip(cycle, cycle[1:]))
        print(f"cycle: {cycle[0]} -> {steps}")
    folders = sorted({f for pair in edges for f in pair})
    if cycles:
        print(f"{len(cycles)} include cycle(s) between the folders of {game}")
    if cycles or failed:
        return 1
    print(f"no include cycles: {len(folders)} folders of {game}, {len(edges)} folder edges, "
          f"{sum(edges.values())} includes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
