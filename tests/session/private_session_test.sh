#!/usr/bin/env bash
# scripts/private-session.sh keeps what runs inside it away from the keyring of the person
# running it. The "person" here is a session of the test's own (a bus and an unlocked
# gnome-keyring in a temporary home); the keychain store's round trip runs inside the private
# session, and the person's keyring must hold no entry afterwards, and no temporary folder may
# remain. As a control, the same round trip pointed at the person's keyring shows up in it.
#   private_session_test.sh SCRIPT KEYCHAIN_TEST_BINARY
set -euo pipefail
script="$1"
store_test="$2"
for tool in dbus-run-session dbus-send gnome-keyring-daemon; do
  command -v "$tool" >/dev/null || { echo "SKIP: needs $tool"; exit 77; }
done

if [ "${PERSON_SESSION:-}" != 1 ]; then
  person="$(mktemp -d "${TMPDIR:-/tmp}/tavimo-person.XXXXXX")"
  trap 'rm -rf "$person"' EXIT
  mkdir -m 700 "$person/home" "$person/runtime" "$person/tmp"
  env -u DBUS_SESSION_BUS_ADDRESS -u TAVIMO_PRIVATE_KEYRING PERSON_SESSION=1 \
    HOME="$person/home" XDG_DATA_HOME="$person/home/data" XDG_CONFIG_HOME="$person/home/config" \
    XDG_RUNTIME_DIR="$person/runtime" TMPDIR="$person/tmp" QT_QPA_PLATFORM=offscreen \
    dbus-run-session -- bash "$0" "$@"
  exit $?
fi

printf '\n' | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
keyring=$!
trap 'kill "$keyring" 2>/dev/null || true; wait "$keyring" 2>/dev/null || true' EXIT

# The entries of the person's login keyring, one object path a line.
person_entries() {
  dbus-send --session --print-reply --dest=org.freedesktop.secrets \
    /org/freedesktop/secrets/collection/login org.freedesktop.DBus.Properties.Get \
    string:org.freedesktop.Secret.Collection string:Items 2>/dev/null | grep -c 'object path' || true
}
# Asked by name owner, so that no second daemon is started by D-Bus activation.
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
    grep -q 'boolean true' && break
  sleep 0.1
done
[ "$(person_entries)" = 0 ] || { echo "FAIL: the person's keyring is not empty at the start"; exit 1; }

round_trip=("$store_test" --gtest_filter=KeychainPasswordStore.RoundTripsGbkBytesThroughAPrivateSecretService)
"$script" "${round_trip[@]}" >"$TMPDIR/inside.log" 2>&1 ||
  { cat "$TMPDIR/inside.log"; echo "FAIL: the round trip inside the private session"; exit 1; }
if grep -q '\[  SKIPPED \]' "$TMPDIR/inside.log"; then
  cat "$TMPDIR/inside.log"; echo "FAIL: the private session had no keyring"; exit 1
fi
rm "$TMPDIR/inside.log"
[ "$(person_entries)" = 0 ] || { echo "FAIL: the private session wrote to the person's keyring"; exit 1; }
leftovers="$(ls -A "$TMPDIR")"
[ -z "$leftovers" ] || { echo "FAIL: left behind in TMPDIR: $leftovers"; exit 1; }

# The control: the same round trip told that the person's bus is private writes there.
TAVIMO_PRIVATE_KEYRING="$DBUS_SESSION_BUS_ADDRESS" "${round_trip[@]}" >/dev/null 2>&1 ||
  { echo "FAIL: the control round trip"; exit 1; }
[ "$(person_entries)" != 0 ] || { echo "FAIL: the control left no entry: the check sees nothing"; exit 1; }
echo "PASS"
