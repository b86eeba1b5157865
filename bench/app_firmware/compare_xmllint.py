#!/usr/bin/env python3
"""Times reading and arranging a 10,000-item firmware catalog against xmllint (package
libxml2-utils) on the same file, like with like, and prints both ratios:

- whole process against whole process: the median wall time of N runs of
  `BENCH_BINARY --read-catalog=FILE` (start, read, arrange, exit) against N runs of
  `xmllint --noout FILE`;
- in process against in process: the benchmark's real time per read-and-arrange against the
  parse time that `xmllint --timing --noout FILE` reports for itself (median of N). The
  benchmark's parse alone (the catalog reader's streamed parse, nothing kept) is shown beside.

Usage: compare_xmllint.py [BENCH_BINARY] [--runs N]

BENCH_BINARY defaults to build/bin/bench_firmware_catalog (use a Release build). The goal is a
ratio of at most 1.5 for each.
"""

import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time


def wall_ms(command, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return statistics.median(times) * 1000.0


def xmllint_parse_ms(catalog, runs):
    times = []
    for _ in range(runs):
        result = subprocess.run(["xmllint", "--timing", "--noout", catalog], check=True,
                                capture_output=True, text=True)
        found = re.search(r"Parsing took ([0-9.]+) ms", result.stderr)
        if not found:
            raise SystemExit("xmllint --timing did not report its parse time: " + result.stderr)
        times.append(float(found.group(1)))
    return statistics.median(times)


def benchmark_ms(bench, name):
    result = subprocess.run(
        [bench, "--benchmark_filter=^" + name + "(/|$)", "--benchmark_format=json",
         "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"],
        check=True, capture_output=True, text=True)
    report = json.loads(result.stdout)
    ours = [b for b in report["benchmarks"] if b.get("aggregate_name") == "median"][0]
    factor = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[ours["time_unit"]]
    return ours["real_time"] * factor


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
        size = os.path.getsize(catalog)

        xmllint_process = wall_ms(["xmllint", "--noout", catalog], args.runs)
        ours_process = wall_ms([args.bench, "--read-catalog=" + catalog], args.runs)
        xmllint_parse = xmllint_parse_ms(catalog, args.runs)
        ours_read = benchmark_ms(args.bench, "BM_ReadAndArrangeCatalog")
        ours_parse = benchmark_ms(args.bench, "BM_ParseCatalogOnly")

    print(f"catalog: 10000 items, {size} bytes")
    print(f"whole process (median of {args.runs}):")
    print(f"  xmllint --noout:           {xmllint_process:.1f} ms")
    print(f"  read and arrange:          {ours_process:.1f} ms")
    print(f"  ratio: {ours_process / xmllint_process:.2f} (goal: at most 1.5)")
    print("in process:")
    print(f"  xmllint --timing parse:    {xmllint_parse:.1f} ms (median of {args.runs})")
    print(f"  read and arrange:          {ours_read:.1f} ms (median of 5)")
    print(f"  parse alone:               {ours_parse:.1f} ms (median of 5)")
    print(f"  ratio: {ours_read / xmllint_parse:.2f} (goal: at most 1.5); "
          f"parse alone {ours_parse / xmllint_parse:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
