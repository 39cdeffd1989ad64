#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test. Needs no sound card and no display:
# window tests run offscreen, and the tests that use a real output stream start their own
# paced sound server.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" = 0 ]; then
  scripts/install-deps.sh
fi
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# Qt wants a private runtime folder; CI machines often have none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  chmod 700 "$XDG_RUNTIME_DIR"
fi
ctest --preset default --timeout 300 "$@"
