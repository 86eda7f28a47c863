#!/usr/bin/env bash
# Runs a command in a session of its own: a temporary home and XDG folders, a private D-Bus
# session bus and a gnome-keyring unlocked without a prompt. Whatever the command stores
# never reaches the keyring, home or settings of the person running it, and all of it is
# removed afterwards.
#   scripts/private-session.sh COMMAND [ARGUMENTS...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

if [ "${1:-}" != "--inside-bus" ]; then
  root="$(mktemp -d "${TMPDIR:-/tmp}/tavimo-session.XXXXXX")"
  trap 'rm -rf "$root"' EXIT
  # The display stays reachable: its cookie and a Wayland socket are named by absolute path
  # before the home and runtime folders change.
  export XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}"
  if [ -n "${WAYLAND_DISPLAY:-}" ] && [ "${WAYLAND_DISPLAY#/}" = "$WAYLAND_DISPLAY" ]; then
    export WAYLAND_DISPLAY="${XDG_RUNTIME_DIR:-/nonexistent}/$WAYLAND_DISPLAY"
  fi
  mkdir -m 700 "$root/home" "$root/config" "$root/data" "$root/cache" "$root/state" \
    "$root/runtime"
  export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" \
    XDG_CACHE_HOME="$root/cache" XDG_STATE_HOME="$root/state" XDG_RUNTIME_DIR="$root/runtime"
  # The window's font 宋体 maps to the installed CJK font here too.
  mkdir -p "$XDG_CONFIG_HOME/fontconfig/conf.d"
  cp "$here/../assets/60-tavimo-songti.conf" "$XDG_CONFIG_HOME/fontconfig/conf.d/"
  # Nothing of the outer session may be reached from inside.
  unset DBUS_SESSION_BUS_ADDRESS GNOME_KEYRING_CONTROL SSH_AUTH_SOCK TAVIMO_PRIVATE_KEYRING
  status=0
  dbus-run-session -- "$0" --inside-bus "$@" || status=$?
  exit "$status"
fi
shift

# An empty password on stdin creates the login keyring and unlocks it: no prompt is shown.
printf '\n' | gnome-keyring-daemon --foreground --unlock --components=secrets \
  >"$XDG_RUNTIME_DIR/keyring.log" 2>&1 &
keyring=$!
stop_keyring() {
  kill "$keyring" 2>/dev/null || true
  wait "$keyring" 2>/dev/null || true
}
trap stop_keyring EXIT

has_secret_service() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
    grep -q 'boolean true'
}
for _ in $(seq 100); do
  has_secret_service && break
  kill -0 "$keyring" 2>/dev/null || break
  sleep 0.1
done
if has_secret_service; then
  # Tells the tests that this bus, and its keyring, belong to this session alone.
  export TAVIMO_PRIVATE_KEYRING="$DBUS_SESSION_BUS_ADDRESS"
else
  echo "private-session: no keyring could be started; the program runs without one." >&2
  cat "$XDG_RUNTIME_DIR/keyring.log" >&2 || true
fi
"$@"
