#!/usr/bin/env bash
# Sets up the machine, builds everything with the sanitizers and runs the
# whole test suite. Windows open on a virtual display, so no screen is needed.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/configure-tree.sh build-test -DCMAKE_BUILD_TYPE=Debug -DM2200_SANITIZE=ON -DM2200_TESTS=ON
cmake --build build-test -j "$(nproc)"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build-test --output-on-failure -j "$(nproc)"
