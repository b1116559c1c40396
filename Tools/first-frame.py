#!/usr/bin/env python3
"""Start-to-first-frame figures of window runs, from the game's own log line.

Usage: Tools/first-frame.py [--runs N] [--server steady|fresh|resetting] NAME=BINARY [NAME=BINARY ...]

Each run is `BINARY --seconds 0.3` in a window on Xvfb, with a data folder of its own; the figure
is the log line "First frame presented N ms after start". Binaries take turns, run by run, so that
the machine's changing load falls on all of them alike; the median and range of each are printed.

The X server matters as much as the game:
  steady     one Xvfb started with -noreset for all runs, as a desktop's server that other
             clients keep (the default);
  fresh      a new Xvfb for each run (xvfb-run): the game is its first client;
  resetting  one Xvfb without -noreset: it resets when a run's window closes and the next run
             waits for that, about 40 ms on this kind of machine, in its connection.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SCREEN = "1280x1024x24"
LINE = re.compile(r"First frame presented (\d+) ms after start")


def free_display():
    for n in range(90, 200):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return n
    sys.exit("first-frame: no free X display number")


def start_server(reset):
    n = free_display()
    args = ["Xvfb", f":{n}", "-screen", "0", SCREEN] + ([] if reset else ["-noreset"])
    server = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if os.path.exists(f"/tmp/.X11-unix/X{n}"):
            return server, f":{n}"
        time.sleep(0.05)
    server.kill()
    sys.exit("first-frame: Xvfb did not start")


def one_run(binary, display, scratch):
    data = os.path.join(scratch, "data")
    log = os.path.join(scratch, "run.log")
    shutil.rmtree(data, ignore_errors=True)
    command = [binary, "--seconds", "0.3", "--data", data, "--log", log]
    env = dict(os.environ)
    if display:
        env["DISPLAY"] = display
    else:
        command = ["xvfb-run", "-a", "-s", f"-screen 0 {SCREEN}"] + command
    subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        with open(log, encoding="utf-8") as f:
            m = LINE.search(f.read())
    except OSError:
        m = None
    return int(m.group(1)) if m else None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--server", choices=["steady", "fresh", "resetting"], default="steady")
    parser.add_argument("binaries", nargs="+", metavar="NAME=BINARY")
    options = parser.parse_args()
    named = []
    for item in options.binaries:
        name, _, binary = item.partition("=")
        if not binary or not os.access(binary, os.X_OK):
            sys.exit(f"first-frame: '{item}' is not NAME=BINARY with an executable binary")
        named.append((name, binary, []))
    server, display = (None, None) if options.server == "fresh" else start_server(options.server == "resetting")
    try:
        with tempfile.TemporaryDirectory(prefix="first-frame-") as scratch:
            for _ in range(options.runs):
                for _, binary, figures in named:
                    figures.append(one_run(binary, display, scratch))
    finally:
        if server:
            server.terminate()
            server.wait()
    failed = False
    for name, _, figures in named:
        seen = [f for f in figures if f is not None]
        if len(seen) < len(figures):
            print(f"{name}: {len(figures) - len(seen)} of {len(figures)} runs wrote no first-frame line", file=sys.stderr)
            failed = True
        if seen:
            print(f"{name:12} median {statistics.median(seen):5.1f} ms  range {min(seen)}-{max(seen)}  "
                  f"({options.runs} runs, {options.server} server)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
