#!/usr/bin/env bash
# A destination drive that fills up during the copy (a small tmpfs as the
# IDE's library folder): the silent run ends on 1603, the half-written file
# is gone, no uninstall record is claimed, and the log says why. The file
# that fits is installed.
source "$(dirname "$0")/../harness.sh"

make_ide KalvexIDE
library=$KalvexIDE_ROOT/LibraryUser
# Mounting needs root, which CI has; elsewhere the scenario skips.
mount -t tmpfs -o size=256k orvik-full-disk "$library" 2>/dev/null || { say "skipped: no tmpfs mount"; exit 77; }
trap 'umount "$library" 2>/dev/null || true; stop_wine' EXIT
mkdir -p "$work/package"
head -c 600000 /dev/urandom >"$work/package/Example.chm"
pack_library kalvex 'Example.chm => $LIBRARY_USER$\Graphics\Example.chm' 'Example.mcd => $LIBRARY_USER$\Example.mcd'

code=0
(cd "$work" && exec wine "$work/Setup.exe" /S "/LOG=$(winpath "$work/setup.log")") >"$work/setup-out.log" 2>&1 ||
  code=$?
# A Unix parent sees the low 8 bits of the Windows exit code.
expect_eq "$code" "$((1603 % 256))" "exit code"
expect_no_file "$library/Graphics/Example.chm"
expect_same "$library/Example.mcd" "$work/package/Example.mcd"
expect_no_file "$work/.ini"
grep -q "^Failed to copy .*Example.chm" "$work/setup.log" || fail "the log does not say why the copy failed"
grep -q "^Exit code 1603" "$work/setup.log" || fail "the log does not end with exit code 1603"
say "passed"
