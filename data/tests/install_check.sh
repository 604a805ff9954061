#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and checks the installed tree:
# what lands where, the desktop entries and their icons, the manual pages,
# and the installed programs started from it (the designer with a fresh home
# folder, on an X display of its own).
#
#   install_check.sh CMAKE BUILD_DIR PREFIX EXPECTED_LISTING X11WINDOW
set -euo pipefail

cmake=$1 build=$2 prefix=$3 expected=$4 x11window=$5

work=$(mktemp -d)
xvfb_pid=""
designer_pid=""
cleanup() {
  if [ -n "$designer_pid" ]; then kill "$designer_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

dest=$work/dest
tree=$dest$prefix

echo "== installing into $dest"
if ! DESTDIR=$dest "$cmake" --install "$build" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  echo "FAILED: cmake --install" >&2
  exit 1
fi

echo "== what lands where"
udev_rule='/udev/rules.d/70-m2200.rules$'
rules=$(cd "$dest" && find . -type f -printf '/%P\n' | grep -c "$udev_rule" || true)
[ "$rules" = 1 ] || fail "one udev rule expected, found $rules"
outside=$(cd "$dest" && find . \( -type f -o -type l \) -printf '/%P\n' |
  grep -v "^$prefix/" | grep -v "$udev_rule" || true)
[ -z "$outside" ] || fail "installed outside the prefix: $outside"
(cd "$tree" && find . \( -type f -o -type l \) -printf '%P\n' | grep -v "$udev_rule" |
  LC_ALL=C sort) >"$work/listing"
LC_ALL=C sort "$expected" >"$work/expected"
diff -u "$work/expected" "$work/listing" || fail "the installed files differ from the expected listing"

echo "== desktop entries"
for entry in "$tree"/share/applications/*.desktop; do
  name=$(basename "$entry")
  # Hints and warnings count too: a clean entry makes the validator say nothing.
  if ! desktop-file-validate "$entry" >"$work/validate.txt" 2>&1 || [ -s "$work/validate.txt" ]; then
    cat "$work/validate.txt" >&2
    fail "$name is not a clean desktop entry"
  fi
  program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -x "$tree/bin/$program" ] || fail "$name starts '$program', which is not installed"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  for size in 16 22 24 32 48 64 128 256; do
    png=$tree/share/icons/hicolor/${size}x${size}/apps/$icon.png
    if [ ! -f "$png" ]; then
      fail "$name: no $size x $size icon '$icon'"
      continue
    fi
    # The PNG header's width and height, big-endian at bytes 16 to 23.
    read -r -a b < <(od -An -tu1 -j16 -N8 "$png")
    width=$(((b[0] << 24) + (b[1] << 16) + (b[2] << 8) + b[3]))
    height=$(((b[4] << 24) + (b[5] << 16) + (b[6] << 8) + b[7]))
    [ "$width x $height" = "$size x $size" ] || fail "$png is $width x $height"
  done
done

echo "== manual pages"
for page in "$tree"/share/man/man1/*.1; do
  name=$(basename "$page")
  if grep -n '@[A-Za-z_]*@' "$page"; then fail "$name keeps a placeholder of the build"; fi
  if ! LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$work/page.txt" 2>"$work/page.err"; then
    fail "man cannot render $name"
  fi
  if [ -s "$work/page.err" ]; then
    cat "$work/page.err" >&2
    fail "$name renders with warnings"
  fi
  [ -s "$work/page.txt" ] || fail "$name renders to nothing"
done

echo "== m2200cmd from the installed tree"
status=$(M2200_SIM=$work/dongle.ini "$tree/bin/m2200cmd" 2>&1) || fail "m2200cmd ended with an error: $status"
[ "$status" = "$(printf 'Device M2255, serial 1, firmware 100\n\tUser script: not present')" ] ||
  fail "m2200cmd printed: $status"

echo "== the designer from the installed tree, with a fresh home folder"
# A display of its own: no other test's window can cover the designer's.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
if ! read -r -t 60 number <"$work/display"; then
  cat "$work/xvfb.log" >&2
  echo "FAILED: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=:$number

home=$work/home
mkdir "$home"
(cd / && exec env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" "$tree/bin/VeskBlocks") \
  >"$work/designer.log" 2>&1 &
designer_pid=$!

title="Vesk Blocks [M2255]"
settings=$home/.config/VeskBlocks/VeskBlocks.ini
if "$x11window" wait "$title" 60; then
  # The Events palette shows the M2255's event blocks, drawn in their red.
  "$x11window" colour "$title" D3443E 2000 60 || fail "the designer's Events palette shows no event blocks"
  grep -q '^TargetModel=M2255' "$settings" || fail "the target choice is not stored in $settings"
  # Once painted, the designer loads the split button's resource module
  # from the installed library folder.
  module_loaded() { grep -F /splitbutton_xrc.so "/proc/$designer_pid/maps" | grep -qF " $tree/"; }
  for _ in $(seq 100); do module_loaded && break; sleep 0.1; done
  module_loaded || fail "the designer did not load its split button resource module from $tree"

  "$x11window" close "$title" || fail "the designer's window cannot be asked to close"
  if ! timeout 120 tail --pid="$designer_pid" -f /dev/null; then
    fail "the designer kept running after its window was closed"
  elif wait "$designer_pid"; then
    designer_pid=""
  else
    fail "the designer ended with an error after its window was closed"
    designer_pid=""
  fi
  # Closing stores the folders; in a fresh home they start in the home
  # folder, as there is no documents folder.
  for line in "save-path=$home" "media-path=$home" "export-path=$home" "TargetModel=M2255"; do
    grep -q "^$line"$'\r'"\?$" "$settings" || fail "$settings lacks $line"
  done
else
  fail "the designer showed no window for the M2255 target"
fi
if [ "$failures" -gt 0 ]; then
  echo "-- designer output:" >&2
  cat "$work/designer.log" >&2
  [ -f "$settings" ] && { echo "-- $settings:" >&2; cat "$settings" >&2; }
  exit 1
fi
echo "install check passed"
