#!/usr/bin/env python3
"""The one table of scripts/bench: the in-process figures against their goals, then the whole
processes against their peers (ours / peer: below 1 means ours is faster or smaller), then the
peak memory of the largest cases.

Usage: bench_table.py SUITE.json ROWS.tsv [IDLE_PERCENT]
ROWS.tsv lines: kind, file, peer, ours us, peer us, ours KB, peer KB, goal."""
import json
import sys

FRAME_70HZ_US = 1e6 / 70
TEXT_FRAME_GOAL_US = FRAME_70HZ_US * 0.02  # 2% of a 70 Hz frame
ANSI_GOAL_MB_S = 100.0
IDLE_GOAL_PERCENT = 5.0
MEMORY_GOAL_MB = 64.0


def load_suite(path):
    try:
        with open(path) as f:
            runs = json.load(f).get("benchmarks", [])
    except (OSError, ValueError):
        return {}
    return {r["name"]: r for r in runs if r.get("run_type", "iteration") == "iteration"}


def micros(run):
    """CPU time of one iteration in microseconds: the machine is shared, so wall time would
    count the other processes' turns."""
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[run.get("time_unit", "ns")]
    return run["cpu_time"] * scale


def fmt_time(us):
    if us == "" or us is None:
        return ""
    us = float(us)
    if us >= 1000:
        return f"{us / 1000:.1f} ms"
    if us >= 1:
        return f"{us:.1f} us"
    return f"{us * 1000:.0f} ns"


def fmt_mb(kb):
    return f"{int(kb) / 1024:.1f}" if str(kb).strip() else ""


def verdict(ok):
    return "yes" if ok else "NO"


def suite_rows(suite, idle):
    rows = []
    for name, run in sorted(suite.items()):
        if name.startswith("BM_RenderText/"):
            us = micros(run)
            label = run.get("label", "")
            rows.append(["text frame " + label, "", "2% of 70 Hz", fmt_time(us),
                         fmt_time(TEXT_FRAME_GOAL_US), f"{us / TEXT_FRAME_GOAL_US:.2f}", "", "",
                         "ratio<=1", verdict(us <= TEXT_FRAME_GOAL_US)])
    interp = suite.get("BM_InterpretOneMegabyte")
    if interp and "bytes_per_second" in interp:
        mb_s = interp["bytes_per_second"] / 1e6
        rows.append(["ANSI interpreter", "1 MB", "100 MB/s", f"{mb_s:.0f} MB/s", "100 MB/s",
                     f"{ANSI_GOAL_MB_S / mb_s:.2f}", "", "", "ratio<=1",
                     verdict(mb_s >= ANSI_GOAL_MB_S)])
    if idle:
        pct = float(idle)
        rows.append(["idle window", "browser", "5% of a core", f"{pct:.1f}%", "5%",
                     f"{pct / IDLE_GOAL_PERCENT:.2f}", "", "", "ratio<1",
                     verdict(pct < IDLE_GOAL_PERCENT)])
    else:
        rows.append(["idle window", "browser", "5% of a core", "", "", "", "", "",
                     "not measured (no Xvfb)", ""])
    for name, run in sorted(suite.items()):
        if name.startswith("BM_RenderText/") or name == "BM_InterpretOneMegabyte":
            continue
        label = run.get("label", "")
        if name.startswith("BM_RenderGraphics/"):  # the argument is a video mode number
            name = f"BM_RenderGraphics/mode {int(name.split('/')[1]):X}h"
        extra = ""
        if "bytes_per_second" in run:
            extra = f"{run['bytes_per_second'] / 1e6:.0f} MB/s"
        rows.append([name.replace("BM_", ""), label, "", fmt_time(micros(run)), "", "", "", "",
                     extra, ""])
    return rows


def process_rows(path):
    rows = []
    with open(path) as f:
        for line in f:
            kind, name, peer, ours_us, peer_us, ours_kb, peer_kb, goal = (
                line.rstrip("\n").split("\t") + [""] * 8)[:8]
            ratio, met = "", ""
            if ours_us and peer_us and float(peer_us) > 0:
                r = float(ours_us) / float(peer_us)
                ratio = f"{r:.2f}"
                limit = {"ratio<=0.5": (r <= 0.5), "ratio<=1": (r <= 1.0), "ratio<1": (r < 1.0)}
                if goal in limit:
                    met = verdict(limit[goal])
            if goal == "ours<64MB" and ours_kb:
                met = verdict(int(ours_kb) / 1024 < MEMORY_GOAL_MB)
            if ours_kb and peer_kb and int(peer_kb) > 0:
                mem_ratio = f" (mem {int(ours_kb) / int(peer_kb):.2f})"
            else:
                mem_ratio = ""
            rows.append([kind, name, peer, fmt_time(ours_us), fmt_time(peer_us), ratio,
                         fmt_mb(ours_kb), fmt_mb(peer_kb) + mem_ratio, goal, met])
    return rows


def main():
    suite = load_suite(sys.argv[1])
    idle = sys.argv[3] if len(sys.argv) > 3 else ""
    header = ["what", "input", "peer / goal", "ours", "peer", "ours/peer", "ours MB",
              "peer MB", "goal", "met"]
    rows = suite_rows(suite, idle) + process_rows(sys.argv[2])
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]
    line = "  ".join("-" * w for w in widths)
    print()
    print("  ".join(h.ljust(w) for h, w in zip(header, widths)))
    print(line)
    for r in rows:
        print("  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip())
    print(line)
    print("Times: in-process rows are CPU time per iteration; whole processes are the median "
          "wall time of interleaved runs. Memory: peak resident set of one run.")


if __name__ == "__main__":
    main()
