#!/usr/bin/env bash
# The game starts at the main menu: a fresh data folder gets both look files with the default
# look and the four lines once, the next start touches neither; the built-in player clicks from
# the main menu through the hub, walks home and back, then goes by the run map into a battle.
set -euo pipefail
exe="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
export SDL_AUDIODRIVER=dummy
look='hero/body;hero/head;hero/hair;hero/arm_L;hero/arm_R;hero/hand_L;hero/hand_R;hero/leg_L;hero/leg_R;hero/foot_L;hero/foot_R;hero/mouth;hero/moustache;hero/eye;equipment/weapons/stick'

"$exe" --headless --data-dir "$dir/data" --seconds 1 --log "$dir/log" --trace "$dir/trace" >/dev/null 2>&1
grep -q '^0.000 scene MainMenu$' "$dir/trace" || { echo "the game did not start at the main menu"; cat "$dir/trace"; exit 1; }
for f in SkinData.json SkinResetData.json; do
  [ "$(cat "$dir/data/$f")" = "$look" ] || { echo "$f does not hold the default look"; exit 1; }
done
for m in "No SkinData json to load" "SkinData json created" "No SkinResetData json to load" "SkinResetData Json created"; do
  [ "$(grep -cx "$m" "$dir/log")" = 1 ] || { echo "expected the line once: $m"; cat "$dir/log"; exit 1; }
done
before="$(stat -c %i:%Y "$dir/data/SkinData.json" "$dir/data/SkinResetData.json")"
"$exe" --headless --data-dir "$dir/data" --seconds 1 --log "$dir/log2" >/dev/null 2>&1
[ "$(stat -c %i:%Y "$dir/data/SkinData.json" "$dir/data/SkinResetData.json")" = "$before" ] || { echo "a look file was touched"; exit 1; }
if grep -q 'SkinData json\|SkinResetData json\|SkinResetData Json' "$dir/log2"; then echo "the second start logged a look line"; exit 1; fi

"$exe" --headless --data-dir "$dir/data" --autoplay --seed 4 --seconds 150 --trace "$dir/trace3" --log "$dir/log3" >/dev/null 2>&1
# Before the first run the player visits home: the scenes in this order, the tutorial confirmed.
order="$(awk '$2 == "scene" {print $3}' "$dir/trace3" | tr '\n' ' ')"
case "$order" in
  "MainMenu CharacterCreation Menu Home Menu Roadmap LoadingScreen Battle"*) ;;
  *) echo "the first start went: $order"; grep 'autoplay:' "$dir/log3"; exit 1 ;;
esac
[ "$(cat "$dir/data/TutorialData.json")" = '{"hasBeenRead":true}' ] || { echo "the tutorial was not recorded as read"; cat "$dir/data/TutorialData.json"; exit 1; }
grep -q 'autoplay: harvest done' "$dir/log3" || { echo "no bed was harvested"; grep 'autoplay:' "$dir/log3"; exit 1; }
grep -q '"currentStep":[1-7]' "$dir/data/RoadmapData.json" || { echo "the run map recorded no point"; exit 1; }
# The first battle's chest gives a sword; the hero wears the walking stick, so it goes to the
# backpack, and the player opens the inventory (the fight is held meanwhile), picks the filled
# slot, equips it and closes the inventory again.
steps="$(grep -E '^autoplay: (clicks [A-Za-z0-9]+ in Battle|equip (done|skipped).*)$|^Game (held while a panel is open|goes on)$' "$dir/log3" | tr '\n' '|')"
want='autoplay: clicks InfoButton in Battle|Game held while a panel is open|autoplay: clicks BackpackSlot1 in Battle|autoplay: clicks EquipButton in Battle|autoplay: equip done|autoplay: clicks CloseButton in Battle|Game goes on|'
[ "$steps" = "$want" ] || { echo "the first battle's equip went: $steps"; exit 1; }
# The next start of home shows no panel and does not pause.
"$exe" --headless --data-dir "$dir/data" --scene Home --seconds 2 --dump "$dir/home.json" --log "$dir/log4" >/dev/null 2>&1
if grep -q '"TutorialPanel"' "$dir/home.json"; then echo "the second start showed the tutorial again"; exit 1; fi
grep -qx 'Json tutorialData is loaded' "$dir/log4" || { echo "the second start did not read the tutorial flag"; exit 1; }
echo "flow: 1 passed, 0 failed"
