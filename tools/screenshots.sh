#!/usr/bin/env bash
# Remakes the README's screenshots in docs/screenshots/ with the game's own --screenshot:
# headless (offscreen rendering, fixed 1/60 s frames, seed 1), so a frame count always reaches
# the same moment; the autoplay player plays each mission to it through the screen. Each shot
# names a line its run must log (the autoplay player's phase when the frames ran out, a scene
# loaded), so a shot whose moment moved (a level or the player changed) stops the script
# instead of showing the wrong thing: then find the new frame count (try a few with --frames
# and look) and update the table below.
# Usage: tools/screenshots.sh [WIDTH]   (WIDTH: pixels across, a whole fraction of 1080; 540)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
width="${1:-540}"
out="$root/docs/screenshots"
(
  cd "$root"
  scripts/setup
  cmake --preset release >/dev/null
  cmake --build --preset release --target cranequay shrink_png
)
game="$root/build/release/cranequay"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# shot NAME FRAMES EXPECTED ARGS...: the picture after FRAMES frames of a fresh player's run
# of ARGS, whose log must hold the text EXPECTED.
shot() {
  local name="$1" frames="$2" expected="$3"
  shift 3
  rm -rf "$work/data"
  local log
  log="$(XDG_DATA_HOME="$work/data" "$game" --headless --seed 1 --frames "$frames" \
    --prefs "$work/data/prefs.db" --screenshot "$work/$name.png" "$@" 2>&1)" || true
  if [ ! -f "$work/$name.png" ]; then
    echo "screenshots: $name: no picture was taken:" >&2
    echo "$log" | tail -5 >&2
    exit 1
  fi
  if ! grep -qF "$expected" <<<"$log"; then
    echo "screenshots: $name: after $frames frames the run did not log '$expected': its moment" \
      "moved; find its frame count again and update tools/screenshots.sh. The run said:" >&2
    grep "autoplay:" <<<"$log" >&2 || echo "$log" | tail -3 >&2
    exit 1
  fi
  "$root/build/release/shrink_png" "$work/$name.png" "$out/$name.png" "$width"
  echo "screenshots: $out/$name.png"
}

shot menu 300 "scene loaded: garage (additive)"
shot crane_pick 360 "in phase drop:" --scene mission_01 --autoplay
shot securing 1040 "in phase secure:" --scene mission_01 --autoplay
shot driving 1500 "in phase drive:" --scene mission_01 --autoplay
# From the splash through the menu into mission 01, to its level-complete screen.
shot result 1800 "in phase result:" --autoplay --missions 1
