#!/usr/bin/env bash
# End to end in a real window: a second window takes the focus from the game, which pauses and
# mutes (the trace says so); the focus comes back and the game stays paused and quiet until the
# player resumes with Escape.
# Usage: focus_loss.sh <path to the sevenstep executable>
# Exits 77 with a "skipped" line when no X server can be started here.
set -uo pipefail
exe="$1"

name=focus_loss
source "$(dirname "$0")/xvfb_lib.sh"
# Waits up to 30 s for a line of the trace.
wait_for() {
  for _ in $(seq 1 300); do
    grep -qE "$1" "$dir/trace" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

mkdir -p "$dir/data" "$dir/other"
"$exe" --scene Sandbox --data-dir "$dir/data" --seconds 30 --log "$dir/log" --trace "$dir/trace" \
  >"$dir/out" 2>&1 &
gpid=$!
wid="$(timeout 30 xdotool search --sync --onlyvisible --pid "$gpid" --name '^Sevenstep$' 2>/dev/null | head -n 1)"
[ -n "$wid" ] || fail "the game window did not appear"
grep -q "running headless" "$dir/log" 2>/dev/null && fail "the game ran headless instead of in the window"
wait_for " scene Sandbox$" || fail "the Sandbox did not start"
# No window manager runs here: focus by hand.
xdotool windowfocus --sync "$wid" 2>/dev/null || true
wait_for " focus back$" || fail "the game never had the focus"
grep -qE " (pause|mute)$" "$dir/trace" && fail "paused before anything took the focus"

# Another window (a second game on its title screen) takes the focus.
"$exe" --scene MainMenu --data-dir "$dir/other" --seconds 60 >"$dir/other.out" 2>&1 &
opid=$!
owid="$(timeout 30 xdotool search --sync --onlyvisible --pid "$opid" --name '^Sevenstep$' 2>/dev/null | head -n 1)"
[ -n "$owid" ] || fail "the other window did not appear"
xdotool windowfocus --sync "$owid" 2>/dev/null || true
wait_for " focus lost$" || fail "the game did not see the focus go"
wait_for " mute$" || fail "no mute in the trace"
grep -q " pause$" "$dir/trace" || fail "no pause in the trace"
kill "$opid" 2>/dev/null
wait "$opid" 2>/dev/null
opid=""

# The focus comes back: still paused and muted.
xdotool windowfocus --sync "$wid" 2>/dev/null || true
[ "$(grep -c " focus back$" "$dir/trace")" -ge 2 ] || sleep 2
[ "$(grep -c " focus back$" "$dir/trace")" -ge 2 ] || fail "the game did not see the focus come back"
sleep 1.5
grep -q " unmute$" "$dir/trace" && fail "the game unmuted by itself"
grep -q "Game resumed" "$dir/log" && fail "the game resumed by itself"

# Escape resumes it.
xdotool key --window "$wid" Escape 2>/dev/null || xdotool key Escape
wait_for " unmute$" || fail "Resume did not unmute"
grep -q "Game resumed" "$dir/log" || fail "Escape did not resume"

for _ in $(seq 1 600); do
  kill -0 "$gpid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$gpid" 2>/dev/null && fail "the game did not quit after its 30 seconds"
wait "$gpid"
rc=$?
gpid=""
[ "$rc" = 0 ] || { cat "$dir/out"; fail "the game exited with $rc"; }
order="$(grep -E " (focus lost|pause|mute|focus back|unmute)$" "$dir/trace" | awk '{print $2 $3}' | tr '\n' ' ')"
[ "$order" = "focusback focuslost pause mute focusback unmute " ] || fail "unexpected order: $order"
echo "focus_loss: passed"
