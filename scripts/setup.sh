#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Idempotent: asks apt only for what is missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  libwxgtk3.2-dev libgl-dev libglu1-mesa-dev libosmesa6-dev
  libjpeg62-turbo-dev libsdl2-mixer-dev libfluidsynth-dev libasound2-dev timgm6mb-soundfont libx11-dev
  libfreetype-dev libfontconfig-dev fonts-liberation2
  libgtest-dev xvfb xauth fp-utils xchm xdg-utils openbox
  clang libclang-rt-14-dev locales
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# A comma-decimal locale, so the tests can prove numbers in files never follow the process locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
