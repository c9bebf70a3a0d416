"""The reference host's JSON: the facts of the text output, one documented and stable format."""

import os
import re
import tempfile
import unittest

from host import refhost_json

REFERENCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "refhost-json.md")
ROTARY_SCHEMA = "Position;it1;;Max. voltage;ft0;Volts;Max. current;ft0;A;"


def documents():
    """Every command's document, with the arguments that reach each key."""
    folder = tempfile.mkdtemp(prefix="kovask-json-")
    runs = [("demo",), ("identity",), ("catalogue", "--lang", "999"), ("place", "4"), ("schema", "3"),
            ("check", "0", "2;-3;12V;abc;"), ("expand", "4", "3;12;0.5;", "--counter", "100", "--slot", "7"),
            ("control", "5"), ("control", "0"),
            ("control", "0", "abc;"), ("truth", "6"), ("truth", "3"), ("symbols", "--out", folder + "/s"),
            ("datasheet", "--out", folder + "/d")]
    return {run: refhost_json(*run) for run in runs}


def keys_and_types(value, found):
    """Every key below `value` with the JSON types its values take (null left out)."""
    if isinstance(value, dict):
        for key, item in value.items():
            kind = ("null" if item is None else "number" if isinstance(item, (int, float)) and
                    not isinstance(item, bool) else type(item).__name__)
            if kind != "null":
                found.setdefault(key, set()).add(kind)
            found.setdefault(key, set())
            keys_and_types(item, found)
    elif isinstance(value, list):
        for item in value:
            keys_and_types(item, found)
    return found


class Format(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.documents = documents()

    def test_every_document_starts_with_its_format_and_command(self):
        for run, document in self.documents.items():
            self.assertEqual(list(document)[:2], ["format", "command"], run)
            self.assertEqual((document["format"], document["command"]), (1, run[0]), run)

    def test_every_key_has_one_type_and_is_in_the_reference(self):
        with open(REFERENCE, encoding="utf-8") as f:
            documented = set(re.findall(r"`([A-Za-z0-9]+)`", f.read()))
        found = {}
        for document in self.documents.values():
            keys_and_types(document, found)
        for key, types in sorted(found.items()):
            self.assertLessEqual(len(types), 1, "%s takes %s" % (key, sorted(types)))
            self.assertIn(key, documented, "docs/refhost-json.md does not name the key %s" % key)

    def test_keys_that_do_not_apply_are_null(self):
        changeover = self.documents[("control", "0")]
        self.assertEqual((changeover["controlType"], changeover["position"]), (1, 0))
        for key in ["low", "positions", "step", "style", "label", "raised"]:
            self.assertIsNone(changeover[key], key)
        rotary = self.documents[("control", "5")]
        self.assertEqual((rotary["controlType"], rotary["positions"], rotary["label"]), (3, 6, "Position"))
        self.assertIsNone(rotary["position"])
        page = self.documents[("catalogue", "--lang", "999")]["entries"][0]
        self.assertIsNone(page["kind"])
        self.assertIsNone(self.documents[("truth", "6")]["independentSettings"])

    def test_a_raised_error_is_its_code_and_kind_beside_the_sentence(self):
        raised = self.documents[("control", "0", "abc;")]["raised"]
        self.assertEqual((raised["code"], raised["error"]), (0xE04B0001, "conversion"))
        self.assertIn("conversion error (0xE04B0001)", raised["message"])
        self.assertIsNone(self.documents[("control", "0", "abc;")]["controlType"])

    def test_an_unknown_language_is_said_in_json_too(self):
        language = self.documents[("catalogue", "--lang", "999")]["language"]
        self.assertEqual(language, {"asked": 999, "used": 9, "name": "English", "fellBack": True})

    def test_a_point_is_the_same_object_wherever_it_appears(self):
        demo_points = self.documents[("demo",)]["components"][0]["place"]["points"]
        self.assertEqual(demo_points, self.documents[("place", "4")]["points"])
        self.assertEqual(demo_points[12], {"point": 12, "x": 4, "y": 0, "edge": "top"})

    def test_the_facts_agree_with_the_text(self):
        demo = self.documents[("demo",)]
        rotary = demo["components"][0]
        self.assertEqual((rotary["kind"], rotary["name"]), (4, "1c 12p"))
        self.assertEqual(rotary["schema"]["raw"], ROTARY_SCHEMA)
        self.assertEqual([e["type"] for e in rotary["expand"]["elements"]], [30000] * 12)
        self.assertEqual(self.documents[("identity",)]["texts"]["libraryName"], "Kovask")
        catalogue = self.documents[("catalogue", "--lang", "999")]
        self.assertEqual(catalogue["entries"][5]["text"], "I1c 12p;")
        self.assertEqual(catalogue["listing"][-1]["endFlag"], 1)
        expand = self.documents[("expand", "4", "3;12;0.5;", "--counter", "100", "--slot", "7")]
        self.assertEqual([e["number"] for e in expand["elements"]], list(range(101, 113)))
        self.assertEqual((expand["counterAfter"], expand["slotAfter"]), (112, 18))
        self.assertEqual(expand["elements"][2]["values"]["positionNumber"], 3)
        self.assertEqual(expand["elements"][0]["pins"][0]["point"], 12)
        self.assertIsNone(expand["elements"][1]["pins"][0]["point"])  # tied through its pair
        check = self.documents[("check", "0", "2;-3;12V;abc;")]
        self.assertEqual(check["written"], "0;5;12;0;")
        self.assertEqual([c["default"] for c in check["checks"]], ["0", "5", "0", "0"])
        truth = self.documents[("truth", "6")]
        self.assertEqual(truth["rows"][2]["groups"], [[2, 12], [6, 13], [10, 14]])
        self.assertEqual(truth["roles"][12], {"point": 12, "role": "common", "part": "circuit", "index": 0,
                                              "with": None, "settings": []})
