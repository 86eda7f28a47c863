#!/usr/bin/env bash
# Builds the Debian package in build-package/ (Release, no tests or benchmarks) and prints
# its path; install it with `apt-get install ./build-package/tavimo_<version>_amd64.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTAVIMO_BUILD_TESTS=OFF -DTAVIMO_BUILD_BENCH=OFF >/dev/null
cmake --build build-package --target tavimo --parallel "$(nproc)"
(cd build-package && cpack -G DEB >/dev/null)
ls "$PWD"/build-package/tavimo_*.deb
