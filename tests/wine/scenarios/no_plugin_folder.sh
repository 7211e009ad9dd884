#!/usr/bin/env bash
# The chosen IDE has no "Plugin" value: every file is installed, the record
# stays beside Setup.exe (there is no plugin folder to copy it to, and no
# "Uninstall" folder appears beside Setup.exe), and the run ends on the
# completion panel with the success text.
source "$(dirname "$0")/../harness.sh"

make_ide KalvexIDE
wine reg delete 'HKCU\Software\Feldane\KalvexIDE\Install' /v Plugin /f >/dev/null 2>&1 || fail "wine reg delete"
pack_library kalvex 'Example.chm => $LIBRARY_USER$\Graphics\Example.chm'
start_setup

install_succeeds Kalvex
shot 1-complete
expect_same "$KalvexIDE_ROOT/LibraryUser/Graphics/Example.chm" "$work/package/Example.chm"
expect_file "$work/.ini"
grep -q '^Setup=Uninstall\\setup.exe' "$work/.ini" || fail "record: $(cat "$work/.ini")"
expect_no_file "$work/Uninstall"
drv click butCompleteClose
wait_exit
say "passed"
