#!/usr/bin/env bash
# A destination folder that cannot be created (a file stands in its way):
# the "ERROR" box names the folder, the run goes on, and the completion panel
# reports the failure in red; no uninstall record is written.
source "$(dirname "$0")/../harness.sh"

make_ide KalvexIDE
kalvex=$KalvexIDE_ROOT
echo "a file, not a folder" >"$kalvex/LibraryUser/Graphics"
pack_library kalvex 'Example.chm => $LIBRARY_USER$\Graphics\Example.chm' 'Example.pbp => $LIBRARY_USER$\Example.pbp'
start_setup

drv wait-visible pnlSetup
drv click butInstall
drv wait-dialog ERROR "Unable to Create Destination Folder\\r\\n$(esc "$(winpath "$kalvex/LibraryUser/Graphics")")\\\\"
shot 1-folder-error
drv press OK

drv wait-visible pnlInstallComplete
drv wait-text lblHeaderInstallComplete "Installation Error"
drv has-colour lblHeaderInstallComplete FF0000
drv wait-text lblCompleteMessage "There was an Error installing files for the Kalvex IDE onto your machine, Hard Luck"
shot 2-complete
drv text-fits $title_labels

# The run went on with the next file.
expect_same "$kalvex/LibraryUser/Example.pbp" "$work/package/Example.pbp"
expect_no_file "$work/.ini"
expect_no_file "$kalvex/Plugin/Uninstall"

drv close-box
wait_exit
say "passed"
