#!/usr/bin/env bash
# Lists the include edges between the top-level folders of src/ and fails when two folders
# include each other, when anything below the top includes the handlers in shell/ or the
# platform, and when the platform's adapters include more than core/, settings/ and text/.
# Only app/ knows both the handlers and Qt.
set -euo pipefail
cd "$(dirname "$0")/../src"

edges=$(grep -rHo '^#include "[^"/]*/' --include='*.h' --include='*.cpp' . |
  sed -E 's#^\./([^/:]+)[^:]*:\#include "([^/]*)/$#\1 \2#' |
  awk '$1 != $2' | sort -u)

echo "Include edges between folders of src/:"
awk '{ print "  " $1 " -> " $2 }' <<<"$edges"

status=0
if find platform -maxdepth 1 -type f | grep -q .; then
  echo "error: platform/ holds rooms only; these stand directly in it:" >&2
  find platform -maxdepth 1 -type f >&2
  status=1
fi
while read -r from to; do
  [ -n "$from" ] || continue
  if grep -qx "$to $from" <<<"$edges"; then
    echo "error: $from and $to include each other" >&2; status=1
  fi
  if [[ ("$from" == core || "$from" == text) && "$to" != text ]]; then
    echo "error: $from/ stands at the bottom and may include only text/" >&2; status=1
  fi
  if [[ "$from" == platform && "$to" != core && "$to" != settings && "$to" != text ]]; then
    echo "error: platform/ holds adapters of core/'s ports and includes $to/" >&2; status=1
  fi
  if [[ ("$to" == shell || "$to" == platform) && "$from" != app ]]; then
    echo "error: $from includes $to/, which only app/ may" >&2; status=1
  fi
  if [[ "$to" == app ]]; then
    echo "error: $from includes app/, the top" >&2; status=1
  fi
done <<<"$edges"
[ "$status" -eq 0 ] && echo "Layers hold: no folder includes one above it."
exit "$status"
