#!/usr/bin/env bash
# Runs the desktop benchmarks on a private PulseAudio server (null sink at 44.1 kHz) and on
# PipeWire's pulse server (null sink at 48 kHz) when it runs here. Needs a built tree.
#   bench/run-desktop-benchmarks.sh [startstop|seam|play|idle]...   (default: all)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BENCH_BUILD:-build}
bin=$build/bench/bench_desktop
server=tests/sound_server/sound-server.sh
work=$(mktemp -d)
trap '$server stop "$work/pulse"; $server stop "$work/pipewire"; rm -rf "$work"' EXIT

want=${*:-startstop seam play idle}
run_on() {
  local kind=$1 sink=$2
  if ! $server start "$kind" "$work/$kind" "$sink" 2>"$work/$kind.err"; then
    echo "== $kind: not available here ($(head -c 200 "$work/$kind.err"))"
    return 0
  fi
  export PULSE_SERVER=unix:$work/$kind/pulse/native
  echo "== $kind, $(pactl info | sed -n 's/^Server Name: //p'), sink $sink"
  for what in $want; do
    case $what in
      startstop) QT_QPA_PLATFORM=offscreen "$bin" startstop "${TRIALS:-40}" ;;
      seam) QT_QPA_PLATFORM=offscreen "$bin" seam 100 ;;
      play)
        for size in compact large; do
          xvfb-run -a -s "-screen 0 1600x1200x24" env QT_QPA_PLATFORM=xcb "$bin" play 30 $size
        done
        ;;
      idle) python3 bench/idle_probe.py "$build" 60 ;;
    esac
  done
  $server stop "$work/$kind"
  unset PULSE_SERVER
}
run_on pulse out:44100
run_on pipewire out:48000
