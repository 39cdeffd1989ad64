#!/usr/bin/env bash
# Sets up the machine, builds, writes the demo sound library and starts the sound board on it.
#   scripts/demo.sh         the compact window
#   scripts/demo.sh --big   the large window
# The program looks for its library in C:\Brinetones\ under the folder it starts in, which on
# this platform is the folder "C:/Brinetones/" under demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" = 0 ]; then
  scripts/install-deps.sh
fi
scripts/build.sh
program=Pelorin_Saltmere
if [ "${1:-}" = "--big" ]; then
  program=Pelorin_SaltmereBIG
fi
mkdir -p demo
build/tools/make_demo_library "demo/C:/Brinetones"
cd demo
exec "../build/app/$program"
