#!/usr/bin/env bash
# Starts a JACK server on its dummy driver: a sound device paced at real time with no sound card.
# Usage: start-jack.sh <pid-file>
set -euo pipefail
pidfile=$1
if [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then
  kill "$(cat "$pidfile")" 2>/dev/null || true
  sleep 0.5
fi
export JACK_NO_AUDIO_RESERVATION=1
jackd --no-realtime -d dummy -r 48000 -p 256 >"${pidfile%.pid}.log" 2>&1 &
echo $! >"$pidfile"
for _ in $(seq 1 100); do
  if jack_lsp >/dev/null 2>&1; then
    exit 0
  fi
  sleep 0.1
done
echo "jackd did not come up:" >&2
cat "${pidfile%.pid}.log" >&2
exit 1
