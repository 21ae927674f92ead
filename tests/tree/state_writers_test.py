#!/usr/bin/env python3
"""The state-writer check: what counts as a write, and the table comparison on a small tree."""
import importlib.util
import io
import sys
import tempfile
import unittest
from contextlib import redirect_stdout
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "check-state-writers.py"
loader_of = importlib.util.spec_from_file_location("state_writers", SCRIPT)
writers = importlib.util.module_from_spec(loader_of)
loader_of.loader.exec_module(writers)

MODULES = {"Match": {"ZoomX", "SceneryX"}, "Coins": {"CoinX"}}


def written(line):
    return sorted({obj for obj, *_ in writers.writes_in(writers.strip_code(line), MODULES)})


class WhatCountsAsAWrite(unittest.TestCase):
    def test_writes(self):
        cases = [
            ("ZoomX = 1;", ["Match"]),
            ("ZoomX += 2;", ["Match"]),
            ("ZoomX <<= 1;", ["Match"]),
            ("++ZoomX;", ["Match"]),
            ("ZoomX--;", ["Match"]),
            ("Main_Module::ZoomX = 3;", ["Match"]),
            ("Match.ZoomX = 1;", ["Match"]),
            ("Main_Module::Match.ZoomX -= 1;", ["Match"]),
            ("SceneryX[i + a[2]] = 0;", ["Match"]),
            ("SceneryX [i] [j] *= 2;", ["Match"]),
            ("int* p = &ZoomX;", ["Match"]),
            ("f(1, &SceneryX[2]);", ["Match"]),
            ("auto& z = Main_Module::ZoomX;", ["Match"]),
            ("Match = MatchState{};", ["Match"]),
            ("CoinX[1] = ZoomX;", ["Coins"]),
        ]
        for line, objects in cases:
            with self.subTest(line=line):
                self.assertEqual(written(line), objects)

    def test_reads_and_other_names(self):
        cases = [
            "if (ZoomX == 1) x = 2;",
            "x = ZoomX;",
            "y = SceneryX[i] <= 3 && ZoomX >= 2;",
            "p.ZoomX = 1;",
            "p->ZoomX = 1;",
            "Other.ZoomX = 1;",
            "// ZoomX = 1",
            "/* ZoomX = 1 */",
            'Log("ZoomX = 1");',
            "const auto& z = ZoomX;",
            "int m = a & ZoomX;",
            "f(ZoomX);",
            "Coins.ZoomX = 1;",
        ]
        for line in cases:
            with self.subTest(line=line):
                self.assertEqual(written(line), [])


class SmallTree(unittest.TestCase):
    """A game folder with the match state, written from match and from fighters."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.game = Path(self.dir.name) / "game"
        (self.game / "state").mkdir(parents=True)
        (self.game / "fighters").mkdir()
        (self.game / "match").mkdir()
        (self.game / "state" / "MatchState.h").write_text(
            "#define MATCH_STATE(X) \\\n"
            "    X(double, ZoomX, , 0) /* zoom */ \\\n"
            "    X(float, SceneryX, [11], 0)\n"
            "MODULE_STATE(MatchState, Match, MATCH_STATE);\n")
        (self.game / "match" / "Match.cpp").write_text("void F() { ZoomX = 1; }\n")
        (self.game / "fighters" / "Flight.cpp").write_text(
            "void G() {\n    if (ZoomX == 0) return;\n    SceneryX[2] += 1;\n}\n")

    def tearDown(self):
        self.dir.cleanup()

    def run_check(self, table, *extra):
        (self.game / "state" / "WRITERS.txt").write_text(table)
        argv, out = sys.argv, io.StringIO()
        sys.argv = [str(SCRIPT), str(self.game), *extra]
        try:
            with redirect_stdout(out):
                code = writers.main()
        finally:
            sys.argv = argv
        return code, out.getvalue()


class TableComparison(SmallTree):
    def test_matching_table_passes(self):
        code, out = self.run_check("# comment\nMatch: fighters match\n")
        self.assertEqual(code, 0, out)

    def test_unlisted_writer_fails_and_names_the_site(self):
        code, out = self.run_check("Match: match\n")
        self.assertEqual(code, 1)
        self.assertIn("Match: written from fighters", out)
        self.assertIn("fighters/Flight.cpp:3", out)

    def test_stale_writer_fails(self):
        code, out = self.run_check("Match: cpu fighters match\n")
        self.assertEqual(code, 1)
        self.assertIn("lists cpu, which no longer writes it", out)

    def test_module_without_a_line_fails(self):
        code, out = self.run_check("")
        self.assertEqual(code, 1)
        self.assertIn("Match: written from fighters match, but WRITERS.txt has no line", out)

    def test_print_gives_a_table_that_passes(self):
        code, printed = self.run_check("", "--print")
        self.assertEqual(code, 0)
        self.assertEqual(printed, "Match: fighters match\n")
        self.assertEqual(self.run_check(printed)[0], 0)


class OtherNamespacesWritesAreQualified(SmallTree):
    def setUp(self):
        super().setUp()
        header = self.game / "state" / "MatchState.h"
        header.write_text("namespace Main_Module {\n" + header.read_text() +
                          "}  // namespace Main_Module\n")
        (self.game / "match" / "Match.cpp").write_text(
            "namespace Main_Module {\nnamespace {\nvoid F() { ZoomX = 1; }\n}\n}\n")
        self.flight = self.game / "fighters" / "Flight.cpp"
        self.flight.write_text(
            "namespace PlayerModule {\nusing namespace Main_Module;\nvoid G() {\n"
            "    Main_Module::ZoomX = 2;\n    SceneryX[2] += 1;\n    Match.ZoomX = 3;\n}\n}\n")

    def test_unqualified_write_from_another_namespace_fails(self):
        code, out = self.run_check("Match: fighters match\n")
        self.assertEqual(code, 1)
        self.assertIn("fighters/Flight.cpp:5: Match of Main_Module written without Main_Module::",
                      out)
        self.assertIn("fighters/Flight.cpp:6:", out)
        self.assertNotIn("Flight.cpp:4", out)
        self.assertNotIn("Match.cpp", out)

    def test_qualify_mends_them(self):
        self.assertEqual(self.run_check("Match: fighters match\n", "--qualify")[0], 0)
        self.assertIn("    Main_Module::SceneryX[2] += 1;\n    Main_Module::Match.ZoomX = 3;",
                      self.flight.read_text())
        code, out = self.run_check("Match: fighters match\n")
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
