#!/usr/bin/env bash
# A battle from entry to exit with the built-in player on a fresh data folder: the chest is
# opened, its first fixed reward is taken and saved, and the portal leads to the run map.
set -euo pipefail
exe="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
export SDL_AUDIODRIVER=dummy
"$exe" --headless --scene Battle --autoplay --seconds 150 --seed 3 --data-dir "$dir/data" --trace "$dir/trace" \
  --log "$dir/log" >"$dir/out" 2>"$dir/err" || { echo "the game failed"; tail -n 30 "$dir/err"; exit 1; }
last="$(grep ' scene ' "$dir/trace" | tail -n 1)"
[[ "$last" == *" scene Roadmap" ]] || { echo "the last scene is not Roadmap: $last"; cat "$dir/out"; exit 1; }
[ "$(cat "$dir/data/ChestData.json")" = '{"numOfCollected":1}' ] || { echo "chest counter: $(cat "$dir/data/ChestData.json")"; exit 1; }
grep -q '{"instanceID":38621}' "$dir/data/heroStatsROD.json" || { echo "the sword is not in the saved run"; exit 1; }
# The chest's three file lines, one after the other.
awk 'p2 == "No Json to load" && p1 == "Json ChestData is created" && $0 == "Json ChestData is loaded" { ok = 1 }
     { p2 = p1; p1 = $0 } END { exit !ok }' "$dir/log" || { echo "the chest's three file lines are not in order"; cat "$dir/log"; exit 1; }
echo "exit: 1 passed, 0 failed"
