#!/usr/bin/env bash
# Builds the wave file fuzzer (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# into build-fuzz/ and runs it from the seeds the build writes plus the corpus earlier runs grew.
#
#   scripts/fuzz.sh [seconds]     default 60
#
# Exits non-zero when the fuzzer finds a crash, a hang or a leak; the input that did it is left
# in build-fuzz/fuzz-artifacts/. Extra libFuzzer options can be passed in FUZZ_OPTIONS
# (for example FUZZ_OPTIONS=-jobs=1 for a long run in a worker process).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
case "$seconds" in
  '' | *[!0-9]*) echo "usage: $0 [seconds]" >&2; exit 2 ;;
esac

build=$PWD/build-fuzz
buildLog=$(mktemp)
if ! { cmake --preset fuzz && cmake --build --preset fuzz -j 2; } >"$buildLog" 2>&1; then
  cat "$buildLog" >&2
  rm -f "$buildLog"
  exit 1
fi
rm -f "$buildLog"

fuzzer=$build/tests/fuzz/wavefile_fuzzer
seeds=$build/tests/fuzz/seeds
corpus=$build/fuzz-corpus/wavefile
artifacts=$build/fuzz-artifacts
log=$build/fuzz-wavefile.log
# With -jobs, libFuzzer writes each worker's own output to fuzz-N.log in the current folder.
workerLog=$build/fuzz-0.log
mkdir -p "$corpus" "$artifacts"
rm -f "$log" "$build"/fuzz-[0-9]*.log

# Each fuzzing process writes its input to a file of its own under here; a crashed one cannot
# clean up after itself, so the whole folder goes when the script ends.
scratch=$(mktemp -d /dev/shm/wavefile-fuzz.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT

echo "Fuzzing the wave file source for ${seconds} s (log: $log)"
status=0
# shellcheck disable=SC2086 # FUZZ_OPTIONS is a list of options
(
  cd "$build"
  export WAVEFILE_FUZZ_SCRATCH=$scratch
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  exec "$fuzzer" -max_total_time="$seconds" -timeout=60 -max_len=16384 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" ${FUZZ_OPTIONS:-} "$corpus" "$seeds"
) >"$log" 2>&1 || status=$?

summary=$log
if [ -f "$workerLog" ]; then
  summary=$workerLog
fi
grep -E '^#[0-9]+.*cov:' "$summary" | tail -n 1 || true
grep -E '^stat::number_of_executed_units' "$summary" || true
echo "corpus: $(find "$corpus" -type f | wc -l) files in $corpus"
if [ "$status" -ne 0 ]; then
  echo "The fuzzer stopped with status $status; the end of its report:" >&2
  tail -n 60 "$summary" >&2
  exit "$status"
fi
