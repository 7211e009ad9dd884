#!/usr/bin/env bash
# A package signed with Authenticode after its archive was appended, by a
# certificate made for this run: the signature verifies, independent ZIP
# tools still read the archive, and the installer finds its payload behind
# the signature and installs it.
source "$(dirname "$0")/../harness.sh"

for tool in openssl osslsigncode; do
  command -v $tool >/dev/null || { say "skipped: $tool is not installed"; exit 77; }
done

make_ide KalvexIDE
mkdir -p "$work/package"
for name in Example.chm Example.mcd; do head -c 3000 /dev/urandom >"$work/package/$name"; done
pack_library either 'Example.chm => $LIBRARY_USER$\Graphics\Example.chm' 'Example.mcd => $LIBRARY_USER$\Graphics\Example.mcd'

say "signing"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Orvik Test" \
  -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1 || fail "openssl req"
osslsigncode sign -certs "$work/cert.pem" -key "$work/key.pem" -h sha256 \
  -in "$work/Setup.exe" -out "$work/Signed.exe" >"$work/sign.log" 2>&1 || { cat "$work/sign.log"; fail "signing"; }
mv "$work/Signed.exe" "$work/Setup.exe"
osslsigncode verify -CAfile "$work/cert.pem" -in "$work/Setup.exe" >"$work/verify.log" 2>&1 ||
  { cat "$work/verify.log"; fail "the signature does not verify"; }
unzip -t "$work/Setup.exe" >"$work/unzip.log" 2>&1 || { cat "$work/unzip.log"; fail "unzip -t"; }

start_setup
steps <<EOF
wait-visible pnlSetup
wait-text lblSetupTitle "Example Library Files Install"
click butInstall
wait-visible pnlInstallComplete
wait-text lblHeaderInstallComplete "Installation Complete"
EOF
drv click butCompleteClose
wait_exit
expect_same "$KalvexIDE_ROOT/LibraryUser/Graphics/Example.chm" "$work/package/Example.chm"
expect_same "$KalvexIDE_ROOT/LibraryUser/Graphics/Example.mcd" "$work/package/Example.mcd"
expect_file "$KalvexIDE_ROOT/Plugin/Uninstall/.ini"

# The uninstaller is the program without its payload, and so without the
# signature behind it: its headers must not point at one (past its end).
say "uninstaller"
uninstaller="$KalvexIDE_ROOT/Plugin/Uninstall/setup.exe"
expect_file "$uninstaller"
certificate_entry() {
  python3 -c 'import struct, sys
data = open(sys.argv[1], "rb").read()
pe = struct.unpack_from("<I", data, 0x3C)[0]
optional = pe + 24
directories = optional + (112 if struct.unpack_from("<H", data, optional)[0] == 0x20B else 96)
print("%d %d" % struct.unpack_from("<II", data, directories + 4 * 8))' "$1"
}
[ "$(certificate_entry "$work/Setup.exe")" != "0 0" ] || fail "the signed package has no certificate entry"
expect_eq "$(certificate_entry "$uninstaller")" "0 0" "the uninstaller's certificate entry"
identity=$(sed -n 's/\r$//; s/^Identity=//p' "$KalvexIDE_ROOT"/Plugin/Uninstall/*.files)
wine "$uninstaller" "/UNINSTALL=$identity" /S || fail "the uninstaller ended with $?"
expect_no_file "$KalvexIDE_ROOT/LibraryUser/Graphics/Example.chm"
say "passed"
