#!/usr/bin/env bash
# A registry value of the wrong type (a DWORD where a folder text belongs):
# the default error report names the value, and the window that opens
# afterwards says that the package cannot be installed; "Start
# Installation" stays disabled, so nothing is installed and no record is left.
source "$(dirname "$0")/../harness.sh"

make_ide KalvexIDE
reg_value NimbraIDE IDE REG_DWORD 1
pack_library either 'Example.chm => $LIBRARY_USER$\Graphics\Example.chm'
start_setup

drv wait-dialog "Orvik Packer" "Invalid data type for 'IDE'"
shot 1-dialog
drv press OK
drv wait-no-dialog
steps <<EOF2
wait-visible pnlSetup
wait-text lblMessageSetup "This package cannot be installed: Invalid data type for 'IDE'"
wait-state butInstall "visible disabled"
wait-state butClose "visible enabled"
text-fits $title_labels
EOF2
drv window >"$work/window.txt"
grep -qx 'caption "Plugin Setup - App Name"' "$work/window.txt" || fail "caption: $(head -1 "$work/window.txt")"
shot 2-window

say "a click on Start Installation"
drv mouse-click butInstall
sleep 2
steps <<EOF2
wait-visible pnlSetup
wait-hidden pnlInstalling
wait-hidden pnlInstallComplete
wait-no-dialog
EOF2
drv close-box
wait_exit
expect_no_file "$KalvexIDE_ROOT/LibraryUser/Graphics"
expect_no_file "$KalvexIDE_ROOT/Plugin/Uninstall"
expect_no_file "$work/.ini"
say "passed"
