#!/usr/bin/env bash
# The shipped target folder's build files with the real CMake and Ninja, on
# a small project that builds a stand-in designer beside them: a restart of
# scripts/run-designer.sh starts no CMake at all (Ninja finds nothing to do
# and checks no glob), and a target file added to the folder, or removed,
# still reaches the build tree at the next start.
#
#   target_folder_restart.sh SOURCE_DIR
source "$(dirname "$0")/script_tree.sh" "$1"

# Every package installed, so set-up installs nothing.
cat > "$fake/dpkg-query" <<'STUB'
#!/usr/bin/env bash
for p in "${@:3}"; do echo "$p install ok installed"; done
STUB
chmod +x "$fake/dpkg-query"

mkdir -p "$tree/target"
cp "$source_dir/target/CMakeLists.txt" "$source_dir/target/M2255.vtd" "$tree/target/"
cat > "$tree/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(tiny NONE)
option(M2200_TESTS "" ON)
set(M2200_TARGET_OUTPUT_DIR ${CMAKE_BINARY_DIR}/target)
set(M2200_TARGET_INSTALL_DIR share/veskblocks/target)
add_subdirectory(target ${CMAKE_BINARY_DIR}/target-files)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bin/VeskBlocks
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/designer.sh ${CMAKE_BINARY_DIR}/bin/VeskBlocks
  DEPENDS ${CMAKE_SOURCE_DIR}/designer.sh)
add_custom_target(designer ALL DEPENDS ${CMAKE_BINARY_DIR}/bin/VeskBlocks)
CMAKE
printf '#!/bin/sh\necho "designer started" >> "$CALLS"\n' > "$tree/designer.sh"
chmod +x "$tree/designer.sh"

start() {
  : > "$CALLS"
  (cd "$tree" && PATH="$fake:$PATH" bash scripts/run-designer.sh) > "$work/out.log" 2>&1 ||
    fail "run-designer.sh failed: $(cat "$work/out.log")"
}
# Ninja prints a line "[done/total] ..." for every step it runs; re-checking
# a glob or re-running CMake are such steps.
steps_run() { grep -q '^\[[0-9]*/[0-9]*\]' "$work/out.log"; }

start
[ -f "$tree/build/target/M2255.vtd" ] || fail "the first start does not copy the shipped target"
grep -q "^designer started$" "$CALLS" || fail "the first start does not run the designer"

start
steps_run && fail "a restart runs build steps: $(cat "$work/out.log")"
grep -q "^designer started$" "$CALLS" || fail "a restart does not run the designer"

# Time stamps in whole seconds must not hide the folder's change.
sleep 1
cp "$tree/target/M2255.vtd" "$tree/target/CARD.vtd"
start
[ -f "$tree/build/target/CARD.vtd" ] || fail "a target file added to the folder is not copied: $(cat "$work/out.log")"
start
steps_run && fail "a restart after the added file runs build steps: $(cat "$work/out.log")"

sleep 1
rm "$tree/target/CARD.vtd"
start
grep -q "CARD.vtd" "$tree/build/target-files/cmake_install.cmake" &&
  fail "a target file removed from the folder is still installed"

finish "target folder: a restart starts no CMake, added and removed target files are taken"
