"""The reference host's text output and command line, as a user meets them."""

import json
import os
import re
import struct
import tempfile
import unittest

from host import Args, OwnConsole, display_width, refhost, refhost_json

ROTARY_SCHEMA = "Position;it1;;Max. voltage;ft0;Volts;Max. current;ft0;A;"

# Every command, with the options its help must show (and it must take).
SESSION = {"--dll", "--lang", "--json"}
READING = SESSION | {"--valuetext"}
COMMANDS = {"demo": READING, "identity": SESSION, "catalogue": SESSION, "place": SESSION, "schema": SESSION,
            "check": READING, "expand": READING | {"--counter", "--slot"}, "control": SESSION,
            "truth": READING | {"--all"}, "symbols": SESSION | {"--out"}, "datasheet": READING | {"--out"},
            "validate": {"--dll", "--valuetext", "--json", "--strictness", "--time-limit", "--include", "--exclude",
                         "--log", "--seed", "--repeat", "--in-process", "--only-failed", "--list"}}


def help_options(command):
    """The options `refhost COMMAND --help` lists, each with whether a value follows it."""
    text = refhost(command, "--help").stdout.decode()
    listed = text[text.index("\noptions:\n"):text.index("\nexample: ")]
    return {name: bool(value) for name, value in re.findall(r"^  (--[a-z-]+)( [A-Z]+)?  ", listed, re.M)}


def png_header(path):
    """Width, height and colour type of a PNG file."""
    with open(path, "rb") as f:
        head = f.read(26)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(path + " is no PNG")
    width, height, _depth, colour_type = struct.unpack(">IIBB", head[16:26])
    return width, height, colour_type


class Demo(unittest.TestCase):
    def test_demo_shows_the_road_of_the_rotary_switch(self):
        result = refhost("demo")
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        text = result.stdout.decode("utf-8")
        self.assertIn("I1c 12p;", text)  # the catalogue entry, as GetCompo wrote it
        start = text.index("1c 12p (kind 4, palette entry 5)")
        end = text.index("(kind 0, palette entry 1)", start)
        rotary = text[start:end]
        self.assertRegex(rotary, r"points:\s+13\n")
        self.assertIn('"' + ROTARY_SCHEMA + '"', rotary)
        elements = re.findall(r"^\s+\d+\s+\d+\s+30000\s", rotary, re.MULTILINE)
        self.assertEqual(len(elements), 12)
        self.assertRegex(rotary, r"elements:\s+12\n")

    def test_demo_in_another_script_is_utf8(self):
        result = refhost("demo", "--lang", "17")
        self.assertEqual(result.returncode, 0)
        text = result.stdout.decode("utf-8")
        self.assertIn("Components Kovask: スイッチ:", text)
        self.assertIn('"位置"', text)  # the rotary control's label

    def test_palette_page_in_all_thirteen_languages(self):
        pages = {1: "مفاتيح", 4: "開關", 7: "Schalter", 9: "Commutators", 10: "Switches", 12: "Commutateurs",
                 13: "מתגים", 16: "Switch", 17: "スイッチ", 22: "Switches", 25: "ключи", 33: "Switch", 57: "स्विच"}
        for language, page in pages.items():
            result = refhost("catalogue", "--lang", str(language))
            self.assertEqual(result.returncode, 0)
            self.assertIn('"Components Kovask: %s:"' % page, result.stdout.decode("utf-8"), language)

    def test_an_unknown_language_says_the_plug_in_fell_back_to_english(self):
        result = refhost("schema", "4", "--lang", "999")
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        text = result.stdout.decode("utf-8")
        self.assertRegex(text, r"language:\s+999 → 9, English \(.*fell back to English\)")
        self.assertIn('"' + ROTARY_SCHEMA + '"', text)
        self.assertRegex(refhost("schema", "4", "--lang", "12").stdout.decode("utf-8"), r"language:\s+12, French\n")


class Width(unittest.TestCase):
    """Text output keeps to 100 columns: help text is wrapped, tables wrap their words."""

    def assert_fits(self, *args):
        result = refhost(*args)
        self.assertEqual(result.returncode, 0, (args, result.stderr.decode()))
        for line in result.stdout.decode("utf-8").splitlines():
            self.assertLessEqual(display_width(line), 100, "%s: %s" % (" ".join(args), line))

    def test_help_and_the_demo_fit_in_100_columns(self):
        self.assert_fits("--help")
        for command in ["check", "expand", "truth", "datasheet"]:
            self.assert_fits(command, "--help")
        for language in ["9", "17", "57"]:
            self.assert_fits("demo", "--lang", language)
        self.assert_fits("truth", "3")


class Symbols(unittest.TestCase):
    def test_icons_as_they_are_and_symbols_enlarged_and_keyed_out(self):
        folder = tempfile.mkdtemp(prefix="kovask-symbols-")
        files = {f["file"]: f for f in refhost_json("symbols", "--out", folder)["files"]}
        kinds = len(refhost_json("catalogue")["entries"]) - 1
        self.assertEqual(len(files), (kinds + 1) + 2 * kinds)
        for entry in range(1, kinds + 2):
            self.assertEqual(png_header(os.path.join(folder, "IMAG%d.png" % entry))[:2], (16, 16))
        for kind in range(kinds):
            size = refhost_json("place", str(kind))
            for name in ["IMAGC%d.png" % (kind + 2), "IMAGC%d-keyed.png" % (kind + 2)]:
                self.assertEqual((files[name]["width"], files[name]["height"]), (size["width"], size["height"]))
                width, height, colour_type = png_header(os.path.join(folder, name))
                self.assertGreaterEqual(width, size["width"] * 8)  # enlarged, with a margin for the numbers
                self.assertGreaterEqual(height, size["height"] * 8)
                self.assertEqual(colour_type, 6, name + " carries transparency")


class CommandLine(unittest.TestCase):
    def assert_one_line_error(self, code, *args):
        result = refhost(*args)
        self.assertEqual(result.returncode, code, args)
        self.assertEqual(result.stdout, b"", args)
        lines = result.stderr.decode("utf-8", "replace").strip().splitlines()
        self.assertEqual(len(lines), 1, lines)
        self.assertTrue(lines[0].startswith("refhost: "), lines)
        return lines[0]

    def test_usage_errors_exit_2_and_setup_errors_3(self):
        for args in [(), ("place", "9"), ("schema", "1", "--lang", "French"), ("nonsense",), ("check", "0"),
                     ("datasheet",), ("demo", "--verbose")]:
            self.assert_one_line_error(2, *args)
        line = self.assert_one_line_error(3, "demo", "--dll", "/nowhere/Kovask.dll")
        self.assertRegex(line, r"cannot load the plug-in /nowhere/Kovask\.dll: \S")  # and the system's reason

    def test_alone_in_its_console_it_says_it_is_a_command_line_program_and_waits_for_a_key(self):
        if not Args.wine:
            self.skipTest("natively a shell always starts it")
        console = OwnConsole()
        try:
            shown = console.read_until("Press a key")
            self.assertIn("refhost is a command-line program.", shown)
            self.assertIn("refhost --help", shown)
            self.assertIsNone(console.exit_code(2))
            console.press_key()
            self.assertEqual(console.exit_code(60), 2)
        finally:
            console.close()

    def test_a_folder_that_cannot_be_made_exits_1_with_the_reason(self):
        with tempfile.NamedTemporaryFile(prefix="kovask-not-a-folder-") as file:
            line = self.assert_one_line_error(1, "datasheet", "--out", file.name)
        self.assertRegex(line, r"cannot make the folder .*kovask-not-a-folder-\S*: \S")

    def test_a_relative_out_is_taken_from_the_current_folder(self):
        with tempfile.TemporaryDirectory(prefix="kovask-cwd-") as here:
            result = refhost("datasheet", "--out", "sheet", cwd=here)
            self.assertEqual(result.returncode, 0, result.stderr.decode())
            self.assertIn("wrote sheet/index.html", result.stdout.decode("utf-8"))
            self.assertTrue(os.path.isfile(os.path.join(here, "sheet", "index.html")))

    def test_help_explains_every_command_and_the_exit_codes(self):
        result = refhost("--help")
        self.assertEqual(result.returncode, 0)
        text = result.stdout.decode()
        for code in range(7):
            self.assertRegex(text, r"\n  %d  \w" % code)
        self.assertRegex(text, r"\n  5  refhost validate: ")
        for command in COMMANDS:
            self.assertRegex(text, r"\n  refhost %s\b" % command)
            one = refhost(command, "--help")
            self.assertEqual(one.returncode, 0)
            self.assertIn("example: refhost " + command, one.stdout.decode())
            self.assertEqual(bool(re.search(r"\n  [56]  ", one.stdout.decode())), command == "validate", command)

    def test_an_option_a_command_does_not_take_is_refused_naming_the_command(self):
        for args in [("identity", "--valuetext", "x.dll"), ("place", "4", "--out", "d"), ("truth", "4", "--counter", "1"),
                     ("validate", "--lang", "12"), ("validate", "--all"), ("demo", "--strictness", "3"),
                     ("catalogue", "--run-check", "palette.catalogue-parses")]:
            line = self.assert_one_line_error(2, *args)
            option = next(word for word in args if word.startswith("--"))
            self.assertIn("refhost: %s takes no option %s " % (args[0], option), line)

    def test_each_command_takes_the_options_its_help_shows(self):
        for command, needed in COMMANDS.items():
            shown = help_options(command)
            self.assertLessEqual(needed, set(shown), command)
            given = [word for option in shown for word in (option, *(["1"] if shown[option] else []))]
            result = refhost(command, *given, "--help")
            self.assertEqual(result.returncode, 0, (command, result.stderr.decode()))

    def test_the_options_of_the_checks_processes_are_in_no_help(self):
        for args in [("--help",)] + [(command, "--help") for command in COMMANDS]:
            text = refhost(*args).stdout.decode()
            for hidden in ("--run-check", "--result", "--probe-inputs"):
                self.assertNotIn(hidden, text, args)

    def test_version_is_the_projects(self):
        result = refhost("--version")
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertEqual(result.stdout.decode().strip(), "refhost " + Args.version)


def fixture(variant):
    """A variant of the fixture library, which the build puts beside refhost."""
    folder = os.path.dirname(os.path.abspath(Args.refhost))
    return os.path.join(folder, ("Fixture_%s.dll" if Args.wine else "libFixture_%s.so") % variant)


class LibraryTexts(unittest.TestCase):
    """Whatever a library writes, refhost reports it: the problem named, valid UTF-8, and the
    exit codes of the help, never a library exception's text."""

    def run_on(self, variant, *args, code=0):
        result = refhost(*args, "--dll", fixture(variant))
        self.assertEqual(result.returncode, code, (variant, args, result.stderr.decode("utf-8", "replace")))
        result.stdout.decode("utf-8")  # raises on invalid UTF-8
        return result

    def test_an_empty_catalogue_entry_is_named(self):
        shown = self.run_on("empty", "catalogue").stdout.decode()
        self.assertIn('It does not parse: entry 3 is "I" and an item\'s name, not "".', shown)
        with tempfile.TemporaryDirectory(prefix="kovask-sheet-") as out:
            for args in [("schema", "0"), ("datasheet", "--out", out)]:
                line = self.run_on("empty", *args, code=3).stderr.decode().strip()
                self.assertEqual(line, 'refhost: the plug-in gave no catalogue with a page and its items: the catalogue '
                                 'does not parse (entry 3 is "I" and an item\'s name, not ""; see '
                                 'palette.catalogue-parses)', args)

    def test_an_item_name_of_3000_units_is_shown_whole(self):
        name = "Selector " + "x" * 2991
        self.assertIn(" " + "x" * 2991 + "  ", self.run_on("long", "catalogue").stdout.decode())
        doc = json.loads(self.run_on("long", "catalogue", "--json").stdout.decode())
        self.assertEqual([entry["name"] for entry in doc["entries"]], ["Fixtures", "Button", name])

    def test_lone_surrogates_are_replacement_characters_and_split_nothing(self):
        self.assertIn('"PFix\ufffdtures;IButton\ufffd;ISel\ufffd\ufffdector;"',
                      self.run_on("surrogate", "catalogue").stdout.decode())
        schema = json.loads(self.run_on("surrogate", "schema", "0", "--json").stdout.decode())
        self.assertEqual(schema["raw"], "Clo\ufffdsed;btfals\ufffd;;Max. current;ft0;A\ufffd;")
        self.assertEqual([(e["label"], e["default"], e["unit"]) for e in schema["entries"]],
                         [("Clo\ufffdsed", "fals\ufffd", ""), ("Max. current", "0", "A\ufffd")])
        with tempfile.TemporaryDirectory(prefix="kovask-sheet-") as out:
            self.run_on("surrogate", "datasheet", "--out", out)
            page = open(os.path.join(out, "index.html"), "rb").read().decode("utf-8")
        self.assertIn("<bdi lang=\"en\">Sel\ufffd\ufffdector</bdi>", page)
        self.assertIn("Clo\ufffdsed;btfals\ufffd;;Max. current;ft0;A\ufffd;", page)
        # A verdict names the very unit the library wrote.
        run = self.run_on("surrogate", "validate", "--include", "^items\\.defaults", "--json", code=5)
        self.assertEqual(json.loads(run.stdout.decode())["checks"][0]["expected"], '"fals\\uD800;0;" unchanged')
