#!/usr/bin/env python3
"""Every text has every language: for each table (the folder and the part of its name,
"<language>[.<part>].ts"), the languages it must have hold the same message ids, every
translation is finished and not empty, and a translation keeps the placeholders of its English
text. The window and the command line (app/) are in English, Japanese, French and German; the
accessor's messages (tunnix/) in English and Japanese."""
import glob
import os
import re
import sys
import unittest
import xml.etree.ElementTree as ET

ROOT = sys.argv.pop(1)
LANGUAGES = {"app": ("en", "ja", "fr", "de"), "tunnix": ("en", "ja")}


def required(folder):
    return LANGUAGES[os.path.relpath(folder, ROOT).split(os.sep)[0]]
PLACEHOLDER = re.compile(r"%@|%\d+|%l?[dsu]|%%")


def read_ts(path):
    texts = {}
    for message in ET.parse(path).getroot().iter("message"):
        translation = message.find("translation")
        texts[message.get("id")] = (message.findtext("source") or "", translation)
    return texts


def tables():
    """{(folder, part): {language: path}} for every translation source of the tree."""
    found = {}
    patterns = ("app/*/strings/*.ts", "tunnix/strings/*.ts")
    for pattern in patterns:
        for path in glob.glob(os.path.join(ROOT, pattern)):
            name = os.path.basename(path)[: -len(".ts")]
            language, _, part = name.partition(".")
            found.setdefault((os.path.dirname(path), part), {})[language] = path
    return found


class Translations(unittest.TestCase):
    def test_the_tables_are_found(self):
        self.assertGreaterEqual(len(tables()), 4)
        self.assertIn("tunnix/strings", {os.path.relpath(folder, ROOT) for folder, _ in tables()})

    def test_every_table_has_every_language(self):
        for (folder, part), languages in tables().items():
            with self.subTest(folder=folder, part=part):
                self.assertEqual(sorted(set(required(folder)) - set(languages)), [])

    def test_every_text_is_translated_in_every_language(self):
        for (folder, part), languages in tables().items():
            english = read_ts(languages["en"])
            self.assertTrue(english, languages["en"])
            for language in required(folder):
                if language not in languages:
                    continue
                with self.subTest(table=os.path.relpath(languages[language], ROOT)):
                    texts = read_ts(languages[language])
                    self.assertEqual(sorted(set(english) - set(texts)), [], "missing")
                    self.assertEqual(sorted(set(texts) - set(english)), [], "not in English")
                    for key, (source, translation) in texts.items():
                        self.assertIsNotNone(translation, key)
                        self.assertNotEqual(translation.get("type"), "unfinished", key)
                        self.assertTrue((translation.text or "").strip(), key)
                        self.assertEqual(source, english[key][0], f"{key}: source differs")
                        self.assertEqual(sorted(PLACEHOLDER.findall(translation.text)),
                                         sorted(PLACEHOLDER.findall(english[key][1].text)),
                                         f"{key}: placeholders")


if __name__ == "__main__":
    unittest.main(verbosity=2)
