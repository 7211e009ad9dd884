# Sourced by scripts/test and the Wine scenarios (tests/wine/wine-env.sh):
# start_xvfb LOG starts a virtual display of our own on the first free number
# and sets DISPLAY and xvfb_pid; it returns 1 when Xvfb does not come up.
start_xvfb() {
  local log=$1 fifo number
  fifo=$(mktemp -u)
  mkfifo "$fifo" || return 1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >"$log" 2>&1 &
  xvfb_pid=$!
  read -r -t 30 number <"$fifo" || { rm -f "$fifo"; return 1; }
  rm -f "$fifo"
  export DISPLAY=:$number
}
