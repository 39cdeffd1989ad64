#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test: the suite, then the Debian package built and
# checked (scripts/package.sh), the same suite under AddressSanitizer +
# UndefinedBehaviorSanitizer, the threaded tests under ThreadSanitizer, and a minute of fuzzing
# the wave file reader. Needs no sound card and no display: window tests run
# offscreen, the tests that use a real output stream start their own paced sound server, and the
# tests of the real programs start their own virtual display.
#
#   scripts/test.sh           everything (what CI runs; about a quarter of an hour on two cores)
#   scripts/test.sh --quick   the suite only (a few minutes)
set -euo pipefail
cd "$(dirname "$0")/.."
quick=false
if [ "${1:-}" = "--quick" ]; then
  quick=true
  shift
fi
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
if $quick; then
  exit 0
fi
scripts/package.sh --no-setup
scripts/sanitizers.sh "$@"
scripts/fuzz.sh 60
