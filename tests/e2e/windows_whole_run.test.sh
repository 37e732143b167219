#!/usr/bin/env bash
# Whole runs of the Windows program under Wine on the fixture installations of the POSIX whole-run
# test, the question answered Yes and the closing message closed by keys typed into the boxes:
# each installation must afterwards hold exactly the files of its expected tree, byte for byte
# and name for name, and nothing else. A second run on the result must leave it as it is.
source "$SOUNDSETUP_SOURCE/tests/e2e/lib/common.sh"
# shellcheck source=lib/wine_gui.sh
. "$SOUNDSETUP_SOURCE/tests/e2e/lib/wine_gui.sh"
: "${SOUNDSETUP_EXE:?SOUNDSETUP_EXE names the program under test}"
set +e

wine_gui_begin whole_run

run_whole_run_fixtures wine_gui_run_yes

finish
