#!/usr/bin/env python3
"""A whole update against its pause floor.

Starts the printer simulator on loopback and runs `quenta update alpha --file FILE --yes --json`
against it through the real library and Tunnix, from the start of quenta to its exit: the
search, the transfer and the check of the restarted printer. The floor is the pauses the update
must make: ten seconds of search, and 20 ms after every 32 KiB piece; the check has no pause in
the floor. The simulated printer restarts at once after its firmware (--restart-delay 0), so the
check's time here is what quenta spends on it, not a printer's restart.

For each way of running (all cores, and cores 0 and 1 only with taskset) it prints, for a small
update and one of the given size:
  - whole: from start to exit, over the floor (the goal is at most 1.02 for the given size);
  - search+transfer: from start to the moment quenta reports the check ("event":"verify"),
    over the same floor;
  - check: from that moment to exit, in milliseconds;
and then the time each piece takes beyond its pause (the difference of the two runs' search and
transfer, less their pauses, over the difference of their pieces), and how the pieces arrived
at the printer (printer-sim --arrival-times): the gaps between the last byte of one piece and the
first of the next, how many were under 20 ms and how many under 1 ms (pieces that arrived
back to back, without the pause between them).

    python3 bench/app_cli/update_floor.py BUILD_DIR [--size-mib 16] [--goal 1.02]

Exit status 0 when the goal is met in every way of running, 1 when not, 2 when something could
not run.
"""
import glob
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from single_printer import build_paths, update_parser, quenta_env, start_printer

PIECE = 32 << 10
SEARCH_SECONDS = 10.0
PAUSE_SECONDS = 0.020


def pieces_of(size):
    return (size + PIECE - 1) // PIECE


def floor_of(size):
    return SEARCH_SECONDS + PAUSE_SECONDS * pieces_of(size)


def arrival_gaps(times_path, size):
    """Milliseconds from the last read holding a piece's bytes to the first holding the next's."""
    first, last = {}, {}
    with open(times_path) as times:
        for line in times:
            offset, length, nanoseconds = (int(field) for field in line.split())
            for piece in range(offset // PIECE, (offset + length - 1) // PIECE + 1):
                first.setdefault(piece, nanoseconds)
                last[piece] = nanoseconds
    return [(first[k + 1] - last[k]) / 1e6 for k in range(pieces_of(size) - 1)]


def run_update(bin_dir, lib, root, size, prefix):
    """Whole time, time to the check's start and the printer's arrival gaps of one update."""
    jobs = os.path.join(root, "jobs")
    shutil.rmtree(jobs, ignore_errors=True)
    sim, port = start_printer(bin_dir, root, prefix, ["--arrival-times"])
    try:
        env = quenta_env(bin_dir, lib, root, port)
        firmware = os.path.join(root, "firmware.jdl")
        subprocess.run([os.path.join(bin_dir, "firmware-writer"), "--models", "QX-100",
                        "--version", "1.10", "--size", str(size), "--pattern", "firmware",
                        "-o", firmware], check=True)
        started = time.monotonic()
        quenta = subprocess.Popen(prefix + [os.path.join(bin_dir, "quenta"), "update", "alpha",
                                            "--file", firmware, "--yes", "--json"], env=env,
                                  stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True)
        checked = None
        for line in quenta.stdout:
            if checked is None and line.startswith("{"):
                try:
                    if json.loads(line).get("event") == "verify":
                        checked = time.monotonic() - started
                except ValueError:
                    pass
        quenta.wait()
        elapsed = time.monotonic() - started
        if quenta.returncode != 0:
            raise RuntimeError(f"quenta ended with {quenta.returncode}")
        if checked is None:
            raise RuntimeError("quenta reported no check of the restarted printer")
    finally:
        sim.stdin.close()
        sim.terminate()
        sim.wait(10)
    times = glob.glob(os.path.join(jobs, "job-*.times"))
    if len(times) != 1:
        raise RuntimeError(f"the printer kept {len(times)} jobs' arrival times, not 1")
    return elapsed, checked, arrival_gaps(times[0], size)


def main():
    parser = update_parser(__doc__, 16)
    parser.add_argument("--goal", type=float, default=1.02)
    args = parser.parse_args()
    bin_dir, lib = build_paths(args.build)
    small, large = 64 << 10, args.size_mib << 20
    ways = [("all cores", [])]
    if shutil.which("taskset"):
        ways.append(("cores 0,1", ["taskset", "-c", "0,1"]))
    root = tempfile.mkdtemp(prefix="update-floor-")
    met = True
    try:
        for name, prefix in ways:
            runs = {}
            for label, size in (("64 KiB", small), (f"{args.size_mib} MiB", large)):
                whole, checked, gaps = run_update(bin_dir, lib, root, size, prefix)
                runs[size] = (whole, checked, gaps)
                print(f"{name}: {label}: whole {whole:.2f} s ({whole / floor_of(size):.3f}x "
                      f"floor {floor_of(size):.2f} s), search+transfer {checked:.2f} s "
                      f"({checked / floor_of(size):.3f}x), check {(whole - checked) * 1000:.0f} ms",
                      flush=True)
            pieces = pieces_of(large) - pieces_of(small)
            beyond = (runs[large][1] - runs[small][1] - PAUSE_SECONDS * pieces) / pieces
            gaps = runs[large][2]
            ratio = runs[large][0] / floor_of(large)
            met = met and ratio <= args.goal
            print(f"{name}: {beyond * 1000:.2f} ms per piece beyond its pause; at the printer "
                  f"the gap before a piece was {min(gaps):.2f} ms at least, median "
                  f"{statistics.median(gaps):.2f} ms, under 20 ms {sum(g < 20 for g in gaps)} "
                  f"and under 1 ms {sum(g < 1 for g in gaps)} of {len(gaps)}; whole {ratio:.3f}x floor (goal at most {args.goal:.2f}x)",
                  flush=True)
        return 0 if met else 1
    except (OSError, RuntimeError, subprocess.CalledProcessError) as error:
        print(f"update_floor: {error}", file=sys.stderr)
        return 2
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
