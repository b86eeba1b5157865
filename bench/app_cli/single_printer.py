"""One simulated printer on loopback and the environment in which quenta reaches only it."""
import argparse
import os
import re
import subprocess


def update_parser(doc, size_mib):
    """The arguments of an update benchmark: the build folder and the firmware's size."""
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--size-mib", type=int, default=size_mib)
    return parser


def build_paths(build):
    """The folder of the programs and the library of a build folder."""
    build = os.path.abspath(build)
    return os.path.join(build, "bin"), os.path.join(build, "lib", "libBrivoCommonLib64.so")


def start_printer(bin_dir, root, prefix=(), extra=(), info="alpha", jobs="jobs", stderr=None):
    """Starts printer-sim (model QX-100, firmware 1.00, named INFO, restarting at once after a
    firmware, jobs in ROOT/JOBS) with any further arguments; returns it and its port."""
    sim = subprocess.Popen(list(prefix) + [os.path.join(bin_dir, "printer-sim"), "--model",
                                           "QX-100", "--version", "1.00", "--info", info,
                                           "--restart-delay", "0", "--jobs-dir",
                                           os.path.join(root, jobs), "--control"] + list(extra),
                           stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=stderr,
                           text=True)
    match = re.search(r"listening on (\d+)", sim.stdout.readline())
    if not match:
        raise RuntimeError("printer-sim did not start")
    sim.stdout.readline()
    return sim, int(match.group(1))


def quenta_env(bin_dir, lib, root, *ports):
    """The environment of a quenta that uses the real library and Tunnix, and these printers
    only."""
    env = dict(os.environ, HOME=os.path.join(root, "home"),
               XDG_DATA_HOME=os.path.join(root, "data"),
               XDG_CONFIG_HOME=os.path.join(root, "config"), LANGUAGE="en",
               QUENTA_COMMONLIB_PATH=lib,
               BRIVO_TUNNIX_PATH=os.path.join(bin_dir, "Tunnix"),
               BRIVO_BROWSE_SECONDS="0",
               BRIVO_PRINTER_URIS=" ".join(f"ipp://127.0.0.1:{p}/ipp/print" for p in ports))
    os.makedirs(env["HOME"], exist_ok=True)
    return env
