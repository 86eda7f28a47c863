#!/usr/bin/env bash
# Lists the include edges between the top-level folders of src/ and fails when two folders
# include each other, or when anything below the top includes shell/ or platform/.
set -euo pipefail
cd "$(dirname "$0")/../src"

edges=$(grep -rHo '^#include "[^"/]*/' --include='*.h' --include='*.cpp' . |
  sed -E 's#^\./([^/:]+)[^:]*:\#include "([^/]*)/$#\1 \2#' |
  awk '$1 != $2' | sort -u)

echo "Include edges between folders of src/:"
awk '{ print "  " $1 " -> " $2 }' <<<"$edges"

status=0
while read -r from to; do
  [ -n "$from" ] || continue
  if grep -qx "$to $from" <<<"$edges"; then
    echo "error: $from and $to include each other" >&2; status=1
  fi
  if [[ ("$from" == core || "$from" == text) && "$to" != text ]]; then
    echo "error: $from/ stands at the bottom and may include only text/" >&2; status=1
  fi
  if [[ "$to" == shell && "$from" != platform && "$from" != main.cpp ]]; then
    echo "error: $from includes the handlers in shell/" >&2; status=1
  fi
  if [[ "$to" == platform && "$from" != main.cpp ]]; then
    echo "error: $from includes the Qt platform" >&2; status=1
  fi
done <<<"$edges"
[ "$status" -eq 0 ] && echo "Layers hold: no folder includes one above it."
exit "$status"
