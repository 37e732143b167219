# shellcheck shell=bash
# One program started in the background by a test script, and its exit code.
#   background_start DIR COMMAND ARGS   starts COMMAND in DIR in the background (redirections given
#                                       to this call apply to the program)
#   background_running                  succeeds while the program runs
#   background_wait_exit [SECS]         waits for the program to end; sets $BACKGROUND_EXIT_CODE
#   background_stop                     ends the program if it still runs; done when the script
#                                       exits
# Only the shell that started the program can read its exit code: `wait` in a subshell, such as
# the one of $(...), does not see the status of a child that ends while the subshell polls (bash
# then reports -1 or 127). So background_wait_exit sets a variable instead of printing, and fails
# when it is called in any other shell than the one that ran background_start.

# shellcheck source=exit_traps.sh
. "$(dirname "${BASH_SOURCE[0]}")/exit_traps.sh"

BACKGROUND_PID=
BACKGROUND_SHELL=
BACKGROUND_EXIT_CODE=
BACKGROUND_POLL=${BACKGROUND_POLL:-0.1}

background_start() {
  local dir=$1
  shift
  # Standard input as given to this call: without the explicit redirection, a program started
  # in the background of a script reads /dev/null.
  (cd "$dir" && exec "$@") <&0 &
  BACKGROUND_PID=$!
  BACKGROUND_SHELL=$BASHPID
  BACKGROUND_EXIT_CODE=
  # Added at the first start, so that it runs before the cleanup of what the program needed.
  if [ -z "${BACKGROUND_STOPS_ON_EXIT:-}" ]; then
    BACKGROUND_STOPS_ON_EXIT=1
    on_exit background_stop
  fi
}

background_running() {
  [ -n "$BACKGROUND_PID" ] && kill -0 "$BACKGROUND_PID" 2>/dev/null
}

background_wait_exit() {
  local limit=${1:-60}
  BACKGROUND_EXIT_CODE=
  if [ -z "$BACKGROUND_PID" ]; then
    printf '%s\n' "background: no program was started" >&2
    return 1
  fi
  if [ "$BASHPID" != "$BACKGROUND_SHELL" ]; then
    printf '%s\n' "background: the exit code can only be read in the shell that started the program" >&2
    return 1
  fi
  local deadline=$((SECONDS + limit))
  while background_running; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      printf '%s\n' "background: the program still runs after ${limit}s" >&2
      return 1
    fi
    sleep "$BACKGROUND_POLL"
  done
  local code=0
  wait "$BACKGROUND_PID" || code=$?
  BACKGROUND_PID=
  BACKGROUND_EXIT_CODE=$code
}

background_stop() {
  if background_running; then
    kill "$BACKGROUND_PID" 2>/dev/null
  fi
}
