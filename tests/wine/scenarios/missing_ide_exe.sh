#!/usr/bin/env bash
# "Start Application..." when the IDE's executable is missing: the error
# dialog names the path it looked for, then the program ends.
source "$(dirname "$0")/../harness.sh"

make_ide KalvexIDE
rm "$KalvexIDE_ROOT/IDE/KalvexIDE.exe"
pack_library kalvex 'Example.chm => $LIBRARY_USER$\Graphics\Example.chm'
start_setup

drv click butInstall
drv wait-visible pnlInstallComplete
drv click btnStartApplication
drv wait-dialog Error "Unable to locate IDE.exe !\\r\\nAt $(esc "$(winpath "$KalvexIDE_ROOT/IDE")")\\\\KalvexIDE.exe"
shot dialog
drv press OK
wait_exit
say "passed"
