#!/usr/bin/env bash
# Whole runs of the POSIX program on fixture installations, answered Yes: each installation must
# afterwards hold exactly the files of its expected tree, byte for byte and name for name, and
# nothing else. A second run on the result must leave it as it is.
#   fixtures/whole_run/<case>/before   the installation as the player has it
#   fixtures/whole_run/<case>/after    the same installation after the run
source "$(dirname "$0")/lib/common.sh"

fixtures=$(cd "$(dirname "$0")/fixtures/whole_run" && pwd)

# run_yes DIR: starts the program in DIR, answers Yes and closes the closing message.
run_yes() {
  local dir=$1 output status
  cp "$SOUNDSETUP_EXE" "$dir/soundsetup"
  output=$(cd "$dir" && printf '\n\n' | ./soundsetup) && status=0 || status=$?
  rm "$dir/soundsetup"
  expect_eq "$status" 0 "$name: exit code"
  case "$output" in
    *"Sounds configuration is done..."*) ;;
    *) fail "$name: no closing message: $output" ;;
  esac
}

# compare_tree ACTUAL EXPECTED WHAT
compare_tree() {
  if [ "$(snapshot "$1")" != "$(snapshot "$2")" ]; then
    fail "$3: the installation differs from $2"
    diff -r "$2" "$1" >&2 || true
    diff <(snapshot "$2") <(snapshot "$1") >&2 || true
  fi
}

cases=0
for fixture in "$fixtures"/*/; do
  name=$(basename "$fixture")
  install=$scratch/$name
  cp -r "$fixture/before" "$install"
  run_yes "$install"
  compare_tree "$install" "$fixture/after" "$name"
  run_yes "$install"
  compare_tree "$install" "$fixture/after" "$name, second run"
  cases=$((cases + 1))
done
[ "$cases" -gt 0 ] || fail "no fixture installations under $fixtures"

finish
