#!/usr/bin/env bash
# A registry value of the wrong type (a DWORD where a folder text belongs):
# the default error report names the value, and the window opens in the
# state start-up reached.
source "$(dirname "$0")/../harness.sh"

make_ide KalvexIDE
reg_value NimbraIDE IDE REG_DWORD 1
pack_library either 'Example.chm => $LIBRARY_USER$\Graphics\Example.chm'
start_setup

drv wait-dialog "Orvik Packer" "Invalid data type for 'IDE'"
shot 1-dialog
drv press OK
drv wait-no-dialog
drv wait-visible pnlSetup
drv window >"$work/window.txt"
grep -qx 'caption "Plugin Setup - App Name"' "$work/window.txt" || fail "caption: $(head -1 "$work/window.txt")"
drv wait-text lblSetupTitle "Setup Title"
shot 2-window
drv close-box
wait_exit
expect_no_file "$KalvexIDE_ROOT/LibraryUser/Graphics"
say "passed"
