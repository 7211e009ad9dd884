#!/usr/bin/env bash
# Neither IDE installed (one has an "IDE" value naming a folder that does
# not exist): the start-up stops with the error dialog, nothing is unpacked,
# and the program ends.
source "$(dirname "$0")/../harness.sh"

reg_value KalvexIDE IDE REG_SZ "$(winpath "$work/no-such-folder")"
pack_library either 'Example.chm => $LIBRARY_USER$\Graphics\Example.chm'
temp=$(wine_temp)
mkdir -p "$temp"
ls "$temp" >"$work/temp-before.txt"
start_setup

drv wait-dialog Error 'Nimbra18 IDE and Kalvex IDE\r\nNot Installed'
shot dialog
drv press OK
wait_exit
ls "$temp" >"$work/temp-after.txt"
diff -u "$work/temp-before.txt" "$work/temp-after.txt" || fail "the payload was unpacked"
say "passed"
