#!/bin/bash
# Takes the two screenshots of the designer's help document again:
#
#     bash tools/images/make_designer_help_images.sh [build folder]
#
# The build folder (default build-test, configured with -DM2200_TESTS=ON)
# gets the designer's help tests built; their HelpImages tests open the main
# window on the shipped M2255 target under a virtual X display, put a small
# design on the worksheet and write designer/help/images/worksheet.png and
# export.png. Run it after changing the main window or the worksheet's
# drawing; the build compiles the PNG files into the help document.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build-test}" && pwd)

cmake --build "$build" --target designer_help_tests target_files -j 4
mkdir -p "$root/designer/help/images"
cd "$build/designer/tests"
M2200_BUILD_DIR="$build" ASAN_OPTIONS=detect_leaks=0 \
    DESIGNER_HELP_IMAGES="$root/designer/help/images" \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build/tests/designer_help_tests" --gtest_filter='HelpImages.*'
