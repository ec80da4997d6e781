#!/usr/bin/env python3
"""Prints one table from the Google Benchmark JSON files in a folder (tools/bench.sh writes them):
each figure beside its baseline from the same binary and run, their ratio, and the budget of
docs/architecture.md where one applies."""
import json
import pathlib
import re
import sys

# (figure, its baseline with the figure's groups filled in, budget). A budget is
# ("ratio", limit) against the baseline or ("ms", limit) of the figure's own time, or a list of
# them that must all hold. The first rule that matches a figure is its rule.
RULES = [
    (r"BM_StoreReadInt", "BM_BareMapRead", ("ratio", 1.1, "store read <= 1.1x a map lookup")),
    (r"BM_Flush50Writes", "BM_BareSqliteCommit50", ("ratio", 1.1, "commit of 50 rows <= 1.1x bare SQLite")),
    (r"BM_HandOff50Writes", None, ("ms", 0.010, "frame's 50 writes and hand-off <= 10 us")),
    (r"BM_BareSqliteCommit50", "BM_FsyncBaseline", None),
    (r"BM_Queue50Writes", None, None),
    (r"BM_EngineFrame/(\d+)", r"BM_BareVirtualUpdates/\1", None),
    (r"BM_CarChange", "BM_CarChangeStoreReadsBaseline", None),
    (r"BM_LoadBuiltInContent", "BM_ParseBuiltInJsonBaseline", None),
    (r"BM_Compose50Stamps(QuarterTurns)?", "BM_PlainCopyBaseline", None),
    (r"BM_AdvanceAndMix/(\d+)", r"BM_BaselineAddBuffers/\1", None),
    (r"Sound/(.+)", r"SineBaseline/\1", None),
    (r"MusicMainThreadFrame/Streamed", "MusicMainThreadFrame/Rendered", None),
    (r"SongFirstTenSeconds/.+", "SineBaseline/TenSecondsStereo", None),
    (r"BM_BuildAllSixCars", "BM_CopySameVertexCount", ("ms", 100.0, "six cars built < 100 ms")),
    (r"BM_GenerateEveryPicture", "BM_FillSamePixelCount", None),
    (r"BM_(Menu|SixCars|Empty)Frame(/\d+)?", "BM_ClearAndSwap", ("ms", 1000.0 / 60, "60 fps: frame < 16.7 ms")),
    (r"GameFrame/(Menu|Garage)/q(\d)", r"GameClearAndSwap/\1/q\2",
     ("ratio", 20.0, "<= 20x a clear + swap", 0)),
    (r"GameFrame/(Track\d|City)/q(\d)", r"GameClearAndSwap/\1/q\2",
     ("ratio", 40.0, "<= 40x a clear + swap, <= 150 draws", 150)),
    (r"BM_PaintWidgets", "BM_BareDrawList", None),
    (r"StartToFirstFrame", None, ("ms", 500.0, "start to first frame < 500 ms")),
    (r"TrackFrame", "BareBulletTrack",
     [("ms", 1.0, "track frame (logic + physics) < 1 ms"), ("ratio", 1.3, "<= 1.3x bare Bullet")]),
    (r"CityFrame/1", "BareBulletCity/1",
     [("ms", 0.3, "city frame, 14 cars <= 0.3 ms"), ("ratio", 1.5, "<= 1.5x bare Bullet")]),
    (r"CityFrame/9", "BareBulletCity/9", ("ms", 2.0, "city frame, 126 cars <= 2 ms")),
    (r"CityFrame/(\d+)", r"BareBulletCity/\1", None),
    (r"BM_OneStamp(OnePixelPath|CursorInCanvas)", "BM_BaselineBlendOneStamp", None),
    (r"BM_BakeThousandStamps(OnePixelPath|OneThread)", "BM_BaselineBlendThousandStamps", None),
    (r"BM_OneStamp", "BM_BaselineBlendOneStamp", ("ms", 0.02, "livery stamp <= 20 us")),
    (r"BM_BakeThousandStamps", "BM_BaselineBlendThousandStamps",
     [("ms", 10.0, "recompose of 1,000 stamps <= 10 ms"), ("ratio", 1.5, "<= 1.5x a plain blend")]),
    (r"BM_PngEncode", "BM_BaselineZlibLevel1", ("ms", 15.0, "livery PNG encode <= 15 ms")),
    (r"BM_PngSaveHandOff", "BM_BaselineZlibLevel1", None),
    (r"BM_PngDecode", None, None),
    (r"SceneStep", "BareBullet", None),
]
UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def load(folder):
    runs = {}
    for path in sorted(pathlib.Path(folder).glob("*.json")):
        try:
            data = json.loads(path.read_text())
        except (OSError, ValueError) as e:
            print(f"bench: {path} could not be read ({e})", file=sys.stderr)
            continue
        binary = path.stem
        for b in data.get("benchmarks", []):
            if b.get("run_type", "iteration") != "iteration":
                continue
            runs[(binary, bare(b["name"]))] = b
    return runs


def bare(name):
    """The name without the suffixes Google Benchmark adds for UseRealTime and Iterations."""
    return re.sub(r"(/real_time|/iterations:\d+)+$", "", name)


def ms(b):
    return b["real_time"] * UNIT_MS[b.get("time_unit", "ns")]


def show(value):
    if value >= 100:
        return f"{value:.0f} ms"
    if value >= 1:
        return f"{value:.2f} ms"
    if value >= 1e-3:
        return f"{value * 1e3:.2f} us"
    return f"{value * 1e6:.1f} ns"


def stats_json(scene, quality):
    """Turns the game's --stats report (stdin) into benchmark JSON: the frame's median and the
    clear + swap measured in the same process."""
    text = sys.stdin.read()
    frame = re.search(r"stats:\s+frame\s+mean\s+([\d.]+) ms\s+median\s+([\d.]+) ms", text)
    base = re.search(r"stats:\s+clear \+ swap\s+median\s+([\d.]+) ms", text)
    draws = re.search(r"stats:\s+draws (\d+)\s+triangles (\d+)", text)
    if not (frame and base and draws):
        return 1
    name = f"{scene}/q{quality}"
    print(json.dumps({"benchmarks": [
        {"name": f"GameFrame/{name}", "run_type": "iteration", "real_time": float(frame.group(2)),
         "cpu_time": float(frame.group(2)), "time_unit": "ms", "draw_calls": int(draws.group(1)),
         "triangles": int(draws.group(2))},
        {"name": f"GameClearAndSwap/{name}", "run_type": "iteration", "real_time": float(base.group(1)),
         "cpu_time": float(base.group(1)), "time_unit": "ms"},
    ]}))
    return 0


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--stats-json":
        return stats_json(sys.argv[2], sys.argv[3])
    runs = load(sys.argv[1] if len(sys.argv) > 1 else "build/release/bench-results")
    if not runs:
        print("bench: no results", file=sys.stderr)
        return 1
    rows, baselines, over = [], set(), 0
    for (binary, name), b in runs.items():
        for pattern, base, budget in RULES:
            m = re.fullmatch(pattern, name)
            if m and base:
                baselines.add((binary, m.expand(base)))
    for (binary, name), b in runs.items():
        if (binary, name) in baselines:
            continue
        rule = next(((re.fullmatch(p, name), base, bud) for p, base, bud in RULES if re.fullmatch(p, name)),
                    (None, None, None))
        m, base, budget = rule
        base_run = runs.get((binary, m.expand(base))) if m and base else None
        row = {"bench": f"{binary}: {name}", "figure": "", "baseline": "", "ratio": "", "budget": "", "verdict": ""}
        if b.get("error_occurred"):
            row["figure"] = "skipped: " + b.get("error_message", "")
            rows.append(row)
            continue
        figure = ms(b)
        row["figure"] = show(figure)
        ratio = None
        if base_run and not base_run.get("error_occurred"):
            row["baseline"] = f"{show(ms(base_run))} ({base_run['name']})"
            ratio = figure / ms(base_run)
            row["ratio"] = f"{ratio:.2f}x"
        if "draw_calls" in b:
            row["figure"] += f", {b['draw_calls']:.0f} draws"
        if budget:
            verdicts, texts = [], []
            for rule in budget if isinstance(budget, list) else [budget]:
                kind, limit, text = rule[:3]
                draw_limit = rule[3] if len(rule) > 3 else 0
                met = figure <= limit if kind == "ms" else (ratio is not None and ratio <= limit)
                verdict = "met" if met else (f"OVER ({figure / limit:.1f}x)" if kind == "ms"
                                             else f"OVER ({(ratio or 0) / limit:.1f}x)")
                if draw_limit and b.get("draw_calls", 0) > draw_limit:
                    met = False
                    verdict += f"; OVER ({b['draw_calls']:.0f} draws > {draw_limit})"
                texts.append(text)
                verdicts.append(verdict)
                over += 0 if met else 1
            row["budget"] = "; ".join(texts)
            row["verdict"] = "; ".join(verdicts)
        rows.append(row)
    rows.sort(key=lambda r: r["bench"])
    heads = {"bench": "benchmark", "figure": "figure", "baseline": "baseline", "ratio": "ratio",
             "budget": "budget", "verdict": ""}
    widths = {k: max(len(heads[k]), *(len(r[k]) for r in rows)) for k in heads}
    line = lambda r: " | ".join(r[k].ljust(widths[k]) for k in heads).rstrip()
    print(line(heads))
    print("-+-".join("-" * widths[k] for k in heads))
    for r in rows:
        print(line(r))
    print(f"\n{sum(r['budget'].count(';') + 1 for r in rows if r['budget'])} budgets checked, {over} over")
    quality_table(runs)
    return 0


def quality_table(runs):
    """Each quality level's GL frame beside the others: per scene, the frame as a ratio to a clear +
    swap of the same window in the same process, and its draw calls."""
    frames = {}
    for (binary, name), b in runs.items():
        m = re.fullmatch(r"GameFrame/(\w+)/q(\d)", name)
        if not m or b.get("error_occurred"):
            continue
        base = runs.get((binary, f"GameClearAndSwap/{m.group(1)}/q{m.group(2)}"))
        if not base or ms(base) <= 0:
            continue
        frames[(m.group(1), int(m.group(2)))] = (ms(b) / ms(base), b.get("draw_calls", 0), ms(b))
    scenes = sorted({scene for scene, _ in frames if sum(1 for other, _ in frames if other == scene) > 1})
    if not scenes:
        return
    names = ["Fastest", "Fast", "Simple", "Good", "Beautiful"]
    heads = ["quality"] + [f"{scene}: frame / clear+swap, draws" for scene in scenes]
    rows = []
    for q in range(5):
        row = [f"{q} {names[q]}"]
        for scene in scenes:
            f = frames.get((scene, q))
            row.append(f"{f[0]:.1f}x ({show(f[2])}), {f[1]:.0f} draws" if f else "")
        rows.append(row)
    widths = [max(len(heads[i]), *(len(r[i]) for r in rows)) for i in range(len(heads))]
    print("\nGL frame per quality level (1280x720 offscreen; the budget is 40x a clear + swap, 150 draws)")
    print(" | ".join(h.ljust(w) for h, w in zip(heads, widths)).rstrip())
    print("-+-".join("-" * w for w in widths))
    for r in rows:
        print(" | ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip())


if __name__ == "__main__":
    sys.exit(main())
