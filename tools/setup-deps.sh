#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing.
# Run as root it installs them; otherwise it names the command to run.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-multimedia-dev qt6-tools-dev libqt6uitools6
  # The media player of the custom startup sound: base and good hold the
  # player's elements and WAV, MP3, FLAC, Ogg Vorbis and Opus; libav adds
  # AIFF and AAC (.m4a), the other formats the options dialog offers.
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  libgl-dev libegl-dev libxkbcommon-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xdotool x11-utils python3 libxcursor1
  # The tests of a player's desktop: a reparenting window manager, and the
  # validators of the installed desktop entry and AppStream metadata.
  openbox desktop-file-utils appstream
  # The start-up bench's watcher of the X server (tools/paintwatch).
  libxdamage-dev
  qt6-qpa-plugins
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Install them with:  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
