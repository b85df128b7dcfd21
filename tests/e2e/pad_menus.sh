#!/usr/bin/env bash
# Drives every menu with a gamepad alone, headless: the title, the hub, the run map, a battle's
# pause menu and its settings, and back to the title. Reads the scenes from the trace and the
# changed setting from the settings file.
# Usage: pad_menus.sh <path to the sevenstep executable>
set -uo pipefail
exe="$1"
here="$(cd "$(dirname "$0")" && pwd)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() {
  echo "pad_menus: FAILED: $*"
  for f in log trace; do [ -f "$dir/$f" ] && { echo "--- $f"; tail -n 40 "$dir/$f"; }; done
  exit 1
}
mkdir -p "$dir/data"
SDL_AUDIODRIVER=dummy "$exe" --headless --data-dir "$dir/data" --seconds 34 --seed 7 \
  --input "$here/pad_menus.input" --log "$dir/log" --trace "$dir/trace" >"$dir/out" 2>&1 ||
  { cat "$dir/out"; fail "the game exited with $?"; }
scenes="$(grep -E '^[0-9.]+ scene ' "$dir/trace" | awk '{print $3}' | tr '\n' ' ')"
[ "$scenes" = "MainMenu Menu Roadmap LoadingScreen Battle MainMenu " ] || fail "scenes: $scenes"
grep -q "Game paused" "$dir/log" || fail "Start did not pause the battle"
grep -q '"musicVolume": 1' "$dir/data/Settings.json" 2>/dev/null || fail "the music setting was not changed and saved"
echo "pad_menus: passed ($scenes)"
