#!/usr/bin/env bash
# A library package with both IDEs installed: the first IDE is preselected,
# the three panels follow each other with their texts, every file lands in
# its folder, the uninstall record is written next to Setup.exe and under the
# plugin folder, and "Start Application..." starts the first IDE.
source "$(dirname "$0")/../harness.sh"

make_ide KalvexIDE
make_ide NimbraIDE
mkdir -p "$work/package"
for name in Example.chm Example.mcd Example.inc; do
  head -c 3000 /dev/urandom >"$work/package/$name"
done
pack_library either 'Example.chm => $LIBRARY_USER$\Graphics\Example.chm' \
  'Example.mcd => $LIBRARY_USER$\Graphics\Example.mcd' 'Example.inc => $INCLUDES_USER$\Example.inc'
start_setup

say "setup panel"
steps <<EOF
wait-visible pnlSetup
wait-caption "Library Setup - Install"
wait-text lblSetupTitle "Example Library Files Install"
wait-text lblMessageSetup "This will install the package above on your computer\rYou can cancel now by pressing the close button."
wait-text lblInstallTo "Install to"
wait-text radInstallNimbra " Nimbra18 IDE"
wait-text radInstallTKE " Kalvex IDE"
wait-text butInstall "Start Installation"
wait-text butClose "Close"
wait-state radInstallTKE "visible enabled checked"
wait-state radInstallNimbra "visible enabled unchecked"
wait-state pnlInstalling "hidden enabled"
wait-state pnlInstallComplete "hidden enabled"
screenshot $(shotpath 1-setup)
text-fits $title_labels
EOF
drv window >"$work/window.txt"
grep -qx 'client 382x131' "$work/window.txt" || fail "client size: $(sed -n 2p "$work/window.txt")"
grep -qx 'sizable no minimize-box no maximize-box no close-box yes' "$work/window.txt" ||
  fail "border: $(tail -1 "$work/window.txt")"
list_controls
expect_place Image1 "[0,0 73x131]"
expect_place pnlSetup "[79,-1 308x130]"
expect_place pnlInstalling "[79,-1 308x130]"
expect_place pnlInstallComplete "[74,1 308x130]"
expect_place butInstall "[143,102 115x25]"
expect_place butClose "[45,102 75x25]"
expect_place radInstallNimbra "[92,79 93x17]"
expect_place radInstallTKE "[187,79 82x17]"
expect_place imgApp "[267,7 32x32]"
expect_place lblMessageSetup "[21,44 249x26]"
expect_place lblInstallingMessage "[21,44 153x13]"
expect_place lblFileProgress "[21,61 281x26]"
expect_place prgInstalling "[90,18 170x13]"
expect_place btnInstallingStart "[143,102 115x25]"
expect_place btnStartApplication "[143,102 115x25]"

say "installing and completion panels"
steps <<EOF
click butInstall
wait-visible pnlInstalling
wait-state btnInstallingStart "visible disabled"
wait-state butInstallingClose "visible disabled"
screenshot $(shotpath 2-installing)
text-fits $title_labels
wait-text lblInstallingTitle "Installing"
wait-text lblInstallingMessage "Setup is Installing please wait..."
wait-text lblSettingUpFor "Setting up for the Kalvex IDE"
wait-visible pnlInstallComplete
wait-text lblHeaderInstallComplete "Installation Complete"
wait-text lblCompleteMessage "The package files for the Kalvex IDE have been successfully installed onto your machine"
wait-text btnStartApplication "Start Application..."
wait-text butCompleteClose "Close"
wait-hidden pnlSetup
wait-hidden pnlInstalling
screenshot $(shotpath 3-complete)
text-fits $title_labels
EOF
# The last progress line is the record's copy, the plugin folder shown as "...\".
expect_eq "$(drv get lblFileProgress)" '...\\Uninstall\\.ini' lblFileProgress
# The run's three files counted on the bar and in "n of N".
expect_eq "$(drv get prgInstalling)" '3 of 3' prgInstalling
expect_eq "$(drv get lblFileCount)" '3 of 3' lblFileCount

say "installed files"
kalvex=$KalvexIDE_ROOT
expect_same "$kalvex/LibraryUser/Graphics/Example.chm" "$work/package/Example.chm"
expect_same "$kalvex/LibraryUser/Graphics/Example.mcd" "$work/package/Example.mcd"
expect_same "$kalvex/Compiler/Includes/Sources/User/Example.inc" "$work/package/Example.inc"
[ -z "$(ls -A "$NimbraIDE_ROOT/LibraryUser")" ] || fail "files went to the second IDE"

say "uninstall record"
printf '%s\r\n' "[CONFIG]" "Title=Example Library Files Install" "ID=" "Admin=1" "Date=" \
  "Setup=$(winpath "$kalvex/Plugin")\\Uninstall\\setup.exe" "[FILES]" \
  "FILES_0=$(winpath "$kalvex/LibraryUser")\\Graphics\\Example.chm" \
  "FILES_1=$(winpath "$kalvex/LibraryUser")\\Graphics\\Example.mcd" \
  "FILES_2=$(winpath "$kalvex/Compiler")\\Includes\\Sources\\User\\Example.inc" >"$work/expected-record.ini"
# A library has no package ID, so the record is named ".ini".
expect_same "$work/.ini" "$work/expected-record.ini"
expect_same "$kalvex/Plugin/Uninstall/.ini" "$work/expected-record.ini"
expect_no_file "$kalvex/PluginMCP/Uninstall"

say "Start Application..."
drv click btnStartApplication
wait_exit
for ((i = 0; i < 50; i++)); do [ -f "$kalvex/IDE/KalvexIDE.exe.ran" ] && break; sleep 0.1; done
expect_file "$kalvex/IDE/KalvexIDE.exe.ran"
expect_no_file "$NimbraIDE_ROOT/IDE/NimbraIDE.exe.ran"
say "passed"
