#!/usr/bin/env bash
# Soak run of the batch export: every file of a directory tree (by default the shared
# samples) copied COPIES times, exported with --jobs 2 under an address-space limit of 1 GB
# per process. Every input must give a PNG that reads back whole, or a reason on the error
# stream; the run prints the count of each, the time and the peak memory of the largest
# process.
#   bench/soak.sh QUORVANE [TREE] [COPIES]
set -euo pipefail
bin="$(realpath "${1:?usage: bench/soak.sh QUORVANE [TREE] [COPIES]}")"
tree="$(realpath "${2:-$(dirname "$0")/../../shared/samples}")"
copies="${3:-10}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/in" "$work/out"
for n in $(seq "$copies"); do
  mkdir -p "$work/in/copy$n"
  cp -r "$tree/." "$work/in/copy$n/"
done
inputs=$(find "$work/in" -type f | wc -l)

(
  ulimit -v 1048576
  cd "$work/in"
  find . -type f -print0 | sort -z |
    /usr/bin/time -v -o "$work/time" "$bin" --settings "$work/settings" --jobs 2 \
      --export-dir "$work/out" --export-list - --null >"$work/stdout" 2>"$work/stderr"
) || true

pictures=$(find "$work/out" -type f -name '*.png' | wc -l)
broken=$(find "$work/out" -type f -name '*.png' -print0 |
  xargs -0 -r /usr/bin/python3 -c '
import sys
from PIL import Image
bad = 0
for name in sys.argv[1:]:
    try:
        with Image.open(name) as im:
            im.load()
    except Exception as e:
        bad += 1
        print(name, e, file=sys.stderr)
print(bad)' | awk '{s += $1} END {print s + 0}')
reasons=$(grep -c ': ' "$work/stderr" || true)
echo "inputs: $inputs; pictures: $pictures (unreadable: $broken); lines with a reason: $reasons"
grep -E 'Elapsed|Maximum resident|Exit status' "$work/time"
echo "reasons, most common first:"
sed -E 's/^quorvane: cannot export [^:]*: //' "$work/stderr" | sort | uniq -c | sort -rn | head -15
