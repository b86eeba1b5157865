#!/usr/bin/env python3
"""The manual pages and the bash completion keep up with the programs: every command, option,
exit code and environment variable that `quenta --help` names, and every run-time variable of the
README's environment table, is in the manual pages; the completion offers every command and each
command's options; the pages render without a warning."""
import os
import re
import subprocess
import sys
import unittest

QUENTA, MAN_QUENTA, MAN_TOOL, COMPLETION, README = sys.argv[1:6]
del sys.argv[1:6]


def help_text():
    env = dict(os.environ, LANGUAGE="en", LC_ALL="C.UTF-8", LANG="C.UTF-8")
    return subprocess.run([QUENTA, "--help"], env=env, capture_output=True, text=True,
                          check=True).stdout


def section(text, title):
    """The lines of a --help section, up to the next unindented line."""
    lines = text.splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith(title))
    out = []
    for line in lines[start + 1:]:
        if line and not line.startswith(" "):
            break
        out.append(line)
    return out


def man_words(path):
    """The page's text with troff's escaped hyphens made plain."""
    with open(path, encoding="utf-8") as page:
        return page.read().replace("\\-", "-")


def man_section(path, title):
    text = man_words(path)
    match = re.search(r"^\.SH " + title + r"\n(.*?)(?=^\.SH |\Z)", text, re.S | re.M)
    return match.group(1) if match else ""


def commands_and_options():
    """Each command of --help with the options of its usage line."""
    table = {}
    for line in section(help_text(), "Commands:"):
        match = re.match(r"^  ([a-z][a-z-]*)\b(.*)$", line)
        if match:
            table[match.group(1)] = set(re.findall(r"--[a-z][a-z-]*|(?<![\w-])-[a-z]\b", match.group(2)))
    return table


def readme_runtime_variables():
    with open(README, encoding="utf-8") as readme:
        text = readme.read()
    block = text.split("Environment (run time):", 1)[1].split("\n\n", 2)[1]
    names = []
    for row in block.splitlines():
        cells = [c.strip() for c in row.strip().strip("|").split("|")]
        if len(cells) >= 2 and cells[1] in ("application", "library", "Tunnix", "all",
                                            "Tunnix, library", "library, Tunnix"):
            names += re.findall(r"`([A-Z][A-Z0-9_]+)`", cells[0])
    return names


def complete(*words):
    """What the completion offers after `quenta WORDS...` (the last word is the one completed)."""
    line = " ".join(("quenta",) + words)
    script = f"""
source /usr/share/bash-completion/bash_completion
source {COMPLETION!r}
COMP_WORDS=(quenta {" ".join(repr(w) if w else "''" for w in words)})
COMP_CWORD={len(words)}
COMP_LINE={line!r}
COMP_POINT=${{#COMP_LINE}}
_quenta quenta {words[-1]!r} {(("quenta",) + words)[-2]!r}
printf '%s\\n' "${{COMPREPLY[@]}}"
"""
    out = subprocess.run(["bash", "--norc", "--noprofile", "-c", script], capture_output=True,
                         text=True, check=True).stdout
    return set(out.split())


class ManualPages(unittest.TestCase):
    def test_every_command_and_option_is_described(self):
        page = man_words(MAN_QUENTA)
        for command, options in commands_and_options().items():
            self.assertRegex(page, r"\.BR? " + command + r"\b", f"command {command}")
            for option in options:
                self.assertIn(option, page, f"option {option} of {command}")
        for option in re.findall(r"--[a-z][a-z-]*", "\n".join(section(help_text(), "Options:"))):
            self.assertIn(option, page, f"option {option}")

    def test_every_exit_code_is_described(self):
        codes = [m.group(1) for line in section(help_text(), "Exit codes:")
                 if (m := re.match(r"^\s+(\d+)\s", line))]
        self.assertIn("0", codes)
        status = man_section(MAN_QUENTA, "EXIT STATUS")
        for code in codes:
            self.assertRegex(status, r"(?m)^\.B " + code + r"$", f"exit code {code}")
        documented = re.findall(r"^\.B (\d+)$", status, re.M)
        self.assertEqual(sorted(documented, key=int), sorted(codes, key=int))

    def test_every_environment_variable_is_described(self):
        named = set(re.findall(r"\b[A-Z][A-Z0-9]*_[A-Z0-9_]+\b", help_text()))
        named |= set(readme_runtime_variables())
        self.assertIn("BRIVO_PRINTER_URIS", named)
        for page in (MAN_QUENTA, MAN_TOOL):
            environment = man_section(page, "ENVIRONMENT")
            for name in sorted(named):
                if name.startswith("QT_") and page == MAN_QUENTA:
                    continue  # the Qt platform matters to the window only
                self.assertIn(name, environment, f"{name} in {os.path.basename(page)}")

    def test_pages_render_without_warnings(self):
        for page in (MAN_QUENTA, MAN_TOOL):
            result = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", page],
                                    env=dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8"),
                                    capture_output=True, text=True)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(result.stderr.strip(), "", os.path.basename(page))
            self.assertIn("EXIT STATUS", result.stdout)


class Completion(unittest.TestCase):
    def test_commands_are_offered(self):
        self.assertEqual(complete(""), set(commands_and_options()))
        self.assertEqual(complete("up"), {"update"})

    def test_each_command_offers_its_options(self):
        for command, options in commands_and_options().items():
            offered = complete(command, "-")
            self.assertTrue(options <= offered, f"{command}: {options - offered} missing")

    def test_global_options_come_before_the_command(self):
        self.assertIn("--catalog-base", complete("--"))
        self.assertEqual(complete("--catalog-base", "http://h", "se"), {"search"})

    def test_file_arguments_complete_files(self):
        folder = os.path.dirname(os.path.abspath(COMPLETION))
        here = os.getcwd()
        try:
            os.chdir(folder)
            self.assertIn(os.path.basename(COMPLETION), complete("update", "0", "--file", "quenta.b"))
        finally:
            os.chdir(here)


class Metainfo(unittest.TestCase):
    def test_screenshots_are_the_committed_window_pictures(self):
        import struct
        import xml.etree.ElementTree as ET
        root = os.path.dirname(os.path.abspath(README))
        metainfo = os.path.join(root, "app/resources/desktop/ostrel.app.QuentaTool.metainfo.xml")
        images = ET.parse(metainfo).getroot().findall("./screenshots/screenshot/image")
        self.assertGreaterEqual(len(images), 2)
        for image in images:
            path = os.path.join(root, "app/resources/screenshots", os.path.basename(image.text))
            with open(path, "rb") as png:
                header = png.read(24)
            self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n", path)
            width, height = struct.unpack(">II", header[16:24])
            self.assertEqual((str(width), str(height)), (image.get("width"), image.get("height")),
                             path)


if __name__ == "__main__":
    unittest.main(verbosity=2)
