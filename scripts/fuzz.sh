#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ (clang, libFuzzer, ASan and UBSan) into build-fuzz/ and runs
# each for a short time from its seed corpus. Any crash, sanitizer report or disagreement with
# a reference fails the run; the input that found it is kept in build-fuzz/findings/.
# A fixed seed and number of runs (about 30 s each here) make a run repeatable: what it finds
# on one machine it finds on every other. FUZZ_SEED and FUZZ_SCALE (a factor on the runs)
# explore further.
set -euo pipefail
cd "$(dirname "$0")/.."
seed="${FUZZ_SEED:-1}"
scale="${FUZZ_SCALE:-1}"
declare -A runs=([byte_text_fuzz]=120000 [checkin_page_fuzz]=400000 [friend_page_fuzz]=400000
                 [profile_file_fuzz]=40000 [url_encode_fuzz]=1000000)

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
  corpus="build-fuzz/corpus/$target"  # starts from the seeds alone at every run
  rm -rf "$corpus" && mkdir -p "$corpus"
  count=$((${runs[$target]:-100000} * scale))
  echo "== $target: $count runs, seed $seed"
  if ! UBSAN_OPTIONS=print_stacktrace=1 "build-fuzz/$target" -seed="$seed" -runs="$count" \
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
