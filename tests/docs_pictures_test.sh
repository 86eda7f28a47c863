#!/usr/bin/env bash
# Every picture the README and the metainfo name is in the repository.
# Usage: docs_pictures_test.sh <source dir>
set -uo pipefail
cd "${1:?source dir}"
failures=0
pictures=$(grep -o '!\[[^]]*\]([^)]*)' README.md | sed 's/.*(\(.*\))/\1/'
  sed -n 's|.*<image[^>]*>\(.*\)</image>.*|\1|p' assets/*.metainfo.xml)
[ -n "$pictures" ] || { echo "FAIL: the README names no picture"; exit 1; }
for picture in $pictures; do
  if [ "$(file -b --mime-type "$picture" 2>/dev/null)" != image/png ]; then
    echo "FAIL: $picture is not a picture in the repository"
    failures=$((failures + 1))
  fi
done
((failures)) && exit 1
echo "pictures: $(wc -w <<<"$pictures") named, all present"
