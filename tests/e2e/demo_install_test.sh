#!/usr/bin/env bash
# A demo run of the installed tree, as a new user starts it: `tavimo --demo` serves the demo
# site from inside its own process, logs in as demo/demo123 with one click on 登陆 and
# harvests the demo friends; no process but the page view's engine is started, and
# config.ini (its [站点] names a host that does not exist) is left byte for byte as it was.
# Usage: demo_install_test.sh <build dir> <screenshot folder>
set -uo pipefail

build=${1:?build dir}
shots=${2:?screenshot folder}
source "$(dirname "$0")/desktop.sh"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# Polls a command for up to $1 seconds.
waitfor() {
  local limit=$1
  shift
  for _ in $(seq $((limit * 5))); do
    "$@" && return 0
    sleep 0.2
  done
  "$@"
}

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }
program=$work/prefix/lib/tavimo
mkdir -p "$work/home" "$shots"
mkdir -m 0700 "$work/runtime"  # its own instance lock: a Tavimo the person runs is no obstacle

# The program folder is writable here, so config.ini lies beside the program.
printf '[相关设置]\r\n帐号=someone\r\n[站点]\r\n登录主机=192.0.2.1:80\r\n' |
  iconv -f UTF-8 -t GBK >"$program/config.ini"
cp "$program/config.ini" "$work/config.before"

start_desktop

HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime \
  DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
  QTWEBENGINE_DISABLE_SANDBOX=1 "$work/prefix/bin/tavimo" --demo >"$work/out" 2>"$work/err" &
tavimo=$!
pids+=($tavimo)

port_of() { sed -n "s|^$1 *http://127.0.0.1:\([0-9]*\)/.*|\1|p" "$work/out"; }
waitfor 30 grep -q '^maker' "$work/out" || { cat "$work/out" "$work/err"; echo "FAIL: no demo site"; exit 1; }
status_url="http://127.0.0.1:$(port_of status)/status"
signin_port=$(port_of sign-in)

window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tavimo1\.292' | head -1)
[ -n "$window" ] || { echo "FAIL: no window"; exit 1; }
xdotool search --name '演示模式' >/dev/null || fail "the title does not name the demo account"
# The update check at start reaches the demo site's maker host.
waitfor 30 sh -c "curl -s '$status_url' | grep -q '\"versionText\"'" || fail "no update check"
sleep 2  # let the page view paint for the picture
import -window root "$shots/demo-started.png"

# The boxes hold the demo account already: one click on 登陆 (client coordinates).
xdotool mousemove --window "$window" 278 28 click 1
harvested() {
  local json
  json=$(curl -s "$status_url")
  grep -q '"logins":\[{"account":"demo","ok":true}\]' <<<"$json" &&
    [ "$(grep -o '"page":[0-9]*,"account":"demo"' <<<"$json" | wc -l)" -eq 3 ]
}
waitfor 60 harvested || fail "no login as demo/demo123 with the three friend pages: $(curl -s "$status_url")"
sleep 2
import -window root "$shots/demo-harvested.png"

# The sign-in port is a socket of the program's own process.
hex=$(printf '%04X' "$signin_port")
inode=$(awk -v p=":$hex" '$2 ~ p"$" && $4 == "0A" { print $10; exit }' /proc/net/tcp)
[ -n "$inode" ] && ls -l "/proc/$tavimo/fd" 2>/dev/null | grep -q "socket:\[$inode\]" ||
  fail "the sign-in port $signin_port is not served by the program's process"
# Its children are the page view's engine processes, nothing else.
for dir in /proc/[0-9]*; do
  stat=$(cat "$dir/stat" 2>/dev/null) || continue
  rest=${stat##*) }
  read -r _ ppid _ <<<"$rest"
  [ "$ppid" = "$tavimo" ] || continue
  comm=$(cat "$dir/comm" 2>/dev/null)
  [ "$comm" = "QtWebEngineProc" ] || fail "the program started another process: $comm"
done

# 注销, then the box that says the window closes.
xdotool mousemove --window "$window" 278 28 click 1
box=""
waitfor 20 sh -c "xdotool search --onlyvisible --name '^Tavimo\$' >/dev/null" &&
  box=$(xdotool search --onlyvisible --name '^Tavimo$' | head -1)
[ -n "$box" ] && xdotool windowfocus "$box" key Return
code=124
for _ in $(seq 150); do
  if ! kill -0 "$tavimo" 2>/dev/null; then
    wait "$tavimo"
    code=$?
    break
  fi
  sleep 0.2
done
[ "$code" -eq 0 ] || fail "exit code $code"
cmp -s "$work/config.before" "$program/config.ini" || fail "config.ini changed"

if ((failures)); then
  echo "--- stdout"; cat "$work/out"; echo "--- stderr"; tail -20 "$work/err"
  echo "$failures check(s) failed"
  exit 1
fi
echo "demo run of the installed tree: all checks passed"
