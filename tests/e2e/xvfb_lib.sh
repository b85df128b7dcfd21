# What the window tests share: sourced after setting `name` (the test's name for its messages)
# and `exe`. It gives skip and fail, a temporary folder `$dir` removed at exit, and starts Xvfb
# on a free display with DISPLAY and the driver settings exported for the game. At exit it
# stops the programs whose ids the test keeps in `gpid` (the game) and `opid` (another
# window), then the X server.
# Exits 77 with a "skipped" line when a tool is missing or no X server can be started here.

skip() {
  echo "$name: skipped: $*"
  exit 77
}
fail() {
  echo "$name: FAILED: $*"
  for f in log trace; do [ -f "$dir/$f" ] && { echo "--- $f"; tail -n 30 "$dir/$f"; }; done
  exit 1
}

command -v Xvfb >/dev/null 2>&1 || skip "Xvfb is not installed (scripts/setup installs it)"
command -v xdotool >/dev/null 2>&1 || skip "xdotool is not installed (scripts/setup installs it)"
command -v python3 >/dev/null 2>&1 || skip "python3 is not installed (scripts/setup installs it)"

dir="$(mktemp -d)"
xpid=""
gpid=""
opid=""
cleanup() {
  [ -n "$gpid" ] && kill "$gpid" 2>/dev/null && wait "$gpid" 2>/dev/null
  [ -n "$opid" ] && kill "$opid" 2>/dev/null && wait "$opid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT

# A display number nobody uses; Xvfb itself refuses one that is taken, so try a few.
started=""
base=$((100 + RANDOM % 400))
for n in $(seq "$base" $((base + 20))); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 "${xvfb_screen:-1280x720x24}" -nolisten tcp >"$dir/xvfb.log" 2>&1 &
  xpid=$!
  for _ in $(seq 1 50); do
    if [ -e "/tmp/.X11-unix/X$n" ] && DISPLAY=":$n" xdotool getmouselocation >/dev/null 2>&1; then
      started=":$n"
      break
    fi
    kill -0 "$xpid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$started" ] && break
  kill "$xpid" 2>/dev/null
  wait "$xpid" 2>/dev/null
  xpid=""
done
[ -n "$started" ] || skip "Xvfb could not start: $(tail -n 3 "$dir/xvfb.log" 2>/dev/null | tr '\n' ' ')"

export DISPLAY="$started"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
# The X and GL driver libraries leak from modules that are unloaded before exit (no name to
# suppress); our own code's leaks are checked by the unit and headless smoke tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
