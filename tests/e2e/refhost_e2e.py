#!/usr/bin/env python3
"""End-to-end checks of the reference host against the real plug-in.

Runs refhost (under Wine with --wine) as a user would: the demo and its road of the
rotary switch, the --json output of every command, the one-line errors, and the
datasheet opened in headless Chromium, whose rendered DOM must show all eight
components with every picture loaded; a screenshot is written next to the page.
"""

import argparse
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import unittest

ARGS = None
ROTARY_SCHEMA = "Position;it1;;Max. voltage;ft0;Volts;Max. current;ft0;A;"


def refhost(*args):
    command = (["wine"] if ARGS.wine else []) + [ARGS.refhost, *args]
    return subprocess.run(command, capture_output=True, timeout=300)


def refhost_json(*args):
    result = refhost(*args, "--json")
    if result.returncode != 0:
        raise AssertionError("refhost %s failed: %s" % (" ".join(args), result.stderr.decode()))
    return json.loads(result.stdout.decode("utf-8"))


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


class Json(unittest.TestCase):
    def test_demo_json_holds_the_same_facts(self):
        demo = refhost_json("demo")
        rotary = demo["components"][0]
        self.assertEqual(rotary["kind"], 4)
        self.assertEqual(rotary["item"], "1c 12p")
        self.assertEqual(rotary["place"]["pointCount"], 13)
        self.assertEqual(rotary["schema"]["raw"], ROTARY_SCHEMA)
        types = [e["type"] for e in rotary["expand"]["elements"]]
        self.assertEqual(types, [30000] * 12)
        self.assertEqual(demo["catalogue"]["entries"][5]["name"], "1c 12p")

    def test_every_command_json_parses_and_agrees(self):
        catalogue = refhost_json("catalogue")
        self.assertEqual(catalogue["entries"][5]["text"], "I1c 12p;")
        self.assertEqual(catalogue["listing"][-1]["endFlag"], 1)
        self.assertEqual(refhost_json("identity")["identity"][4], "Kovask")
        self.assertEqual(refhost_json("place", "4")["pointCount"], 13)
        self.assertEqual(refhost_json("schema", "4")["raw"], ROTARY_SCHEMA)
        expand = refhost_json("expand", "4", "3;12;0.5;", "--counter", "100", "--slot", "7")
        self.assertEqual([e["number"] for e in expand["elements"]], list(range(101, 113)))
        self.assertEqual((expand["counterAfter"], expand["slotAfter"]), (112, 18))
        control = refhost_json("control", "4")
        self.assertEqual((control["type"], control["value"], control["label"]), (3, 12, "Position"))
        check = refhost_json("check", "4", "13;1,5k;-1;")
        self.assertEqual(check["after"], "1;1.5k;0;")
        truth = refhost_json("truth", "4")
        self.assertEqual(len(truth["rows"]), 12)
        self.assertEqual(truth["rows"][2]["groups"], [[2, 12]])


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(path + " is no PNG")
    return struct.unpack(">II", head[16:24])


class Symbols(unittest.TestCase):
    def test_icons_as_they_are_and_symbols_enlarged(self):
        folder = os.path.abspath(ARGS.out) + "-symbols"
        shutil.rmtree(folder, ignore_errors=True)
        written = refhost_json("symbols", "--out", folder)
        files = {f["file"]: f for f in written["files"]}
        self.assertEqual(len(files), 17)
        for entry in range(1, 10):
            self.assertEqual(png_size(os.path.join(folder, "IMAG%d.png" % entry)), (16, 16))
        for kind, size in enumerate([(16, 16), (16, 46), (16, 46), (24, 62)] + [(32, 32)] * 4):
            name = "IMAGC%d.png" % (kind + 2)
            self.assertEqual((files[name]["width"], files[name]["height"]), size)
            width, height = png_size(os.path.join(folder, name))
            self.assertGreaterEqual(width, size[0] * 8)  # enlarged, with a margin for the numbers
            self.assertGreaterEqual(height, size[1] * 8)


class Errors(unittest.TestCase):
    def assert_one_line_error(self, *args):
        result = refhost(*args)
        self.assertNotEqual(result.returncode, 0, args)
        lines = result.stderr.decode("utf-8", "replace").strip().splitlines()
        self.assertEqual(len(lines), 1, lines)
        self.assertTrue(lines[0].startswith("refhost: "), lines)

    def test_bad_arguments_give_one_line_and_a_non_zero_exit(self):
        self.assert_one_line_error("place", "9")
        self.assert_one_line_error("schema", "1", "--lang", "French")
        self.assert_one_line_error("demo", "--dll", "/nowhere/Kovask.dll")
        self.assert_one_line_error("nonsense")
        self.assert_one_line_error("check", "0")
        self.assert_one_line_error("datasheet")

    def test_version_is_the_project_version(self):
        result = refhost("--version")
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertEqual(result.stdout.decode().strip(), "refhost " + ARGS.project_version)

    def test_help_explains_every_command(self):
        result = refhost("--help")
        self.assertEqual(result.returncode, 0)
        for command in ["demo", "identity", "catalogue", "place", "schema", "check", "expand", "control",
                        "symbols", "truth", "datasheet"]:
            self.assertIn(command, result.stdout.decode())
            one = refhost(command, "--help")
            self.assertEqual(one.returncode, 0)
            self.assertIn("example: refhost " + command, one.stdout.decode())


PROBE = """<script>
window.addEventListener('load', function () {
  var images = Array.prototype.map.call(document.images, function (img) {
    return {src: img.getAttribute('src'), naturalWidth: img.naturalWidth,
            section: img.closest('section') ? img.closest('section').id : ''};
  });
  var sections = Array.prototype.map.call(document.querySelectorAll('section.component'),
                                          function (s) { return s.id; });
  var probe = document.createElement('pre');
  probe.id = 'probe';
  probe.textContent = JSON.stringify({images: images, sections: sections});
  document.body.appendChild(probe);
});
</script>
"""


def chromium(*args):
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    if browser is None:
        raise AssertionError("chromium is not installed (./run setup installs it)")
    flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync"]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    return subprocess.run([browser, *flags, *args], capture_output=True, timeout=120)


class Datasheet(unittest.TestCase):
    def test_datasheet_renders_all_components_with_their_pictures(self):
        folder = os.path.abspath(ARGS.out)
        shutil.rmtree(folder, ignore_errors=True)
        result = refhost("datasheet", "--out", folder)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        page = os.path.join(folder, "index.html")
        with open(page, encoding="utf-8") as f:
            html = f.read()
        probe_page = os.path.join(folder, "probe.html")
        with open(probe_page, "w", encoding="utf-8") as f:
            f.write(html.replace("</body>", PROBE + "</body>"))
        dom = chromium("--virtual-time-budget=10000", "--dump-dom", "file://" + probe_page)
        self.assertEqual(dom.returncode, 0, dom.stderr.decode())
        found = re.search(r'<pre id="probe">(.*?)</pre>', dom.stdout.decode("utf-8"), re.S)
        self.assertIsNotNone(found, "the page's load event never came")
        probe = json.loads(found.group(1).replace("&quot;", '"').replace("&amp;", "&"))
        self.assertEqual(probe["sections"], ["kind-%d" % k for k in range(8)])
        for kind in range(8):
            shown = [i for i in probe["images"] if i["section"] == "kind-%d" % kind]
            self.assertEqual(sorted(i["src"] for i in shown),
                             sorted(["IMAG%d.png" % (kind + 2), "IMAGC%d.png" % (kind + 2)]))
        for image in probe["images"]:
            self.assertGreater(image["naturalWidth"], 0, image["src"])
        os.remove(probe_page)
        shot = os.path.join(folder, "datasheet.png")
        taken = chromium("--window-size=1280,4000", "--screenshot=" + shot, "file://" + page)
        self.assertEqual(taken.returncode, 0, taken.stderr.decode())
        self.assertGreater(os.path.getsize(shot), 10000)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--refhost", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--wine", action="store_true")
    parser.add_argument("--project-version", required=True)
    ARGS, rest = parser.parse_known_args()
    keeper = None
    if ARGS.wine:
        # A Wine program that waits on its input for the whole run keeps one wine server up;
        # otherwise every start of refhost would bring up a fresh server, seconds apiece.
        # The server must not be started by a run whose output is captured: it would keep the
        # capture open for as long as it lives. So it is up before the first such run.
        quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
        keeper = subprocess.Popen(["wine", "cmd.exe"], stdin=subprocess.PIPE, **quiet)
        subprocess.run(["wine", "cmd.exe", "/c", "exit"], stdin=subprocess.DEVNULL, timeout=120, **quiet)
    try:
        program = unittest.main(argv=[sys.argv[0], *rest], verbosity=2, exit=False)
    finally:
        if keeper is not None:
            keeper.stdin.close()
            try:
                keeper.wait(timeout=30)
            except subprocess.TimeoutExpired:
                keeper.kill()
    sys.exit(0 if program.result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
