#!/usr/bin/env bash
# Builds the Debian package with scripts/package.sh (reusing build-package/, so only what changed
# is built again) and checks what apt would install: lintian finds no error, the manual page
# and the Debian documents are inside, and the changelog agrees with the package's fields.
# Usage: package_test.sh <source dir> <version>
set -uo pipefail

source_dir=${1:?source dir}
version=${2:?version}
work=$(mktemp -d "${TMPDIR:-/tmp}/tavimo-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/../support/checks.sh"

if ! "$source_dir/scripts/package.sh" >"$work/package.log" 2>&1; then
  cat "$work/package.log"
  echo "FAIL: scripts/package.sh"
  exit 1
fi
deb=$(tail -n 1 "$work/package.log")
[ "$(basename "$deb")" = "tavimo_${version}_amd64.deb" ] || {
  cat "$work/package.log"
  echo "FAIL: the package is '$deb'"
  exit 1
}

dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/contents"
for path in ./usr/share/man/man1/tavimo.1.gz ./usr/share/doc/tavimo/copyright \
  ./usr/share/doc/tavimo/changelog.Debian.gz ./usr/lib/tavimo/tavimo; do
  grep -qx -- "$path" "$work/contents" || fail "the package lacks $path"
done

# Lintian's errors fail the test; its warnings are shown for whoever reads the log.
lintian --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1
status=$?
cat "$work/lintian"
# It ends non-zero for errors; doing so without naming one means it could not check at all.
errors=$(grep -c '^E:' "$work/lintian")
if [ "$errors" -gt 0 ]; then
  fail "lintian reports $errors error(s)"
elif [ "$status" -ne 0 ]; then
  fail "lintian could not check the package (status $status)"
fi

# The documents as the package holds them.
mkdir "$work/tree"
dpkg-deb -x "$deb" "$work/tree"
doc=$work/tree/usr/share/doc/tavimo
zcat "$doc/changelog.Debian.gz" >"$work/changelog" || fail "changelog.Debian.gz is not gzip"
field() { dpkg-deb -f "$deb" "$1"; }
entry() { dpkg-parsechangelog -l "$work/changelog" -S "$1"; }
[ "$(entry Version)" = "$(field Version)" ] ||
  fail "the changelog's version $(entry Version) is not the package's $(field Version)"
[ "$(entry Maintainer)" = "$(field Maintainer)" ] ||
  fail "the changelog names '$(entry Maintainer)', the package '$(field Maintainer)'"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
  "$doc/copyright" || fail "the copyright file is not in the machine-readable format"

finish "package"
