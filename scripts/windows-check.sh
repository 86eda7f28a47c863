#!/usr/bin/env bash
# The Windows check: cross-builds the Qt-free core and its unit tests with MinGW-w64, runs
# them under Wine, and holds the settings file against Windows' own profile functions
# (tests/windows/ProfileCompare.cpp). Not part of ./test.sh; CI runs it after it.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++-mingw-w64-x86-64 wine64 googletest)
scripts/apt-install.sh "${packages[@]}"

build=build-windows
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DTAVIMO_CORE_ONLY=ON \
  -DTAVIMO_GTEST_SOURCE=/usr/src/googletest "${launcher[@]}"
cmake --build "$build" --parallel "$(nproc)"

# A Wine prefix of its own, removed afterwards: nothing touches the user's ~/.wine. Code page
# 936 as on a Chinese Windows, which is where the program's users are.
prefix=$(mktemp -d "${TMPDIR:-/tmp}/tavimo-wine.XXXXXX")
wine=/usr/lib/wine/wine64
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=zh_CN.UTF-8
cleanup() { WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$prefix"; }
trap cleanup EXIT
"$wine" wineboot -i >/dev/null 2>&1

# Wine has no code page 54936 (GB18030): 936 stands in, which lacks GB18030's four-byte
# characters and reads 0x80 as the euro sign. The cases that need them are Linux's and real
# Windows' (see the README's Windows check).
declare -A skip=(
  [unit_ByteTextTest]="-Gbk.ConvertsBothWaysAndKeepsGoingPastBadBytes:Gbk.TypedTextBecomesWhatABrowserOnAGbkPageSends:Gbk.GbksEuroAndGb18030sEuroBothReadBack"
  [unit_FriendRoamingTest]="-RoamingText.TypedCharactersReachThePostBodyAsABrowserSendsThem"
  [unit_StoredFormTest]="-StoredForm.*"
  [unit_RecipesTest]="-Recipes.StoredTextGoesToTheSiteAsTypedTextDoes"
  [unit_AppSettingsTest]="-AppSettingsTest.CharactersGbkLacksAreKeptAsTyped"
)

status=0
for exe in "$build"/tests/unit_*.exe; do
  name=$(basename "$exe" .exe)
  filter=${skip[$name]:-}
  echo "== $name ${filter:+(filter $filter)}"
  if ! "$wine" "$exe" --gtest_brief=1 ${filter:+--gtest_filter=$filter} 2>&1 | tr -d '\r'; then
    status=1
  fi
done
echo "== the settings file against GetPrivateProfileStringA"
"$wine" "$build"/tests/windows/profile_compare.exe 2>&1 | tr -d '\r' || status=1
exit "$status"
