#!/usr/bin/env bash
# The terminal backend in a tmux pane: keys sent with send-keys take the browser into a text
# view and back; the pane then shows the same characters and colours as the headless
# backend's dump in the same state. The terminal's settings (stty) are the same before and
# after the run, in the shell started from the browser, after SIGINT, SIGTERM, SIGHUP and a crash signal, and while the program is
# suspended; after SIGCONT the screen is drawn again. A smaller pane shows part of the
# screen and says so, or asks for room. --terminal without a terminal is a
# usage error. Needs QV_BINARY and QV_SOURCE_DIR; skipped without tmux.
set -euo pipefail
bin="${QV_BINARY:?}"
src="${QV_SOURCE_DIR:?}"
if ! command -v tmux >/dev/null; then
  echo "terminal test skipped: no tmux"
  exit 0
fi
work="$(mktemp -d)"
socket="qv-terminal-test-$$"
tmx() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tmx kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export ASAN_OPTIONS=detect_leaks=0

mkdir -p "$work/art"
cp "$src/examples/night_tower.ans" "$work/art/"

# Not a terminal: a usage error saying so.
set +e
"$bin" --terminal --settings "$work/S0" "$work/art/" </dev/null >"$work/out" 2>&1
status=$?
set -e
[ "$status" = 2 ] || { echo "--terminal without a terminal: status $status, not 2"; exit 1; }
grep -q "needs standard input and output to be a terminal" "$work/out" ||
  { echo "--terminal without a terminal: wrong message"; cat "$work/out"; exit 1; }
echo "no terminal: usage error"

# The headless backend in the state the keys below reach.
timeout 60 "$bin" --headless --settings "$work/S1" \
  --keys "wait:3000 Enter wait:1500 Down Enter wait:2000 dump:$work/view.json" "$work/art/"

# Waits until the pane shows the text (a fixed string), at most 20 s.
wait_for() {
  for _ in $(seq 200); do
    tmx capture-pane -p -t t >"$work/pane" 2>/dev/null || true
    grep -qF -- "$1" "$work/pane" && return 0
    sleep 0.1
  done
  echo "the pane never showed '$1':"
  cat "$work/pane"
  exit 1
}
program_pid() {
  pgrep -f -n -- "--settings $work/S2" || true
}

# One run of the program in the pane; the shell there notes the settings before and after.
start_run() {
  rm -f "$work/before" "$work/after" "$work/status" "$work/stopped" "$work/resume" \
    "$work/in_shell"
  # The last run's server gone before the next starts on the same socket.
  tmx kill-server 2>/dev/null || true
  for _ in $(seq 50); do
    tmx has-session 2>/dev/null || break
    sleep 0.1
  done
  sleep 0.3
  # Job control, as in a user's shell: a stopped program hands the terminal back to the
  # shell, which notes its settings and continues the program once the test says so.
  cat >"$work/run.sh" <<RUN
set -m
# The shell goes on when the program ends by SIGINT (a trap, not an ignored signal, which
# the program would inherit).
trap : INT
stty -g >"$work/before"
SHELL=/bin/sh ENV= COLORTERM=truecolor "$bin" --terminal --settings "$work/S2" "$work/art/"
status=\$?
if [ \$status = 148 ]; then
  stty -g >"$work/stopped"
  while [ ! -e "$work/resume" ]; do sleep 0.1; done
  fg >/dev/null
  status=\$?
fi
echo \$status >"$work/status"
stty -g >"$work/after"
sleep 600
RUN
  tmx new-session -d -s t -x 100 -y 30 "bash $work/run.sh"
  # The splash (half blocks), then any key gives the browser.
  wait_for "▀"
  sleep 0.5
  tmx send-keys -t t Enter
  wait_for "f2:Textmode"
  # The browser empties the keyboard once it has faded in, as the headless run waits for.
  sleep 1.5
}
end_of_run() {
  for _ in $(seq 100); do
    [ -s "$work/after" ] && break
    sleep 0.1
  done
  [ -s "$work/after" ] || { echo "$1: the program did not end"; exit 1; }
  cmp -s "$work/before" "$work/after" ||
    { echo "$1: terminal settings changed: $(cat "$work/before") / $(cat "$work/after")"; exit 1; }
  echo "$1: settings whole, status $(cat "$work/status")"
}

start_run
tmx send-keys -t t Down Enter
wait_for "█████▒█████▒▒██"
sleep 0.5
tmx capture-pane -e -N -p -t t >"$work/view.txt"
python3 "$src/tests/support/terminal_pane_compare.py" "$work/view.txt" "$work/view.json"
# Smaller than the screen: the part round the cursor and a note; smaller than 40x12: a
# request for room; the whole screen again once there is room.
tmx resize-window -t t -x 60 -y 20
wait_for "part round the cursor shown"
tmx resize-window -t t -x 30 -y 10
wait_for "Quorvane needs a terminal"
tmx resize-window -t t -x 100 -y 30
wait_for "█████▒█████▒▒██"
echo "resized: part shown, room asked for, whole again"
# Esc goes back to the browser, and from there ends the program.
tmx send-keys -t t Escape
wait_for "f2:Textmode"
# The shell (Alt+J) runs on the terminal as it was before the program; after it the screen
# is drawn again.
sleep 1
tmx send-keys -t t M-j
wait_for "[quorvane]"
tmx send-keys -t t "stty -g >$work/in_shell; clear; exit" Enter
wait_for "f2:Textmode"
cmp -s "$work/before" "$work/in_shell" ||
  { echo "shell: the terminal was not as before: $(cat "$work/in_shell")"; exit 1; }
echo "shell: run on the terminal as it was, screen drawn again after"
sleep 1
tmx send-keys -t t Escape
end_of_run "quit"
[ "$(cat "$work/status")" = 0 ] || { echo "quit: status $(cat "$work/status")"; exit 1; }

# Suspended, the terminal is as before; continued, the program takes it again and redraws.
start_run
pid="$(program_pid)"
kill -TSTP "$pid"
for _ in $(seq 100); do
  [ -s "$work/stopped" ] && break
  sleep 0.1
done
[ -s "$work/stopped" ] || { echo "SIGTSTP: the program did not stop"; exit 1; }
cmp -s "$work/before" "$work/stopped" ||
  { echo "SIGTSTP: the terminal was left changed: $(cat "$work/stopped")"; exit 1; }
tmx capture-pane -p -t t >"$work/pane"
! grep -qF "f2:Textmode" "$work/pane" || { echo "SIGTSTP: the screen was not left"; exit 1; }
touch "$work/resume"
wait_for "f2:Textmode"
echo "SIGTSTP and SIGCONT: settings whole while stopped, screen drawn again after"
kill -TERM "$pid"
end_of_run "SIGTERM"

for signal in INT HUP SEGV; do
  start_run
  kill -"$signal" "$(program_pid)"
  end_of_run "SIG$signal"
done
echo "terminal backend in tmux: all good"
