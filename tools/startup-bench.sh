#!/usr/bin/env bash
# Start-up time, memory and idle cost of Cardolino! in a real X server (Xvfb),
# measured against a bare Qt 6 window (tools/barewindow: a QMainWindow with a
# label, built beside the program) started in the same X server between the
# program's own starts. Every figure is also given as a ratio of the bare
# window's figure of the same run, which holds on a busy machine where the
# milliseconds do not.
#
#   tools/startup-bench.sh [path/to/cardolino] [runs]
#
# Two times are taken of every start, both by tools/paintwatch, which the X
# server tells of each window mapped and of every drawing into it: from the
# launch until the window is mapped, and until it is first painted (the
# program's first frame reaching the server: the table of a game, the list).
#
# Before the runs, one home folder is made for each of the games below at
# each card size: a first start opens the game from the list and ends with
# SIGTERM, which saves it. Each run then:
#  - starts the bare window: its map and paint times, and its resident memory
#    (VmRSS) once it has been shown for SETTLE_SECONDS;
#  - starts the program twice in a fresh home (small and large cards): the
#    game list's map and paint times, and its resident memory once shown for
#    SETTLE_SECONDS;
#  - starts the program in each game's home, alternating the card sizes: the
#    restored game window's map and paint times, and its resident memory once
#    shown for SETTLE_SECONDS;
#  - starts the bare window again between these, four times in all; a run's
#    bare figure is the median of its four.
# After the runs, once:
#  - the CPU time the program uses while it sits idle with Klondike, then
#    Double Yukon, open (IDLE_SECONDS, after the settle);
#  - memory growth: in a fresh home with small cards, the resident memory
#    with Klondike open, then again after the whole list has been browsed row
#    by row and ten other games opened from it in turn.
# Each figure reported is the median over the runs of that run's ratio.
# Targets: the list mapped within 1.2x the bare window; every restored game
# mapped within 1.3x and painted within 1.6x; resident memory with a game
# open within 1.5x; growth under 2 MB; idle CPU time about zero (at most 1 ms
# for each idle second).
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$here/build/release/bin/cardolino}"
runs="${2:-5}"
settle="${SETTLE_SECONDS:-1}"    # how long a window is shown before its memory is read
idle="${IDLE_SECONDS:-20}"       # how long the idle program's CPU time is counted
bare="$(dirname "$bin")/cardolino-barewindow"
watcher="$(dirname "$bin")/cardolino-paintwatch"

# The restored games: title, list row.
games=("Klondike:16" "Double Yukon:8" "Spider:28" "FreeCell:12" "Pyramid:20" "Montana:18")
# The games opened one after another by the growth check: row, title.
growth_games=("0:Aces Up" "2:Baker's Dozen" "5:Canfield" "8:Double Yukon" "12:FreeCell" "14:Golf"
              "18:Montana" "20:Pyramid" "24:Scorpion" "28:Spider")

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (tools/setup-deps.sh installs it)" >&2; exit 1; }
done
[ -x "$bin" ] || { echo "no program at $bin (make build makes it)" >&2; exit 1; }
[ -x "$bare" ] || { echo "no bare window at $bare (the cardolino-barewindow target makes it)" >&2; exit 1; }
[ -x "$watcher" ] || { echo "no watcher at $watcher (the cardolino-paintwatch target makes it)" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/cardolino-bench-XXXXXX")"
xvfb_pid=""
watch_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null || true
  [ -n "$watch_pid" ] && kill "$watch_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  [ -n "${KEEP_BENCH:-}" ] && { echo "kept $work" >&2; return; }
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

"$watcher" >"$work/paint.log" 2>"$work/watcher.err" &
watch_pid=$!
for _ in $(seq 500); do
  grep -q '^ready$' "$work/paint.log" 2>/dev/null && break
  sleep 0.01
done
grep -q '^ready$' "$work/paint.log" || { echo "the watcher did not start (see $work/watcher.err)" >&2; exit 1; }

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Waits until the watcher has seen a window whose name matches the pattern
# mapped (kind map) or painted (kind paint) since the launch; prints the time
# from the launch in ms and the window's id. Fails after 20 s or when the
# program has ended.
wait_event() {
  local kind="$1" pattern="$2" deadline=$(( $(now_ms) + 20000 )) found
  while :; do
    found=$(awk -v kind="$kind" -v since="$t0" -v pattern="$pattern" '
      $1 == kind && $2 >= since { name = $0; sub(/^[^ ]+ [^ ]+ [^ ]+ /, "", name)
                                  if (name ~ pattern) { print $2 - since, $3; exit } }' "$work/paint.log")
    [ -n "$found" ] && { echo "$found"; return 0; }
    kill -0 "$app_pid" 2>/dev/null || { echo "the program ended" >&2; return 1; }
    [ "$(now_ms)" -lt "$deadline" ] || { echo "no window matching $pattern was seen ($kind)" >&2; return 1; }
    sleep 0.005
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

# The map and paint times of the window matching the pattern: sets map_ms,
# paint_ms and win (its id).
map_and_paint() {
  local found
  found=$(wait_event map "$1")
  map_ms=${found% *}
  found=$(wait_event paint "$1")
  paint_ms=${found% *} win=${found#* }
}

# The bare window: sets bare_map, bare_paint and bare_kb.
bare_start() {
  launch "$work/bare" "$bare"
  map_and_paint '^Bare Qt Window$'
  bare_map=$map_ms bare_paint=$paint_ms
  sleep "$settle"
  bare_kb=$(status_kb VmRSS)
  kill -TERM "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}

# Closes the tip of the day, which takes the focus when it shows.
close_tip() {
  local tip
  tip=$(wait_event map '^Tip of the Day')
  xdotool windowfocus --sync "${tip#* }"
  xdotool key Escape
}

# Opens the game of a list row from the list window (its id) and waits for
# the game's window.
open_from_list() {
  local list="$1" row="$2" title="$3"
  xdotool windowfocus --sync "$list"
  xdotool key --delay 20 Home $([ "$row" -gt 0 ] && printf 'Down %.0s' $(seq "$row")) Return
  wait_event map "^$title( \\(| —|\$)" >/dev/null
}

# A home folder with the given card size (0 small, 1 large).
new_home() {
  local home="$1" card_size="$2"
  mkdir -p "$home/.config"
  printf '[Preferences]\nCardSize=%s\n' "$card_size" >"$home/.config/com.vantorel.cardolino.ini"
}

# A first start in a fresh home: the list's map and paint times (list_map,
# list_paint); with a row, opens that game and quits, which keeps it as the
# last game; without one, the resident memory with the list (and the tip)
# shown for the settle time (list_kb), then quits.
first_start() {
  local home="$1" card_size="$2" row="${3:-}" title="${4:-}"
  new_home "$home" "$card_size"
  launch "$home" "$bin"
  map_and_paint '^Cardolino!$'
  list_map=$map_ms list_paint=$paint_ms
  local list=$win
  if [ -z "$row" ]; then
    sleep "$settle"
    list_kb=$(status_kb VmRSS)
  fi
  close_tip
  if [ -n "$row" ]; then
    open_from_list "$list" "$row" "$title"
    quit
    grep -q "^LastGame=$row\$" "$home/.config/com.vantorel.cardolino.ini" ||
      { echo "$title was not kept as the last game" >&2; exit 1; }
  else
    quit
  fi
}

# A restored start: sets game_map, game_paint and game_kb (resident once
# shown for the settle time).
second_start() {
  local home="$1" title="$2"
  launch "$home" "$bin"
  map_and_paint "^$title( \\(| —|\$)"
  game_map=$map_ms game_paint=$paint_ms
  sleep "$settle"
  game_kb=$(status_kb VmRSS)
  quit
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }
mb() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }
verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t) ? "within target" : "OVER TARGET" }'; }

# Figures are kept in files under $work/fig, one value a line, by name.
mkdir -p "$work/fig"
keep() { echo "$2" >>"$work/fig/$1"; }
values() { cat "$work/fig/$1"; }

echo "Setting up a saved game of each of ${#games[@]} games at both card sizes..."
for size in 0 1; do
  for entry in "${games[@]}"; do
    first_start "$work/home-${entry##*:}-$size" "$size" "${entry##*:}" "${entry%:*}"
  done
done

for run in $(seq "$runs"); do
  bare_maps=() bare_paints=() bare_kbs=()
  bare_sample() { bare_start; bare_maps+=("$bare_map") bare_paints+=("$bare_paint") bare_kbs+=("$bare_kb"); }
  bare_sample
  first_start "$work/list$run-0" 0; l_maps=("$list_map") l_paints=("$list_paint") l_kbs=("$list_kb")
  first_start "$work/list$run-1" 1; l_maps+=("$list_map") l_paints+=("$list_paint") l_kbs+=("$list_kb")
  bare_sample
  declare -A g_map=() g_paint=() g_kb=()
  half=$(( ${#games[@]} / 2 ))
  for i in "${!games[@]}"; do
    [ "$i" -eq "$half" ] && bare_sample
    entry=${games[$i]}
    for size in 0 1; do
      second_start "$work/home-${entry##*:}-$size" "${entry%:*}"
      g_map[$i-$size]=$game_map g_paint[$i-$size]=$game_paint g_kb[$i-$size]=$game_kb
    done
  done
  bare_sample
  b_map=$(median "${bare_maps[@]}") b_paint=$(median "${bare_paints[@]}") b_kb=$(median "${bare_kbs[@]}")
  keep bare_map "$b_map"; keep bare_paint "$b_paint"; keep bare_kb "$b_kb"
  l_map=$(median "${l_maps[@]}") l_paint=$(median "${l_paints[@]}") l_kb=$(median "${l_kbs[@]}")
  keep list_map "$l_map"; keep list_paint "$l_paint"; keep list_kb "$l_kb"; keep list_kb_r "$(ratio "$l_kb" "$b_kb")"
  keep list_map_r "$(ratio "$l_map" "$b_map")"; keep list_paint_r "$(ratio "$l_paint" "$b_paint")"
  line="run $run: bare ${b_map}/${b_paint} ms $(mb "$b_kb") MB; list ${l_map}/${l_paint} ms"
  for i in "${!games[@]}"; do
    for size in 0 1; do
      k="$i-$size"
      keep "map_$k" "${g_map[$k]}"; keep "paint_$k" "${g_paint[$k]}"; keep "kb_$k" "${g_kb[$k]}"
      keep "map_r_$k" "$(ratio "${g_map[$k]}" "$b_map")"
      keep "paint_r_$k" "$(ratio "${g_paint[$k]}" "$b_paint")"
      keep "kb_r_$k" "$(ratio "${g_kb[$k]}" "$b_kb")"
    done
    line+="; ${games[$i]%:*} ${g_map[$i-0]}/${g_paint[$i-0]}, ${g_map[$i-1]}/${g_paint[$i-1]} ms"
  done
  echo "$line"
  unset g_map g_paint g_kb
done

# Idle CPU time with a game open.
idle_cpu() {
  local home="$1" title="$2" before
  launch "$home" "$bin"
  wait_event paint "^$title( \\(| —|\$)" >/dev/null
  sleep "$settle"
  before=$(cpu_ms)
  sleep "$idle"
  idle_ms=$(( $(cpu_ms) - before ))
  quit
}
idle_cpu "$work/home-16-0" Klondike; idle_klondike=$idle_ms
idle_cpu "$work/home-8-0" "Double Yukon"; idle_dyukon=$idle_ms

# Memory growth over the list and ten games.
home="$work/growth"
new_home "$home" 0
launch "$home" "$bin"
list=$(wait_event map '^Cardolino!$'); list=${list#* }
close_tip
open_from_list "$list" 16 Klondike
sleep "$settle"
growth_before=$(status_kb VmRSS)
xdotool windowfocus --sync "$list"
xdotool key Home
xdotool key --delay 60 $(printf 'Down %.0s' $(seq 29))
for entry in "${growth_games[@]}"; do
  open_from_list "$list" "${entry%%:*}" "${entry#*:}"
done
sleep "$settle"
growth_after=$(status_kb VmRSS)
quit
growth_kb=$(( growth_after - growth_before ))

echo
echo "Medians over $runs runs (each ratio is the median of the runs' own ratios to the bare window):"
report() {  # label, figure, unit, target, ratios...
  local label="$1" figure="$2" unit="$3" target="$4"
  shift 4
  local r
  r=$(median "$@")
  printf '  %-40s %8s %-3s %5sx  (target %sx: %s)\n' "$label" "$figure" "$unit" "$r" "$target" "$(verdict "$r" "$target")"
}
printf '  %-40s %8s ms mapped, %s ms painted, %s MB resident\n' "bare Qt 6 window" "$(median $(values bare_map))" \
  "$(median $(values bare_paint))" "$(mb "$(median $(values bare_kb))")"
report "list window mapped" "$(median $(values list_map))" ms 1.2 $(values list_map_r)
report "list window painted" "$(median $(values list_paint))" ms - $(values list_paint_r) | sed 's/(target -x: [^)]*)//'
report "list window resident" "$(mb "$(median $(values list_kb))")" MB - $(values list_kb_r) | sed 's/(target -x: [^)]*)//'
for i in "${!games[@]}"; do
  for size in 0 1; do
    k="$i-$size" label="${games[$i]%:*}, $([ "$size" = 0 ] && echo small || echo large) cards"
    report "$label mapped" "$(median $(values "map_$k"))" ms 1.3 $(values "map_r_$k")
    report "$label painted" "$(median $(values "paint_$k"))" ms 1.6 $(values "paint_r_$k")
    report "$label resident" "$(mb "$(median $(values "kb_$k"))")" MB 1.5 $(values "kb_r_$k")
  done
done
printf '  %-40s %8s MB (%s MB to %s MB; target under 2 MB: %s)\n' "growth over the list and ten games" \
  "$(mb "$growth_kb")" "$(mb "$growth_before")" "$(mb "$growth_after")" \
  "$(awk -v g="$growth_kb" 'BEGIN { print (g < 2048) ? "within target" : "OVER TARGET" }')"
printf '  %-40s %8s ms (Klondike), %s ms (Double Yukon)  (target about 0: %s)\n' "CPU time over ${idle} s idle" \
  "$idle_klondike" "$idle_dyukon" "$(verdict "$(( idle_klondike > idle_dyukon ? idle_klondike : idle_dyukon ))" $(( idle * 1 )))"
