#!/usr/bin/env python3
"""One line of fuzz/coverage's table from a target's llvm-cov report.

The share counts only the sources the target reached (a file none of its inputs entered
belongs to another target); the three files it runs most lines of (its reader) follow with
their shares, then the two least covered, as places its corpus could grow towards.
   coverage_summary.py NAME TOP REPORT
"""
import sys


def main():
    target, top, report = sys.argv[1], sys.argv[2].rstrip("/") + "/", sys.argv[3]
    reached = []
    for line in open(report):
        cols = line.split()
        # file, regions, missed, cover, functions, missed, executed, lines, missed, cover, ...
        if len(cols) < 10 or cols[0] == "TOTAL" or not cols[7].isdigit():
            continue
        lines, missed = int(cols[7]), int(cols[8])
        # Names are absolute, or relative to the build folder when the compiler ran
        # through a cache that rewrites paths.
        name = cols[0].replace(top, "")
        name = name[name.index("src/") + 4:] if "src/" in name else name
        # Headers seen through the per-layer include trees of the build.
        if "layers/" in name:
            name = name.split("layers/", 1)[1].split("/", 1)[1]
        if lines and missed < lines:
            reached.append((name, lines, missed))
    total = sum(r[1] for r in reached)
    covered = total - sum(r[2] for r in reached)
    share = 100.0 * covered / total if total else 0.0
    def listed(rows):
        return ", ".join(f"{f} {100.0 * (n - m) / n:.0f}%" for f, n, m in rows)

    # The files the target runs most lines of are its reader; the least covered of the
    # rest are where its corpus could grow.
    most = sorted(reached, key=lambda r: r[1] - r[2], reverse=True)[:3]
    least = sorted(reached, key=lambda r: (r[1] - r[2]) / r[1])[:2]
    print(f"{target:<14} {total:7d} {share:7.1f}%  most run: {listed(most)}; least: {listed(least)}")


main()
