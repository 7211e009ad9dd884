#!/usr/bin/env bash
# A package big enough to take a while to unpack (400 MB of random bytes:
# the unpack runs on two threads, and the driver needs the window for about
# a second) shows the unpack window within two seconds of launch: the
# package's caption and title, a bar and "n of N files". Close on it ends
# Setup.exe with 1602, and the extraction folder is gone.
source "$(dirname "$0")/../harness.sh"

command -v xdotool >/dev/null || fail "xdotool is needed (apt-get install xdotool)"

make_ide KalvexIDE
mkdir -p "$work/package"
lines=()
for part in $(seq 1 32); do
  head -c 12500000 /dev/urandom >"$work/package/Part$part.bin"
  lines+=("Part$part.bin => \$LIBRARY_USER\$\\Big\\Part$part.bin")
done
pack_library kalvex "${lines[@]}"
temp=$(wine_temp)
mkdir -p "$temp"
ls -A "$temp" >"$work/temp-before.txt"

# The driver waits for the window before Setup.exe starts: the unpack
# takes only a second or two.
steps <<EOF2 &
wait-visible butUnpackClose
wait-text lblUnpackTitle "Example Library Files Install"
wait-caption "Library Setup - Install"
screenshot $(shotpath unpacking)
click butUnpackClose
EOF2
driver=$!
sleep 1
start_setup
launched=$(date +%s%N)
# The first window a desktop would show, by its title, and when it came.
(
  for _ in $(seq 1 100); do
    if xdotool search --onlyvisible --name '^(Library Setup - Install|Orvik Packer)$' >/dev/null 2>&1; then
      echo $((($(date +%s%N) - launched) / 1000000)) >"$work/first-window-ms.txt"
      exit 0
    fi
    sleep 0.02
  done
) &
watcher=$!
wait "$driver" || fail "the driver did not close the unpack window"
code=
for _ in $(seq 1 300); do
  if ! kill -0 "$setup_pid" 2>/dev/null; then
    code=0
    wait "$setup_pid" || code=$?
    setup_pid=
    break
  fi
  sleep 0.1
done
wait "$watcher" || true
[ -n "$code" ] || fail "Setup.exe is still running 30 s after Close"
expect_eq "$code" $((1602 % 256)) "exit code"
[ -s "$work/first-window-ms.txt" ] || fail "no window within two seconds of launch"
first=$(cat "$work/first-window-ms.txt")
say "first window after $first ms"
[ "$first" -le 2000 ] || fail "the first window came after $first ms"
ls -A "$temp" >"$work/temp-after.txt"
diff -u "$work/temp-before.txt" "$work/temp-after.txt" || fail "left in the temporary folder"
expect_no_file "$KalvexIDE_ROOT/LibraryUser/Big"
say "passed"
