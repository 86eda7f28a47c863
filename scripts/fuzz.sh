#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ (clang, libFuzzer, ASan and UBSan) into build-fuzz/ and runs
# each for a short time from its seed corpus. Any crash, sanitizer report or disagreement with
# a reference fails the run; the input that found it is kept in build-fuzz/findings/.
# FUZZ_SECONDS sets the time per target (default 30).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-30}"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
[ -f build-fuzz/build.ninja ] ||
  cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}"
cmake --build build-fuzz --parallel "$(nproc)"

mkdir -p build-fuzz/findings
failed=()
for seeds in fuzz/corpus/*_fuzz; do
  target="$(basename "$seeds")"
  corpus="build-fuzz/corpus/$target"  # grows from run to run; the seeds stay as they are
  mkdir -p "$corpus"
  echo "== $target: ${seconds} s"
  if ! UBSAN_OPTIONS=print_stacktrace=1 "build-fuzz/$target" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/findings/$target-" "$corpus" "$seeds"; then
    failed+=("$target")
  fi
done

if ((${#failed[@]})); then
  echo "Fuzzing found faults in: ${failed[*]} (inputs in build-fuzz/findings/)" >&2
  exit 1
fi
echo "Fuzzing found nothing."
