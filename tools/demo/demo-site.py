#!/usr/bin/env python3
"""Writes the demo's web site and downgrade firmware.

Usage: demo-site.py SITE_FOLDER BASE_URL FIRMWARE_WRITER DOWNGRADE_FOLDER

SITE_FOLDER receives the firmware catalog at rmds/ij/ijs/lfp/quenta/mxml_quenta.xml, the release
notes (English, Japanese, French and German) at notes/firm_releaseinfo.xml and the firmware files
under fw/, all addressed from BASE_URL. DOWNGRADE_FOLDER receives an older QX-100 firmware for the
downgrade panel. Firmware files are written with the project's firmware-writer.
"""

import os
import subprocess
import sys
from xml.sax.saxutils import escape

# Model, catalog version, payload size, file name on the server, file name in the catalog.
FIRMWARE = [
    ("QX-100", "1.10", 196608, "qx100_0110.jdl"),
    ("QX-200", "2.00", 131072, "qx200_0200.jdl"),
]
DOWNGRADE = ("QX-100", "1.05", 163840, "qx100_0105.jdl")

NOTES = {
    "QX-100": {
        "en": "Version 1.10\n- Deeper blacks on matte paper.\n- The printer starts 20% faster.\n"
              "- Fixes a paper-feed stop with long rolls.",
        "ja": "バージョン 1.10\n・マット紙での黒がより深くなりました。\n・起動が 20% 速くなりました。\n"
              "・長尺ロールで給紙が止まる問題を修正しました。",
        "fr": "Version 1.10\n- Noirs plus profonds sur papier mat.\n- Démarrage 20 % plus rapide.",
        "de": "Version 1.10\n- Tieferes Schwarz auf mattem Papier.\n- Startet 20 % schneller.",
    },
    "QX-200": {
        "en": "Version 2.00\n- New colour profiles for canvas.",
        "ja": "バージョン 2.00\n・キャンバス用の新しいカラープロファイル。",
    },
}


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def firmware(writer, model, version, payload, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run([writer, "--models", model, "--version", version, "--payload-size",
                    str(payload), "-o", path], check=True)
    return os.path.getsize(path)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    site, base, writer, downgrade = sys.argv[1:]
    base = base.rstrip("/")
    items = []
    for model, version, payload, name in FIRMWARE:
        size = firmware(writer, model, version, payload, os.path.join(site, "fw", name))
        major, minor = version.split(".")
        items.append(
            "<update_data_item><model>%s</model><version>%02d.%s</version>"
            "<url>%s/fw/%s</url><size>%d</size><filename>%s</filename></update_data_item>"
            % (escape(model), int(major), minor, base, name, size, name))
    write(os.path.join(site, "rmds/ij/ijs/lfp/quenta/mxml_quenta.xml"),
          '<?xml version="1.0" encoding="UTF-8"?>\n'
          '<update_info version="1.0" release_note="%s/notes/firm_releaseinfo.xml">\n%s\n'
          "</update_info>\n" % (base, "\n".join(items)))
    notes = []
    for model, texts in NOTES.items():
        body = "".join("<release_note_%s>%s</release_note_%s>" % (lang, escape(text), lang)
                       for lang, text in texts.items())
        notes.append("<update_data_item><model>%s</model>%s</update_data_item>" % (model, body))
    write(os.path.join(site, "notes/firm_releaseinfo.xml"),
          '<?xml version="1.0" encoding="UTF-8"?>\n<update_info version="1.0">\n%s\n'
          "</update_info>\n" % "\n".join(notes))
    model, version, payload, name = DOWNGRADE
    firmware(writer, model, version, payload, os.path.join(downgrade, name))


if __name__ == "__main__":
    main()
