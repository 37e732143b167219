#!/usr/bin/env bash
# The harness's exit actions: each helper adds its own cleanup, and all of them run when a script
# exits, the last added first, also after one of them fails; the script keeps its exit code, and
# a subshell runs none of them.
source "$(dirname "$0")/lib/common.sh"
lib=$(dirname "$0")/lib

# A script with three actions, the middle one failing, that exits with 3 after a subshell ended.
cat > "$scratch/actions.sh" <<SCRIPT
set -euo pipefail
. "$lib/exit_traps.sh"
on_exit 'echo first'
on_exit 'false; echo second'
on_exit 'echo third'
(echo subshell)
echo "\$(echo substitution)"
exit 3
SCRIPT
output=$(bash "$scratch/actions.sh") && status=0 || status=$?
expect_eq "$status" 3 "exit code of a script with exit actions"
expect_eq "$output" $'subshell\nsubstitution\nthird\nsecond\nfirst' "order of the exit actions"

# The helpers together, in a script that a failing command ends under set -e: afterwards the
# program it started in the background has stopped and its scratch folder is gone.
cat > "$scratch/helpers.sh" <<SCRIPT
source "$lib/common.sh"
source "$lib/background.sh"
background_start "\$scratch" sleep 60 >/dev/null
echo "\$scratch \$BACKGROUND_PID"
false
SCRIPT
read -r folder pid <<< "$(bash "$scratch/helpers.sh")"
[ -n "$folder" ] && [ -n "$pid" ] || fail "the helpers' script printed no folder and program"
[ ! -e "$folder" ] || fail "the scratch folder $folder is still there"
# A stopped program may stay a zombie for a moment, its parent gone: that one has ended.
state=$(ps -o stat= -p "$pid" 2>/dev/null || true)
if [ -n "$state" ] && [ "${state#Z}" = "$state" ]; then
  fail "the background program $pid still runs"
  kill "$pid"
fi

finish
