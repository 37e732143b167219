#!/usr/bin/env bash
# The harness that starts programs in the background reads their exit codes where they can be
# read: in the shell that started them, also when a program ends while the harness polls, and it
# refuses, instead of reporting a wrong code, when asked from a subshell such as $(...).
source "$(dirname "$0")/lib/common.sh"
source "$(dirname "$0")/lib/background.sh"

# A program that ends while the harness polls, one that ends at once, and a failing one.
for case in "0.5 3" "0 0" "0.2 1"; do
  read -r delay code <<< "$case"
  background_start "$scratch" sh -c "sleep $delay; exit $code"
  background_wait_exit 30 || fail "delay $delay: no exit code"
  expect_eq "$BACKGROUND_EXIT_CODE" "$code" "exit code after ${delay}s"
done

# From a subshell the code of a program that ends during the poll cannot be read: the call fails
# and prints nothing, and the starting shell still reads the right code afterwards.
background_start "$scratch" sh -c 'sleep 0.5; exit 4'
if printed=$(background_wait_exit 30 2> /dev/null); then
  fail "a subshell read an exit code: [$printed]"
fi
expect_eq "$printed" "" "what a subshell prints"
background_wait_exit 30 || fail "no exit code after the subshell's attempt"
expect_eq "$BACKGROUND_EXIT_CODE" 4 "exit code read after the subshell's attempt"

# Redirections of the start apply to the program.
printf 'Yes\n' > "$scratch/in"
background_start "$scratch" sh -c 'read -r line; echo "got $line"; exit 7' < "$scratch/in" > "$scratch/out"
background_wait_exit 30 || fail "no exit code with redirections"
expect_eq "$BACKGROUND_EXIT_CODE" 7 "exit code with redirections"
expect_eq "$(cat "$scratch/out")" "got Yes" "output with redirections"

# A program that outlives the time-out: the wait fails without a code, the program is stopped.
background_start "$scratch" sleep 60
if background_wait_exit 1 2> /dev/null; then
  fail "a wait past its time-out succeeded"
fi
expect_eq "$BACKGROUND_EXIT_CODE" "" "exit code after a time-out"
background_stop
background_wait_exit 30 || fail "the stopped program did not end"
expect_eq "$BACKGROUND_EXIT_CODE" 143 "exit code of the stopped program"

finish
