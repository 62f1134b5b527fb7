#!/usr/bin/env python3
"""The windowed program's budgets, measured on a virtual display (Xvfb), written as JSON.

    scripts/window-bench.py OUT.json [--binary build/default/gunworks] [--runs 5] [--seconds 10]

- Start-up: from just before the program is started to its first drawn frame (the time the program
  writes with --frame-stats), the median of --runs starts on a data folder holding a saved game.
- Idle on a still screen: the main menu after the loading screen, CPU time of the process over
  --seconds, as a share of one core, and the frames drawn meanwhile.
- The map at speed 1: Continue tapped (a click on the button, as a player's), then CPU and frames
  drawn over --seconds against the frames the display shows in that time.
- Memory: the peak resident size of the windowed program at the end (VmHWM).

The game is a company on the 75 x 75 map with five rivals (bench/window-game.scn, played headless
first). With no Xvfb (or no xdotool for the click) the JSON says why and every figure is missing;
make bench then prints that line and goes on.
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

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return None


def read_stats(path):
    try:
        with open(path) as f:
            pairs = dict(line.split() for line in f if line.strip())
        return int(pairs["first_frame_unix_ns"]), int(pairs["frames_drawn"])
    except (OSError, KeyError, ValueError):
        return 0, 0


def wait_for(predicate, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.005)
    return None


def start_display():
    """A free display of Xvfb's own choosing (-displayfd), 1600 x 1400, and its number."""
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1600x1400x24", "-nolisten", "tcp"],
                            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_fd, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_fd)
    if not number.strip():
        xvfb.kill()
        raise RuntimeError("Xvfb did not start")
    return xvfb, ":" + number.decode().strip()


def window_of(pid, env):
    out = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid)], env=env,
                         capture_output=True, text=True, timeout=10).stdout.split()
    return out[0] if out else None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--binary", default=os.path.join(ROOT, "build/default/gunworks"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--seconds", type=float, default=10.0)
    args = ap.parse_args()
    result = {"window_bench": True, "skipped": None}

    def done():
        with open(args.out, "w") as f:
            json.dump(result, f, indent=2)

    missing = [t for t in ("Xvfb", "xdotool") if not shutil.which(t)]
    if missing:
        result["skipped"] = f"{' and '.join(missing)} not installed (apt-get install xvfb xdotool)"
        print(f"window-bench: skipped: {result['skipped']}")
        return done()

    work = tempfile.mkdtemp(prefix="gunworks-window-bench-")
    data = os.path.join(work, "data")
    try:
        prep = subprocess.run([args.binary, "--headless", "--seed", "12345", "--data-dir", data, "--script",
                               os.path.join(ROOT, "bench/window-game.scn")], capture_output=True, text=True)
        if prep.returncode != 0:
            result["skipped"] = "the saved game could not be made: " + (prep.stderr or prep.stdout).strip()
            print(f"window-bench: skipped: {result['skipped']}")
            return done()
        xvfb, display = start_display()
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        env.pop("SDL_VIDEODRIVER", None)
        stats = os.path.join(work, "stats.txt")
        try:
            def launch():
                if os.path.exists(stats):
                    os.remove(stats)
                t0 = time.time_ns()
                p = subprocess.Popen([args.binary, "--data-dir", data, "--frame-stats", stats], env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                return p, t0

            def stop(p):
                p.terminate()
                try:
                    p.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()

            startups = []
            for _ in range(args.runs):
                p, t0 = launch()
                first = wait_for(lambda: read_stats(stats)[0], 20)
                stop(p)
                if first:
                    startups.append((first - t0) / 1e6)
            result["startup_ms"] = startups
            result["startup_ms_median"] = statistics.median(startups) if startups else None

            p, _ = launch()
            wait_for(lambda: read_stats(stats)[0], 20)
            time.sleep(3.0)  # the loading screen (1 s) and the main menu settled

            def measure():
                c0, f0, t0 = cpu_seconds(p.pid), read_stats(stats)[1], time.monotonic()
                time.sleep(args.seconds)
                time.sleep(1.1)  # the stats file is written once a second
                c1, f1 = cpu_seconds(p.pid), read_stats(stats)[1]
                elapsed = time.monotonic() - t0
                return {"cpu_percent": 100.0 * (c1 - c0) / elapsed, "frames": f1 - f0, "seconds": elapsed}

            result["still_menu"] = measure()
            win = window_of(p.pid, env)
            if win:
                geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", win], env=env,
                                          capture_output=True, text=True).stdout
                g = dict(line.split("=") for line in geometry.split())
                w, h = int(g["WIDTH"]), int(g["HEIGHT"])
                result["window"] = [w, h]
                # The Continue button of the main menu: centred, 546 of 1280 down.
                subprocess.run(["xdotool", "mousemove", "--window", win, str(w // 2), str(round(h * 546 / 1280)),
                                "click", "1"], env=env)
                time.sleep(2.0)
                result["map_speed_1"] = measure()
                # Xvfb reports no refresh rate; the program then paces at 60 a second.
                result["display_hz"] = 60
            result["peak_rss_mb"] = peak_rss_mb(p.pid)
            stop(p)
        finally:
            xvfb.terminate()
            xvfb.wait()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("window-bench: " + json.dumps({k: v for k, v in result.items() if k != "startup_ms"}))
    return done()


if __name__ == "__main__":
    sys.exit(main())
