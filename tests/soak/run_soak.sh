#!/usr/bin/env bash
# Battles back to back in one process with the built-in player: every battle ends (cleared,
# lost or given up), the sanitizers stay quiet, and every save file reads afterwards.
# usage: run_soak.sh EXE [BATTLES]   (the full soak is 200 battles)
set -euo pipefail
exe="$1"
battles="${2:-8}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
export SDL_AUDIODRIVER=dummy
"$exe" --headless --autoplay --soak "$battles" --seed 5 --data-dir "$dir/data" >"$dir/out" 2>"$dir/err" || {
  echo "the game failed"; tail -n 30 "$dir/err"; exit 1; }
report="$(grep '^soak:' "$dir/out")" || { echo "no soak report"; cat "$dir/out"; exit 1; }
echo "$report"
grep -q "battles $battles," <<<"$report" || { echo "not every battle was played"; exit 1; }
grep -q "unreadable 0" <<<"$report" || { echo "a save file does not read"; exit 1; }
if grep -q "ERROR: AddressSanitizer\|runtime error:\|ERROR: LeakSanitizer" "$dir/err"; then
  echo "sanitizer report"; grep -m5 -A5 "Sanitizer\|runtime error" "$dir/err"; exit 1
fi
echo "soak: 1 passed, 0 failed"
