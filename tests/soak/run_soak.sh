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
# Battles run to the exit, and the chests drop their fixed rewards in order before random ones.
grep -Eq "left through the portal [1-9]" <<<"$report" || { echo "no battle was left through the portal"; exit 1; }
drops="$(grep '^soak: chest openings' "$dir/out")" || { echo "no chest report"; exit 1; }
echo "$drops"
fixed=("Iron Sword" "Wanderer's Helmet" "Pot of Linden Honey (consumable)" "Wanderer's Armour" "Wanderer's Boots"
       "Wanderer's Gloves" "Oak Shield")
openings="$(sed -E 's/^soak: chest openings ([0-9]+).*/\1/' <<<"$drops")"
for ((i = 0; i < openings && i < 7; i++)); do
  grep -qF "#$((i + 1)) ${fixed[$i]}" <<<"$drops" || { echo "opening $((i + 1)) did not drop ${fixed[$i]}"; exit 1; }
done
counter="$(cat "$dir/data/ChestData.json")"
expected="{\"numOfCollected\":$((openings < 7 ? openings : 7))}"
[ "$counter" = "$expected" ] || { echo "chest counter reads $counter, not $expected"; exit 1; }
if grep -q "ERROR: AddressSanitizer\|runtime error:\|ERROR: LeakSanitizer" "$dir/err"; then
  echo "sanitizer report"; grep -m5 -A5 "Sanitizer\|runtime error" "$dir/err"; exit 1
fi
echo "soak: 1 passed, 0 failed"
