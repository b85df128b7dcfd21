#!/usr/bin/env bash
# End to end in a real window: starts Xvfb, runs the game on the Sandbox in an X window, types
# on it with real X key events (xdotool), and reads the result back from the scene dump and the
# trace: the hero walked right and faces right, dashed (the dash carries it much further than
# walking could) and swung three times (three swing sounds).
# Usage: window_keys.sh <path to the sevenstep executable>
# Exits 77 with a "skipped" line when no X server can be started here.
set -uo pipefail
exe="$1"

name=window_keys
source "$(dirname "$0")/xvfb_lib.sh"
mkdir -p "$dir/data"
"$exe" --scene Sandbox --data-dir "$dir/data" --seconds 8 --dump "$dir/dump.json" --log "$dir/log" \
  --trace "$dir/trace" >"$dir/out" 2>&1 &
gpid=$!

wid="$(timeout 20 xdotool search --sync --onlyvisible --name '^Sevenstep$' 2>/dev/null | head -n 1)"
[ -n "$wid" ] || fail "the game window did not appear"
grep -q "running headless" "$dir/log" 2>/dev/null && fail "the game ran headless instead of in the window"

# No window manager runs here: give the window the keyboard focus by hand.
xdotool mousemove --window "$wid" 640 360
xdotool windowfocus --sync "$wid" 2>/dev/null || true
sleep 0.5

# Walk right, dash while walking, let go, then one swing.
xdotool keydown d
sleep 0.6
xdotool keydown shift
sleep 0.1
xdotool keyup shift
sleep 0.3
xdotool keyup d
sleep 1.2
# Three swings about 0.45 s apart: the combo's three steps.
for _ in 1 2 3; do
  xdotool keydown space
  sleep 0.1
  xdotool keyup space
  sleep 0.35
done

# The game quits on its own after 8 s of game time and writes the dump.
for _ in $(seq 1 200); do
  kill -0 "$gpid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$gpid" 2>/dev/null && fail "the game did not quit after its 8 seconds"
wait "$gpid"
rc=$?
gpid=""
[ "$rc" = 0 ] || { cat "$dir/out"; fail "the game exited with $rc"; }
[ -f "$dir/dump.json" ] || fail "no dump was written"

read -r x facing <<<"$(python3 - "$dir/dump.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
hero = [o for o in d["objects"] if o["tag"] == "Player"]
if not hero:
    print("none none")
else:
    pc = hero[0]["components"].get("PlayerController", {})
    print(hero[0]["position"][0], "right" if pc.get("isFacingRight") else "left")
PY
)"
[ "$x" != "none" ] || fail "no hero in the dump"
# Walking alone for under a second gives less than 5 units; the dash (25 units/s) adds far more.
python3 -c "import sys; sys.exit(0 if float('$x') > 1 else 1)" || fail "the hero did not move right (x = $x)"
python3 -c "import sys; sys.exit(0 if float('$x') > 8 else 1)" || fail "no dash: the hero is only at x = $x"
grep -q "sound Steps hero_step" "$dir/trace" || fail "no footsteps while walking"
[ "$facing" = right ] || fail "the hero does not face right after walking right"
swings="$(grep -c "sound Swing hero_swing" "$dir/trace")"
[ "$swings" = 3 ] || fail "expected three swings, heard $swings"
echo "window_keys: passed (hero at x = $x)"
