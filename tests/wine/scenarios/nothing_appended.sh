#!/usr/bin/env bash
# The installer without a package behind it: "Extract error", then the
# program ends.
source "$(dirname "$0")/../harness.sh"

make_ide KalvexIDE
cp "$ORVIK_STUB" "$work/Setup.exe"
start_setup

drv wait-dialog Error "Extract error"
shot dialog
drv press OK
wait_exit
say "passed"
