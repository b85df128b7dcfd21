#!/usr/bin/env bash
# The "Trials" scene walked with scripted input: the spikes and the trap wound the hero once
# each (the trap says so in the log), gold and alatyr are counted, and three presses on the
# dig spot dig it out; a splinter it left is picked up.
set -euo pipefail
exe="$1"
here="$(cd "$(dirname "$0")" && pwd)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
export SDL_AUDIODRIVER=dummy
"$exe" --headless --scene Trials --seconds 10 --data-dir "$dir/data" --input "$here/trials.input" --log "$dir/log" \
  --dump "$dir/dump.json" >/dev/null 2>"$dir/err" || { echo "the game failed"; tail -n 30 "$dir/err"; exit 1; }
[ "$(grep -c '^oberwalem!!!$' "$dir/log")" = 1 ] || { echo "expected one trap line"; cat "$dir/log"; exit 1; }
python3 - "$dir/dump.json" <<'PY' || exit 1
import json, sys
d = json.load(open(sys.argv[1]))
hero = next(o["components"]["PlayerController"] for o in d["objects"] if "PlayerController" in o["components"])
spots = [o for o in d["objects"] if "AlatyrManager" in o["components"]]
got = (hero["statsROD"]["currentHealth"], hero["heroStats"]["numOfGold"], hero["heroStats"]["numOfAlatyr"], len(spots))
want = (260.0, 15.0, 3.5, 0)
if got != want:
    print("health, gold, alatyr, dig spots left:", got, "expected", want)
    sys.exit(1)
PY
echo "trials: 1 passed, 0 failed"
