#!/usr/bin/env bash
# Whole runs of the Windows program under Wine on the fixture installations of the POSIX whole-run
# test, the question answered Yes and the closing message closed by keys typed into the boxes:
# each installation must afterwards hold exactly the files of its expected tree, byte for byte
# and name for name, and nothing else. A second run on the result must leave it as it is.
source "$SOUNDSETUP_SOURCE/tests/e2e/lib/common.sh"
# shellcheck source=lib/wine_gui.sh
. "$SOUNDSETUP_SOURCE/tests/e2e/lib/wine_gui.sh"
# Both libraries clean up on exit.
trap 'wine_gui_cleanup; chmod -R u+rwX "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
: "${SOUNDSETUP_EXE:?SOUNDSETUP_EXE names the program under test}"
set +e

wine_gui_require_tools
wine_gui_start_display || exit 1
wine_gui_use_prefix whole_run || exit 1

# run_yes DIR WHAT: starts the program in DIR, answers Yes with Return and closes the closing
# message with Return.
run_yes() {
  local dir=$1 what=$2 question closing code
  cp "$SOUNDSETUP_EXE" "$dir/soundsetup.exe"
  wine_gui_start "$dir" "$dir/soundsetup.exe"
  # The first start of a program in the prefix can take a while.
  question=$(wine_gui_wait_window soundsetup 120) || { fail "$what: no question"; return; }
  wine_gui_key "$question" Return || fail "$what: the key could not be typed"
  wine_gui_wait_gone "$question" 30 || fail "$what: the question stayed open"
  # The work is done before the closing message shows.
  closing=$(wine_gui_wait_window soundsetup 120) || { fail "$what: no closing message"; return; }
  wine_gui_key "$closing" Return || fail "$what: the key could not be typed"
  wine_gui_wait_gone "$closing" 30 || fail "$what: the closing message stayed open"
  wine_gui_wait_exit 60 || { fail "$what: the program did not end"; return; }
  code=$WINE_GUI_EXIT_CODE
  expect_eq "$code" 0 "$what: exit code"
  rm -f "$dir/soundsetup.exe"
}

run_whole_run_fixtures run_yes

finish
