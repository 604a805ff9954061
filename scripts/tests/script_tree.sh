# Sourced by the scripts' tests: a scratch folder ($work, removed on exit)
# holding a copy of the scripts in $tree/scripts, a folder for stand-ins
# ($fake) and a home folder; fail() counts a failure, finish() ends the test
# with the count.
#
#   source script_tree.sh SOURCE_DIR
set -euo pipefail

source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

tree=$work/tree
fake=$work/bin
mkdir -p "$tree/scripts" "$fake" "$work/home"
cp "$source_dir/scripts/run-designer.sh" "$source_dir/scripts/setup.sh" \
  "$source_dir/scripts/configure-tree.sh" "$tree/scripts/"
export HOME=$work/home CALLS=$work/calls.log
unset XDG_DATA_HOME M2200_SIM CMAKE_GENERATOR

# finish MESSAGE: prints the message when nothing failed, else fails.
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failed" >&2
    [ -f "$CALLS" ] && cat "$CALLS" >&2
    exit 1
  fi
  echo "$1"
}
