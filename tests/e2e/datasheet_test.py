"""The datasheet as a browser shows it: headless Chromium opens the page the reference host
wrote and reports what it rendered, down to whether each character found a font."""

import html.parser
import json
import os
import re
import tempfile
import unicodedata
import unittest

from host import Args, chromium, refhost, refhost_json

WORDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "refhost", "examine",
                     "sheet_words.tsv")
LANGUAGES = ["1", "4", "7", "9", "10", "12", "13", "16", "17", "22", "25", "33", "57"]

PROBE = """<script>
window.addEventListener('load', function () {
  var text = function (cells) { return Array.prototype.map.call(cells, function (c) { return c.textContent; }); };
  var images = Array.prototype.map.call(document.images, function (img) {
    return {src: img.getAttribute('src'), naturalWidth: img.naturalWidth,
            section: img.closest('section.component') ? img.closest('section.component').id : ''};
  });
  // A word of a column heading, a unit or a value rule drawn on two lines: CJK text has no
  // spaces, so there the whole text is one word.
  var broken = [];
  document.querySelectorAll('thead th, .keep').forEach(function (cell) {
    var walk = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT), node, word;
    while ((node = walk.nextNode())) {
      var words = /\S+/g;
      while ((word = words.exec(node.data))) {
        var range = document.createRange();
        range.setStart(node, word.index);
        range.setEnd(node, word.index + word[0].length);
        var tops = {};
        Array.prototype.forEach.call(range.getClientRects(), function (r) { tops[Math.round(r.top)] = true; });
        if (Object.keys(tops).length > 1) broken.push(word[0]);
      }
    }
  });
  var sections = {};
  document.querySelectorAll('section.component').forEach(function (s) {
    var tables = s.querySelectorAll(':scope > table');
    var box = function (selector) { return s.querySelector(selector).getBoundingClientRect(); };
    sections[s.id] = {roles: text(s.querySelectorAll('td .role')),
                      settings: text(tables[tables.length - 1].querySelectorAll('tbody tr td:first-child')),
                      contacts: text(s.querySelectorAll('ul.contacts li')),
                      behaviour: s.querySelector('.about').textContent,
                      beside: Math.round(box('.symbols').top) === Math.round(box('.about').top),
                      tableWidth: tables[0].getBoundingClientRect().width / s.getBoundingClientRect().width};
  });
  // A character no font has is drawn as the missing-glyph box: the one a code point that
  // no font can have (U+10FFFD) gets.
  var canvas = document.createElement('canvas');
  canvas.width = canvas.height = 48;
  var pen = canvas.getContext('2d', {willReadFrequently: true});
  pen.font = '32px ' + getComputedStyle(document.body).fontFamily;
  var drawn = function (ch) {
    pen.clearRect(0, 0, 48, 48);
    pen.fillText(ch, 4, 36);
    return pen.getImageData(0, 0, 48, 48).data.join(',');
  };
  var box = drawn(String.fromCodePoint(0x10FFFD));
  var seen = {}, missing = [];
  Array.from(document.body.innerText).forEach(function (ch) {
    if (seen[ch] || ch.codePointAt(0) < 0x80 || /\\s/.test(ch)) return;
    seen[ch] = true;
    if (drawn(ch) === box) missing.push(ch);
  });
  var probe = document.createElement('pre');
  probe.id = 'probe';
  probe.textContent = JSON.stringify({lang: document.documentElement.lang, dir: document.documentElement.dir,
                                      images: images, sections: sections, characters: Object.keys(seen).length,
                                      missing: missing, broken: broken,
                                      overflow: document.documentElement.scrollWidth - window.innerWidth});
  document.body.appendChild(probe);
});
</script>
"""

# Fontconfig with DejaVu alone: what a machine without the fonts of ./run setup shows.
DEJAVU_ONLY = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>%s</cachedir></fontconfig>
"""


def datasheet(language):
    """The page in `language`, written into a folder of the build beside Args.out."""
    folder = os.path.abspath(Args.out) + "-" + language
    result = refhost("datasheet", "--out", folder, "--lang", language)
    if result.returncode != 0:
        raise AssertionError(result.stderr.decode())
    return folder


def rendered(folder, env=None):
    """What Chromium made of index.html in `folder`, as the probe above reports it."""
    with open(os.path.join(folder, "index.html"), encoding="utf-8") as f:
        page = f.read()
    probe_page = os.path.join(folder, "probe.html")
    with open(probe_page, "w", encoding="utf-8") as f:
        f.write(page.replace("</body>", PROBE + "</body>"))
    dom = chromium("--virtual-time-budget=10000", "--window-size=1280,4000", "--dump-dom", "file://" + probe_page,
                   env=env)
    os.remove(probe_page)
    if dom.returncode != 0:
        raise AssertionError(dom.stderr.decode())
    found = re.search(r'<pre id="probe">(.*?)</pre>', dom.stdout.decode("utf-8"), re.S)
    if found is None:
        raise AssertionError("the page's load event never came")
    return json.loads(found.group(1).replace("&quot;", '"').replace("&amp;", "&").replace("&lt;", "<"))


def screenshot(folder):
    shot = os.path.join(folder, "datasheet.png")
    taken = chromium("--window-size=1280,4000", "--screenshot=" + shot, "file://" + os.path.join(folder, "index.html"))
    if taken.returncode != 0:
        raise AssertionError(taken.stderr.decode())
    return shot


class OwnText(html.parser.HTMLParser):
    """Every text of the page outside the plug-in's texts and the technical ones (bdi), code
    and the head: what the page itself says."""

    SKIP = ("bdi", "code", "head")

    def __init__(self, text):
        super().__init__()
        self.skipping, self.texts = 0, []
        self.feed(text)

    def handle_starttag(self, tag, attrs):
        self.skipping += tag in self.SKIP

    def handle_endtag(self, tag):
        self.skipping -= tag in self.SKIP

    def handle_data(self, data):
        if not self.skipping and data.strip():
            self.texts.append(data)


def table_pieces(language):
    """The pieces of every word of the table in `language`, between its places."""
    with open(WORDS, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f if line.strip() and not line.startswith("#")]
    column = [int(heading.split()[0]) for heading in rows[0][1:]].index(int(language)) + 1
    pieces = {piece for row in rows[1:] for piece in re.split(r"\{\d\}", row[column]) if piece.strip()}
    return sorted(pieces, key=len, reverse=True)


def not_from_the_table(folder, language):
    """The letters of the page's own text that no word of the table in its language holds."""
    with open(os.path.join(folder, "index.html"), encoding="utf-8") as f:
        texts = OwnText(f.read()).texts
    pieces = table_pieces(language)
    left = []
    for text in texts:
        for piece in pieces:
            text = text.replace(piece, " ")
        # A circuit's letter (A to D) names a stub of the symbol, in every language.
        text = re.sub(r"(?<![A-Za-z])[A-D](?![A-Za-z])", " ", text)
        if any(unicodedata.category(ch).startswith("L") for ch in text):
            left.append(text.strip())
    return left


class PageWords(html.parser.HTMLParser):
    """The page's own words: the text of its headings, table headings and captions, outside the
    plug-in's texts (bdi) and code."""

    OWN = {"h3", "th", "figcaption", "summary"}

    def __init__(self, text):
        super().__init__()
        self.open, self.inside, self.words = [], 0, set()
        self.feed(text)

    def handle_starttag(self, tag, attrs):
        self.open.append(tag)
        self.inside += tag in ("bdi", "code")

    def handle_endtag(self, tag):
        if self.open and self.open[-1] == tag:
            self.open.pop()
            self.inside -= tag in ("bdi", "code")

    def handle_data(self, data):
        if self.open and self.open[-1] in self.OWN and not self.inside and data.strip():
            self.words.add(data.strip())


def page_words(folder):
    with open(os.path.join(folder, "index.html"), encoding="utf-8") as f:
        return PageWords(f.read()).words


class Datasheet(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.english_folder = datasheet("9")
        cls.english = rendered(cls.english_folder)
        cls.folder = datasheet("13")
        cls.page = rendered(cls.folder)
        cls.kinds = len(refhost_json("catalogue")["entries"]) - 1
        cls.position = refhost_json("schema", "0", "--lang", "13")["entries"][0]["label"]

    def test_every_component_with_its_pictures(self):
        self.assertEqual(sorted(self.page["sections"]), sorted("kind-%d" % k for k in range(self.kinds)))
        for kind in range(self.kinds):
            shown = [i["src"] for i in self.page["images"] if i["section"] == "kind-%d" % kind]
            self.assertEqual(sorted(shown), ["IMAG%d.png" % (kind + 2), "IMAGC%d-keyed.png" % (kind + 2),
                                             "IMAGC%d.png" % (kind + 2)])
        for image in self.page["images"]:
            self.assertGreater(image["naturalWidth"], 0, image["src"])

    def test_the_page_is_in_its_language_and_direction(self):
        self.assertEqual((self.page["lang"], self.page["dir"]), ("he", "rtl"))
        with open(os.path.join(self.folder, "index.html"), encoding="utf-8") as f:
            self.assertNotIn('lang="en"', f.read())

    def test_a_page_in_another_language_has_none_of_the_english_words(self):
        english = page_words(self.english_folder)
        self.assertIn("Parameters", english)
        for language in ["12", "13", "17", "1"]:
            # French writes point, position and bitmap as English does.
            shared = (page_words(datasheet(language)) & english) - {"point", "position", "bitmap (DonneCompo)"}
            self.assertEqual(shared, set(), language)

    def test_setting_names_are_in_the_pages_language(self):
        settings = [s.replace(" (ברירת המחדל)", "") for s in self.page["sections"]["kind-0"]["settings"]]
        self.assertEqual(settings, [self.position + " 0", self.position + " 1"])

    def test_every_connection_point_has_its_role(self):
        sections = self.english["sections"]
        changeover = sections["kind-0"]["roles"]
        self.assertEqual(changeover[0], "pole 1: common terminal")
        self.assertEqual(changeover[1], "pole 1: normally closed (NC), connected to point 0 at Position 0 — the default")
        self.assertEqual(changeover[5], "pole 2: normally open (NO), connected to point 3 at Position 1")
        dil = sections["kind-3"]["roles"]
        self.assertRegex(dil[0], r"^contact 1 \(.+\): with point 8$")
        self.assertRegex(dil[15], r"^contact 8 \(.+\): with point 7$")
        rotary = sections["kind-5"]["roles"]
        self.assertEqual(rotary[13], "circuit B: common terminal")
        self.assertRegex(rotary[8], r"^circuit B: connected to point 13 at .+ 3$")
        self.assertEqual([len(sections["kind-%d" % k]["roles"]) for k in (0, 3, 5)], [6, 16, 14])
        hebrew = self.page["sections"]["kind-0"]["roles"]
        self.assertEqual(len(hebrew), 6)
        self.assertNotIn("pole", hebrew[0])

    def test_the_behaviour_says_what_the_switch_does_in_the_order_a_user_counts(self):
        sections = self.english["sections"]
        contacts = sections["kind-3"]["contacts"]
        self.assertEqual(contacts[0], "contact 1 (Open 1): between points 0 and 8, closed when false — the default")
        self.assertEqual([c.split(" (")[0] for c in contacts], ["contact %d" % k for k in range(1, 9)])
        self.assertRegex(contacts[7], r"between points 7 and 15,")
        self.assertIn("symbol draws every contact open", sections["kind-3"]["behaviour"])
        self.assertIn("At Position 0, the default, each pole's common terminal is connected to its normally closed (NC)",
                      sections["kind-0"]["behaviour"])
        self.assertIn("on-screen control", sections["kind-0"]["behaviour"])
        self.assertIn("on-screen control, labelled “Position”, from 1 to 6", sections["kind-5"]["behaviour"])
        self.assertIn("no on-screen control", sections["kind-3"]["behaviour"])

    def test_every_page_lays_out_alike_with_no_word_broken(self):
        for language in ["9", "7", "22", "25", "17", "4", "1", "13"]:
            page = self.english if language == "9" else rendered(datasheet(language))
            with self.subTest(language=language):
                self.assertLessEqual(page["overflow"], 0)
                self.assertEqual(page["broken"], [])
                for kind, section in page["sections"].items():
                    self.assertTrue(section["beside"], kind)
                    self.assertGreater(section["tableWidth"], 0.95, kind)

    def test_every_pages_own_words_come_from_the_table(self):
        for language in LANGUAGES:
            folder = datasheet(language)
            with self.subTest(language=language):
                self.assertEqual(not_from_the_table(folder, language), [])
                with open(os.path.join(folder, "index.html"), encoding="utf-8") as f:
                    page = f.read()
                # A Chinese or Japanese full stop carries its own space.
                self.assertNotRegex(page, "\u3002(<[^>]*>)* ")

    def test_the_table_check_sees_a_word_from_elsewhere(self):
        folder = datasheet("12")
        with open(os.path.join(folder, "index.html"), encoding="utf-8") as f:
            page = f.read()
        stray = os.path.join(folder, "stray")
        os.makedirs(stray, exist_ok=True)
        with open(os.path.join(stray, "index.html"), "w", encoding="utf-8") as f:
            f.write(page.replace("</h2>", "</h2><p>How it works</p>", 1))
        self.assertEqual(not_from_the_table(stray, "12"), ["How it works"])

    def test_every_character_of_the_japanese_and_hindi_pages_has_a_font(self):
        for language in ["17", "57", "4", "1"]:
            folder = datasheet(language)
            page = rendered(folder)
            self.assertGreater(page["characters"], 30, language)
            self.assertEqual(page["missing"], [], language)
            self.assertGreater(os.path.getsize(screenshot(folder)), 10000)

    def test_the_font_check_sees_a_missing_glyph(self):
        with tempfile.TemporaryDirectory(prefix="kovask-fonts-") as cache:
            config = os.path.join(cache, "fonts.conf")
            with open(config, "w") as f:
                f.write(DEJAVU_ONLY % cache)
            page = rendered(datasheet("17"), env={**os.environ, "FONTCONFIG_FILE": config})
        self.assertGreater(len(page["missing"]), 10)

    def test_a_screenshot_is_taken(self):
        self.assertGreater(os.path.getsize(screenshot(self.folder)), 10000)
