#!/usr/bin/env bash
# on_x11.sh PROGRAM [ARGS...]: runs PROGRAM on an X server of its own (Xvfb,
# 1,024 x 768) with a window manager (openbox), as a user's desktop places
# and frames windows. Without the two (scripts/setup installs them) it
# exits 77, which ctest counts as skipped.
set -euo pipefail
command -v Xvfb >/dev/null && command -v openbox >/dev/null || { echo "no Xvfb or openbox: skipped"; exit 77; }
xdir="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$xdir/display" >"$xdir/xvfb.log" 2>&1 &
xvfb=$!
wm=""
trap 'kill $wm $xvfb 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$xdir"' EXIT
for _ in $(seq 50); do [ -s "$xdir/display" ] && break; sleep 0.1; done
[ -s "$xdir/display" ] || { echo "Xvfb did not start" >&2; cat "$xdir/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$xdir/display")"
openbox --config-file /etc/xdg/openbox/rc.xml >"$xdir/wm.log" 2>&1 &
wm=$!
sleep 1 # the manager takes the screen before the first window maps
QT_QPA_PLATFORM=xcb "$@"
