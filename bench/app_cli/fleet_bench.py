#!/usr/bin/env python3
"""Times a fleet update of 8 simulated printers with --jobs 8 against the update of one printer,
both with the same 16 MiB firmware file, and prints both and their ratio.

Usage: fleet_bench.py [BUILD_DIR] [--printers N] [--size BYTES]

BUILD_DIR defaults to build. Each run is the real quenta with the real library and accessor,
against printer-sim processes on loopback (nothing else is reached). The time measured is the
update itself: from quenta's answer to the confirmation to its last line, so the search that
comes first (at least ten seconds, the same in both runs) is left out. Firmware is sent in
32 KiB pieces with a 20 ms pause after each, so one printer takes about ten seconds; the
printers' pauses overlap, and the goal is a ratio of at most 1.2.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import time


def start_printer(build, work, number):
    jobs = os.path.join(work, f"jobs{number}")
    process = subprocess.Popen(
        [os.path.join(build, "bin", "printer-sim"), "--model", "QX-100", "--version", "1.00",
         "--info", f"bench{number}", "--restart-delay", "300", "--jobs-dir", jobs, "--control"],
        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = process.stdout.readline()
    if not line.startswith("listening on "):
        raise RuntimeError("printer-sim did not start")
    process.stdout.readline()
    return process, int(line.split()[-1]), jobs, f"bench{number}"


def timed_update(build, work, firmware, printers):
    env = dict(os.environ)
    env.update({
        "HOME": os.path.join(work, "home"),
        "XDG_DATA_HOME": os.path.join(work, "data"),
        "XDG_CONFIG_HOME": os.path.join(work, "config"),
        "LANGUAGE": "en",
        "QUENTA_COMMONLIB_PATH": os.path.join(build, "lib", "libBrivoCommonLib64.so"),
        "BRIVO_TUNNIX_PATH": os.path.join(build, "bin", "Tunnix"),
        "BRIVO_BROWSE_SECONDS": "0",
        "BRIVO_PRINTER_URIS": " ".join(f"ipp://127.0.0.1:{port}/ipp/print"
                                       for _, port, _, _ in printers),
    })
    names = [name for _, _, _, name in printers]
    command = [os.path.join(build, "bin", "quenta"), "update", *names, "--file", firmware,
               "--jobs", str(len(printers)), "--yes", "--no-verify", "--json"]
    if len(names) == 1:
        # One printer is the single update, as a user runs it.
        command = [os.path.join(build, "bin", "quenta"), "update", names[0], "--file", firmware,
                   "--yes", "--no-verify", "--json"]
    process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    started = None
    last = None
    for line in process.stdout:
        event = json.loads(line)
        if started is None and event.get("event") == "question":
            started = time.perf_counter()
        last = event
    process.wait()
    ended = time.perf_counter()
    if process.returncode != 0 or started is None:
        raise RuntimeError(f"quenta ended with {process.returncode}: {last}")
    return ended - started


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(root, "build"))
    parser.add_argument("--printers", type=int, default=8)
    parser.add_argument("--size", type=int, default=16 * 1024 * 1024)
    args = parser.parse_args()
    build = os.path.abspath(args.build)

    with tempfile.TemporaryDirectory() as work:
        for folder in ("home", "data", "config"):
            os.makedirs(os.path.join(work, folder))
        firmware = os.path.join(work, "qx100_0110.jdl")
        subprocess.run([os.path.join(build, "bin", "firmware-writer"), "--models", "QX-100",
                        "--version", "1.10", "--size", str(args.size), "-o", firmware],
                       check=True, stdout=subprocess.DEVNULL)
        results = {}
        for count in (1, args.printers):
            printers = [start_printer(build, work, f"{count}-{i}") for i in range(count)]
            try:
                results[count] = timed_update(build, work, firmware, printers)
                for _, _, jobs, _ in printers:
                    sent = [f for f in os.listdir(jobs) if f.endswith(".bin")]
                    if len(sent) != 1 or os.path.getsize(os.path.join(jobs, sent[0])) != \
                            os.path.getsize(firmware):
                        raise RuntimeError("a printer did not receive the whole file")
            finally:
                for process, _, _, _ in printers:
                    process.terminate()
                    process.wait()
    ratio = results[args.printers] / results[1]
    print(f"firmware: {args.size} bytes")
    print(f"one printer:                   {results[1]:.2f} s")
    print(f"{args.printers} printers, --jobs {args.printers}:      "
          f"{results[args.printers]:.2f} s")
    print(f"ratio: {ratio:.2f} (goal: at most 1.2)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
