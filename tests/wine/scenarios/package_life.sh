#!/usr/bin/env bash
# A package's whole life as a package manager sees it: /S installs version 1
# and registers it under HKCU's Uninstall key (read back with `reg query`),
# version 2 upgrades it (a file version 2 no longer has goes, a file the
# user changed stays), and the registered QuietUninstallString removes
# exactly what the installs made: a file that was there before and the
# user's changed file stay, the key and the package's list are gone.
source "$(dirname "$0")/../harness.sh"

key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvik.Example.Graphics'

# pack_version VERSION NAME...: Setup.exe for that version with these files
# under $LIBRARY_USER$\Graphics\, each holding "NAME VERSION".
pack_version() {
  local version=$1 name
  shift
  mkdir -p "$work/package"
  {
    printf 'title: Example Graphics\nid: Example.Graphics\nide: kalvex\nkind: library\nversion: %s\n' "$version"
    for name in "$@"; do
      echo "$name $version" >"$work/package/$name"
      printf 'file: %s => $LIBRARY_USER$\\Graphics\\%s\n' "$name" "$name"
    done
  } >"$work/package/graphics.orvik"
  wine "$ORVIK_PACK" --stub "$(winpath "$ORVIK_STUB")" --output "$(winpath "$work/Setup.exe")" --force \
    --company "Example Ltd" "$(winpath "$work/package/graphics.orvik")" >"$work/pack.log" 2>&1 ||
    { cat "$work/pack.log"; fail "orvik-pack failed"; }
}

# run EXPECTED-CODE PROGRAM ARGS...: a run with a log in $work/setup.log.
run() {
  local expected=$1 program=$2 code=0
  shift 2
  rm -f "$work/setup.log"
  say "$program $*"
  (cd "$work" && wine "$program" "$@" "/LOG=$(winpath "$work/setup.log")") >"$work/run-out.log" 2>&1 || code=$?
  expect_eq "$code" "$((expected % 256))" "exit code"
  grep -q "^Exit code $expected"$'\r'"\$" "$work/setup.log" || fail "the log does not end with exit code $expected"
}
logged() { grep -qF -- "$1" "$work/setup.log" || fail "not in the log: $1"; }
# value NAME: the registered value's data, as `reg query` shows it.
value() { wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }

wine reg delete "$key" /f >/dev/null 2>&1 || true
make_ide KalvexIDE
graphics=$KalvexIDE_ROOT/LibraryUser/Graphics
mkdir -p "$graphics"
echo "there before" >"$graphics/mine.txt"

say "version 1"
pack_version 1.0 a.h b.c old.txt
run 0 "$work/Setup.exe" /S
uninstaller=$(winpath "$KalvexIDE_ROOT/Plugin/Uninstall/setup.exe")
expect_eq "$(value DisplayName)" "Example Graphics"
expect_eq "$(value DisplayVersion)" "1.0"
expect_eq "$(value Publisher)" "Example Ltd"
expect_eq "$(value InstallLocation)" "$(winpath "$graphics")\\"
expect_eq "$(value UninstallString)" "\"$uninstaller\" /UNINSTALL=Example.Graphics"
expect_eq "$(value QuietUninstallString)" "\"$uninstaller\" /UNINSTALL=Example.Graphics /S"
expect_eq "$(value NoModify)" "0x1"
expect_eq "$(value NoRepair)" "0x1"
expect_eq "$(value EstimatedSize)" "0x1"
expect_file "$KalvexIDE_ROOT/Plugin/Uninstall/setup.exe"
expect_file "$KalvexIDE_ROOT/Plugin/Uninstall/Example.Graphics.files"

say "the user changes a file; version 2 upgrades"
echo "changed by the user" >"$graphics/b.c"
pack_version 2.0 a.h b.c new.txt
run 0 "$work/Setup.exe" /S
logged "Upgrade from version 1.0 to 2.0"
expect_eq "$(cat "$graphics/a.h")" "a.h 2.0"
expect_eq "$(cat "$graphics/b.c")" "changed by the user"
expect_eq "$(cat "$graphics/new.txt")" "new.txt 2.0"
expect_no_file "$graphics/old.txt"
expect_eq "$(value DisplayVersion)" "2.0"

say "version 2 again changes nothing"
run 0 "$work/Setup.exe" /S
logged "Version 2.0 of Example Graphics is already installed"

say "the registered quiet uninstall command"
quiet=$(value QuietUninstallString)
program=$(sed -n 's/^"\([^"]*\)".*/\1/p' <<<"$quiet")
read -r -a arguments <<<"${quiet#*\" }"
run 0 "$program" "${arguments[@]}"
expect_no_file "$graphics/a.h"
expect_no_file "$graphics/new.txt"
expect_eq "$(cat "$graphics/b.c")" "changed by the user"
expect_eq "$(cat "$graphics/mine.txt")" "there before"
expect_no_file "$KalvexIDE_ROOT/Plugin/Uninstall/Example.Graphics.files"
wine reg query "$key" >/dev/null 2>&1 && fail "the Uninstall key is still there"

say "nothing left to remove"
run 1605 "$program" "${arguments[@]}"
say "passed"
