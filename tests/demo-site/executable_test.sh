#!/usr/bin/env bash
# The demo site program: --help, bad flags, then a run on free ports that answers over HTTP
# and stops cleanly on SIGTERM.
set -euo pipefail
exe="$1"
out=$(mktemp)
trap 'rm -f "$out"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true' EXIT

"$exe" --help | grep -q -- '--port-avatar'
if "$exe" --port-blog nope >/dev/null 2>&1; then echo "bad flag accepted"; exit 1; fi

"$exe" --port-status 0 --port-signin 0 --port-space 0 --port-blog 0 --port-community 0 \
  --port-signout 0 --port-avatar 0 --port-maker 0 --version-text 9.9 >"$out" &
pid=$!
for _ in $(seq 100); do grep -q '^maker' "$out" && break; sleep 0.1; done
status_url=$(awk '$1 == "status" {print $2}' "$out")
maker_url=$(awk '$1 == "maker" {print $2}' "$out")
[ -n "$status_url" ] && [ -n "$maker_url" ] || { cat "$out"; echo "no URLs printed"; exit 1; }

[ "$(curl -sf "${maker_url}soft/updata.txt")" = "9.9" ]
curl -sf "$status_url" | grep -q '"updateChecks":\[{"versionText":"9.9"}\]'

kill -TERM "$pid"
wait "$pid"
rc=$?
pid=
[ "$rc" -eq 0 ]
grep -q '^stopped' "$out"
echo "demo site program OK"
