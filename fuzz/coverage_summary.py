#!/usr/bin/env python3
"""One line of fuzz/coverage's table from a target's llvm-cov report.

The share counts only the sources the target reached (a file none of its inputs entered
belongs to another target); the three least covered of them follow, as the places a
corpus should grow towards.
   coverage_summary.py NAME TOP REPORT
"""
import sys


def main():
    name, top, report = sys.argv[1], sys.argv[2].rstrip("/") + "/", sys.argv[3]
    reached = []
    for line in open(report):
        cols = line.split()
        # file, regions, missed, cover, functions, missed, executed, lines, missed, cover, ...
        if len(cols) < 10 or not cols[0].startswith("/"):
            continue
        lines, missed = int(cols[7]), int(cols[8])
        if lines and missed < lines:
            reached.append((cols[0].replace(top, "").removeprefix("src/"), lines, missed))
    total = sum(r[1] for r in reached)
    covered = total - sum(r[2] for r in reached)
    share = 100.0 * covered / total if total else 0.0
    least = sorted(reached, key=lambda r: (r[1] - r[2]) / r[1])[:3]
    listed = ", ".join(f"{f} {100.0 * (n - m) / n:.0f}%" for f, n, m in least)
    print(f"{name:<14} {total:7d} {share:7.1f}%  {listed}")


main()
