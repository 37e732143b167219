#!/usr/bin/env bash
# Whole runs of the POSIX program on fixture installations, answered Yes: each installation must
# afterwards hold exactly the files of its expected tree, byte for byte and name for name, and
# nothing else. A second run on the result must leave it as it is.
#   fixtures/whole_run/<case>/before   the installation as the player has it
#   fixtures/whole_run/<case>/after    the same installation after the run
source "$(dirname "$0")/lib/common.sh"

# run_yes DIR WHAT: starts the program in DIR, answers Yes and closes the closing message.
run_yes() {
  local dir=$1 what=$2 output status
  cp "$SOUNDSETUP_EXE" "$dir/soundsetup"
  output=$(cd "$dir" && printf '\n\n' | ./soundsetup) && status=0 || status=$?
  rm "$dir/soundsetup"
  expect_eq "$status" 0 "$what: exit code"
  case "$output" in
    *"Sounds configuration is done..."*) ;;
    *) fail "$what: no closing message: $output" ;;
  esac
}

run_whole_run_fixtures run_yes

finish
