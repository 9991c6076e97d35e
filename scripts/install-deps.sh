#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, and puts
# Debian's Lua 5.1 source package where CMake finds it. A machine that already
# has everything spends no time here.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config dpkg-dev patch ccache mold
  libsdl2-dev libgl-dev libegl-dev zlib1g-dev
  libcurl4-openssl-dev libssl-dev libfreetype-dev libfontconfig-dev libpng-dev libjpeg-dev
  libogg-dev libvorbis-dev libtheora-dev libmpg123-dev libopenmpt-dev libmp3lame-dev
  libsystemd-dev libx11-dev dbus-daemon
  libgtest-dev libgmock-dev libbenchmark-dev rapidjson-dev
  xvfb xauth libgl1-mesa-dri fonts-dejavu-core
  openssl python3
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done

updated=0
apt_update() {
  if [ "$updated" -eq 0 ]; then
    $SUDO apt-get update -qq
    updated=1
  fi
}

if [ "${#missing[@]}" -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  apt_update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Lua 5.1 comes from Debian's source package, kept outside the source tree.
CACHE="${KL3_CACHE:-$HOME/.cache/kl3}/lua51"
if ! ls "$CACHE"/lua5.1_*.orig.tar.gz >/dev/null 2>&1; then
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
    echo "install-deps: adding a deb-src entry for Debian's main archive ($codename)"
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$codename" | $SUDO tee /etc/apt/sources.list.d/kl3-src.sources >/dev/null
    updated=0
  fi
  apt_update
  mkdir -p "$CACHE"
  (cd "$CACHE" && apt-get source --download-only -qq lua5.1)
fi
ls "$CACHE"/lua5.1_*.orig.tar.gz >/dev/null
