#!/usr/bin/env bash
# The scripts' build trees with the real CMake, Make and Ninja, on a small
# project that builds a stand-in designer beside the shipped target folder's
# build files: a new tree is made with Ninja, and a restart runs no build
# step, not even CMake's check, while a target file added to the folder, or
# removed, still reaches the tree; a tree made earlier with Makefiles goes on
# working for scripts/run-designer.sh (built by Make, changes included) and
# for scripts/run-tests.sh, which configures its tree at every run.
#
#   build_tree_generators.sh SOURCE_DIR
source "$(dirname "$0")/script_tree.sh" "$1"

# Every package installed, so set-up installs nothing.
cat > "$fake/dpkg-query" <<'STUB'
#!/usr/bin/env bash
for p in "${@:3}"; do echo "$p install ok installed"; done
STUB
chmod +x "$fake/dpkg-query"

# The project: its designer says which version of it was built.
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
version() {
  printf '#!/bin/sh\necho "designer %s" >> "$CALLS"\n' "$1" > "$tree/designer.sh"
  chmod +x "$tree/designer.sh"
}

start() {
  : > "$CALLS"
  (cd "$tree" && PATH="$fake:$PATH" bash scripts/run-designer.sh) > "$work/out.log" 2>&1 ||
    fail "run-designer.sh failed: $(cat "$work/out.log")"
}
generator() { sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$1/CMakeCache.txt"; }
# Ninja prints a line "[done/total] ..." for every step it runs; re-checking
# a glob or re-running CMake are such steps.
steps_run() { grep -q '^\[[0-9]*/[0-9]*\]' "$work/out.log"; }

# A new tree: Ninja; the restart finds it up to date.
version 1
start
[ "$(generator "$tree/build")" = Ninja ] || fail "a new tree is not made with Ninja"
grep -q "^designer 1$" "$CALLS" || fail "the first start does not run the built designer"
[ -f "$tree/build/target/M2255.vtd" ] || fail "the first start does not copy the shipped target"
start
grep -q "^ninja: no work to do" "$work/out.log" || fail "a restart finds work to do: $(cat "$work/out.log")"
steps_run && fail "a restart runs build steps: $(cat "$work/out.log")"
grep -q "^designer 1$" "$CALLS" || fail "a restart does not run the designer"

# A target file added to the folder reaches the tree at the next start, and
# the start after runs no step again; one removed is no longer installed.
# (Time stamps in whole seconds must not hide the folder's change.)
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

# A tree made earlier with Makefiles, as the scripts once made it.
rm -rf "$tree/build"
cmake -S "$tree" -B "$tree/build" -G "Unix Makefiles" > "$work/old.log" 2>&1 ||
  fail "the Makefile tree cannot be made: $(cat "$work/old.log")"
version 2
start
[ "$(generator "$tree/build")" = "Unix Makefiles" ] || fail "the Makefile tree was changed"
grep -q "^designer 2$" "$CALLS" || fail "the Makefile tree does not build and run the designer"
version 3
start
grep -q "^designer 3$" "$CALLS" || fail "a change is not built in the Makefile tree"

# scripts/run-tests.sh configures its tree at every run: a Makefile tree
# takes the options again, a new one is made with Ninja.
for case in "Unix Makefiles:old" "Ninja:new"; do
  expected=${case%%:*}
  dir=$tree/build-${case##*:}
  if [ "${case##*:}" = old ]; then
    cmake -S "$tree" -B "$dir" -G "$expected" > "$work/old.log" 2>&1 || fail "cannot make $dir"
  fi
  (cd "$tree" && bash scripts/configure-tree.sh "$dir" -DM2200_TESTS=OFF) > "$work/out.log" 2>&1 ||
    fail "configuring the $expected tree fails: $(cat "$work/out.log")"
  [ "$(generator "$dir")" = "$expected" ] || fail "$dir is not a $expected tree"
  grep -q "^M2200_TESTS:BOOL=OFF$" "$dir/CMakeCache.txt" || fail "$dir did not take the options"
done

finish "build trees: Ninja for new ones, restarts without build steps, added target files taken, Makefile trees made earlier still work"
