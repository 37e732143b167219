# shellcheck shell=bash
# An X server of the test's own (Xvfb), so that no window of a test reaches the tester's desktop:
#   x_server_start FOLDER   starts Xvfb on a display nobody uses, waits until it accepts clients
#                           and exports DISPLAY; fails, showing its log (FOLDER/xvfb.log), when it
#                           does not start within 30 s. The server stops when the script exits.
# Xvfb picks the display itself and writes its number once it accepts connections. An X server
# resets whenever its last client leaves and refuses the clients that connect meanwhile; between
# two runs of a test nobody is connected, so the next run could find no display. -noreset keeps it
# up, as a desktop session's server stays up under its programs.

# shellcheck source=exit_traps.sh
. "$(dirname "${BASH_SOURCE[0]}")/exit_traps.sh"

x_server_start() {
  local folder=$1 pid deadline
  Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp -noreset 9>"$folder/display" \
    >"$folder/xvfb.log" 2>&1 &
  pid=$!
  on_exit "kill $pid 2>/dev/null; wait $pid 2>/dev/null"
  deadline=$((SECONDS + 30))
  while [ ! -s "$folder/display" ]; do
    if ! kill -0 "$pid" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
      echo "Xvfb did not start: $(cat "$folder/xvfb.log")" >&2
      return 1
    fi
    sleep 0.1
  done
  DISPLAY=":$(tr -d '[:space:]' <"$folder/display")"
  export DISPLAY
}
