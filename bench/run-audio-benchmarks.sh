#!/usr/bin/env bash
# Runs the audio benchmarks on a paced device: a JACK server on its dummy driver (48 kHz,
# 256-frame periods), reached through the ALSA default device. Needs a built tree (scripts/build.sh).
#   bench/run-audio-benchmarks.sh [latency|loop|play|memory]...   (default: all four)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${BENCH_BUILD:-build}/bench/bench_audio
work=$(mktemp -d)
trap 'tests/device/stop-jack.sh "$work/jackd.pid"; rm -rf "$work"' EXIT

cat >"$work/.asoundrc" <<'CONF'
pcm.!default { type plug; slave { pcm "paced"; rate 48000; format FLOAT_LE; channels 2 } }
pcm.paced { type jack; playback_ports { 0 system:playback_1 1 system:playback_2 } }
CONF
tests/device/start-jack.sh "$work/jackd.pid"
export HOME=$work JACK_NO_START_SERVER=1

want=${*:-latency loop play memory}
for what in $want; do
  echo "== $what"
  case $what in
    latency)
      "$bin" write "$work/tone.wav" 5
      QT_QPA_PLATFORM=offscreen "$bin" latency "$work/tone.wav"
      ;;
    loop)
      "$bin" write "$work/short.wav" 0.2
      QT_QPA_PLATFORM=offscreen "$bin" loop "$work/short.wav"
      ;;
    play)
      "$bin" write "$work/minute.wav" 60
      xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb "$bin" play "$work/minute.wav"
      ;;
    memory)
      "$bin" write "$work/small.wav" 5.46      # 1 MB
      "$bin" write "$work/large.wav" 5592      # 1 GB
      QT_QPA_PLATFORM=offscreen "$bin" memory "$work/small.wav" 5
      QT_QPA_PLATFORM=offscreen "$bin" memory "$work/large.wav" 5
      rm -f "$work/large.wav"
      ;;
  esac
done
