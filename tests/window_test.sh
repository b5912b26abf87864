#!/usr/bin/env bash
# The window backend under Xvfb: a key sent with xdotool reaches the program, the window shows
# the same picture as the headless backend in the same state, and SIGINT, SIGTERM and SIGHUP
# from the host end it. The mouse wheel scrolls a text view and the browser's list, 10 ms key
# taps are all seen, a dropped file opens and the title names it. Without a display the
# program says so at once. It also prints how much of a core the idle window takes (a
# figure, not a check). Needs QV_BINARY and QV_SOURCE_DIR.
set -euo pipefail
# Job control: programs started in the background keep SIGINT, as from a terminal.
set -m
bin="${QV_BINARY:?}"
src="${QV_SOURCE_DIR:?}"
work="$(mktemp -d)"
xvfb_pid=""
prog_pid=""
cleanup() {
  [ -n "$prog_pid" ] && kill "$prog_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A small directory of our own: one ANSI file, so the browser and its SAUCE scan are quick.
mkdir -p "$work/art"
cp "$src/examples/night_tower.ans" "$work/art/"

# No display at all: one line and status 1 at once, never a window nobody sees.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 \
  timeout 20 "$bin" --settings "$work/S0" "$work/art/" >"$work/out" 2>&1
status=$?
set -e
[ "$status" = 1 ] || { echo "no display: status $status, not 1"; cat "$work/out"; exit 1; }
grep -q "cannot open a window: no display; use --headless or --export" "$work/out" ||
  { echo "no display: wrong message"; cat "$work/out"; exit 1; }
echo "no display: refused with status 1"

# Xvfb picks a free display itself and writes its number once it accepts connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
ready=""
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && { ready=1; break; }; sleep 0.1; done
[ -n "$ready" ] || { echo "Xvfb does not accept connections"; exit 1; }

export SDL_VIDEODRIVER=x11
# Leaks inside the system's window libraries are not the program's; leak checks of our own
# code run in the headless tests.
# Now and then the X server of a loaded machine refuses a connection ("x11 not available"),
# at the first start or a later one; a program that could not open its window is started
# once more.
wait_for_window() {  # a window whose title matches $1, within ten seconds
  win=""
  for _ in $(seq 100); do
    win="$(xdotool search --name "$1" 2>/dev/null | head -n1 || true)"
    [ -n "$win" ] && return 0
    kill -0 "$prog_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
launch() {  # launch TITLE ARGUMENTS...: the program in the background, until its window shows
  local title="$1"
  shift
  for attempt in 1 2; do
    ASAN_OPTIONS=detect_leaks=0 "$bin" "$@" >"$work/out" 2>&1 &
    prog_pid=$!
    wait_for_window "$title" && return 0
    grep -q "cannot open a window" "$work/out" && [ "$attempt" = 1 ] || return 1
    echo "retrying after: $(cat "$work/out")"
    wait "$prog_pid" 2>/dev/null || true
    sleep 1
  done
}
start_program() { launch '^Quorvane$' --settings "$work/S" --window-scale 1 "$work/art/"; }
start_program || true
[ -n "$win" ] || { echo "no window appeared"; cat "$work/out"; exit 1; }

# The splash waits for a key; Esc brings the browser. Give fades and the SAUCE scan time.
sleep 1.5
xdotool windowfocus --sync "$win" key Escape
sleep 2.5

# Idle: CPU time over three seconds of waiting at the browser.
ticks() { awk '{print $14 + $15}' "/proc/$prog_pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks); sleep 3; t1=$(ticks)
idle_percent=$(awk -v a="$t0" -v b="$t1" -v hz="$hz" 'BEGIN { printf "%.1f", (b - a) * 100 / hz / 3 }')
echo "idle window: ${idle_percent}% of one core"

import -window "$win" "$work/window.png"
xdotool windowfocus --sync "$win" key Escape
for _ in $(seq 100); do kill -0 "$prog_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$prog_pid" 2>/dev/null; then echo "the program did not end after Esc"; exit 1; fi
prog_pid=""

# The host's signals end the window at once, leaving the settings block whole. A signal this
# script was started with ignored (SIGINT under a parent without job control) stays ignored in
# its children, and the program rightly leaves an ignored signal ignored: skip that check then.
signals_ignored_at_start=$((16#$(awk '/^SigIgn:/ {print $2}' /proc/$$/status)))
signals=()
for sig in INT TERM HUP; do
  number=$(kill -l "$sig")
  if (((signals_ignored_at_start >> (number - 1)) & 1)); then
    echo "SIG$sig is ignored in this test's environment: its check is skipped"
  else
    signals+=("$sig")
  fi
done
for sig in "${signals[@]}"; do
  start_program || { echo "no window for the SIG$sig check"; cat "$work/out"; exit 1; }
  sleep 1
  kill -s "$sig" "$prog_pid"
  for _ in $(seq 50); do kill -0 "$prog_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$prog_pid" 2>/dev/null; then echo "SIG$sig did not end the window"; exit 1; fi
  prog_pid=""
  [ "$(stat -c %s "$work/S")" = 449 ] || { echo "settings block not whole after SIG$sig"; exit 1; }
done
echo "${signals[*]/#/SIG} end the window"

# The same state headless.
"$bin" --headless --settings "$work/S2" --keys "wait:1500 Esc wait:2500" --linger 0 \
  --snapshot "$work/headless.png" "$work/art/" >/dev/null 2>&1

/usr/bin/python3 - "$work/window.png" "$work/headless.png" <<'EOF'
import sys
from PIL import Image, ImageChops
a = Image.open(sys.argv[1]).convert("RGB")
b = Image.open(sys.argv[2]).convert("RGB")
if a.size != b.size:
    sys.exit(f"window {a.size} and headless {b.size} pictures differ in size")
box = ImageChops.difference(a, b).getbbox()
if box:
    sys.exit(f"window and headless pictures differ in {box}")
print("window picture equals the headless picture", a.size)
EOF
# The wheel, 10 ms taps and a drop. Screens are read from dump: entries of a key script,
# which the window plays on the real clock; the test acts well between them.
first_line() { /usr/bin/python3 -c 'import json,sys; print(int(json.load(open(sys.argv[1]))["text"][0][5:8]))' "$1"; }
mkdir -p "$work/tall"
for i in $(seq 1 120); do printf 'line %03d of a tall text\r\n' "$i"; done >"$work/tall/tall.ans"
launch '^tall.ans - Quorvane$' --settings "$work/S4" --window-scale 1 -S:N \
  --keys "wait:5000 dump:$work/wheel.json wait:7000 dump:$work/taps.json wait:5000 dump:$work/back.json" \
  -V "$work/tall/tall.ans" || { echo "no window titled after its file"; cat "$work/out"; exit 1; }
echo "the title names the file shown"
sleep 1.5
# Three steps of the wheel towards the user: three lines down.
xdotool mousemove --window "$win" 100 100 click --repeat 3 --delay 150 5
sleep 5
xdotool windowfocus --sync "$win"
# Five taps of Down held 10 ms each (xdotool's own pause between press and release),
# shorter than a frame: every one moves the text. Before, most of them were lost.
for _ in 1 2 3 4 5; do xdotool key --delay 10 Down; sleep 0.3; done
# The dumps come at 5, 12 and 17 seconds of the program's clock: the taps are over well
# before the second even when the window took its time to open.
sleep 5
# Ten steps away from the user: back at the top.
xdotool mousemove --window "$win" 100 100 click --repeat 10 --delay 50 4
for _ in $(seq 100); do [ -s "$work/back.json" ] && break; sleep 0.1; done
kill "$prog_pid" 2>/dev/null || true
wait "$prog_pid" 2>/dev/null || true
prog_pid=""
wheel=$(first_line "$work/wheel.json")
taps=$(first_line "$work/taps.json")
back=$(first_line "$work/back.json")
[ "$wheel" = 4 ] || { echo "three wheel steps: top line $wheel, not 4"; exit 1; }
# A tap may span two frames (the text then moves two lines); none may be lost.
[ "$taps" -ge 9 ] && [ "$taps" -le 14 ] || { echo "five taps: top line $taps, not 9 to 14"; exit 1; }
[ "$back" = 1 ] || { echo "wheel up: top line $back, not 1"; exit 1; }
echo "the wheel scrolls the text (line $wheel), 10 ms taps are all seen (line $taps)"

# The browser: two wheel steps move the cursor two rows, as two Down keys do; then a file
# dropped on the window opens in its viewer, and the title says so.
mkdir -p "$work/list"
for name in a b c d e; do cp "$src/examples/night_tower.ans" "$work/list/$name.ans"; done
drop="$src/examples/ice_bands.ice"
launch '^Quorvane$' --settings "$work/S5" --window-scale 1 \
  --keys "wait:7000 dump:$work/list.json wait:1000 drop:$drop wait:3000 dump:$work/drop.json" \
  "$work/list/" || { echo "no browser window"; cat "$work/out"; exit 1; }
sleep 1.5
xdotool windowfocus --sync "$win" key Escape
sleep 2.5
xdotool mousemove --window "$win" 100 100 click --repeat 2 --delay 150 5
wait_for_window '^ice_bands.ice - Quorvane$' || { echo "the dropped file was not opened"; exit 1; }
for _ in $(seq 100); do [ -s "$work/drop.json" ] && break; sleep 0.1; done
kill "$prog_pid" 2>/dev/null || true
wait "$prog_pid" 2>/dev/null || true
prog_pid=""
"$bin" --headless --settings "$work/S6" --keys "wait:1500 Esc wait:2500 Down Down wait:500" \
  --linger 0 --dump "$work/list-headless.json" "$work/list/" >/dev/null 2>&1
"$bin" --headless --settings "$work/S7" --keys "wait:3000" --linger 0 \
  --dump "$work/drop-headless.json" -V "$drop" >/dev/null 2>&1
/usr/bin/python3 - "$work" <<'EOF'
import json, sys
work = sys.argv[1]
def screen(name):
    d = json.load(open(f"{work}/{name}.json"))
    return d["text"], d["attr"]
if screen("list") != screen("list-headless"):
    sys.exit("two wheel steps in the browser differ from two Down keys")
if screen("drop")[0] != screen("drop-headless")[0]:
    sys.exit("the dropped file is not shown as -V shows it")
EOF
echo "the wheel moves the browser's cursor; a dropped file opens in its viewer"

echo "window test passed"
