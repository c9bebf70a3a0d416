"""The datasheet as a browser shows it: headless Chromium opens the page the reference host
wrote and reports what it rendered."""

import json
import os
import re
import tempfile
import unittest

from host import Args, chromium, refhost, refhost_json

PROBE = """<script>
window.addEventListener('load', function () {
  var text = function (cells) { return Array.prototype.map.call(cells, function (c) { return c.textContent; }); };
  var images = Array.prototype.map.call(document.images, function (img) {
    return {src: img.getAttribute('src'), naturalWidth: img.naturalWidth,
            section: img.closest('section') ? img.closest('section').id : ''};
  });
  var sections = {};
  document.querySelectorAll('section.component').forEach(function (s) {
    var tables = s.querySelectorAll('table');
    sections[s.id] = {roles: text(s.querySelectorAll('td .role')),
                      settings: text(tables[tables.length - 1].querySelectorAll('tbody tr td:first-child'))};
  });
  var probe = document.createElement('pre');
  probe.id = 'probe';
  probe.textContent = JSON.stringify({lang: document.documentElement.lang, dir: document.documentElement.dir,
                                      images: images, sections: sections});
  document.body.appendChild(probe);
});
</script>
"""


def rendered(folder):
    """What Chromium made of index.html in `folder`, as the probe above reports it."""
    with open(os.path.join(folder, "index.html"), encoding="utf-8") as f:
        html = f.read()
    probe_page = os.path.join(folder, "probe.html")
    with open(probe_page, "w", encoding="utf-8") as f:
        f.write(html.replace("</body>", PROBE + "</body>"))
    dom = chromium("--virtual-time-budget=10000", "--dump-dom", "file://" + probe_page)
    os.remove(probe_page)
    if dom.returncode != 0:
        raise AssertionError(dom.stderr.decode())
    found = re.search(r'<pre id="probe">(.*?)</pre>', dom.stdout.decode("utf-8"), re.S)
    if found is None:
        raise AssertionError("the page's load event never came")
    return json.loads(found.group(1).replace("&quot;", '"').replace("&amp;", "&").replace("&lt;", "<"))


class Datasheet(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = os.path.abspath(Args.out)  # left in the build folder to look at
        result = refhost("datasheet", "--out", cls.folder, "--lang", "13")
        if result.returncode != 0:
            raise AssertionError(result.stderr.decode())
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
        french = tempfile.mkdtemp(prefix="kovask-datasheet-fr-")
        self.assertEqual(refhost("datasheet", "--out", french, "--lang", "12").returncode, 0)
        with open(os.path.join(french, "index.html"), encoding="utf-8") as f:
            self.assertIn('<html lang="fr">', f.read())

    def test_setting_names_are_in_the_pages_language(self):
        self.assertEqual(self.page["sections"]["kind-0"]["settings"], [self.position + " 0", self.position + " 1"])

    def test_every_connection_point_has_its_role(self):
        sections = self.page["sections"]
        changeover = sections["kind-0"]["roles"]
        self.assertEqual(changeover[0], "pole 1: common point")
        self.assertEqual(changeover[1], "pole 1: closes to point 0 at %s 0" % self.position)
        self.assertEqual(changeover[5], "pole 2: closes to point 3 at %s 1" % self.position)
        dil = sections["kind-3"]["roles"]
        self.assertRegex(dil[0], r"^contact 1 \(.+\): with point 8, closed when that parameter is false$")
        self.assertRegex(dil[15], r"^contact 8 \(.+\): with point 7,")
        rotary = sections["kind-5"]["roles"]
        self.assertEqual(rotary[13], "circuit B: common point")
        self.assertRegex(rotary[8], r"^circuit B: closes to point 13 at .+ 3$")
        self.assertEqual([len(sections["kind-%d" % k]["roles"]) for k in (0, 3, 5)], [6, 16, 14])

    def test_a_screenshot_is_taken(self):
        shot = os.path.join(self.folder, "datasheet.png")
        taken = chromium("--window-size=1280,4000", "--screenshot=" + shot, "file://" + os.path.join(self.folder, "index.html"))
        self.assertEqual(taken.returncode, 0, taken.stderr.decode())
        self.assertGreater(os.path.getsize(shot), 10000)
