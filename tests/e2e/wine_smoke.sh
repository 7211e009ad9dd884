#!/usr/bin/env bash
# OrvikSetup.exe with a payload appended by Info-ZIP (zip -A makes the
# offsets count from the start of the file) starts under Wine, unpacks it
# and shows the setup panel. Uses the Wine scenarios' shell environment and
# test driver; ctest gives the paths (see CMakeLists.txt).
set -euo pipefail
command -v zip >/dev/null || { echo "Info-ZIP zip is needed; skipped"; exit 77; }

log_tag=wine_smoke
work=$ORVIK_BUILD/wine-smoke
export WINEPREFIX=$ORVIK_BUILD/wine-scenarios/prefix
source "$ORVIK_SOURCE/tests/wine/wine-env.sh"
rm -rf "$work"
mkdir -p "$work/payload"
trap stop_wine EXIT
init_prefix
start_display

make_ide KalvexIDE
printf 'Title=Smoke Test\r\nInstallType=1\r\n[FILES]\r\nFILE_1.PKG=$LIBRARY_USER$\\smoke.txt\r\n' >"$work/payload/setup.ini"
echo smoke >"$work/payload/FILE_1.PKG"
(cd "$work/payload" && zip -q -X ../payload.zip setup.ini FILE_1.PKG)
cat "$ORVIK_STUB" "$work/payload.zip" >"$work/Setup.exe"
zip -q -A "$work/Setup.exe"
start_setup

expect_state() {
  local state
  state=$(drv state "$1" | tr -d '\r')
  [ "$state" = "$2" ] || fail "$1 is \"$state\", expected \"$2\""
}
drv wait-visible pnlSetup
drv wait-text lblSetupTitle "Smoke Test"
expect_state butInstall "visible enabled"
expect_state radInstallTKE "visible enabled checked"
expect_state radInstallNimbra "visible disabled unchecked"
expect_state pnlInstalling "hidden enabled"
expect_state pnlInstallComplete "hidden enabled"
shot setup-panel
drv close-box
wait_exit
say "passed"
