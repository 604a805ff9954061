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
exec build/bin/VeskBlocks
