#!/usr/bin/env python3
"""Checks that Python's plistlib reads what our property-list writer produces, and that our
reader reads what plistlib produces. Argument: the plist_roundtrip program."""
import datetime
import math
import os
import plistlib
import subprocess
import sys
import tempfile

tool = sys.argv[1]
failures = []


def check(name, got, want):
    if got != want:
        failures.append(f"{name}: got {got!r}, want {want!r}")


def run(*args):
    r = subprocess.run([tool, *args], capture_output=True, text=True, timeout=30)
    if r.returncode != 0:
        raise SystemExit(f"{tool} {' '.join(args)} failed: {r.stderr.strip()}")


with tempfile.TemporaryDirectory() as work:
    # Our writer, read by plistlib.
    ours = os.path.join(work, "ours.plist")
    run("--sample", ours)
    with open(ours, "rb") as f:
        raw = f.read()
    check("header", raw.splitlines()[0], b'<?xml version="1.0" encoding="UTF-8"?>')
    sample = plistlib.loads(raw, fmt=plistlib.FMT_XML)
    want = {
        "data": bytes((i * 7) & 0xFF for i in range(300)),
        "empty data": b"",
        "japanese": "日本語",
        "markup": "a < b & c > d \"q\" 'a'",
        "été": "café 🖨",
        "line ends": "a\r\nb\rc\n\td",
        "int32": -2147483648,
        "int64": 9007199254740993,
        "real": 0.1,
        "yes": True,
        "no": False,
        "date": datetime.datetime(2020, 1, 1, 0, 0, 0),
        "nested": {"deeper": {"leaf": "bottom"}, "list": [1, {}]},
    }
    for key, value in want.items():
        check(f"sample[{key!r}]", sample.get(key), value)
        check(f"type of sample[{key!r}]", type(sample.get(key)), type(value))
    check("sample keys", sorted(sample), sorted(want))

    # plistlib's writer, read by ours and written back, read again by plistlib.
    theirs = {
        "blob": os.urandom(5000),
        "small": b"\x00\x01\xff",
        "text": "Grüße aus Köln – 東京 ☃",
        # plistlib writes a carriage return raw, which XML turns into a line feed, so the
        # text holds none.
        "lines": "one\ntwo\n\nthree\ttab",
        "neg": -42,
        "big": 2**62,
        "pi": math.pi,
        "tiny": 5e-324,
        "flag": True,
        "off": False,
        "when": datetime.datetime(1999, 12, 31, 23, 59, 59),
        "empty": {},
        "none": [],
        "tree": {"a": {"b": {"c": [1, 2.5, "x", {"d": b"y"}]}}},
        "list": [{"k": i, "v": str(i) * i} for i in range(20)],
    }
    for name, options in (("sorted", {}), ("unsorted", {"sort_keys": False})):
        src = os.path.join(work, f"theirs-{name}.plist")
        back = os.path.join(work, f"back-{name}.plist")
        with open(src, "wb") as f:
            plistlib.dump(theirs, f, fmt=plistlib.FMT_XML, **options)
        run(src, back)
        with open(back, "rb") as f:
            again = plistlib.load(f)
        for key, value in theirs.items():
            check(f"{name}: round trip of {key!r}", again.get(key), value)
        check(f"{name}: keys", sorted(again), sorted(theirs))

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("plistlib interoperability: all checks passed")
