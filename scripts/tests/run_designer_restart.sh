#!/usr/bin/env bash
# scripts/run-designer.sh on a copy of the scripts, with stand-ins for
# dpkg-query, apt-get, cmake and the designer that write down how they were
# called: the first start configures a Ninja tree and builds, a restart with
# the packages in place and a build tree only lets the build tool run, and a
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
# cmake: configuring makes the build tree and a designer that says it started.
cat > "$fake/cmake" <<'END'
#!/usr/bin/env bash
echo "cmake $*" >> "$CALLS"
if [ "$1" = "-S" ]; then
  mkdir -p build/bin
  : > build/CMakeCache.txt
  printf '#!/bin/sh\necho "designer started with M2200_SIM=$M2200_SIM" >> "$CALLS"\n' > build/bin/VeskBlocks
  chmod +x build/bin/VeskBlocks
fi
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
[ "$(count '^cmake --build build')" = 1 ] || fail "the first start does not build once"
called "^apt-get" && fail "nothing is missing, yet packages are installed"
called "^designer started with M2200_SIM=$HOME/.local/share/VeskBlocks/demo-dongle.ini$" ||
  fail "the designer is not started with the demo dongle"
[ "$(count '^dpkg-query')" = 1 ] || fail "the packages are not looked up in one query"

# Restart: the build tree is there, every package installed.
start
called "^cmake -S" && fail "a restart configures again"
[ "$(count '^cmake --build build')" = 1 ] || fail "a restart does not let the build tool run once"
called "^apt-get\|^sudo" && fail "a restart installs packages"
called "^designer started" || fail "a restart does not start the designer"

# A package gone missing is installed again, and only that one.
MISSING="libqoi-dev" start
called "apt-get install -y --no-install-recommends libqoi-dev$" ||
  fail "a missing package is not installed: $(cat "$CALLS")"
called "^cmake -S" && fail "a missing package makes the script configure again"

finish "run-designer.sh: first start, restart and missing package as expected"
