# Shell functions shared by the Wine scenarios and scripts/demo: a Wine
# prefix with the installer's registry values, scratch IDE folders, an Xvfb
# display, packing and the test driver. Sourcing defines functions only.
# The caller sets: work (scratch folder), WINEPREFIX, log_tag, and the
# programs ORVIK_DRIVER, ORVIK_STUB, ORVIK_PACK, ORVIK_KALVEX_STANDIN,
# ORVIK_NIMBRA_STANDIN (host paths).

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export ORVIK_DRIVER_EXE=Setup.exe
setup_pid=
xvfb_pid=

say() { printf '[%s] %s\n' "$log_tag" "$*"; }
fail() {
  say "FAILED: $*" >&2
  # What our own display showed then, e.g. an error report.
  if [ -n "$xvfb_pid" ] && command -v import >/dev/null; then import -window root "$work/failure.png" 2>/dev/null || true; fi
  exit 1
}

# The driver's escaped form of a text: backslashes doubled.
esc() { printf '%s' "${1//\\/\\\\}"; }

# "/a/b" -> "Z:\a\b", the path the Windows side sees.
winpath() { printf 'Z:%s' "${1//\//\\}"; }

# Ends what this shell started: the installer, the prefix's Wine processes
# and the display.
stop_wine() {
  if [ -n "$setup_pid" ] && kill -0 "$setup_pid" 2>/dev/null; then kill "$setup_pid" 2>/dev/null || true; fi
  wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}

# The window is laid out for Windows' Tahoma. Debian's Wine does not load the
# fonts of its data folder (Marlett draws the caption buttons and radio
# dots), so they go to the Windows font folder, except Wine's own Tahoma: it
# sets text about a tenth wider than Windows' Tahoma (the window's texts
# would wrap and be cut off) and its bold face has regular-weight outlines
# from 13 pixels up. Tahoma is drawn with Liberation Sans Narrow instead,
# which has a true bold and whose widths do not exceed Tahoma's.
install_fonts() {
  local font
  [ -f /usr/share/fonts/truetype/liberation/LiberationSansNarrow-Regular.ttf ] ||
    "$(dirname "${BASH_SOURCE[0]}")/../../scripts/install-packages" fonts-liberation
  for font in /usr/share/wine/fonts/*.ttf; do
    case $(basename "$font") in tahoma*) ;; *) cp "$font" "$WINEPREFIX/drive_c/windows/Fonts/" ;; esac
  done
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Tahoma /d 'Liberation Sans Narrow' /f >/dev/null 2>&1
}

# Creates the prefix once; clears the IDEs' registry values every time.
init_prefix() {
  mkdir -p "$WINEPREFIX"
  if [ ! -f "$WINEPREFIX/.ready" ]; then
    say "initialising the Wine prefix $WINEPREFIX"
    DISPLAY= wineboot -i >/dev/null 2>&1
    # Wine draws the caption and border itself (no window manager runs on
    # Xvfb), so screenshots show the window as Windows would.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
    install_fonts
    # Windows maps ".exe" to "exefile", whose icon is the file's own; without
    # that mapping Wine's shell gives every program a document icon.
    wine reg add 'HKCR\.exe' /ve /d exefile /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.ready"
  fi
  wine reg delete 'HKCU\Software\Feldane' /f >/dev/null 2>&1 || true
}

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/display.sh"

# A virtual display of our own; sets DISPLAY.
start_display() {
  command -v Xvfb >/dev/null || fail "Xvfb is needed (apt-get install xvfb)"
  start_xvfb "$work/xvfb.log" || fail "Xvfb did not start (see $work/xvfb.log)"
}

# reg_value IDE NAME TYPE DATA: one value under HKCU\Software\Feldane\<IDE>\Install.
reg_value() {
  wine reg add "HKCU\\Software\\Feldane\\$1\\Install" /v "$2" /t "$3" /d "$4" /f >/dev/null 2>&1 ||
    fail "wine reg add $1 $2"
}

# make_ide IDE: scratch folders for the IDE (KalvexIDE or NimbraIDE) under
# $work/ides with its five registry values and its stand-in executable;
# sets <IDE>_ROOT. The values go in with one registry import: each Wine
# program start costs about a second.
make_ide() {
  local ide=$1 root=$work/ides/$1 standin value data import=$work/$1.reg
  mkdir -p "$root"/{IDE,Compiler,LibraryUser,Plugin,PluginMCP}
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Feldane\\%s\\Install]\r\n' "$ide"
    for value in IDE Compiler LibraryUser Plugin PluginMCP; do
      data=$(winpath "$root/$value")
      printf '"%s"="%s"\r\n' "$value" "${data//\\/\\\\}"
    done
  } | { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE; } >"$import"
  wine reg import "$(winpath "$import")" >/dev/null 2>&1 || fail "wine reg import $import"
  if [ "$ide" = KalvexIDE ]; then standin=$ORVIK_KALVEX_STANDIN; else standin=$ORVIK_NIMBRA_STANDIN; fi
  cp "$standin" "$root/IDE/$ide.exe"
  printf -v "${ide}_ROOT" '%s' "$root"
}

# pack DESCRIPTION: packs the authoring file into $work/Setup.exe.
pack() {
  wine "$ORVIK_PACK" --stub "$(winpath "$ORVIK_STUB")" --output "$(winpath "$work/Setup.exe")" --force \
    --time 2024-01-01T00:00:00 "$(winpath "$1")" >"$work/pack.log" 2>&1 ||
    { cat "$work/pack.log"; fail "orvik-pack failed"; }
}

# ORVIK_SETUP_WINEDEBUG, when set, gives the installer alone Wine's debug
# channels (e.g. "warn+win"), to look into a failing run in setup.log.
start_setup() {
  say "starting Setup.exe"
  (cd "$work" && WINEDEBUG=${ORVIK_SETUP_WINEDEBUG:-$WINEDEBUG} exec wine "$work/Setup.exe") >"$work/setup.log" 2>&1 &
  setup_pid=$!
}

# drv COMMAND ARGS...: one driver command; fails when the command fails.
drv() {
  say "driver $*" >&2
  wine "$ORVIK_DRIVER" "$@" || fail "driver $*"
}

# steps: driver commands from standard input, one per line, run by one
# driver process, quick enough to catch a panel that shows for a second.
# $driver_timeout (seconds) overrides the driver's time-out for each wait.
steps() {
  step_file=$work/steps-$((++step_count)).txt
  cat >"$step_file"
  say "driver steps $step_file" >&2
  wine "$ORVIK_DRIVER" ${driver_timeout:+--timeout "$driver_timeout"} script "$(winpath "$step_file")" ||
    fail "driver steps in $step_file"
}
step_count=0

# shotpath NAME: the Windows path of the screenshot NAME.png.
shotpath() { winpath "$work/$1.png"; }

# shot NAME: screenshot of the program's window (or open dialog) as NAME.png.
shot() { drv screenshot "$(winpath "$work/$1.png")"; }

# wait_exit [SECONDS]: the installer ends by itself.
wait_exit() {
  local limit=$((${1:-20} * 10)) i
  for ((i = 0; i < limit; i++)); do
    if ! kill -0 "$setup_pid" 2>/dev/null; then
      wait "$setup_pid" || true
      setup_pid=
      return 0
    fi
    sleep 0.1
  done
  fail "Setup.exe is still running"
}
