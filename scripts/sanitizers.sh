#!/usr/bin/env bash
# Builds and runs the tests under the sanitizers: every test with AddressSanitizer and
# UndefinedBehaviorSanitizer (leaks checked at exit), and the threaded audio and playback tests
# with ThreadSanitizer. Expects the machine set up (scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  chmod 700 "$XDG_RUNTIME_DIR"
fi

echo "== AddressSanitizer + UndefinedBehaviorSanitizer: every test"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure --timeout 600 "$@"

echo "== ThreadSanitizer: the audio and playback tests"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$(nproc)" --target audio_decode_tests audio_output_tests app_tests
TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp second_deadlock_stack=1" \
  ctest --test-dir build-tsan -L threads --output-on-failure --timeout 600 "$@"
