#!/usr/bin/env bash
# Installs the Debian packages needed to build, test and run the program.
# Idempotent: packages already present are skipped by apt-get.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-charts-dev libqt6charts6
  libqt6opengl6-dev libgl-dev
  libsodium-dev libxml2-dev libxml2-utils sqlite3 libsqlite3-dev
  libbenchmark-dev
  fonts-dejavu-core qt6-qpa-plugins
  qt6-translations-l10n  # Qt's own buttons and dialogs in Italian
  xvfb xauth poppler-utils
  ccache  # reuses object files between builds of the same sources
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
