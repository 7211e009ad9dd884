#!/usr/bin/env bash
# The keyboard alone: Tab walks start, close and the checked radio button;
# an arrow key picks the other IDE; Enter starts the installation; the
# caption's close box ends the program.
source "$(dirname "$0")/../harness.sh"

make_ide KalvexIDE
make_ide NimbraIDE
pack_library either 'Example.chm => $LIBRARY_USER$\Graphics\Example.chm'
start_setup

focused() { drv focus | awk '{print $1}'; }
drv wait-visible pnlSetup
expect_eq "$(focused)" butInstall "first focus"
drv key Tab
expect_eq "$(focused)" butClose "after Tab"
drv key Tab
expect_eq "$(focused)" radInstallTKE "after Tab Tab"
drv key Left
expect_eq "$(focused)" radInstallNimbra "after Left"
expect_eq "$(drv state radInstallNimbra)" "visible enabled checked" radInstallNimbra
expect_eq "$(drv state radInstallTKE)" "visible enabled unchecked" radInstallTKE
drv key Tab
expect_eq "$(focused)" butInstall "Tab wraps round"
drv key Shift+Tab
expect_eq "$(focused)" radInstallNimbra "after Shift+Tab"
drv key Return
drv wait-visible pnlInstallComplete
drv wait-text lblCompleteMessage "The package files for the Nimbra18 IDE have been successfully installed onto your machine"
expect_file "$NimbraIDE_ROOT/LibraryUser/Graphics/Example.chm"
expect_no_file "$KalvexIDE_ROOT/LibraryUser/Graphics/Example.chm"
drv close-box
wait_exit
expect_no_file "$NimbraIDE_ROOT/IDE/NimbraIDE.exe.ran"
say "passed"
