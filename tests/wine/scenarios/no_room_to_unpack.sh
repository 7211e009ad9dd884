#!/usr/bin/env bash
# A temporary folder on a drive too small for the payload (a small tmpfs
# over the prefix's temporary folder): the window names the folder and the
# room needed and free before unpacking anything; /S ends with 2009 and the
# same text in the log. Nothing is installed either way.
source "$(dirname "$0")/../harness.sh"

make_ide KalvexIDE
mkdir -p "$work/package"
head -c 3000000 /dev/urandom >"$work/package/Example.chm"
pack_library kalvex 'Example.chm => $LIBRARY_USER$\Graphics\Example.chm'
temp=$(wine_temp)
[ -d "$temp" ] || fail "no temporary folder in the prefix"
# Mounting needs root, which CI has; elsewhere the scenario skips.
mount -t tmpfs -o size=1m orvik-small-temp "$temp" 2>/dev/null || { say "skipped: no tmpfs mount"; exit 77; }
trap 'umount "$temp" 2>/dev/null || true; stop_wine' EXIT

start_setup
drv wait-dialog Error >"$work/dialog.txt"
shot 1-no-room
grep -q "There is not enough free space to unpack the package into" "$work/dialog.txt" || fail "$(cat "$work/dialog.txt")"
grep -q "It needs 3 MB; the drive has [01] MB free" "$work/dialog.txt" || fail "$(cat "$work/dialog.txt")"
drv press OK
code=0
wait "$setup_pid" || code=$?
setup_pid=
expect_eq "$code" $((2009 % 256)) "window exit code"
expect_no_file "$KalvexIDE_ROOT/LibraryUser/Graphics"

code=0
(cd "$work" && exec wine "$work/Setup.exe" /S "/LOG=$(winpath "$work/silent.log")") >"$work/silent-out.log" 2>&1 ||
  code=$?
expect_eq "$code" $((2009 % 256)) "silent exit code"
grep -q "^There is not enough free space to unpack the package into" "$work/silent.log" ||
  fail "the log does not say the temporary drive is too small"
expect_no_file "$KalvexIDE_ROOT/LibraryUser/Graphics"
[ -z "$(ls -A "$temp")" ] || fail "the unpack left files in the temporary folder: $(ls -A "$temp")"
say "passed"
