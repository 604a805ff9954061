#!/usr/bin/env bash
# Sets up the machine, builds the programs and starts the blocks designer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DM2200_TESTS=OFF
cmake --build build -j "$(nproc)"

if [ ! -x build/bin/VeskBlocks ]; then
  echo "The blocks designer is not built yet: only the libraries and tools exist so far."
  exit 1
fi
# Without hardware, Export talks to a simulated dongle kept in the user's
# data folder; a real dongle is used when M2200_SIM is set to empty.
if [ -z "${M2200_SIM+set}" ]; then
  mkdir -p "$HOME/.VeskBlocks"
  export M2200_SIM="$HOME/.VeskBlocks/demo-dongle.ini"
fi
exec build/bin/VeskBlocks
