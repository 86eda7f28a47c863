#!/usr/bin/env bash
# Installs a built tree into a temporary prefix and checks what a user's system receives:
# the exact set of files, the launcher link, the program's version.ini byte for byte, the
# desktop entry, icon and metainfo as the desktop's own validators see them, and the manual page
# as man reads it.
# Usage: install_test.sh <build dir> <version>
set -uo pipefail

build=${1:?build dir}
version=${2:?version}
id=io.github.brenhold.Tavimo
prefix=$(mktemp -d "${TMPDIR:-/tmp}/tavimo-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT

source "$(dirname "$0")/../support/checks.sh"

if ! cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1; then
  cat "$prefix.log"
  rm -f "$prefix.log"
  echo "FAIL: cmake --install"
  exit 1
fi
rm -f "$prefix.log"

# Exactly these, nothing else: no demo site, no tests, no benchmarks, no libraries.
expected="f lib/tavimo/tavimo
f lib/systemd/user/tavimo.service
f lib/systemd/user/tavimo.timer
f lib/tavimo/version.ini
f share/applications/$id.desktop
f share/icons/hicolor/scalable/apps/$id.svg
f share/metainfo/$id.metainfo.xml
f share/man/man1/tavimo.1.gz
f share/doc/tavimo/copyright
f share/doc/tavimo/changelog.Debian.gz
l bin/tavimo"
actual=$(cd "$prefix" && find . \( -type f -o -type l \) -printf '%y %P\n' | sort)
if [ "$actual" != "$(sort <<<"$expected")" ]; then
  fail "installed files differ from the layout"
  diff <(sort <<<"$expected") <(echo "$actual")
fi

# The launcher is a relative link, so the tree can move (staging folder, other prefix).
link=$(readlink "$prefix/bin/tavimo")
[ "$link" = "../lib/tavimo/tavimo" ] || fail "bin/tavimo points to '$link'"
[ "$(readlink -f "$prefix/bin/tavimo")" = "$(readlink -f "$prefix/lib/tavimo/tavimo")" ] ||
  fail "bin/tavimo does not reach the program"
[ -x "$prefix/lib/tavimo/tavimo" ] || fail "the program is not executable"
file -b "$prefix/lib/tavimo/tavimo" | grep -q '^ELF' || fail "the program is not an ELF executable"

# version.ini: GBK section name 相关设置, CRLF line ends.
want=$(printf '[\xcf\xe0\xb9\xd8\xc9\xe8\xd6\xc3]\r\nversion=%s\r\n' "$version" | od -An -tx1)
got=$(od -An -tx1 "$prefix/lib/tavimo/version.ini")
[ "$got" = "$want" ] || fail "version.ini bytes:$got"

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
icon=$prefix/share/icons/hicolor/scalable/apps/$id.svg

out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
[ "$(file -b --mime-type "$icon")" = "image/svg+xml" ] || fail "the icon is not an SVG"

# The three files must name each other and the installed launcher correctly.
# A key of the main group, which ends where the first action group starts.
entry() { sed -n '1,/^\[Desktop Action/'"s/^$1=//p" "$desktop"; }
[ -x "$prefix/bin/$(entry Exec)" ] || fail "Exec=$(entry Exec) is not an installed launcher"
[ "$(entry Icon)" = "$id" ] || fail "Icon=$(entry Icon) does not name the installed icon"
# The demo action starts the installed launcher in demo mode.
action() { sed -n '/^\[Desktop Action demo\]/,/^\[/'"s/^$1=//p" "$desktop"; }
[ "$(action Name)" = "演示模式" ] || fail "the demo action's name is '$(action Name)'"
[ "$(action Exec)" = "tavimo --demo" ] || fail "the demo action runs '$(action Exec)'"
grep -q '^Actions=demo;$' "$desktop" || fail "the desktop entry does not list the demo action"
# Nothing that is only a guess: no web address in the metainfo.
! grep -q 'http' "$metainfo" || fail "the metainfo names a web address"

# The metainfo is ours and keeps one element a line, so sed reads it (no XML tool needed).
meta() { sed -n "s|.*$1.*|\\1|p" "$metainfo" | head -n 1; }
[ "$(meta '<id>\([^<]*\)</id>')" = "$id" ] || fail "metainfo id"
[ "$(meta '<launchable type="desktop-id">\([^<]*\)<')" = "$id.desktop" ] ||
  fail "metainfo launchable does not name the desktop entry"
# Releases are listed newest first.
[ "$(meta '<release version="\([^"]*\)"')" = "$version" ] ||
  fail "metainfo's newest release is not $version"

# The manual page: man formats it without a warning, under its name, with every option.
page=$prefix/share/man/man1/tavimo.1.gz
out=$(man --warnings -l "$page" 2>&1 >/dev/null) && [ -z "$out" ] || fail "man --warnings: $out"
text=$(MANWIDTH=200 man -l "$page" 2>/dev/null)
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES ENVIRONMENT "SEE ALSO"; do
  grep -qx "$heading" <<<"$text" || fail "the manual page has no $heading"
done
for option in --demo --preferences --auto --help --version; do
  grep -q -- "$option" <<<"$text" || fail "the manual page does not name $option"
done

# The daily run's user units: what systemd itself accepts, starting the installed launcher.
units=$prefix/lib/systemd/user
exec_line=$(sed -n 's/^ExecStart=//p' "$units/tavimo.service")
[ "$exec_line" = "$prefix/bin/tavimo --auto" ] || fail "ExecStart=$exec_line"
runtime=$(mktemp -d "${TMPDIR:-/tmp}/tavimo-units.XXXXXX")
# The service's documentation names the manual page: verify looks it up in the tree installed.
out=$(XDG_RUNTIME_DIR=$runtime MANPATH=$prefix/share/man systemd-analyze verify --user \
  "$units/tavimo.service" "$units/tavimo.timer" 2>&1) || fail "systemd-analyze verify: $out"
rm -rf "$runtime"
grep -qx 'Persistent=true' "$units/tavimo.timer" || fail "the timer is not persistent"
grep -qx 'WantedBy=timers.target' "$units/tavimo.timer" || fail "the timer cannot be enabled"

finish "install layout"
