#!/usr/bin/env bash
# install_packages_test.sh SCRIPT: runs scripts/install-packages against
# stand-ins for dpkg-query, apt-get, sudo and id, as root and as a user with
# and without sudo, and checks the commands it would have run. On a machine
# where every package is present the install branch never runs, so only this
# test sees it.
set -uo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bin=$work/bin
log=$work/calls.log
mkdir -p "$bin"

# Only the stand-ins and the few real tools the script uses are on PATH, so
# the machine's own sudo and apt-get can never be reached.
for tool in grep env; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
cat >"$bin/dpkg-query" <<'STANDIN'
#!/bin/bash
# Reports the packages named in $MISSING as not installed.
package=${!#}
if [[ " $MISSING " == *" $package "* ]]; then
  echo "dpkg-query: no packages found matching $package" >&2
  exit 1
fi
printf 'install ok installed'
STANDIN
cat >"$bin/apt-get" <<'STANDIN'
#!/bin/bash
echo "apt-get $* [DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-}]" >>"$CALLS"
STANDIN
cat >"$bin/sudo" <<'STANDIN'
#!/bin/bash
echo "sudo $*" >>"$CALLS"
exec "$@"
STANDIN
cat >"$bin/id" <<'STANDIN'
#!/bin/bash
echo "$UID_OF_CALLER"
STANDIN
chmod +x "$bin"/*
no_sudo=$work/no-sudo
mkdir -p "$no_sudo"
for tool in "$bin"/*; do [ "$(basename "$tool")" = sudo ] || ln -s "$tool" "$no_sudo/"; done

failures=0
# expect_run NAME UID PATH MISSING EXPECTED_STATUS EXPECTED_CALLS
expect_run() {
  local name=$1 uid=$2 path=$3 missing=$4 want_status=$5 want_calls=$6 status calls
  : >"$log"
  env -i PATH="$path" CALLS="$log" MISSING="$missing" UID_OF_CALLER="$uid" \
    "$BASH" "$script" cmake xvfb zip >"$work/out" 2>&1
  status=$?
  calls=$(cat "$log")
  if [ "$status" -ne "$want_status" ] || [ "$calls" != "$want_calls" ]; then
    failures=$((failures + 1))
    printf 'FAIL %s\n  status %s (want %s)\n  calls:\n%s\n  want:\n%s\n  output:\n%s\n' \
      "$name" "$status" "$want_status" "$calls" "$want_calls" "$(cat "$work/out")"
  else
    echo "ok   $name"
  fi
}

frontend='[DEBIAN_FRONTEND=noninteractive]'
expect_run "root, one package missing: apt-get directly" 0 "$bin" "xvfb" 0 \
  "apt-get update -qq $frontend
apt-get install -y -qq --no-install-recommends xvfb $frontend"
expect_run "user with sudo, two missing: through sudo" 1000 "$bin" "cmake zip" 0 \
  "sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
apt-get update -qq $frontend
sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends cmake zip
apt-get install -y -qq --no-install-recommends cmake zip $frontend"
expect_run "root, all installed: nothing asked for" 0 "$bin" "" 0 ""
expect_run "user, all installed: nothing asked for" 1000 "$bin" "" 0 ""
expect_run "user without sudo, one missing: refused" 1000 "$no_sudo" "zip" 1 ""
grep -q "need root or sudo to install zip" "$work/out" || { failures=$((failures + 1)); echo "FAIL no clear message"; }

exit $((failures > 0))
