#!/usr/bin/env bash
# What a deployment tool sees: /VERYSILENT /SUPPRESSMSGBOXES /NORESTART
# installs without a window and returns within seconds with 0; the window
# closed without installing returns 1602; a /LOG= beside a refused switch
# is still written.
source "$(dirname "$0")/../harness.sh"

command -v xdotool >/dev/null || fail "xdotool is needed (apt-get install xdotool)"

make_ide KalvexIDE
pack_library kalvex 'Example.chm => $LIBRARY_USER$\Graphics\Example.chm'

# finished SECONDS: Setup.exe ends within that time; its exit code (the
# low 8 bits a Unix parent sees) in $code.
finished() {
  local limit=$(($1 * 10)) i
  code=
  for ((i = 0; i < limit; i++)); do
    if ! kill -0 "$setup_pid" 2>/dev/null; then
      code=0
      wait "$setup_pid" || code=$?
      setup_pid=
      return 0
    fi
    sleep 0.1
  done
  fail "Setup.exe is still running after $1 s"
}

say "the switches other installers take, without /S"
(cd "$work" && exec wine "$work/Setup.exe" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART) >"$work/setup.log" 2>&1 &
setup_pid=$!
: >"$work/windows.txt"
for _ in $(seq 1 40); do
  kill -0 "$setup_pid" 2>/dev/null || break
  xdotool search --onlyvisible --name '.' >>"$work/windows.txt" 2>/dev/null || true
  sleep 0.05
done
finished 30
[ ! -s "$work/windows.txt" ] || fail "a window was shown"
expect_eq "$code" 0 "exit code"
expect_file "$KalvexIDE_ROOT/LibraryUser/Graphics/Example.chm"

say "the window closed without installing"
rm -rf "$KalvexIDE_ROOT/LibraryUser/Graphics"
start_setup
drv wait-visible pnlSetup
drv click butClose
finished 20
expect_eq "$code" $((1602 % 256)) "exit code"
expect_no_file "$KalvexIDE_ROOT/LibraryUser/Graphics/Example.chm"

say "a refused switch with /LOG="
(cd "$work" && exec wine "$work/Setup.exe" /S /NOSUCH "/LOG=$(winpath "$work/refused.log")") >"$work/setup.log" 2>&1 &
setup_pid=$!
finished 20
expect_eq "$code" $((1639 % 256)) "exit code"
grep -q 'cannot take "/NOSUCH"' "$work/refused.log" || fail "the log does not name the refused switch"
say "passed"
