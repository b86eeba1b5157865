#!/usr/bin/env python3
"""A search of 30 printers against the search of one, beyond the search's pause.

Starts printer-sim processes on loopback and times `quenta search --json --file FILE` through the
real library and Tunnix, from the start of quenta to its exit, with one printer configured and
with all of them. A search pauses ten seconds between its two network listings; that pause is
taken off every time. It prints, for each way of running (all cores, and cores 0 and 1 only with
taskset; the printers stand for other machines and are not pinned), the median time of each
search beyond the pause, and the ratio of the many printers' to the one printer's. The same many
printers read one after another (QUENTA_SEARCH_CONCURRENCY=1) are timed too, for comparison. The
goal is a ratio of at most 1.3.

It also prints the floor of that ratio, the least any search could reach with one accessor process
per library call: bench_search_floor times, in the same way of running, starting two processes per
printer (the smallest accessor, and a program that only loads libcups) for all the printers at
once against one printer, and that difference is added to the one printer's search.

    python3 bench/app_cli/search_bench.py BUILD_DIR [--printers 30] [--repeats 5] [--goal 1.3]

Exit status 0 when the goal is met in every way of running, 1 when not, 2 when something could
not run.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import single_printer
from single_printer import build_paths

PAUSE_SECONDS = 10.0


def start_printer(bin_dir, root, number):
    """A printer-sim of model QX-100 named printer-NN; returns it and its port."""
    return single_printer.start_printer(bin_dir, root, info=f"printer-{number:02d}",
                                        jobs=f"jobs{number}", stderr=subprocess.DEVNULL)


def search_env(bin_dir, lib, root, ports, concurrency=None):
    """quenta with the real library and Tunnix, reaching only the printers at these ports."""
    env = single_printer.quenta_env(bin_dir, lib, root, *ports)
    env.pop("QUENTA_SEARCH_CONCURRENCY", None)
    if concurrency is not None:
        env["QUENTA_SEARCH_CONCURRENCY"] = str(concurrency)
    return env


def timed_search(bin_dir, firmware, env, prefix, expected):
    """Seconds of one search beyond its pause; checks that it listed every printer."""
    started = time.monotonic()
    done = subprocess.run(prefix + [os.path.join(bin_dir, "quenta"), "search", "--json",
                                    "--file", firmware], env=env, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    elapsed = time.monotonic() - started
    if done.returncode != 0:
        raise RuntimeError(f"quenta ended with {done.returncode}")
    lines = [line for line in done.stdout.splitlines() if line.strip()]
    printers = json.loads(lines[-1]).get("printers", []) if lines else []
    if len(printers) != expected:
        raise RuntimeError(f"the search listed {len(printers)} printers, not {expected}")
    return elapsed - PAUSE_SECONDS


def process_floor(bin_dir, prefix, printers):
    """Seconds that starting the accessor processes of so many printers adds to those of one
    printer, at the least (see bench_search_floor); None when the program is not built."""
    program = os.path.join(bin_dir, "bench_search_floor")
    if not os.path.exists(program):
        return None
    done = subprocess.run(prefix + [program, f"--printers={printers}", "--benchmark_format=json"],
                          stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True, check=True)
    times = [run["real_time"] / 1000.0 for run in json.loads(done.stdout)["benchmarks"]]
    if len(times) != 2:
        raise RuntimeError("bench_search_floor did not time one and many printers")
    return max(times[1] - times[0], 0.0)


def report(name, args, one, many, sequential, floor):
    """Prints the medians of one way of running and their ratios; whether the goal was met."""
    t1, tn, ts = (statistics.median(times) for times in (one, many, sequential))
    print(f"{name}: beyond the {PAUSE_SECONDS:.0f} s pause, medians of {args.repeats}: "
          f"1 printer {t1 * 1000:.0f} ms, {args.printers} printers {tn * 1000:.0f} ms, ratio "
          f"{tn / t1:.2f} (goal at most {args.goal}); read one after another "
          f"{ts * 1000:.0f} ms, ratio {ts / t1:.2f}", flush=True)
    if floor is not None:
        print(f"{name}: starting two processes per printer, one of them loading libcups, adds "
              f"{floor * 1000:.0f} ms for {args.printers} printers: no search with one accessor "
              f"per call gets below a ratio of {(t1 + floor) / t1:.2f}", flush=True)
    return tn / t1 <= args.goal


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--printers", type=int, default=30)
    parser.add_argument("--repeats", type=int, default=5)
    parser.add_argument("--goal", type=float, default=1.3)
    args = parser.parse_args()
    bin_dir, lib = build_paths(args.build)
    modes = [("all cores", [])]
    if shutil.which("taskset"):
        modes.append(("cores 0,1", ["taskset", "-c", "0,1"]))
    sims = []
    try:
        with tempfile.TemporaryDirectory() as root:
            for folder in ("home", "data", "config"):
                os.makedirs(os.path.join(root, folder))
            firmware = os.path.join(root, "qx100_0110.jdl")
            subprocess.run([os.path.join(bin_dir, "firmware-writer"), "--models", "QX-100",
                            "--version", "1.10", "--size", "4096", "-o", firmware],
                           check=True, stdout=subprocess.DEVNULL)
            for number in range(args.printers):
                sims.append(start_printer(bin_dir, root, number))
            ports = [port for _, port in sims]
            load_before = os.getloadavg()[0]
            met = True
            for name, prefix in modes:
                one, many, sequential = [], [], []
                # Interleaved, so that a change in the machine's load touches all three alike.
                for _ in range(args.repeats):
                    one.append(timed_search(bin_dir, firmware,
                                            search_env(bin_dir, lib, root, ports[:1]), prefix, 1))
                    many.append(timed_search(bin_dir, firmware,
                                             search_env(bin_dir, lib, root, ports), prefix,
                                             args.printers))
                    sequential.append(timed_search(bin_dir, firmware,
                                                   search_env(bin_dir, lib, root, ports, 1),
                                                   prefix, args.printers))
                floor = process_floor(bin_dir, prefix, args.printers)
                met = report(name, args, one, many, sequential, floor) and met
            print(f"load average (1 min): {load_before:.1f} before, {os.getloadavg()[0]:.1f} "
                  f"after, on {os.cpu_count()} cores")
            return 0 if met else 1
    except (RuntimeError, OSError, ValueError, subprocess.CalledProcessError) as error:
        print(f"search_bench: {error}", file=sys.stderr)
        return 2
    finally:
        for sim, _ in sims:
            sim.stdin.close()
            sim.terminate()
            sim.wait(10)


if __name__ == "__main__":
    sys.exit(main())
