#!/usr/bin/env bash
# The game in a real window on a display of its own (Xvfb): the window carries the game's icon for a taskbar, and a
# second game started on the same data folder says why in a message box, since from a desktop's menu it has no
# terminal; without a display it says so in the terminal alone, and ends at once. The terminal has nothing but what a
# player can act on, and the details go to the log file.
#
#   desktop_window.sh GAME_PROGRAM
set -euo pipefail
game=$1
if [ -z "${JORVEL_ON_XVFB:-}" ]; then
  exec env JORVEL_ON_XVFB=1 xvfb-run -a -s "-screen 0 1280x1280x24" "$0" "$@"
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  wait 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export ALSOFT_DRIVERS=null

# The ids of the top windows named Jorvel.
windows() { xwininfo -root -children | awk '/"Jorvel"/ {print $1}'; }

# Waits up to a minute for the number of Jorvel windows to reach $1.
await_windows() {
  for _ in $(seq 600); do
    [ "$(windows | wc -l)" -ge "$1" ] && return
    sleep 0.1
  done
  echo "no window came: $(xwininfo -root -children | tail -n +6)"
  exit 1
}

"$game" --data-dir "$work/data" --mute > "$work/first.log" 2>&1 &
pids+=($!)
await_windows 1
first=$(windows)
# Its first two numbers, the size. It is given just after the window opens.
for _ in $(seq 100); do
  icon=$(xprop -id "$first" -len 8 _NET_WM_ICON)
  [[ $icon == *"Icon (256 x 256)"* ]] && break
  sleep 0.1
done
[[ $icon == *"Icon (256 x 256)"* ]] || {
  echo "the window has no icon: $icon"
  exit 1
}

status=0
env -u DISPLAY timeout 30 "$game" --data-dir "$work/data" --mute 2> "$work/headless.log" || status=$?
[ "$status" = 2 ] && grep -q 'already running' "$work/headless.log" || {
  echo "without a display, the second game ended with $status: $(cat "$work/headless.log")"
  exit 1
}

"$game" --data-dir "$work/data" --mute 2> "$work/second.log" &
second=$!
pids+=("$second")
await_windows 2
kill -0 "$second" || {
  echo "the second game showed no box: $(cat "$work/second.log")"
  exit 1
}
grep -q 'already running' "$work/second.log"
# The first game's terminal had only what a player can act on; its details are in its log file, which the second game
# left alone.
if grep ' info: ' "$work/first.log"; then
  echo "the terminal had the log's details"
  exit 1
fi
grep -q "info: The window's frames wait for the display" "$work/data/Logs/jorvel.log" || {
  echo "the log file lacks the window's details: $(cat "$work/data/Logs/jorvel.log")"
  exit 1
}
echo "the window has the icon, and the second game said why in a box"
