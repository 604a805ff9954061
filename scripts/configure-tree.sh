#!/usr/bin/env bash
# Configures a build tree of this project: a new tree with Ninja, whose
# check that nothing changed takes a fifteenth of the time Make takes (a
# restart of the designer waits for it); a tree made earlier keeps the
# generator it was made with, as CMake refuses to change it, and goes on
# working as before.
#
#   configure-tree.sh BUILD_DIR [cmake options...]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$1
shift
generator=()
[ -f "$build_dir/CMakeCache.txt" ] || generator=(-G Ninja)
exec cmake -S "$source_dir" -B "$build_dir" "${generator[@]}" "$@"
