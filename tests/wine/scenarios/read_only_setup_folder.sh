#!/usr/bin/env bash
# Setup.exe in a read-only folder (a read-only tmpfs, as a CD or a locked
# share): the record cannot go beside it, so the IDE's record is written
# straight into the IDE and the run succeeds, in the window and with /S.
source "$(dirname "$0")/../harness.sh"

make_ide KalvexIDE
pack_library kalvex 'Example.chm => $LIBRARY_USER$\Graphics\Example.chm'
media=$work/media
mkdir -p "$media"
# Mounting needs root, which CI has; elsewhere the scenario skips.
mount -t tmpfs -o size=4m orvik-read-only "$media" 2>/dev/null || { say "skipped: no tmpfs mount"; exit 77; }
trap 'umount "$media" 2>/dev/null || true; stop_wine' EXIT
cp "$work/Setup.exe" "$media/Setup.exe"
mount -o remount,ro "$media" || fail "remount read-only"
record=$KalvexIDE_ROOT/Plugin/Uninstall/.ini

say "window"
(cd "$media" && exec wine "$media/Setup.exe") >"$work/setup.log" 2>&1 &
setup_pid=$!
install_succeeds Kalvex
drv close-box
code=0
wait "$setup_pid" || code=$?
setup_pid=
expect_eq "$code" 0 "window exit code"
expect_file "$record"
grep -q "FILES_0=.*Example.chm" "$record" || fail "the record does not list the installed file"
expect_no_file "$media/.ini"

say "silent"
rm -rf "$KalvexIDE_ROOT/LibraryUser/Graphics" "$KalvexIDE_ROOT/Plugin/Uninstall"
code=0
(cd "$media" && exec wine "$media/Setup.exe" /S "/LOG=$(winpath "$work/silent.log")") >"$work/silent-out.log" 2>&1 ||
  code=$?
expect_eq "$code" 0 "silent exit code"
expect_file "$record"
grep -q "^The uninstall record could not be saved beside Setup.exe" "$work/silent.log" ||
  fail "the log does not say where the record could not go"
say "passed"
