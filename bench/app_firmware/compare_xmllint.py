#!/usr/bin/env python3
"""Times reading and arranging a 10,000-item firmware catalog against `xmllint --noout` of the
same file (package libxml2-utils) and prints both and their ratio.

Usage: compare_xmllint.py [BENCH_BINARY] [--runs N]

BENCH_BINARY defaults to build/bin/bench_firmware_catalog. The xmllint time is the median wall
time of N runs of the command (process start included, as a user would run it); ours is the
benchmark's real time per read-and-arrange. The goal is a ratio of at most 1.5.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser()
    parser.add_argument("bench", nargs="?",
                        default=os.path.join(root, "build", "bin", "bench_firmware_catalog"))
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as work:
        catalog = os.path.join(work, "mxml_quenta.xml")
        subprocess.run([args.bench, "--write-catalog=" + catalog], check=True)

        times = []
        for _ in range(args.runs):
            start = time.perf_counter()
            subprocess.run(["xmllint", "--noout", catalog], check=True)
            times.append(time.perf_counter() - start)
        xmllint_ms = statistics.median(times) * 1000.0

        result = subprocess.run(
            [args.bench, "--benchmark_filter=BM_ReadAndArrangeCatalog",
             "--benchmark_format=json", "--benchmark_repetitions=5",
             "--benchmark_report_aggregates_only=true"],
            check=True, capture_output=True, text=True)
        report = json.loads(result.stdout)
        ours = [b for b in report["benchmarks"]
                if b.get("aggregate_name") == "median"][0]
        factor = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[ours["time_unit"]]
        ours_ms = ours["real_time"] * factor

        size = os.path.getsize(catalog)
    ratio = ours_ms / xmllint_ms
    print(f"catalog: 10000 items, {size} bytes")
    print(f"xmllint --noout (median of {args.runs}): {xmllint_ms:.1f} ms")
    print(f"read and arrange (median of 5):     {ours_ms:.1f} ms")
    print(f"ratio: {ratio:.2f} (goal: at most 1.5)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
