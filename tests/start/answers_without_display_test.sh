#!/usr/bin/env bash
# `tavimo --version` and `tavimo --help` answer and end before the program needs a display: run
# with no display at all (as from a script over ssh or a package's checks), each exits 0 with
# its text on stdout and nothing on stderr.
# Usage: answers_without_display_test.sh <tavimo executable> <version>
set -uo pipefail

exe=${1:?tavimo executable}
version=${2:?version}
home=$(mktemp -d "${TMPDIR:-/tmp}/tavimo-answers.XXXXXX")
trap 'rm -rf "$home"' EXIT

source "$(dirname "$0")/../support/checks.sh"

# No display of any kind, and a home of its own should anything be written after all.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$home" \
    XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" XDG_RUNTIME_DIR="$home" \
    timeout 60 "$exe" "$@" >"$home/out" 2>"$home/err"
}

run --version
status=$?
[ "$status" -eq 0 ] || fail "--version exited $status: $(cat "$home/err")"
[ "$(cat "$home/out")" = "tavimo $version" ] || fail "--version printed '$(cat "$home/out")'"
[ ! -s "$home/err" ] || fail "--version wrote to stderr: $(cat "$home/err")"

for asking in --help -h; do
  run "$asking"
  status=$?
  [ "$status" -eq 0 ] || fail "$asking exited $status: $(cat "$home/err")"
  head -n 1 "$home/out" | grep -q '^Usage: tavimo ' || fail "$asking printed no usage line"
  for option in --demo --preferences --auto --help --version; do
    grep -q -- "$option" "$home/out" || fail "$asking does not list $option"
  done
  [ ! -s "$home/err" ] || fail "$asking wrote to stderr: $(cat "$home/err")"
done

# Nothing was started: no settings, no log, no lock.
leftovers=$(cd "$home" && find . -mindepth 1 ! -name out ! -name err)
[ -z "$leftovers" ] || fail "the answers left files behind: $leftovers"

finish "answers without a display"
