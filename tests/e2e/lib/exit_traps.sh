# shellcheck shell=bash
# What a test script undoes when it exits, however it exits. Bash gives a script one EXIT trap, and
# each `trap ... EXIT` replaces the one before; so every helper that starts a program or makes a
# folder adds what undoes it here instead:
#   on_exit COMMAND   COMMAND (run with eval) is run when the script exits; the one added last runs
#                     first, so what was started last is stopped first
# A failing action neither keeps the others from running nor changes the script's exit code.
# Never set an EXIT trap of your own. Subshells, $(...) among them, run none of the actions.

if [ -z "${EXIT_TRAPS_ACTIONS+set}" ]; then
  EXIT_TRAPS_ACTIONS=()

  on_exit() {
    EXIT_TRAPS_ACTIONS+=("$1")
  }

  exit_traps_run() {
    local i
    for ((i = ${#EXIT_TRAPS_ACTIONS[@]} - 1; i >= 0; i--)); do
      eval "${EXIT_TRAPS_ACTIONS[i]}" || true
    done
  }
  trap exit_traps_run EXIT
fi
