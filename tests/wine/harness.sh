# Sourced by every scenario: a fresh scratch folder and display of its own,
# and the Wine prefix under the build folder that the scenarios share (ctest
# runs them one at a time). Paths come from ctest's environment (see
# CMakeLists.txt).
set -euo pipefail

log_tag=$(basename "$0" .sh)
work=$ORVIK_BUILD/wine-scenarios/$log_tag
export WINEPREFIX=$ORVIK_BUILD/wine-scenarios/prefix
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
rm -rf "$work"
mkdir -p "$work"
trap stop_wine EXIT

# The labels drawn in the title font (see `driver text-fits`).
title_labels="lblSetupTitle lblInstallTo lblInstallingTitle lblSettingUpFor lblHeaderInstallComplete"

expect_eq() { [ "$1" = "$2" ] || fail "expected \"$2\", got \"$1\"${3:+ ($3)}"; }
expect_file() { [ -f "$1" ] || fail "missing file $1"; }
expect_no_file() { [ ! -e "$1" ] || fail "unexpected file $1"; }
# expect_same FILE REFERENCE: byte-identical.
expect_same() {
  expect_file "$1"
  cmp -s "$1" "$2" || fail "$1 differs from $2"
}

# list_controls: the window's controls into $work/controls.txt.
list_controls() { wine "$ORVIK_DRIVER" list >"$work/controls.txt" || fail "driver list"; }

# expect_place NAME "[x,y wxh]": the control's place in its parent, as
# `driver list` reports it.
expect_place() {
  local line
  line=$(grep -E "^ *$1 " "$work/controls.txt") || fail "no control $1 in the window"
  [[ $line == *" $2 "* ]] || fail "$1 is not at $2: $line"
}

# Windows' temporary folder of the prefix, where the payload is unpacked.
wine_temp() { winepath -u "$(wine cmd /c echo %TEMP% | tr -d '\r')" 2>/dev/null; }

# pack_library IDE "NAME => DESTINATION"...: packs $work/Setup.exe from the
# library package "Example Library Files Install" for IDE (either, kalvex or
# nimbra) with these files; a file not yet in $work/package holds "data".
pack_library() {
  local ide=$1 line
  shift
  mkdir -p "$work/package"
  {
    printf 'title: Example Library Files Install\nide: %s\nkind: library\n' "$ide"
    for line in "$@"; do printf 'file: %s\n' "$line"; done
  } >"$work/package/library.orvik"
  for line in "$@"; do
    [ -f "$work/package/${line%% =>*}" ] || echo "data" >"$work/package/${line%% =>*}"
  done
  pack "$work/package/library.orvik"
}

# install_succeeds IDE_WORD: "Start Installation" leads to the completion
# panel with the success texts for the Kalvex or Nimbra18 IDE, and no dialog.
install_succeeds() {
  steps <<EOF2
wait-visible pnlSetup
click butInstall
wait-visible pnlInstallComplete
wait-text lblHeaderInstallComplete "Installation Complete"
wait-text lblCompleteMessage "The package files for the $1 IDE have been successfully installed onto your machine"
wait-state btnStartApplication "visible enabled"
wait-state butCompleteClose "visible enabled"
wait-no-dialog
EOF2
}

# The display first, so that every Wine program of the scenario, Wine's
# desktop included, runs on it.
start_display
init_prefix
