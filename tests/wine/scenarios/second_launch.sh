#!/usr/bin/env bash
# One run per package: while a window run is open, a second /S run ends on
# 1618 at once and installs nothing, and a second window launch shows no
# window of its own and ends on 1618 too. The first run then installs.
source "$(dirname "$0")/../harness.sh"

command -v xdotool >/dev/null || fail "xdotool is needed (apt-get install xdotool)"

make_ide KalvexIDE
pack_library kalvex 'Example.chm => $LIBRARY_USER$\Graphics\Example.chm'
start_setup
first_pid=$setup_pid
drv wait-visible pnlSetup
windows_before=$(xdotool search --onlyvisible --name '.' 2>/dev/null | wc -l)

say "a second silent run"
code=0
start=$SECONDS
(cd "$work" && exec wine "$work/Setup.exe" /S "/LOG=$(winpath "$work/second.log")") >"$work/second-out.log" 2>&1 ||
  code=$?
expect_eq "$code" $((1618 % 256)) "silent exit code"
[ $((SECONDS - start)) -lt 20 ] || fail "the second run took $((SECONDS - start)) s"
grep -q "is in progress" "$work/second.log" || fail "the log does not say another run is in progress"
expect_no_file "$KalvexIDE_ROOT/LibraryUser/Graphics"

say "a second window launch"
code=0
(cd "$work" && exec wine "$work/Setup.exe") >"$work/second-window.log" 2>&1 || code=$?
expect_eq "$code" $((1618 % 256)) "window exit code"
expect_eq "$(xdotool search --onlyvisible --name '.' 2>/dev/null | wc -l)" "$windows_before" "visible windows"

say "the first run goes on"
setup_pid=$first_pid
install_succeeds Kalvex
drv close-box
wait_exit
expect_file "$KalvexIDE_ROOT/LibraryUser/Graphics/Example.chm"
say "passed"
