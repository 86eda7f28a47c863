#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tavimo need; quick when
# they are all there already.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config clang libclang-rt-14-dev
  qt6-base-dev qt6-declarative-dev qt6-webengine-dev qtkeychain-qt6-dev qt6-translations-l10n
  libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei fontconfig
  xvfb xauth xdotool x11-utils imagemagick libgl1-mesa-dri openbox
  dbus dbus-x11 gnome-keyring at-spi2-core python3-pyatspi
  appstream desktop-file-utils dpkg-dev file man-db lintian
  systemd
  openssl
  nginx-light squid apache2-utils
)

"$(dirname "$0")/apt-install.sh" "${packages[@]}"

# The window names its font 宋体 (and SimSun); map both to the installed CJK font.
fontconf="${XDG_CONFIG_HOME:-$HOME/.config}/fontconfig/conf.d/60-tavimo-songti.conf"
if [ ! -f "$fontconf" ]; then
  mkdir -p "$(dirname "$fontconf")"
  cp "$(dirname "$0")/../assets/60-tavimo-songti.conf" "$fontconf"
  fc-cache -f >/dev/null 2>&1 || true
fi
