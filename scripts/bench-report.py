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
                   "at speed 2 on the fully built 75 x 75 map, with 5 rivals and 500 goods records")]},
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
     "why": "the wall time includes the flush of the file to disk, which waits on a disk shared with other work; "
            "the CPU time of the save, in its note, is the game's own part. With a full statistics history the "
            "game file is 282 KB, and about half of the save's CPU time is the DES encryption of it (nettle, "
            "about 80 MB/s); the file being replaced is no longer decrypted again to be kept as the backup when it "
            "holds the bytes this run wrote (the save cost 10 to 13 ms of CPU before). What is left needs a "
            "smaller history in the file (the history's floats are 200 KB of it), a change of the game file's "
            "format",
     "measures": [("BM_SaveLateGame", 5, "ms", None,
                   "the game file of the late game (5 rivals, 500 goods records, every cell built), flushed to disk"),
                  ("BM_SaveLateGameFullStatistics", 5, "ms", None,
                   "the same game two hours in, its statistics history full (7 200 samples): the largest game "
                   "file this build writes")]},
    {"line": "Load of a late game: under 5 ms",
     "measures": [("BM_LoadLateGame", 5, "ms", "BM_ReadSaveFile", "the same file, read and restored into the game")]},
    {"line": "Headless: a whole 3 000-second game with 5 rivals in under 0.25 s of wall time",
     "why": "the games end before 3 000 game seconds (won at about 2 500), so each is counted per 3 000 game "
            "seconds. Profiled and made cheaper: the highlight layers now follow only the cells whose building "
            "changed, the build cards, the readouts and the countdowns are made again only when what they show "
            "changed, the frame steps only the part of the scene that has components updating each frame, the "
            "company page measures only the sections whose text changed, and the built-in player no longer makes "
            "a summary text for every design it weighs. What remains of the built-in player's game is spread "
            "thin: its search for the best cell of each building (about a tenth), the managers' per-frame steps "
            "and the look-up of each manager (`ManagerAt`, a call per `Instance()`), the readouts' numbers "
            "formatted every game second, and the stepped part of the scene collected again after the tree "
            "changed",
     "measures": [("BM_WholeGameAutoplay", 250, "ms", None,
                   "played by the built-in player on the 75 x 75 map; a game that ends first is counted per 3 000 "
                   "game seconds"),
                  ("BM_WholeGameFiveRivals", 250, "ms", None,
                   "five rivals and no player on the default map: money for every debt, each announcement and "
                   "event closed as a player closes it")]},
    {"line": "A drawn frame at 720 × 1280 with the software renderer: under 8 ms on the busiest screen",
     "measures": [("BM_DrawBusyScreenSoftware", 8, "ms", None,
                   "a market list of 20 goods rows over a 75 x 75 map with 300 buildings")]},
    {"line": "Memory: a headless late game under 64 MB",
     "measures": [("BM_MemoryHeadlessLateGame", 64, "MB", None,
                   "peak resident size of a process playing the late game (5 rivals, 500 goods, every cell built)")]},
    {"line": "Memory: the windowed program under 150 MB",
     "measures": [("window: peak resident size", 150, "MB", None,
                   "the windowed program under Xvfb: the main menu, then the 75 x 75 map with 5 rivals at speed 1")]},
    {"line": "Start-up to the first drawn frame of the windowed program: under 100 ms",
     "why": "{window_startup}",
     "measures": [("window: start to first drawn frame", 100, "ms", None,
                   "under Xvfb, from just before the program is started to its first presented frame, median of "
                   "the starts")]},
    {"line": "Idle: 0 % of a core on a still screen; on the map at speed 1, no more frames than the display shows",
     "measures": [("window: CPU on the still main menu", 1, "%", None,
                   "0 % read as under 1 % of a core: an idle program still wakes twice a second for input"),
                  ("window: frames a second on the map at speed 1", 60, "fps", None,
                   "drawn frames a second against the 60 a second the display shows")]},
]

# What the windowed start-up spends its time on, measured by timing its steps under Xvfb.
WINDOW_STARTUP_WHY = (
    "most of it is not the game's: opening the window (SDL's video start, the X connection and the "
    "renderer's creation in the display driver) took 180 to 430 ms when timed step by step, and the first "
    "draw rasterizes the loading screen's pictures from their SVG sources at the window's scale and lays "
    "out the fonts; the game's own start-up (managers, layouts, tables, the save) took 20 to 30 ms. The "
    "first frame no longer rasterizes the main menu under the loading screen's backdrop (what a "
    "full-screen picture hides is not drawn), which took the median start from 393 to 438 ms down to 315 "
    "to 338 ms in back-to-back runs of the two builds; drawing from pictures rasterized ahead of time is "
    "left for the renderer")

SCALE = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}  # to microseconds


def load(paths):
    runs, spread, context = {}, {}, None
    for path in paths:
        with open(path) as f:
            doc = json.load(f)
        if doc.get("window_bench"):
            window(doc, runs)
            continue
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


# Why the windowed figures are missing, when they are (no Xvfb, ...).
WINDOW_SKIPPED = []


def window(doc, runs):
    """The windowed run of scripts/window-bench.py, as runs of its own."""
    if doc.get("skipped"):
        WINDOW_SKIPPED.append(doc["skipped"])
        return
    if doc.get("peak_rss_mb") is not None:
        runs["window: peak resident size"] = {"peak_rss_MB": doc["peak_rss_mb"]}
    if doc.get("startup_ms_median") is not None:
        runs["window: start to first drawn frame"] = {"real_time": doc["startup_ms_median"], "time_unit": "ms",
                                                      "startups": doc.get("startup_ms", [])}
    if doc.get("still_menu"):
        runs["window: CPU on the still main menu"] = {"value": doc["still_menu"]["cpu_percent"],
                                                      "frames": doc["still_menu"]["frames"]}
    if doc.get("map_speed_1"):
        m = doc["map_speed_1"]
        runs["window: frames a second on the map at speed 1"] = {"value": m["frames"] / m["seconds"],
                                                                 "cpu": m["cpu_percent"]}


def value(runs, name, unit):
    b = runs.get(name)
    if b is None:
        return None
    if unit == "MB":
        return b.get("peak_rss_MB")
    if unit in ("%", "fps"):
        return b.get("value")
    v = b["real_time"] * SCALE[b["time_unit"]] / SCALE[unit]
    # A whole game that ended before 3 000 game seconds, counted per 3 000.
    seconds = b.get("gameSeconds") or b.get("game_seconds")
    if name.startswith("BM_WholeGame") and seconds:
        v *= 3000.0 / seconds
    return v


def show(v, unit):
    if v is None:
        return "missing"
    unit_text = {"us": "µs", "ms": "ms", "MB": "MB", "%": "%", "fps": "a second"}[unit]
    return f"{v:.3g} {unit_text}" if v < 1000 else f"{v:,.0f} {unit_text}"


def row(runs, line, m, prefix=""):
    name, budget, unit, floor, note = m
    v = value(runs, name, unit)
    if name.startswith("window:"):
        name_text = "`scripts/window-bench.py`"
    else:
        name_text = f"`{name}`"
    ratio = "—" if v is None else f"{v / budget:.2f}"
    measured = show(v, unit)
    sd = runs.get(name, {}).get("stddev_us")
    if v is not None and sd is not None and unit not in ("MB", "%", "fps"):
        measured += f" ± {sd / SCALE[unit]:.2g}"
    floor_text = ""
    if floor:
        fv = value(runs, floor, unit)
        floor_text = f"{show(fv, unit)} (`{floor}`)"
    verdict = "" if v is None else ("met" if v <= budget else "**not met**")
    buildings = runs.get(name, {}).get("buildings")
    b = runs.get(name, {})
    seconds = b.get("gameSeconds") or b.get("game_seconds")
    if name.startswith("BM_WholeGame") and seconds:
        note += f" ({b['real_time'] * SCALE[b['time_unit']] / 1e3:.0f} ms for {seconds:.0f} game seconds)"
    if name.startswith("BM_SaveLateGame") and "cpu_time" in b:
        note += f"; CPU time {b['cpu_time'] * SCALE[b['time_unit']] / SCALE[unit]:.3g} {unit}"
    if name == "window: CPU on the still main menu" and "frames" in b:
        note += f"; {b['frames']} frames drawn meanwhile"
    if name == "window: frames a second on the map at speed 1" and "cpu" in b:
        note += f"; {b['cpu']:.1f} % of a core meanwhile"
    if name == "window: start to first drawn frame" and b.get("startups"):
        note += " (" + ", ".join(f"{x:.0f}" for x in b["startups"]) + " ms)"
    if name.startswith("window:") and WINDOW_SKIPPED:
        note += f"; not measured: {WINDOW_SKIPPED[0]}"
    if v is not None and buildings and name.startswith("BM_ProductionTick"):
        per = v * SCALE[unit] * 1000.0 / buildings
        note += f"{'; ' if note else ''}{buildings:,.0f} buildings, {per:.1f} ns each"
    return f"| {line} | {name_text} | {measured} | {show(budget, unit)} | {ratio} | {floor_text} | {verdict} | {prefix}{note} |"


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
                why = b.get("why", "").replace("{window_startup}", WINDOW_STARTUP_WHY)
                why = re.sub(r"\{(\w+)\}", lambda m: show(value(runs, m.group(1), "us"), "us"), why)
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
        "- A late game is the fully built 75 x 75 map with 5 rivals and 500 goods records (`bench/LateGame.h`).",
        "- The windowed figures come from `scripts/window-bench.py`: the program in a window on Xvfb (a virtual "
        "display, drawn by the software in the display driver), a saved company on the 75 x 75 map with 5 rivals "
        "(`bench/window-game.scn`), Continue clicked as a player clicks it, and the program's own "
        "`--frame-stats` file for the time of its first drawn frame and the frames drawn.",
        "",
    ]
    with open(out, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
