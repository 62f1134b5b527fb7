#!/usr/bin/env python3
"""The balance report: the built-in player over many seeds and the four presets, written to docs/balance.md.

    python3 scripts/balance.py [--binary build/default/gunworks] [--seeds 200] [--jobs N] [--out docs/balance.md]

Every game is one `gunworks --headless --autoplay KIND --preset P --seed N` process; the games run in
parallel. The capable player plays every preset; the passive and careless controls play Normal. The
median game of each preset (by game length) is played once more with --autoplay-csv, and its money over
time is drawn to a PNG beside the report (matplotlib, from `scripts/install-deps.sh --balance`).
"""
import argparse
import concurrent.futures
import os
import re
import shlex
import statistics
import subprocess
import sys
import tempfile
import time

PRESETS = ["easy", "normal", "hard", "expert"]
# The targets the report is read against: win rate bounds per preset, in per cent.
TARGETS = {"easy": (90, 100), "normal": (60, 80), "hard": (30, 50), "expert": (10, 25)}
SUMMARY = re.compile(r'^summary (.*)$', re.M)
FIELD = re.compile(r'(\w+)=("[^"]*"|\S+)')


def play(binary, kind, preset, seed, csv=None):
    cmd = [binary, "--headless", "--autoplay", kind, "--preset", preset, "--seed", str(seed)]
    if csv:
        cmd += ["--autoplay-csv", csv]
    r = subprocess.run(cmd, capture_output=True, text=True)
    m = SUMMARY.search(r.stdout)
    if r.returncode != 0 or not m:
        return {"kind": kind, "preset": preset, "seed": seed, "outcome": "fault",
                "cause": (r.stderr.strip().splitlines() or ["exit %d" % r.returncode])[-1],
                "seconds": 0.0, "sold": 0, "soldAll": 0, "score": 0, "command": " ".join(map(shlex.quote, cmd))}
    game = {k: v.strip('"') for k, v in FIELD.findall(m.group(1))}
    for k in ("seconds",):
        game[k] = float(game[k])
    for k in ("sold", "soldAll", "score", "seed", "debtsPaid"):
        game[k] = int(game[k])
    return game


def minutes(s):
    return "%d:%02d" % (int(s) // 60, int(s) % 60)


def spread(values):
    if not values:
        return "—", "—", "—"
    values = sorted(values)
    q = statistics.quantiles(values, n=4) if len(values) >= 2 else [values[0]] * 3
    return minutes(statistics.median(values)), minutes(q[0]) + "–" + minutes(q[2]), \
        minutes(values[0]) + "–" + minutes(values[-1])


def causes(games):
    counts = {}
    for g in games:
        if g["outcome"] in ("lost", "fault", "unfinished"):
            c = g["cause"] or g["outcome"]
            counts[c] = counts.get(c, 0) + 1
    return ", ".join("%s %d" % (c, n) for c, n in sorted(counts.items(), key=lambda x: -x[1])) or "—"


def draw(csv_files, png):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        return False
    fig, ax = plt.subplots(figsize=(9, 4.8), dpi=100)
    for label, path in csv_files:
        xs, ys, debts = [], [], []
        with open(path) as f:
            next(f)
            for line in f:
                parts = line.strip().split(",")
                xs.append(float(parts[0]) / 60.0)
                ys.append(float(parts[1]))
        ax.plot(xs, ys, label=label, linewidth=1.4)
    ax.set_xlabel("game minutes")
    ax.set_ylabel("money")
    ax.set_title("Money over time, median capable game of each preset")
    ax.grid(True, alpha=0.3)
    ax.legend()
    fig.tight_layout()
    fig.savefig(png)
    return True


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default="build/default/gunworks")
    ap.add_argument("--seeds", type=int, default=200)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--out", default="docs/balance.md")
    args = ap.parse_args()

    started = time.time()
    runs = [("capable", p, s) for p in PRESETS for s in range(1, args.seeds + 1)]
    runs += [(k, "normal", s) for k in ("passive", "careless") for s in range(1, args.seeds + 1)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        games = list(pool.map(lambda r: play(args.binary, *r), runs))

    out_dir = os.path.dirname(args.out) or "."
    os.makedirs(out_dir, exist_ok=True)
    picture = os.path.join(out_dir, "balance-money.png")
    medians = []
    with tempfile.TemporaryDirectory() as tmp:
        for preset in PRESETS:
            mine = sorted((g for g in games if g["kind"] == "capable" and g["preset"] == preset
                           and g["outcome"] != "fault"), key=lambda g: (g["seconds"], g["seed"]))
            if not mine:
                continue
            median = mine[len(mine) // 2]
            csv = os.path.join(tmp, preset + ".csv")
            play(args.binary, "capable", preset, median["seed"], csv)
            medians.append(("%s (seed %d, %s, %s)" % (preset, median["seed"], median["outcome"],
                                                       minutes(median["seconds"])), csv))
        drawn = draw(medians, picture)
    elapsed = time.time() - started

    lines = ["# Balance report", "",
             "Written by `make balance` (scripts/balance.py): the built-in player (`gunworks --headless --autoplay`) "
             "over %d seeds per row, %d games in %d parallel processes, %.0f s of wall time." %
             (args.seeds, len(runs) + len(medians), args.jobs, elapsed), "",
             "Game time is at speed 1 (minutes:seconds from the start of the new game). The share of units is the "
             "player's part of every unit the clients bought in purchase steps.", "",
             "| player | preset | games | won | win rate | target | median won game | middle half | range | "
             "share of units | causes of defeat |",
             "|---|---|---|---|---|---|---|---|---|---|---|"]
    verdicts = []
    for kind, presets in (("capable", PRESETS), ("passive", ["normal"]), ("careless", ["normal"])):
        for preset in presets:
            mine = [g for g in games if g["kind"] == kind and g["preset"] == preset]
            won = [g for g in mine if g["outcome"] == "won"]
            rate = 100.0 * len(won) / len(mine) if mine else 0.0
            sold = sum(g["sold"] for g in mine)
            sold_all = sum(g["soldAll"] for g in mine)
            share = "%.1f %%" % (100.0 * sold / sold_all) if sold_all else "—"
            med, mid, rng = spread([g["seconds"] for g in won])
            if kind == "capable":
                lo, hi = TARGETS[preset]
                target = "%d–%d %%" % (lo, hi) if hi < 100 else "≥ %d %%" % lo
                ok = lo <= rate <= hi
            elif kind == "passive":
                target, ok = "0 %", len(won) == 0
            else:
                target, ok = "< 50 %", rate < 50.0
            verdicts.append((kind, preset, ok))
            lines.append("| %s | %s | %d | %d | %.1f %% | %s %s | %s | %s | %s | %s | %s |" %
                         (kind, preset, len(mine), len(won), rate, target, "✓" if ok else "✗", med, mid, rng,
                          share, causes(mine)))
    normal_won = [g["seconds"] for g in games if g["kind"] == "capable" and g["preset"] == "normal"
                  and g["outcome"] == "won"]
    in_window = [s for s in normal_won if 35 * 60 <= s <= 50 * 60]
    lines += ["",
              "A won Normal game lasts 35–50 minutes in %d of %d won games (median %s). Target: the won Normal games "
              "last 35–50 minutes." % (len(in_window), len(normal_won),
                                       minutes(statistics.median(normal_won)) if normal_won else "—"),
              "", "`make balance` took %.0f s (target: under 5 minutes)." % elapsed, ""]
    faults = [g for g in games if g["outcome"] == "fault"]
    if faults:
        lines += ["## Faults", ""] + ["- `%s`: %s" % (g.get("command", ""), g["cause"]) for g in faults[:20]] + [""]
    if drawn:
        lines += ["## Money over time", "", "![Money over time](balance-money.png)", ""]
    elif medians:
        lines += ["(No chart: matplotlib is missing; `bash scripts/install-deps.sh --balance` installs it.)", ""]
    lines += ["## Median games", ""] + ["- " + label for label, _ in medians] + [""]
    with open(args.out, "w") as f:
        f.write("\n".join(lines))
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
