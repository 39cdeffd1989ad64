#!/usr/bin/env bash
# Start-up time of both programs, from process start to the main window mapped on the X server,
# beside the floor (bench_startup_floor: one empty Qt Widgets window) measured in the same run.
# Runs on a private Xvfb display with the demo library in a scratch working folder, as a user
# who has just written the demo library would start the program. Needs a built tree
# (scripts/build.sh), Xvfb and python3.
#   bench/run-startup-benchmark.sh [rounds]        (default 30; BENCH_BUILD picks the build tree)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BENCH_BUILD:-build}
rounds=${1:-30}

for binary in bench/bench_startup_floor app/Pelorin_Saltmere app/Pelorin_SaltmereBIG \
              tools/make_demo_library; do
  [[ -x $build/$binary ]] || { echo "missing $build/$binary: build the tree first" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is missing (Debian package xvfb)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
mkdir "$work/run"
"$build/tools/make_demo_library" "$work/run/C:/Brinetones/" >/dev/null

export XDG_RUNTIME_DIR=$work/runtime
# No sound server, as on a machine without sound: a JACK server that a device test left running
# would otherwise be found and change what start-up does from one run to the next.
export JACK_DEFAULT_SERVER=pelorin-none-$$ PULSE_SERVER=unix:$work/no-pulse
unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI
python3 bench/startup_probe.py "$rounds" "$work/run" \
  "floor=$build/bench/bench_startup_floor" \
  "Pelorin_Saltmere=$build/app/Pelorin_Saltmere" \
  "Pelorin_SaltmereBIG=$build/app/Pelorin_SaltmereBIG"
