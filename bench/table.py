"""Prints the benchmark figures of two Google Benchmark JSON reports (all cores, two cores) as one table."""
import json
import sys


def load(path):
    with open(path) as f:
        report = json.load(f)
    runs = {}
    for b in report["benchmarks"]:
        runs[b["name"].split("/iterations")[0].split("/real_time")[0]] = b
    return runs


def frames(name, phase):
    return lambda r: "p50 {:.2f} / p99 {:.2f} / max {:.1f} ms ({:.0f} frames)".format(
        r[name][phase + "_p50_ms"], r[name][phase + "_p99_ms"], r[name][phase + "_max_ms"], r[name][phase + "_frames"])


def mean_frame(name):
    return lambda r: "{:.3f} ms per frame (unit drift {:.2f})".format(
        r[name]["real_time"] / {"us": 1e3, "ms": 1.0, "ns": 1e6}[r[name]["time_unit"]], r[name]["max_unit_drift"])


def timing(name, key):
    return lambda r: "p50 {:.0f} / max {:.0f} ms".format(r[name][key + "_p50_ms"], r[name][key + "_max_ms"])


RENDERED = "BM_WholeBattleFramesOffscreen1080p"
HEADLESS = "BM_WholeBattleFramesHeadless"
ROWS = [
    ("battle frame 1920x1080 software, whole battle, all frames", "p50 <= 2, p99 <= 4 ms", frames(RENDERED, "all"))
] + [("  phase " + p, "p50 <= 2, p99 <= 4 ms", frames(RENDERED, p)) for p in ("placement", "battle", "dialogs", "end")] + [
    ("battle frame headless, whole battle, all frames", "-", frames(HEADLESS, "all")),
] + [("  phase " + p, "-", frames(HEADLESS, p)) for p in ("placement", "battle", "dialogs", "end")] + [
    ("battle-sized engine frame, headless", "-", mean_frame("BM_BattleSizedFrame/headless")),
    ("battle-sized engine frame, 1920x1080 software", "-", mean_frame("BM_BattleSizedFrame/offscreen1080p")),
    ("exec to first frame presented (SoloGame, offscreen)", "<= 100 ms", timing("BM_StartToFirstFrame", "first_frame")),
    ("first frame (quit asked) to process exit", "<= 20 ms", timing("BM_StartToFirstFrame", "quit")),
    ("exec to first frame presented (MainMenu, offscreen)", "<= 100 ms",
     timing("BM_StartToFirstFrameOfHome", "first_frame")),
    ("peak resident memory, whole battle 1920x1080", "<= 64 MB",
     lambda r: "{:.1f} MB".format(r["BM_WholeBattlePeakMemory"]["peak_rss_MB"])),
]


def cell(row, runs):
    try:
        run_error = next((b.get("error_message") for b in runs.values() if b.get("error_occurred")), None)
        return row[2](runs) if not run_error else "error: " + run_error
    except KeyError as missing:
        return "missing " + str(missing)


def main():
    all_cores, two_cores = load(sys.argv[1]), load(sys.argv[2])
    header = ("figure", "target", "measured (" + sys.argv[3] + ")", "measured (" + sys.argv[4] + ")")
    lines = [header] + [(r[0], r[1], cell(r, all_cores), cell(r, two_cores)) for r in ROWS]
    widths = [max(len(line[i]) for line in lines) for i in range(4)]
    for n, line in enumerate(lines):
        print("| " + " | ".join(text.ljust(widths[i]) for i, text in enumerate(line)) + " |")
        if n == 0:
            print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for runs, where in ((all_cores, sys.argv[3]), (two_cores, sys.argv[4])):
        r = runs.get(RENDERED, {})
        print("{}: {:.0f} battles ended of {:.0f}, {:.0f} s of game time each on average".format(
            where, r.get("battles_ended", 0), r.get("battles", 0), r.get("mean_battle_game_s", 0)))


main()
