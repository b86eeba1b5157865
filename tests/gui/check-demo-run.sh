#!/bin/sh
# Runs scripts/demo-run without a display in a home folder of its own and checks what it shows
# and where it writes: the update of Atelier, and nothing in the user's data folder.
# Usage: check-demo-run.sh DEMO_RUN BUILD_FOLDER
home=$(mktemp -d) || exit 1
out=$home/demo.out
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_DATA_HOME="$home/data" \
  XDG_CONFIG_HOME="$home/config" LANGUAGE=en "$1" "$2" >"$out" 2>&1
status=$?
cat "$out"
if ! grep -q 'demo: Atelier now runs firmware 1\.10' "$out"; then
  echo "check: the demo did not show the update of Atelier"
  status=1
fi
if ! grep -q "XDG_DATA_HOME=$2/demo/data" "$out"; then
  echo "check: the demo did not say where its downloads go"
  status=1
fi
if [ -e "$home/data" ] || [ -e "$home/.local/share" ]; then
  echo "check: the demo wrote into the user's data folder"
  status=1
fi
rm -rf "$home"
exit $status
