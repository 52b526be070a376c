#!/usr/bin/env bash
# Start-up time and memory of Cardolino! in a real X server (Xvfb).
#
#   tools/startup-bench.sh [path/to/cardolino] [runs]
#
# Each run uses a fresh home folder and starts the program twice:
#  1. a first start: the time from launch until the game list window is
#     mapped; the tip of the day is closed, Klondike opened from the list
#     (arrow keys and Return) and the program ended with SIGTERM, which saves
#     the game;
#  2. a second start: the time from launch until the restored Klondike window
#     is mapped, and the resident memory (VmRSS, with the peak VmHWM) once
#     Klondike is open and settled.
# Times are taken by polling the X server every few milliseconds, so they are
# good to about 5 ms. Targets: list window within 150 ms, restored Klondike
# within 250 ms, at most 60 MB resident with Klondike open.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$here/build/release/bin/cardolino}"
runs="${2:-5}"
settle="${SETTLE_SECONDS:-1}"  # how long Klondike runs before its memory is read

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (tools/setup-deps.sh installs it)" >&2; exit 1; }
done
[ -x "$bin" ] || { echo "no program at $bin (make build makes it)" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/cardolino-bench-XXXXXX")"
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 300); do
  [ -s "$work/display" ] && break
  sleep 0.01
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Polls until a visible window's name matches; prints its id. Fails after 20 s
# or when the program has ended.
wait_window() {
  local pattern="$1" deadline=$(( $(now_ms) + 20000 )) id
  while :; do
    id="$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1)" || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$app_pid" 2>/dev/null || { echo "the program ended" >&2; return 1; }
    [ "$(now_ms)" -lt "$deadline" ] || { echo "no window matching $pattern" >&2; return 1; }
  done
}

# Starts the program with the run's home folder; sets app_pid and t0.
launch() {
  local home="$1"
  t0=$(now_ms)
  env -u QT_QPA_PLATFORM -u DBUS_SESSION_BUS_ADDRESS \
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state" XDG_RUNTIME_DIR="$home/runtime" \
    "$bin" >>"$work/program.log" 2>&1 &
  app_pid=$!
}

quit() {
  kill -TERM "$app_pid"
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq 0 ] || { echo "the program ended with status $status" >&2; exit 1; }
}

status_kb() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$app_pid/status"; }

list_times=()
restore_times=()
rss_kb=()
printf '%-4s %12s %16s %12s %12s\n' run "list (ms)" "Klondike (ms)" "RSS (MB)" "peak (MB)"
for run in $(seq "$runs"); do
  home="$work/home$run"
  mkdir -p "$home/runtime"
  chmod 700 "$home/runtime"

  launch "$home"
  list=$(wait_window '^Cardolino!$')
  list_ms=$(( $(now_ms) - t0 ))
  # The tip of the day takes the focus when it shows: close it first.
  tip=$(wait_window '^Tip of the Day')
  xdotool windowfocus --sync "$tip"
  xdotool key Escape
  xdotool windowfocus --sync "$list"
  xdotool key --delay 20 Home $(printf 'Down %.0s' $(seq 16)) Return
  wait_window '^Klondike' >/dev/null
  quit
  grep -q '^LastGame=16' "$home/.config/com.vantorel.cardolino.ini" ||
    { echo "Klondike was not kept as the last game" >&2; exit 1; }

  launch "$home"
  wait_window '^Klondike' >/dev/null
  restore_ms=$(( $(now_ms) - t0 ))
  sleep "$settle"
  rss=$(status_kb VmRSS)
  hwm=$(status_kb VmHWM)
  quit

  list_times+=("$list_ms")
  restore_times+=("$restore_ms")
  rss_kb+=("$rss")
  awk -v r="$run" -v l="$list_ms" -v k="$restore_ms" -v rss="$rss" -v hwm="$hwm" \
    'BEGIN { printf "%-4s %12d %16d %12.1f %12.1f\n", r, l, k, rss / 1024, hwm / 1024 }'
done

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t) ? "within target" : "OVER TARGET" }'; }

list_median=$(median "${list_times[@]}")
restore_median=$(median "${restore_times[@]}")
rss_median_mb=$(awk -v kb="$(median "${rss_kb[@]}")" 'BEGIN { printf "%.1f", kb / 1024 }')
echo
printf 'median list window mapped:      %6s ms  (target 150 ms: %s)\n' "$list_median" "$(verdict "$list_median" 150)"
printf 'median restored Klondike mapped: %5s ms  (target 250 ms: %s)\n' "$restore_median" "$(verdict "$restore_median" 250)"
printf 'median resident with Klondike:  %6s MB  (target 60 MB: %s)\n' "$rss_median_mb" "$(verdict "$rss_median_mb" 60)"
