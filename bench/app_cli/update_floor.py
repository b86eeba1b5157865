#!/usr/bin/env python3
"""A whole update against its pause floor.

Starts the printer simulator on loopback and runs `quenta update alpha --file FILE --yes` against
it through the real library and Tunnix, from the start of quenta to its exit: the search, the
transfer and the check of the restarted printer. Its floor is the pauses it must make: ten
seconds of search, and 20 ms after every 32 KiB piece. It prints, for each way of running (all
cores, and cores 0 and 1 only with taskset), the time of a small update and of one of the given
size, each over its floor, and the time each piece takes beyond its pause (the difference of the
two runs, less their pauses, over the difference of their pieces). The goal is a ratio of at most
1.02 for the update of the given size.

    python3 bench/app_cli/update_floor.py BUILD_DIR [--size-mib 16] [--goal 1.02]

Exit status 0 when the goal is met in every way of running, 1 when not, 2 when something could
not run.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from single_printer import build_paths, update_parser, quenta_env, start_printer

PIECE = 32 << 10
SEARCH_SECONDS = 10.0
PAUSE_SECONDS = 0.020


def floor_of(size):
    return SEARCH_SECONDS + PAUSE_SECONDS * ((size + PIECE - 1) // PIECE)


def run_update(bin_dir, lib, root, size, prefix):
    sim, port = start_printer(bin_dir, root, prefix)
    try:
        env = quenta_env(bin_dir, lib, root, port)
        firmware = os.path.join(root, "firmware.jdl")
        subprocess.run([os.path.join(bin_dir, "firmware-writer"), "--models", "QX-100",
                        "--version", "1.10", "--size", str(size), "--pattern", "firmware",
                        "-o", firmware], check=True)
        started = time.monotonic()
        done = subprocess.run(prefix + [os.path.join(bin_dir, "quenta"), "update", "alpha",
                                        "--file", firmware, "--yes"], env=env,
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        elapsed = time.monotonic() - started
        if done.returncode != 0:
            raise RuntimeError(f"quenta ended with {done.returncode}")
        return elapsed
    finally:
        sim.stdin.close()
        sim.terminate()
        sim.wait(10)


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
            t_small = run_update(bin_dir, lib, root, small, prefix)
            t_large = run_update(bin_dir, lib, root, large, prefix)
            pieces = (large - small) // PIECE
            beyond = (t_large - t_small - PAUSE_SECONDS * pieces) / pieces
            ratio = t_large / floor_of(large)
            met = met and ratio <= args.goal
            print(f"{name}: 64 KiB {t_small:.2f} s ({t_small / floor_of(small):.3f}x floor), "
                  f"{args.size_mib} MiB {t_large:.2f} s ({ratio:.3f}x floor "
                  f"{floor_of(large):.2f} s), {beyond * 1000:.2f} ms per piece beyond its "
                  f"pause (goal at most {args.goal:.2f}x)", flush=True)
        return 0 if met else 1
    except (OSError, RuntimeError, subprocess.CalledProcessError) as error:
        print(f"update_floor: {error}", file=sys.stderr)
        return 2
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
