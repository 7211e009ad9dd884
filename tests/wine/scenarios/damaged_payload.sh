#!/usr/bin/env bash
# A damaged download (a flipped byte in two deflated entries of Setup.exe,
# one for each of the unpack's two threads):
# the window says so before anything is copied and the program ends with
# 1619; /S ends with 1619 too, the log naming the entry and the archive's
# reason. Nothing is installed either way.
source "$(dirname "$0")/../harness.sh"

make_ide KalvexIDE
mkdir -p "$work/package"
seq 1 20000 >"$work/package/Example.chm"
seq 1 30000 >"$work/package/Example.pbp"
pack_library kalvex 'Example.chm => $LIBRARY_USER$\Graphics\Example.chm' 'Example.pbp => $LIBRARY_USER$\Example.pbp'
# The byte in the middle of each file's compressed data.
python3 - "$work/Setup.exe" <<'PY'
import struct, sys, zipfile
path = sys.argv[1]
with zipfile.ZipFile(path) as archive:
    infos = [archive.getinfo(name) for name in ("FILE_1.PKG", "FILE_2.PKG")]
with open(path, "r+b") as setup:
    for info in infos:
        assert info.compress_type == zipfile.ZIP_DEFLATED, info.compress_type
        setup.seek(info.header_offset)
        header = setup.read(30)
        name_length, extra_length = struct.unpack("<HH", header[26:30])
        at = info.header_offset + 30 + name_length + extra_length + info.compress_size // 2
        setup.seek(at)
        byte = setup.read(1)[0]
        setup.seek(at)
        setup.write(bytes([byte ^ 0x10]))
PY

text="Extract error\\r\\nThe package is damaged: 2 of its files could not be unpacked. Nothing was installed. Please download the package again."
start_setup
drv wait-dialog Error "$text"
shot 1-damaged
drv press OK
code=0
wait "$setup_pid" || code=$?
setup_pid=
expect_eq "$code" $((1619 % 256)) "window exit code"
expect_no_file "$KalvexIDE_ROOT/LibraryUser/Graphics"
expect_no_file "$KalvexIDE_ROOT/LibraryUser/Example.pbp"

code=0
(cd "$work" && exec wine "$work/Setup.exe" /S "/LOG=$(winpath "$work/silent.log")") >"$work/silent-out.log" 2>&1 ||
  code=$?
expect_eq "$code" $((1619 % 256)) "silent exit code"
for name in FILE_1.PKG FILE_2.PKG; do
  grep -q "^Not unpacked: $name: " "$work/silent.log" || fail "the log does not name the damaged entry $name"
done
grep -q "^Extract error: The package is damaged" "$work/silent.log" || fail "the log does not say the package is damaged"
expect_no_file "$KalvexIDE_ROOT/LibraryUser/Graphics"
expect_no_file "$KalvexIDE_ROOT/LibraryUser/Example.pbp"
expect_no_file "$work/.ini"
say "passed"
