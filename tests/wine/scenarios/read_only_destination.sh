#!/usr/bin/env bash
# A read-only destination (a read-only tmpfs as the IDE's library folder)
# with many files: one "Unable to Create Destination Folder" box per folder,
# not per file, and the run ends in red. Then a close during a long run:
# it stops after the current file, the completion panel says so, the
# record lists what was installed, and the exit code is 1602.
source "$(dirname "$0")/../harness.sh"

make_ide KalvexIDE
library=$KalvexIDE_ROOT/LibraryUser
mkdir -p "$work/package"
lines=()
for i in $(seq 1 300); do
  echo "file $i" >"$work/package/f$i.txt"
  lines+=("f$i.txt => \$LIBRARY_USER\$\\Graphics\\$((i % 2 ? 1 : 2))\\f$i.txt")
done
pack_library kalvex "${lines[@]}"
# Mounting needs root, which CI has; elsewhere the scenario skips.
mount -t tmpfs -o size=1m,ro orvik-read-only "$library" 2>/dev/null || { say "skipped: no tmpfs mount"; exit 77; }
trap 'umount "$library" 2>/dev/null || true; stop_wine' EXIT

say "read-only destination"
(cd "$work" && exec wine "$work/Setup.exe" "/LOG=$(winpath "$work/read-only.log")") >"$work/setup.log" 2>&1 &
setup_pid=$!
graphics=$(esc "$(winpath "$library/Graphics")")
steps <<EOF2
wait-visible pnlSetup
click butInstall
wait-dialog ERROR "Unable to Create Destination Folder\\r\\n$graphics\\\\1\\\\"
press OK
wait-dialog ERROR "Unable to Create Destination Folder\\r\\n$graphics\\\\2\\\\"
press OK
wait-visible pnlInstallComplete
wait-text lblHeaderInstallComplete "Installation Error"
wait-no-dialog
EOF2
shot 1-read-only
drv close-box
code=0
wait "$setup_pid" || code=$?
setup_pid=
expect_eq "$code" $((1603 % 256)) "exit code after the read-only run"
expect_eq "$(grep -c '^Unable to create the destination folder' "$work/read-only.log")" 2 "boxes in the log"
expect_eq "$(grep -c '^Not installed .*: its folder cannot be created' "$work/read-only.log")" 300 "files failed"
umount "$library"

say "a close during the run"
(cd "$work" && exec wine "$work/Setup.exe") >"$work/setup.log" 2>&1 &
setup_pid=$!
steps <<EOF2
wait-visible pnlSetup
click butInstall
wait-visible pnlInstalling
key Alt+F4
wait-visible pnlInstallComplete
wait-text lblHeaderInstallComplete "Installation Cancelled"
wait-no-dialog
EOF2
shot 2-cancelled
installed=$(find "$library/Graphics" -type f | wc -l)
[ "$installed" -gt 0 ] && [ "$installed" -lt 300 ] || fail "$installed of 300 files installed, not a part"
expect_eq "$(grep -c '^FILES_' "$work/.ini")" "$installed" "files in the record"
drv close-box
code=0
wait "$setup_pid" || code=$?
setup_pid=
expect_eq "$code" $((1602 % 256)) "exit code after the close"
say "passed"
