#!/usr/bin/env python3
"""quenta's memory during an update of a large firmware file.

Starts the printer simulator on loopback and runs `quenta update alpha --file FILE --yes` against
it through the real library and Tunnix twice: with a firmware file of 64 KiB ("idle": the
program, library, search and a transfer that holds nothing), then with one of the given size.
The resident high-water mark of each run is read from /proc while it runs. The goal is a peak at
most 64 MiB above idle, whatever the file's size: the file is read piece by piece.

    python3 bench/app_cli/update_rss.py BUILD_DIR [--size-mib 512] [--limit-mib 64]

The transfer pauses 20 ms after every 32 KiB chunk, so 512 MiB take about six minutes.
Exit status 0 when the goal is met, 1 when not, 2 when something could not run.
"""
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

from single_printer import build_paths, update_parser, quenta_env, start_printer


def status_kib(pid, field):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        return None
    return None


def main():
    parser = update_parser(__doc__, 512)
    parser.add_argument("--limit-mib", type=int, default=64)
    args = parser.parse_args()
    bin_dir, lib = build_paths(args.build)
    root = tempfile.mkdtemp(prefix="update-rss-")
    sim = None
    try:
        sim, port = start_printer(bin_dir, root)
        env = quenta_env(bin_dir, lib, root, port)

        def peak_of_update(size):
            # The printer goes back to the older firmware before each run.
            sim.stdin.write("version 1.00\n")
            sim.stdin.flush()
            sim.stdout.readline()
            firmware = os.path.join(root, "firmware.jdl")
            subprocess.run([os.path.join(bin_dir, "firmware-writer"), "--models", "QX-100",
                            "--version", "1.10", "--size", str(size), "--pattern", "firmware",
                            "-o", firmware], check=True)
            quenta = subprocess.Popen([os.path.join(bin_dir, "quenta"), "update", "alpha",
                                       "--file", firmware, "--yes"], env=env,
                                      stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.PIPE)
            os.set_blocking(quenta.stderr.fileno(), False)
            peak = 0
            started = time.monotonic()
            while quenta.poll() is None:
                select.select([quenta.stderr], [], [], 0.1)
                for line in (quenta.stderr.read() or b"").decode(errors="replace").splitlines():
                    if line.startswith("transfer:") and "%" in line:
                        print(f"  {size >> 10} KiB {line.strip()}", flush=True)
                hwm = status_kib(quenta.pid, "VmHWM")
                if hwm is not None:
                    peak = max(peak, hwm)
            if quenta.returncode != 0:
                raise RuntimeError(f"quenta ended with {quenta.returncode}")
            return peak, time.monotonic() - started

        idle, _ = peak_of_update(64 << 10)
        peak, elapsed = peak_of_update(args.size_mib << 20)
        growth = (peak - idle) / 1024.0
        print(f"{args.size_mib} MiB update in {elapsed:.0f} s: idle {idle / 1024.0:.1f} MiB, "
              f"peak {peak / 1024.0:.1f} MiB, growth {growth:.1f} MiB "
              f"(goal at most {args.limit_mib} MiB)")
        return 0 if growth <= args.limit_mib else 1
    except (OSError, RuntimeError, subprocess.CalledProcessError) as error:
        print(f"update_rss: {error}", file=sys.stderr)
        return 2
    finally:
        if sim is not None:
            sim.stdin.close()
            sim.terminate()
            sim.wait(10)
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
