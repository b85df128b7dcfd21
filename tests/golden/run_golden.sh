#!/usr/bin/env bash
# A replay held against known output: one autoplayed battle on a fixed seed, headless on the
# fixed 1/60 s clock, whose scene dump and trace must match the files committed here byte for
# byte. Any change in what the game does shows as a diff; when the change is meant, regenerate
# the files with scripts/golden --update and commit them with the change.
# Usage: run_golden.sh EXE [--update]
set -euo pipefail
exe="$1"
mode="${2:-check}"
here="$(cd "$(dirname "$0")" && pwd)"
seed=7
seconds=20

dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
export SDL_AUDIODRIVER=dummy
"$exe" --headless --scene Battle --autoplay --seed "$seed" --seconds "$seconds" --data-dir "$dir/data" \
  --dump "$dir/battle.dump.json" --trace "$dir/battle.trace" >"$dir/out" 2>"$dir/err" || {
  echo "golden: the game failed"; tail -n 30 "$dir/err"; exit 1; }

if [ "$mode" = "--update" ]; then
  cp "$dir/battle.dump.json" "$dir/battle.trace" "$here/"
  echo "golden: wrote $here/battle.dump.json and $here/battle.trace (seed $seed, $seconds s)"
  exit 0
fi

failed=0
for f in battle.dump.json battle.trace; do
  if [ ! -f "$here/$f" ]; then
    echo "golden: tests/golden/$f is missing"
    failed=1
  elif ! cmp -s "$here/$f" "$dir/$f"; then
    echo "golden: $f differs from tests/golden/$f (- committed, + this build):"
    diff -u --label "tests/golden/$f" --label "$f (this build)" "$here/$f" "$dir/$f" | head -n 80 || true
    failed=1
  fi
done
if ((failed)); then
  echo "golden: if the game is meant to behave so now, run scripts/golden --update and commit tests/golden/"
  exit 1
fi
echo "golden: 1 passed, 0 failed"
