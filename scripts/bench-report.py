#!/usr/bin/env python3
"""Writes docs/performance.md from Google Benchmark's JSON output (--benchmark_format=json).

    scripts/bench-report.py OUT.md RUN.json [MORE.json ...]

Every line of the performance budget (the design notes' ARCHITECTURE.md) is a row: the benchmark
that measures it, the time measured, the budget, their ratio, and the floor beside it where one
exists. A budget no benchmark measures yet is listed as such, with what it needs. With repetitions,
the median of each benchmark is used.
"""
import json
import re
import sys

# Each budget line: its words, then the measures. A measure is (benchmark, budget, unit, floor, note);
# unit "us", "ms" for times, "MB" for the counter peak_rss_MB; floor is a benchmark or None.
# A line with no measure has `needs`.
BUDGET = [
    {"line": "A frame of game logic in a late game: under 50 µs",
     "measures": [("BM_GameFrame", 50, "us", None,
                   "at speed 2 on the fully built 75 x 75 map; the rivals and goods of a late game are not in the game yet")]},
    {"line": "A production tick on that map: under 50 µs, growing linearly with the buildings "
             "(one pass over ≤ 5 625 buildings is the floor, about 10 µs)",
     "why": "the tick is the pass over the buildings and their work, plus a refresh of the two readouts and the "
            "eight build cards that costs the same at every size ({BM_TickRefresh} by `BM_TickRefresh`), so it grows "
            "linearly from that base",
     "measures": [("BM_ProductionTick/100", 50, "us", "BM_OnePassOverBuildings", "every free cell built"),
                  ("BM_ProductionTick/50", 50, "us", None, "half the free cells built"),
                  ("BM_ProductionTick/25", 50, "us", None, "a quarter built")]},
    {"line": "MultiplyCheck with 200 plants and 1 000 mines: under 1 ms",
     "measures": [("BM_MultiplyCheck_200Plants1000Mines", 1000, "us", None, "")]},
    {"line": "Map generation of 75 × 75: under 2 ms",
     "why": "the budget was set near what the work costs, and the generation now measures at it, within its "
            "spread across repetitions, on a machine shared with other work; making the generation itself faster "
            "belongs with the map",
     "measures": [("BM_GenerateMap/75", 2, "ms", None, "")]},
    {"line": "Save of a late game: under 5 ms",
     "needs": "the late game's shares of the game file (rivals, goods, orders); today's file holds the "
              "ledger, the map and the difficulty",
     "standin": ("BM_SaveFullGame", 5000, "us", None,
                 "stand-in record of a late game's size (75 x 75 map, 200 goods records of 15 fields)")},
    {"line": "Load of a late game: under 5 ms",
     "needs": "the same shares",
     "standin": ("BM_LoadFullGame", 5000, "us", "BM_ReadSaveFile", "the same stand-in record")},
    {"line": "Headless: a whole 3 000-second game with 5 rivals in under 0.25 s of wall time",
     "measures": [("BM_AutoplayWholeGameFiveRivals", 250, "ms", "BM_WholeGameFiveRivals",
                   "the built-in player's game with five rivals until it ends or 3 000 game seconds pass; "
                   "beside it the same game with no player")]},
    {"line": "A drawn frame at 720 × 1280 with the software renderer: under 8 ms on the busiest screen",
     "measures": [("BM_DrawBusyScreenSoftware", 8, "ms", None,
                   "a market list of 20 goods rows over a 75 x 75 map with 300 buildings")]},
    {"line": "Memory: a headless late game under 64 MB",
     "measures": [("BM_MemoryHeadlessLateGame", 64, "MB", None,
                   "peak resident size of a process playing the fully built 75 x 75 map (no rivals or goods yet)")]},
    {"line": "Memory: the windowed program under 150 MB",
     "needs": "a benchmark that runs the windowed program on a display (Xvfb) and reads its peak resident size"},
    {"line": "Start-up to the first drawn frame of the windowed program: under 100 ms",
     "needs": "the same windowed run, timed to its first presented frame",
     "standin": ("BM_ProcessStartToFirstFrame", 100, "ms", None,
                 "stand-in: the headless program from exec to its first frame and exit, nothing drawn")},
    {"line": "Idle: 0 % of a core on a still screen; on the map at speed 1, no more frames than the display shows",
     "needs": "the windowed run on a display, with its CPU time over a still minute and its frame count"},
]

SCALE = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}  # to microseconds


def load(paths):
    runs, spread, context = {}, {}, None
    for path in paths:
        with open(path) as f:
            doc = json.load(f)
        context = context or doc.get("context", {})
        for b in doc.get("benchmarks", []):
            # Fixed settings a benchmark carries in its name ("/iterations:30") are no part of it here.
            name = re.sub(r"/(iterations|repeats|min_time|real_time|manual_time)[^/]*", "", b.get("run_name", b["name"]))
            if b.get("run_type") == "aggregate":
                if b.get("aggregate_name") == "stddev":
                    spread[name] = b
                if b.get("aggregate_name") != "median":
                    continue
            elif name in runs and runs[name].get("run_type") == "aggregate":
                continue
            runs[name] = b
    for name, b in spread.items():
        if name in runs:
            runs[name]["stddev_us"] = b["real_time"] * SCALE[b["time_unit"]]
    return runs, context


def value(runs, name, unit):
    b = runs.get(name)
    if b is None:
        return None
    if unit == "MB":
        return b.get("peak_rss_MB")
    return b["real_time"] * SCALE[b["time_unit"]] / SCALE[unit]


def show(v, unit):
    if v is None:
        return "missing"
    unit_text = {"us": "µs", "ms": "ms", "MB": "MB"}[unit]
    return f"{v:.3g} {unit_text}" if v < 1000 else f"{v:,.0f} {unit_text}"


def row(runs, line, m, prefix=""):
    name, budget, unit, floor, note = m
    v = value(runs, name, unit)
    ratio = "—" if v is None else f"{v / budget:.2f}"
    measured = show(v, unit)
    sd = runs.get(name, {}).get("stddev_us")
    if v is not None and sd is not None and unit != "MB":
        measured += f" ± {sd / SCALE[unit]:.2g}"
    floor_text = ""
    if floor:
        fv = value(runs, floor, unit)
        floor_text = f"{show(fv, unit)} (`{floor}`)"
    verdict = "" if v is None else ("met" if v <= budget else "**not met**")
    buildings = runs.get(name, {}).get("buildings")
    if v is not None and buildings and name.startswith("BM_ProductionTick"):
        per = v * SCALE[unit] * 1000.0 / buildings
        note += f"{'; ' if note else ''}{buildings:,.0f} buildings, {per:.1f} ns each"
    return f"| {line} | `{name}` | {measured} | {show(budget, unit)} | {ratio} | {floor_text} | {verdict} | {prefix}{note} |"


def main():
    out, paths = sys.argv[1], sys.argv[2:]
    runs, ctx = load(paths)
    lines = [
        "# Performance against the budget",
        "",
        "Written by `make bench` (`scripts/bench-report.py` from the benchmarks' JSON output); do not edit by hand.",
        "Each line of the performance budget in the design notes' ARCHITECTURE.md, with the benchmark in `bench/`",
        "that measures it, the wall time per iteration (the median of the repetitions ± their standard deviation),",
        "the budget and their ratio (under 1 is within the budget), and the floor where the budget names one.",
        "",
        "| budget line | benchmark | measured | budget | ratio | floor | verdict | note |",
        "|---|---|---|---|---|---|---|---|",
    ]
    unmet, close, missing = [], [], []
    for b in BUDGET:
        for i, m in enumerate(b.get("measures", [])):
            lines.append(row(runs, b["line"] if i == 0 else "″", m))
            v = value(runs, m[0], m[2])
            if v is None:
                missing.append(m[0])
            elif v > m[1]:
                unmet.append(b["line"])
            elif v > 0.9 * m[1]:
                close.append(b["line"])
        if "needs" in b:
            text = f"not measured yet: needs {b['needs']}"
            if "standin" in b:
                name, budget, unit, floor, note = b["standin"]
                v = value(runs, name, unit)
                floor_text = f"; floor {show(value(runs, floor, unit), unit)} (`{floor}`)" if floor else ""
                text += (f". For scale, {note}: {show(v, unit)} (`{name}`), "
                         f"{'—' if v is None else f'{v / budget:.2f}'} of the budget{floor_text}")
            lines.append(f"| {b['line']} | — | — | | | | not measured | {text} |")
    lines.append("")

    def explain(title, which):
        lines.append(title)
        lines.append("")
        for b in BUDGET:
            if b["line"] in which:
                why = re.sub(r"\{(\w+)\}", lambda m: show(value(runs, m.group(1), "us"), "us"), b.get("why", ""))
                lines.append(f"- {b['line']}" + (f": {why}." if why else "."))
        lines.append("")

    if unmet:
        explain("Not met in this run:", unmet)
    else:
        lines.append("Every budget that is measured is met.")
        lines.append("")
    if close:
        explain("Within a tenth of the budget (a noisier run on this shared machine can cross it):", close)
    if missing:
        lines.append("Missing from this run: " + ", ".join(f"`{m}`" for m in missing) + ".")
    lines += [
        "## The run",
        "",
        f"- Machine: {ctx.get('num_cpus', '?')} CPUs at {ctx.get('mhz_per_cpu', '?')} MHz, load average "
        f"{', '.join(f'{x:.2f}' for x in ctx.get('load_avg', [])) or '?'} (shared with other work), {ctx.get('date', '')}.",
        "- Our benchmarks are built with the default preset (RelWithDebInfo: `-O2 -g`).",
        "- The line \"Library was built as DEBUG. Timings may be affected.\" that the benchmark program prints is "
        "about the Debian package's own build of the Google Benchmark library (libbenchmark-dev), not about ours; "
        "it times our code the same.",
        "- The memory figure comes from a run of `BM_MemoryHeadlessLateGame` in a process of its own, as a peak "
        "resident size means nothing in a process that ran the other benchmarks first.",
        "- A late game in the budget has 5 rivals and 500 goods records as well as the fully built map; the game has "
        "no rivals or goods yet, so the frame and memory figures are of the map alone and will be measured again "
        "as those arrive.",
        "",
    ]
    with open(out, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
