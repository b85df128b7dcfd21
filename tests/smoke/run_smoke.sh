#!/usr/bin/env bash
# Runs the real executable headless on the Sandbox: an empty data folder logs "No Json to load"
# once for each of the hero's four files and dumps the hero with its bars; saved files load with their values; a temporary file
# left by an interrupted save is removed at start-up; without its content the game refuses to
# start and says why.
set -euo pipefail
exe="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
export SDL_AUDIODRIVER=dummy

"$exe" --headless --scene Sandbox --data-dir "$dir/data" --seconds 1 --log "$dir/log" --dump "$dir/dump.json" \
  --trace "$dir/trace" --screenshot "$dir/shots" >/dev/null 2>"$dir/err"
[ "$(grep -c '^No Json to load$' "$dir/log")" = 4 ] || { echo "expected four 'No Json to load'"; cat "$dir/log"; exit 1; }
grep -q '"text": "300/ 300"' "$dir/dump.json" || { echo "health label is not 300/ 300"; exit 1; }
grep -q '"text": "100/ 100"' "$dir/dump.json" || { echo "stamina label is not 100/ 100"; exit 1; }
grep -q '^0.000 scene Sandbox$' "$dir/trace" || { echo "trace lacks the scene line"; cat "$dir/trace"; exit 1; }
grep -q ' quit$' "$dir/trace" || { echo "trace lacks the quit line"; exit 1; }
ls "$dir"/shots/*.png >/dev/null || { echo "no screenshot"; exit 1; }

# Saved files: 120 health shows, stamina is refilled; a save cut short last time has left its
# temporary file, which start-up removes with one line.
printf '%s' '{"currentHea' >"$dir/data/heroStatsROD.json.tmp-Ab12Cd"
printf '%s' '{"currentHealth":120.0,"currentStamina":7.0}' >"$dir/data/heroStatsROD.json"
printf '%s' '{}' >"$dir/data/HeroData.json"
printf '%s' 'hero/body;hero/head' >"$dir/data/SkinData.json"
printf '%s' '{}' >"$dir/data/CraftingData.json"
# ... and a save of two files cut short after its commit record: start-up finishes it.
printf '%s' '{"numOfCollected":5}' >"$dir/data/ChestData.json.tmp-Ch35tA"
printf '%s' '{"currentStep":2}' >"$dir/data/LeaderboardData.json.tmp-Le4dBo"
printf 'sevenstep save\nChestData.json.tmp-Ch35tA\nChestData.json\nLeaderboardData.json.tmp-Le4dBo\nLeaderboardData.json\nend\n' \
  >"$dir/data/.save-commit"
"$exe" --headless --scene Sandbox --data-dir "$dir/data" --seconds 1 --log "$dir/log2" --dump "$dir/dump2.json" >/dev/null 2>&1
for m in "Json heroData is loaded" "Json heroStatsROD is loaded" "Json skins is loaded" "Json heroCrafting is loaded"; do
  grep -qx "$m" "$dir/log2" || { echo "missing log line: $m"; cat "$dir/log2"; exit 1; }
done
grep -q 'heroStatsROD.json.tmp-Ab12Cd$' "$dir/log2" || { echo "the stray temporary file was not reported"; cat "$dir/log2"; exit 1; }
[ ! -e "$dir/data/heroStatsROD.json.tmp-Ab12Cd" ] || { echo "the stray temporary file is still there"; exit 1; }
[ "$(cat "$dir/data/ChestData.json")" = '{"numOfCollected":5}' ] || { echo "the committed save was not completed"; exit 1; }
[ "$(cat "$dir/data/LeaderboardData.json")" = '{"currentStep":2}' ] || { echo "the committed save was not completed"; exit 1; }
[ ! -e "$dir/data/.save-commit" ] || { echo "the commit record is still there"; exit 1; }
grep -q '^Completed a save that was cut short: 2 of 2 files renamed$' "$dir/log2" || { echo "no word of the completed save"; cat "$dir/log2"; exit 1; }
grep -q '"text": "120/ 300"' "$dir/dump2.json" || { echo "health label is not 120/ 300"; exit 1; }
grep -q '"text": "100/ 100"' "$dir/dump2.json" || { echo "stamina was not refilled"; exit 1; }
# Without its content the game stops at start-up and says how to name the folder.
for how in "--content-dir $dir/nowhere" "--content-dir $dir/data"; do
  # shellcheck disable=SC2086 # the option and its value are two words
  if "$exe" --headless --scene Sandbox --data-dir "$dir/data" --seconds 1 $how >/dev/null 2>"$dir/err3"; then
    echo "the game started with $how"; exit 1
  fi
  grep -q -- "--content-dir" "$dir/err3" || { echo "no word of --content-dir with $how"; cat "$dir/err3"; exit 1; }
done
if SEVENSTEP_CONTENT_DIR="$dir/nowhere" "$exe" --headless --seconds 1 --data-dir "$dir/data" >/dev/null 2>"$dir/err3"; then
  echo "the game started without content"; exit 1
fi
grep -q "was not found; looked in:" "$dir/err3" || { echo "no word of where the content was looked for"; cat "$dir/err3"; exit 1; }
grep -q -- "pass --content-dir DIR" "$dir/err3" || { echo "no word of --content-dir"; cat "$dir/err3"; exit 1; }
echo "smoke: 1 passed, 0 failed"
