#!/usr/bin/env bash
# Sets up the machine, builds the programs and starts the blocks designer.
# A restart with the packages in place and the build up to date goes
# straight to the designer: packages are installed only when missing, the
# build tree is configured only when there is none (with Ninja; a later
# build runs CMake again by itself when a build file changed), and the build
# tool rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
if [ ! -f build/CMakeCache.txt ]; then
  bash scripts/configure-tree.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DM2200_TESTS=OFF
fi
# A Ninja tree is built by Ninja itself: going through `cmake --build` would
# add CMake's own start to every restart.
if grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' build/CMakeCache.txt; then
  ninja -C build -j "$(nproc)"
else
  cmake --build build -j "$(nproc)"
fi

# Without hardware, Export talks to a simulated dongle kept in the user's
# data folder ($XDG_DATA_HOME, which must be absolute, else ~/.local/share);
# a real dongle is used when M2200_SIM is set to empty.
if [ -z "${M2200_SIM+set}" ]; then
  case "${XDG_DATA_HOME:-}" in
    /*) data_home=$XDG_DATA_HOME ;;
    *) data_home=$HOME/.local/share ;;
  esac
  mkdir -p "$data_home/VeskBlocks"
  export M2200_SIM="$data_home/VeskBlocks/demo-dongle.ini"
fi
exec build/bin/VeskBlocks
