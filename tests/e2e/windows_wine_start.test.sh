#!/usr/bin/env bash
# Every Windows program that the tests start goes through tools/wine-run, whose loader must place
# its heap where it cannot take the page at 0x7ffe0000 that each Windows process needs: right
# after the loader's own image. Placed at random, the heap covers that page in about 1 start of
# several thousand, and the program then ends at once without running (a window test waits in
# vain for its box, a unit test fails before its first line). Skipped where the system refuses to
# turn address randomisation off, as some containers do.
source "$SOUNDSETUP_SOURCE/tests/e2e/lib/common.sh"
# shellcheck source=lib/background.sh
. "$SOUNDSETUP_SOURCE/tests/e2e/lib/background.sh"
set +e

if ! setarch -R true 2>/dev/null; then
  echo "SKIP: this system does not let a program turn address randomisation off"
  exit 77
fi

prefix="$SOUNDSETUP_BUILD/wineprefix"

# The end of the loader's image and the heap's first page in process PID, once the process runs
# the loader (before, it is the shell or setarch on their way to it).
loader_end_and_heap() {
  local exe
  exe=$(readlink "/proc/$1/exe" 2>/dev/null) || return 1
  case "$exe" in */wine64 | */wine) ;; *) return 1 ;; esac
  awk -v exe="$exe" '
    $6 == exe { split($1, r, "-"); end = r[2] }
    $6 == "[heap]" && heap == "" { split($1, r, "-"); heap = r[1] }
    END { if (end == "" || heap == "") exit 1; print end, heap }' "/proc/$1/maps"
}

# A command interpreter waits on a pipe that this script holds open, until it is stopped.
mkfifo "$scratch/input"
exec 3<>"$scratch/input"

# Three starts: placed at random, the heap would begin right after the loader once in about
# 260,000 (the pages of the gigabyte it is placed in).
for start in 1 2 3; do
  background_start "$scratch" "$SOUNDSETUP_SOURCE/tools/wine-run" "$prefix" cmd /k <&3 3>&- >/dev/null 2>&1
  placed=
  deadline=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$deadline" ] && background_running; do
    placed=$(loader_end_and_heap "$BACKGROUND_PID") && break
    sleep 0.1
  done
  if [ -z "$placed" ]; then
    fail "start $start: the loader and its heap were not seen"
  else
    read -r loader_end heap_start <<< "$placed"
    expect_eq "$heap_start" "$loader_end" "start $start: the heap's first page (after the loader's image)"
  fi
  background_stop
  background_wait_exit 60 || fail "start $start: the interpreter did not end"
done
exec 3>&-

finish
