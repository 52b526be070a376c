#!/usr/bin/env bash
# Start-up time, memory and idle cost of Cardolino! in a real X server (Xvfb),
# measured against a bare Qt 6 window (tools/barewindow: a QMainWindow with a
# label, built beside the program) started in the same X server between the
# program's own starts. Every figure is then also given as a ratio of the bare
# window's figure of the same run, which holds on a busy machine where the
# milliseconds do not.
#
#   tools/startup-bench.sh [path/to/cardolino] [runs]
#
# Each run:
#  - starts the bare window: the time from launch until it is mapped, and its
#    resident memory (VmRSS) once it has been shown for SETTLE_SECONDS;
#  - starts the program in three fresh home folders (small cards, large cards,
#    the card size the screen picks): the time from launch until the game list
#    window is mapped; the tip of the day is closed, Klondike (Double Yukon in
#    the third) opened from the list with the arrow keys and Return, and the
#    program ended with SIGTERM, which saves the game;
#  - starts the bare window again, then the program in each home once more:
#    the time from launch until the restored game window is mapped, and with
#    Klondike the resident memory once it has been shown for SETTLE_SECONDS;
#  - in the first run only, the CPU time the program uses while it sits idle
#    with Klondike, then Double Yukon, open (IDLE_SECONDS, after the settle).
# A run's bare figure is the median of its three bare starts, its list figure
# the median of its three first starts, its Klondike time the median of the
# small and large card starts. Times are taken by polling the X server every
# few milliseconds, so they are good to about 5 ms. Targets: list window at
# most 1.3x the bare window, restored game window at most 1.5x, resident
# memory with Klondike open at most 1.6x, idle CPU time about zero (at most
# 1 ms for each idle second).
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$here/build/release/bin/cardolino}"
runs="${2:-4}"
settle="${SETTLE_SECONDS:-1}"    # how long a window is shown before its memory is read
idle="${IDLE_SECONDS:-20}"       # how long the idle program's CPU time is counted
bare="$(dirname "$bin")/cardolino-barewindow"

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (tools/setup-deps.sh installs it)" >&2; exit 1; }
done
[ -x "$bin" ] || { echo "no program at $bin (make build makes it)" >&2; exit 1; }
[ -x "$bare" ] || { echo "no bare window at $bare (the cardolino-barewindow target makes it)" >&2; exit 1; }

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

# Starts a program with a home folder of its own; sets app_pid and t0.
launch() {
  local home="$1" program="$2"
  mkdir -p "$home/runtime"
  chmod 700 "$home/runtime"
  t0=$(now_ms)
  env -u QT_QPA_PLATFORM -u DBUS_SESSION_BUS_ADDRESS \
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state" XDG_RUNTIME_DIR="$home/runtime" \
    "$program" >>"$work/program.log" 2>&1 &
  app_pid=$!
}

# Ends the program with SIGTERM; it must end with status 0 (it saves first).
quit() {
  kill -TERM "$app_pid"
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq 0 ] || { echo "the program ended with status $status (see $work/program.log)" >&2; exit 1; }
}

status_kb() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$app_pid/status"; }
# User and system CPU time of the program so far, in milliseconds.
cpu_ms() {
  local ticks
  ticks=$(awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$app_pid/stat")
  echo $(( ticks * 1000 / $(getconf CLK_TCK) ))
}

# The bare window: sets bare_ms (launch to mapped) and bare_kb (resident).
bare_start() {
  launch "$work/bare" "$bare"
  wait_window '^Bare Qt Window$' >/dev/null
  bare_ms=$(( $(now_ms) - t0 ))
  sleep "$settle"
  bare_kb=$(status_kb VmRSS)
  kill -TERM "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}

# A first start in a fresh home: sets list_ms (launch to the list window
# mapped), then opens the game of that list row and quits, which keeps it as
# the last game.
first_start() {
  local home="$1" card_size="$2" row="$3" title="$4"
  mkdir -p "$home/.config"
  [ -n "$card_size" ] && printf '[Preferences]\nCardSize=%s\n' "$card_size" >"$home/.config/com.vantorel.cardolino.ini"
  launch "$home" "$bin"
  local list tip
  list=$(wait_window '^Cardolino!$')
  list_ms=$(( $(now_ms) - t0 ))
  # The tip of the day takes the focus when it shows: close it first.
  tip=$(wait_window '^Tip of the Day')
  xdotool windowfocus --sync "$tip"
  xdotool key Escape
  xdotool windowfocus --sync "$list"
  xdotool key --delay 20 Home $([ "$row" -gt 0 ] && printf 'Down %.0s' $(seq "$row")) Return
  wait_window "^$title" >/dev/null
  quit
  grep -q "^LastGame=$row\$" "$home/.config/com.vantorel.cardolino.ini" ||
    { echo "$title was not kept as the last game" >&2; exit 1; }
}

# A second start: sets game_ms (launch to the restored game window mapped),
# game_kb (resident once shown for the settle time) and, when asked, idle_ms
# (CPU time over the idle time after that).
second_start() {
  local home="$1" title="$2" count_idle="$3"
  launch "$home" "$bin"
  wait_window "^$title" >/dev/null
  game_ms=$(( $(now_ms) - t0 ))
  sleep "$settle"
  game_kb=$(status_kb VmRSS)
  idle_ms=""
  if [ "$count_idle" = 1 ]; then
    local before
    before=$(cpu_ms)
    sleep "$idle"
    idle_ms=$(( $(cpu_ms) - before ))
  fi
  quit
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }
mb() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }
verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t) ? "within target" : "OVER TARGET" }'; }

list_r=() klondike_r=() dyukon_r=() small_r=() large_r=()
bare_ms_all=() bare_kb_all=() list_all=() klondike_all=() dyukon_all=() small_all=() large_all=()
idle_klondike="" idle_dyukon=""
printf '%-4s %9s %9s %10s %10s %11s %11s %11s\n' run "bare ms" "list ms" "Klondike" "D. Yukon" "bare MB" "small MB" "large MB"
for run in $(seq "$runs"); do
  small_home="$work/run$run-small" large_home="$work/run$run-large" dy_home="$work/run$run-dyukon"
  count=$([ "$run" -eq 1 ] && echo 1 || echo 0)
  bare_start; b1_ms=$bare_ms b1_kb=$bare_kb
  first_start "$small_home" 0 16 Klondike; l1=$list_ms
  first_start "$large_home" 1 16 Klondike; l2=$list_ms
  first_start "$dy_home" "" 8 "Double Yukon"; l3=$list_ms
  bare_start; b2_ms=$bare_ms b2_kb=$bare_kb
  second_start "$small_home" Klondike "$count"; k_ms=$game_ms k_kb=$game_kb k_cpu=$idle_ms
  second_start "$large_home" Klondike 0; kl_ms=$game_ms kl_kb=$game_kb
  second_start "$dy_home" "Double Yukon" "$count"; dy_ms=$game_ms dy_cpu=$idle_ms
  bare_start; b3_ms=$bare_ms b3_kb=$bare_kb
  if [ "$run" -eq 1 ]; then idle_klondike=$k_cpu idle_dyukon=$dy_cpu; fi

  b_ms=$(median "$b1_ms" "$b2_ms" "$b3_ms")
  b_kb=$(median "$b1_kb" "$b2_kb" "$b3_kb")
  l_ms=$(median "$l1" "$l2" "$l3")
  restore_ms=$(median "$k_ms" "$kl_ms")
  bare_ms_all+=("$b_ms") bare_kb_all+=("$b_kb")
  list_all+=("$l_ms") klondike_all+=("$restore_ms") dyukon_all+=("$dy_ms") small_all+=("$k_kb") large_all+=("$kl_kb")
  list_r+=("$(ratio "$l_ms" "$b_ms")") klondike_r+=("$(ratio "$restore_ms" "$b_ms")") dyukon_r+=("$(ratio "$dy_ms" "$b_ms")")
  small_r+=("$(ratio "$k_kb" "$b_kb")") large_r+=("$(ratio "$kl_kb" "$b_kb")")
  printf '%-4s %9s %9s %10s %10s %11s %11s %11s\n' "$run" "$b_ms" "$l_ms" "$restore_ms" "$dy_ms" \
    "$(mb "$b_kb")" "$(mb "$k_kb")" "$(mb "$kl_kb")"
  printf '%-4s %9s %9s %10s %10s %11s %11s %11s\n' "" "ratio" "${list_r[-1]}x" "${klondike_r[-1]}x" \
    "${dyukon_r[-1]}x" "" "${small_r[-1]}x" "${large_r[-1]}x"
done

echo
echo "Medians over $runs runs (the ratio is the median of each run's own ratio):"
report() {  # label, figure, unit, ratios..., target
  local label="$1" figure="$2" unit="$3" target="$4"
  shift 4
  local r
  r=$(median "$@")
  printf '  %-34s %8s %-3s %5sx the bare window  (target %sx: %s)\n' "$label" "$figure" "$unit" "$r" "$target" "$(verdict "$r" "$target")"
}
printf '  %-34s %8s ms, %s MB resident\n' "bare Qt 6 window mapped" "$(median "${bare_ms_all[@]}")" "$(mb "$(median "${bare_kb_all[@]}")")"
report "list window mapped" "$(median "${list_all[@]}")" ms 1.3 "${list_r[@]}"
report "restored Klondike mapped" "$(median "${klondike_all[@]}")" ms 1.5 "${klondike_r[@]}"
report "restored Double Yukon mapped" "$(median "${dyukon_all[@]}")" ms 1.5 "${dyukon_r[@]}"
report "resident, Klondike, small cards" "$(mb "$(median "${small_all[@]}")")" MB 1.6 "${small_r[@]}"
report "resident, Klondike, large cards" "$(mb "$(median "${large_all[@]}")")" MB 1.6 "${large_r[@]}"
printf '  %-34s %8s ms (Klondike), %s ms (Double Yukon)  (target about 0: %s)\n' "CPU time over ${idle} s idle" \
  "$idle_klondike" "$idle_dyukon" "$(verdict "$(( idle_klondike > idle_dyukon ? idle_klondike : idle_dyukon ))" $(( idle * 1 )))"
