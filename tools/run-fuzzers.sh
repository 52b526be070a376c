#!/usr/bin/env bash
# Runs every fuzz target in the given folder for a bounded time each.
set -euo pipefail
bindir=$1
seconds=${2:-60}
shopt -s nullglob
status=0
for f in "$bindir"/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  corpus=$(mktemp -d)
  echo "== fuzzing $name for ${seconds}s"
  if ! HOME="$corpus" "$f" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 "$corpus" > "$corpus/log" 2>&1; then
    tail -n 60 "$corpus/log"
    status=1
  else
    grep -E '^(#[0-9]+ +DONE|Done )' "$corpus/log" | tail -n 1 || true
  fi
  rm -rf "$corpus"
done
exit $status
