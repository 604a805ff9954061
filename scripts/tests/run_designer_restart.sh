#!/usr/bin/env bash
# scripts/run-designer.sh on a copy of the scripts, with stand-ins for
# dpkg-query, apt-get, cmake, ninja and the designer that write down how
# they were called: the first start configures a Ninja tree and builds, a
# restart with the packages in place and a build tree only lets the build
# tool run (Ninja itself for a Ninja tree, else through CMake), and a
# missing package is installed.
#
#   run_designer_restart.sh SOURCE_DIR
source "$(dirname "$0")/script_tree.sh" "$1"

# dpkg-query -W -f=FORMAT PACKAGE...: every package installed but those in
# $MISSING, which it does not know.
cat > "$fake/dpkg-query" <<'END'
#!/usr/bin/env bash
echo "dpkg-query $*" >> "$CALLS"
status=0
for p in "${@:3}"; do
  if [[ " ${MISSING:-} " == *" $p "* ]]; then
    echo "dpkg-query: no packages found matching $p" >&2
    status=1
  else
    echo "$p install ok installed"
  fi
done
exit $status
END
cat > "$fake/apt-get" <<'END'
#!/usr/bin/env bash
echo "apt-get $*" >> "$CALLS"
END
cp "$fake/apt-get" "$fake/sudo"
sed -i 's/apt-get \$\*/sudo $*/' "$fake/sudo"
# cmake: configuring makes the build tree of the generator asked for and a
# designer that says it started.
cat > "$fake/cmake" <<'END'
#!/usr/bin/env bash
echo "cmake $*" >> "$CALLS"
if [ "$1" = "-S" ]; then
  mkdir -p build/bin
  generator="Unix Makefiles"
  [[ " $* " == *" -G Ninja "* ]] && generator=Ninja
  echo "CMAKE_GENERATOR:INTERNAL=$generator" > build/CMakeCache.txt
  printf '#!/bin/sh\necho "designer started with M2200_SIM=$M2200_SIM" >> "$CALLS"\n' > build/bin/VeskBlocks
  chmod +x build/bin/VeskBlocks
fi
END
cat > "$fake/ninja" <<'END'
#!/usr/bin/env bash
echo "ninja $*" >> "$CALLS"
END
chmod +x "$fake"/*

start() {
  : > "$CALLS"
  PATH="$fake:$PATH" bash "$tree/scripts/run-designer.sh" > "$work/out.log" 2>&1 ||
    fail "run-designer.sh failed: $(cat "$work/out.log")"
}
called() { grep -q -- "$1" "$CALLS"; }
count() { grep -c -- "$1" "$CALLS" || true; }

# First start: no build tree yet.
start
called "^cmake -S $tree -B build -G Ninja " || fail "the first start does not configure a Ninja tree"
[ "$(count '^ninja -C build')" = 1 ] || fail "the first start does not build once with Ninja"
called "^cmake --build" && fail "the first start builds through CMake"
called "^apt-get" && fail "nothing is missing, yet packages are installed"
called "^designer started with M2200_SIM=$HOME/.local/share/VeskBlocks/demo-dongle.ini$" ||
  fail "the designer is not started with the demo dongle"
[ "$(count '^dpkg-query')" = 1 ] || fail "the packages are not looked up in one query"

# Restart: the build tree is there, every package installed.
start
called "^cmake -S" && fail "a restart configures again"
[ "$(count '^ninja -C build')" = 1 ] || fail "a restart does not let Ninja run once"
called "^cmake --build" && fail "a restart builds through CMake"
called "^apt-get\|^sudo" && fail "a restart installs packages"
called "^designer started" || fail "a restart does not start the designer"

# A tree made earlier with Makefiles is built through CMake, which runs Make.
echo "CMAKE_GENERATOR:INTERNAL=Unix Makefiles" > "$tree/build/CMakeCache.txt"
start
called "^cmake -S" && fail "a restart configures a Makefile tree again"
[ "$(count '^cmake --build build')" = 1 ] || fail "a restart does not build a Makefile tree once"
called "^ninja" && fail "Ninja runs on a Makefile tree"

# A package gone missing is installed again, and only that one.
MISSING="libqoi-dev" start
called "apt-get install -y --no-install-recommends libqoi-dev$" ||
  fail "a missing package is not installed: $(cat "$CALLS")"
called "^cmake -S" && fail "a missing package makes the script configure again"

finish "run-designer.sh: first start, restart and missing package as expected"
