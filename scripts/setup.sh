#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the programs and the tests need,
# but only when one of them is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libx11-dev desktop-file-utils man-db groff-base
  libwxgtk3.2-dev libgtest-dev libgmock-dev libhidapi-dev libqoi-dev
  libgtk-3-dev xvfb xauth fonts-dejavu-core
)

# One query for all of them: a restart with everything in place costs
# next to nothing.
installed=$'\n'$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)$'\n'
missing=()
for p in "${packages[@]}"; do
  if [[ $installed != *$'\n'"$p install ok installed"$'\n'* ]]; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
