#!/usr/bin/env bash
# Whole-process speed of the picture viewers against other decoders on the same files:
# GIF against giflib's gif2rgb, BMP and PCX against ImageMagick's convert, JPEG against
# djpeg. Prints the median wall time of each and the ratio ours / peer (below 1: faster).
#
# Usage: tools/picture_bench_peers.sh BINARY [RUNS] [FILES...]
# BINARY is a Release build of the program; FILES default to the example pictures.
# Peers that are not installed are skipped (Debian: giflib-tools, libjpeg-turbo-progs,
# imagemagick).
set -euo pipefail
binary="$1"
runs="${2:-15}"
shift $(( $# >= 2 ? 2 : 1 ))
top="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -eq 0 ]; then set -- "$top"/examples/pic-*; fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Median wall time in milliseconds of running the command RUNS times.
median_ms() {
  local times=()
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.2f", a[int((NR+1)/2)] / 1000}'
}

ours() {
  "$binary" --headless --keys wait:0 --linger 0 --settings "$work/settings.dat" -V "$1"
}

printf '%-28s %-10s %10s %10s %8s\n' file peer ours_ms peer_ms ratio
for file in "$@"; do
  ext="$(echo "${file##*.}" | tr '[:upper:]' '[:lower:]')"
  case "$ext" in
    gif) peer=gif2rgb; peer_cmd=(gif2rgb -1 -o "$work/out.rgb" "$file") ;;
    jpg|jpeg) peer=djpeg; peer_cmd=(djpeg -outfile /dev/null "$file") ;;
    bmp|pcx) peer=convert; peer_cmd=(convert "$file" ppm:/dev/null) ;;
    *) continue ;;
  esac
  command -v "${peer_cmd[0]}" >/dev/null || { echo "$(basename "$file"): $peer not installed"; continue; }
  mine=$(median_ms ours "$file")
  theirs=$(median_ms "${peer_cmd[@]}")
  ratio=$(awk -v a="$mine" -v b="$theirs" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  printf '%-28s %-10s %10s %10s %8s\n' "$(basename "$file")" "$peer" "$mine" "$theirs" "$ratio"
done
