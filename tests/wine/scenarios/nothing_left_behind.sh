#!/usr/bin/env bash
# The payload unpacked into the temporary folder is gone once Setup.exe has
# ended: after a silent install, after an install in the window, after Close
# on the setup panel. The uninstall record beside Setup.exe stays.
source "$(dirname "$0")/../harness.sh"

make_ide KalvexIDE
mkdir -p "$work/package"
head -c 300000 /dev/urandom >"$work/package/Example.chm"
pack_library kalvex 'Example.chm => $LIBRARY_USER$\Graphics\Example.chm' 'Example.mcd => $LIBRARY_USER$\Example.mcd'
temp=$(wine_temp)
mkdir -p "$temp"
ls -A "$temp" >"$work/temp-before.txt"

# nothing_left: the temporary folder holds what it held before the runs.
nothing_left() {
  ls -A "$temp" >"$work/temp-after.txt"
  diff -u "$work/temp-before.txt" "$work/temp-after.txt" || fail "left in the temporary folder ($1)"
}

say "silent install"
(cd "$work" && wine "$work/Setup.exe" /S) >"$work/silent-out.log" 2>&1 || fail "the silent install failed"
expect_same "$KalvexIDE_ROOT/LibraryUser/Graphics/Example.chm" "$work/package/Example.chm"
nothing_left "silent install"

say "install in the window"
# The same version again changes nothing: the first install is forgotten.
rm -rf "$KalvexIDE_ROOT/LibraryUser/Graphics" "$KalvexIDE_ROOT/LibraryUser/Example.mcd" "$work/.ini" \
  "$KalvexIDE_ROOT"/Plugin/Uninstall/*.files
start_setup
install_succeeds Kalvex
drv click butCompleteClose
wait_exit
expect_file "$work/.ini"
nothing_left "install in the window"

say "Close on the setup panel"
start_setup
steps <<EOF2
wait-visible pnlSetup
click butClose
EOF2
wait_exit
nothing_left "Close on the setup panel"
say "passed"
