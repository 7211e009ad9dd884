#!/usr/bin/env bash
# A destination file that exists before the run keeps its content, and the
# run still counts it as installed.
source "$(dirname "$0")/../harness.sh"

make_ide KalvexIDE
kalvex=$KalvexIDE_ROOT
mkdir -p "$work/package" "$kalvex/LibraryUser/Graphics"
echo "new content" >"$work/package/Example.chm"
echo "new content" >"$work/package/Example.mcd"
echo "the user's own file" >"$kalvex/LibraryUser/Graphics/Example.chm"
cp "$kalvex/LibraryUser/Graphics/Example.chm" "$work/old-Example.chm"
pack_library kalvex 'Example.chm => $LIBRARY_USER$\Graphics\Example.chm' 'Example.mcd => $LIBRARY_USER$\Graphics\Example.mcd'
start_setup

drv wait-visible pnlSetup
expect_eq "$(drv state radInstallTKE)" "visible enabled checked" radInstallTKE
expect_eq "$(drv state radInstallNimbra)" "visible disabled unchecked" radInstallNimbra
drv click butInstall
drv wait-visible pnlInstallComplete
drv wait-text lblHeaderInstallComplete "Installation Complete"
drv wait-text lblCompleteMessage "The package files for the Kalvex IDE have been successfully installed onto your machine"
shot complete

expect_same "$kalvex/LibraryUser/Graphics/Example.chm" "$work/old-Example.chm"
expect_same "$kalvex/LibraryUser/Graphics/Example.mcd" "$work/package/Example.mcd"
expect_file "$kalvex/Plugin/Uninstall/.ini"
grep -q '^FILES_0=.*\\Graphics\\Example.chm' "$kalvex/Plugin/Uninstall/.ini" || fail "record lacks the kept file"

drv click butCompleteClose
wait_exit
say "passed"
