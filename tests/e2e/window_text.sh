#!/usr/bin/env bash
# The text field in a real window: starts Xvfb, runs the game on the "Widgets" scene in an X
# window, clicks the name field (which turns SDL's text input on), types with real X key events
# (xdotool) with a backspace, presses Enter, types more, and reads the field's text back from the
# scene dump. Then the character creation screen's name field takes a Cyrillic name, its letters
# put on spare key codes before the game starts (remapping keys while the game reads the map
# would race).
# Usage: window_text.sh <path to the sevenstep executable>
# Exits 77 with a "skipped" line when no X server can be started here.
set -uo pipefail
exe="$1"

name=window_text
source "$(dirname "$0")/xvfb_lib.sh"
command -v xmodmap >/dev/null 2>&1 || skip "xmodmap is not installed (x11-xserver-utils)"
mkdir -p "$dir/data"
LC_ALL=C.UTF-8 "$exe" --scene Widgets --data-dir "$dir/data" --seconds 6 --dump "$dir/dump.json" --log "$dir/log" \
  --trace "$dir/trace" >"$dir/out" 2>&1 &
gpid=$!

wid="$(timeout 20 xdotool search --sync --onlyvisible --name '^Sevenstep$' 2>/dev/null | head -n 1)"
[ -n "$wid" ] || fail "the game window did not appear"
grep -q "running headless" "$dir/log" 2>/dev/null && fail "the game ran headless instead of in the window"

# No window manager runs here: give the window the keyboard focus by hand. The window is
# 1280x720, so its pixels are the interface's: the name field's middle is at (240, 198).
xdotool windowfocus --sync "$wid" 2>/dev/null || true
sleep 1.5
xdotool mousemove --window "$wid" 240 198 click 1
sleep 0.4
xdotool type --delay 60 "Olgx"
xdotool key BackSpace
xdotool type --delay 60 "a Ray"
xdotool key Return
sleep 0.3
# Typed after the submit: the field no longer takes it.
xdotool type --delay 60 "zz"

for _ in $(seq 1 200); do
  kill -0 "$gpid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$gpid" 2>/dev/null && fail "the game did not quit after its 6 seconds"
wait "$gpid"
rc=$?
gpid=""
[ "$rc" = 0 ] || { cat "$dir/out"; fail "the game exited with $rc"; }
[ -f "$dir/dump.json" ] || fail "no dump was written"

text="$(python3 - "$dir/dump.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
for o in d["objects"]:
    f = o["components"].get("TextField")
    if f is not None:
        print(f["text"])
        break
PY
)"
[ "$text" = "Olga Ray" ] || fail "the field holds \"$text\", not \"Olga Ray\""

# The hero's name on the character creation screen, in Cyrillic: the letters are put on spare
# key codes before the game starts (so xdotool finds them in the map and remaps nothing while
# typing), then pressed as real X key events; SDL's text input turns them into UTF-8.
# Each spare code (a touchpad or media key of the server's standard map, never a modifier)
# carries a letter's small and capital form, as a keyboard's key does.
codes=(198 199 200 201 208)
small=(Cyrillic_o Cyrillic_el Cyrillic_ie Cyrillic_es Cyrillic_ya)
capital=(Cyrillic_O Cyrillic_EL Cyrillic_IE Cyrillic_ES Cyrillic_YA)
for i in "${!codes[@]}"; do
  xmodmap -e "keycode ${codes[$i]} = ${small[$i]} ${capital[$i]}" 2>/dev/null || skip "xmodmap cannot change the key map"
done
syms=(shift+Cyrillic_o Cyrillic_el Cyrillic_ie Cyrillic_es Cyrillic_ya)
rm -f "$dir/dump.json"
LC_ALL=C.UTF-8 "$exe" --scene CharacterCreation --data-dir "$dir/data" --seconds 12 --dump "$dir/dump.json" \
  --log "$dir/log" --trace "$dir/trace" >"$dir/out" 2>&1 &
gpid=$!
wid="$(timeout 20 xdotool search --sync --onlyvisible --name '^Sevenstep$' 2>/dev/null | head -n 1)"
[ -n "$wid" ] || fail "the game window did not appear for the creation screen"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
sleep 5
# The name field's middle on the 1280x720 creation screen (the screen's mask has opened by now).
xdotool mousemove --window "$wid" 190 485 click 1
sleep 0.6
xdotool key --delay 150 "${syms[@]}"
xdotool key Return
for _ in $(seq 1 200); do
  kill -0 "$gpid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$gpid" 2>/dev/null && fail "the game did not quit after its 12 seconds"
wait "$gpid"
rc=$?
gpid=""
[ "$rc" = 0 ] || { cat "$dir/out"; fail "the creation screen exited with $rc"; }
name="$(python3 - "$dir/dump.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
for o in d["objects"]:
    if o["name"] == "NameBox":
        print(o["components"]["TextField"]["text"])
        break
PY
)"
[ "$name" = "Олеся" ] || fail "the creation screen's name field holds \"$name\", not \"Олеся\""
echo "window_text: passed (\"$text\", \"$name\")"
