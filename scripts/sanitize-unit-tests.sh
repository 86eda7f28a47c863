#!/usr/bin/env bash
# Builds the unit tests (only they: no Qt in them) with ASan and UBSan into build-asan/ and runs
# every one; any sanitizer report or failing test fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
[ -f build-asan/build.ninja ] ||
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVIMO_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-O1 $sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" "${launcher[@]}"
mapfile -t targets < <(cmake --build build-asan --target help | grep -o '^unit_[A-Za-z0-9_]*' | sort -u)
cmake --build build-asan --parallel "$(nproc)" --target "${targets[@]}"

# A home of their own, so nothing can reach the user's settings; QtWebEngine's sized delete
# is reported falsely, so that one check is off.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config"
export ASAN_OPTIONS="new_delete_type_mismatch=0:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1"
failed=()
for target in "${targets[@]}"; do
  echo "== $target"
  "build-asan/tests/$target" --gtest_brief=1 || failed+=("$target")
done

if ((${#failed[@]})); then
  echo "Under ASan and UBSan these failed: ${failed[*]}" >&2
  exit 1
fi
echo "ASan and UBSan found nothing in ${#targets[@]} unit test programs."
