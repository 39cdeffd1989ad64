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
ctest --preset default --timeout 300 "$@"
