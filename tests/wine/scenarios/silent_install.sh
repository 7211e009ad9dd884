#!/usr/bin/env bash
# Setup.exe /S as a package manager runs it: no window at any moment, the
# exit code, the installed files, the uninstall record and the /LOG file,
# for both IDEs, one IDE, neither, /IDE= naming a missing IDE, and a
# Setup.exe without its package.
source "$(dirname "$0")/../harness.sh"

command -v xdotool >/dev/null || fail "xdotool is needed (apt-get install xdotool)"

mkdir -p "$work/package"
for name in Example.chm Example.mcd; do head -c 3000 /dev/urandom >"$work/package/$name"; done
pack_library either 'Example.chm => $LIBRARY_USER$\Graphics\Example.chm' 'Example.mcd => $LIBRARY_USER$\Graphics\Example.mcd'

# fresh_ides IDE...: only these IDEs installed, with empty folders.
fresh_ides() {
  wine reg delete 'HKCU\Software\Feldane' /f >/dev/null 2>&1 || true
  rm -rf "$work/ides" "$work/.ini"
  local ide
  for ide in "$@"; do make_ide "$ide"; done
}

# silent EXPECTED-CODE SWITCH...: runs Setup.exe with /S, the switches and a
# log, watching the display all the while: a window that is shown at any
# moment fails the scenario.
silent() {
  local expected=$1 code=0 shown
  shift
  rm -f "$work/setup.log"
  say "Setup.exe /S $*"
  (cd "$work" && exec wine "$work/Setup.exe" /S "$@" "/LOG=$(winpath "$work/setup.log")") >"$work/setup-out.log" 2>&1 &
  setup_pid=$!
  : >"$work/windows.txt"
  while kill -0 "$setup_pid" 2>/dev/null; do
    xdotool search --onlyvisible --name '.' >>"$work/windows.txt" 2>/dev/null || true
    sleep 0.05
  done
  wait "$setup_pid" || code=$?
  setup_pid=
  [ ! -s "$work/windows.txt" ] || fail "a window was shown: $(sort -u "$work/windows.txt" | xargs -r -n1 xdotool getwindowname)"
  # A Unix parent sees the low 8 bits of a Windows exit code; the log has
  # the whole code.
  expect_eq "$code" "$((expected % 256))" "exit code"
  expect_file "$work/setup.log"
  grep -q "^Exit code $expected"$'\r'"\$" "$work/setup.log" || fail "the log does not end with exit code $expected"
}

# logged TEXT: the log has a line with TEXT.
logged() { grep -qF -- "$1" "$work/setup.log" || fail "not in the log: $1"; }

# installed IDE: the package's files and its record under that IDE.
installed() {
  local root=$work/ides/$1
  expect_same "$root/LibraryUser/Graphics/Example.chm" "$work/package/Example.chm"
  expect_same "$root/LibraryUser/Graphics/Example.mcd" "$work/package/Example.mcd"
  expect_file "$root/Plugin/Uninstall/.ini"
  grep -q "^FILES_1=.*Example.mcd"$'\r'"\$" "$root/Plugin/Uninstall/.ini" || fail "the record misses Example.mcd"
  expect_same "$work/.ini" "$root/Plugin/Uninstall/.ini"
}
nothing_for() { [ ! -e "$work/ides/$1/LibraryUser/Graphics" ] || fail "files went to $1"; }

say "both IDEs: the first, as the window preselects it"
fresh_ides KalvexIDE NimbraIDE
silent 0
installed KalvexIDE
nothing_for NimbraIDE
logged "Installing for the Kalvex IDE"
logged "Copied "
logged "2 of 2 destinations exist"
logged "Uninstall record written"

say "a destination that exists is kept"
# Without the package's own list its files are no longer its own.
rm -f "$work"/ides/KalvexIDE/Plugin/Uninstall/*.files
silent 0 /IDE=Kalvex
logged "Example.chm: it exists already"

say "both IDEs, /IDE=Nimbra"
fresh_ides KalvexIDE NimbraIDE
silent 0 -ide=nimbra
installed NimbraIDE
nothing_for KalvexIDE

say "one IDE"
fresh_ides NimbraIDE
silent 0
installed NimbraIDE

say "neither IDE"
fresh_ides
silent 2001
logged "Not Installed"

say "/IDE= naming an IDE that is not installed"
fresh_ides KalvexIDE
silent 2002 /IDE=Nimbra
logged "The Nimbra18 IDE asked for by /IDE= is not installed"
nothing_for KalvexIDE

say "no package behind Setup.exe"
cp "$work/Setup.exe" "$work/Packed.exe"
cp "$ORVIK_STUB" "$work/Setup.exe"
fresh_ides KalvexIDE
silent 1619
logged "Extract error"
nothing_for KalvexIDE
say "passed"
