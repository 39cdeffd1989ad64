#!/usr/bin/env bash
# Starts or stops a private desktop sound server that needs no sound card and no session bus:
# PulseAudio itself, or PipeWire with its pulse server, with null sinks whose monitors can be
# recorded. Clients reach it with PULSE_SERVER=unix:<dir>/pulse/native.
#
#   sound-server.sh start pulse <dir> <sink>:<rate>...   the first sink is the default
#   sound-server.sh start pipewire <dir> <sink>:<rate>...
#   sound-server.sh stop <dir>
set -euo pipefail
action=$1
if [ "$action" = stop ]; then
  dir=$2
  if [ -f "$dir/server.pid" ]; then
    pid=$(cat "$dir/server.pid")
    # PipeWire runs as a process group of its own; PulseAudio is one process.
    kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    rm -f "$dir/server.pid"
  fi
  # A server whose process is not ours to know (its pid file lost) is asked to leave.
  if [ -S "$dir/pulse/native" ]; then
    PULSE_SERVER=unix:$dir/pulse/native pactl exit 2>/dev/null || true
  fi
  exit 0
fi

kind=$2 dir=$3
shift 3
# One server to a folder: one left running there is stopped first.
"$0" stop "$dir"
mkdir -p "$dir"
chmod 700 "$dir"
export XDG_RUNTIME_DIR=$dir PULSE_SERVER=unix:$dir/pulse/native
case $kind in
  pulse)
    {
      for sink in "$@"; do
        echo "load-module module-null-sink sink_name=${sink%%:*} rate=${sink##*:} channels=2"
      done
      echo "set-default-sink ${1%%:*}"
      echo "load-module module-native-protocol-unix"
    } >"$dir/default.pa"
    # Started in a session of its own, so that stopping it is the same as for PipeWire.
    setsid pulseaudio -n --daemonize=no --exit-idle-time=-1 -F "$dir/default.pa" \
      >"$dir/server.log" 2>&1 &
    ;;
  pipewire)
    setsid dbus-run-session -- sh -c 'pipewire & sleep 0.3; wireplumber & sleep 0.3; exec pipewire-pulse' \
      >"$dir/server.log" 2>&1 &
    ;;
  *)
    echo "unknown server kind: $kind" >&2
    exit 2
    ;;
esac
echo $! >"$dir/server.pid"
for _ in $(seq 1 100); do
  if pactl info >/dev/null 2>&1; then
    break
  fi
  sleep 0.1
done
if ! pactl info >/dev/null 2>&1; then
  echo "the $kind server did not come up:" >&2
  cat "$dir/server.log" >&2
  exit 1
fi
if [ "$kind" = pipewire ]; then
  for sink in "$@"; do
    pactl load-module module-null-sink "sink_name=${sink%%:*}" "rate=${sink##*:}" channels=2 >/dev/null
  done
  pactl set-default-sink "${1%%:*}"
fi
