#!/usr/bin/env bash
# The Windows program in an installation that the player's rights do not let it change, under
# Wine: a run whose changes the system refuses for lack of rights, without the full rights, starts
# one copy of itself with them; the copy asks nothing, makes the changes and shows the one closing
# message, and the first run ends after it without a box of its own. A copy never starts another;
# a read-only list, and a run that has the full rights already, start none. Wine gives every
# program the full rights and enforces no rights of its own: the test build of the program arms
# its seams from SOUNDSETUP_TEST_SEAMS (which only the run started here reads), to refuse every
# change for lack of rights and report the program as not elevated; the player's program, which
# reads no environment, ignores the variable. Which process shows a box tells the run from its
# copy: the run is the process started here, the copy carries the mark on its command line.
source "$SOUNDSETUP_SOURCE/tests/e2e/lib/common.sh"
# shellcheck source=lib/wine_gui.sh
. "$SOUNDSETUP_SOURCE/tests/e2e/lib/wine_gui.sh"
: "${SOUNDSETUP_EXE:?SOUNDSETUP_EXE names the program under test}"
: "${SOUNDSETUP_SEAMED_EXE:?SOUNDSETUP_SEAMED_EXE names its test build, whose seams the environment arms}"
set +e

# The mark with which a run hands itself on (src/platform/win32/answered_mark.h).
mark=/soundsetup-answered-yes

wine_gui_begin elevation

list_before=$'[SoundList]\r\n'
# A small installation with a sound list that a run changes: one aircraft to register; the
# program is the test build unless PROGRAM names another.
make_installation() {
  local dir="$WINE_GUI_WORK/$1"
  mkdir -p "$dir/flight" "$dir/Objects/Aircraft/F16" &&
    printf '%s' "$list_before" > "$dir/flight/soundlist.ini" &&
    printf '[AircraftData]\r\nAircraftDataFile=f16.dat\r\n' > "$dir/Objects/Aircraft/F16/F16.ini" &&
    printf '[Sound]\r\nEngineSoundName=f16_engine\r\n' > "$dir/Objects/Aircraft/F16/f16.dat" &&
    cp "${PROGRAM:-$SOUNDSETUP_SEAMED_EXE}" "$dir/soundsetup.exe" && printf '%s\n' "$dir"
}

registered() { grep -q '^SoundFile001=f16_engine' "$1/flight/soundlist.ini"; }

# Who shows WINDOW: "run" (the process started here), "copy" (a process with the mark), or what
# else it is.
owner_of() {
  local pid
  pid=$(xdotool getwindowpid "$1" 2>/dev/null) || { echo "unknown"; return; }
  if [ "$pid" = "$BACKGROUND_PID" ]; then
    echo run
  elif tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null | grep -qF -- " $mark"; then
    echo copy
  else
    echo "process $pid"
  fi
}

# Copies with the mark running in this test's prefix, other than the process started here.
running_copies() {
  local pid count=0
  for pid in $(pgrep -f -- "$mark" 2>/dev/null); do
    [ "$pid" != "$BACKGROUND_PID" ] || continue
    tr '\0' '\n' < "/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
      count=$((count + 1))
  done
  echo "$count"
}

# answer LABEL WINDOW: closes the box by Return (Yes on the question), waiting until it is gone.
answer() {
  wine_gui_key "$2" Return || fail "$1: the key could not be typed"
  wine_gui_wait_gone "$2" 30 || fail "$1: the box stayed open"
}

# finish_run LABEL: no further box until the program ends, exit code 0, no copy left.
finish_run() {
  wine_gui_no_window soundsetup 120 || fail "$1: a further box appeared"
  wine_gui_wait_exit 60 || { fail "$1: the program did not end"; return; }
  expect_eq "$WINE_GUI_EXIT_CODE" 0 "$1: exit code"
  expect_eq "$(running_copies)" 0 "$1: copies still running"
}

# The run refused for lack of rights, without the full rights: one copy, which asks nothing and
# shows the one closing message once it made the changes.
refused_case() {
  local label=refused_for_rights dir question closing
  dir=$(make_installation "$label") || { fail "$label: no installation"; return; }
  SOUNDSETUP_TEST_SEAMS="refuse-changes not-elevated" wine_gui_start "$dir" "$dir/soundsetup.exe"
  # The first start of a program in the prefix can take a while.
  question=$(wine_gui_wait_window soundsetup 120) || { wine_gui_note_exit; fail "$label: no question"; return; }
  expect_eq "$(owner_of "$question")" run "$label: who asks"
  registered "$dir" && fail "$label: the list changed before the answer"
  answer "$label" "$question"
  closing=$(wine_gui_wait_window soundsetup 120) || { wine_gui_note_exit; fail "$label: no closing message"; return; }
  expect_eq "$(owner_of "$closing")" copy "$label: who shows the closing message"
  # The copy's first box comes after its changes: it asked no question.
  registered "$dir" || fail "$label: the copy's first box came before the changes"
  expect_eq "$(running_copies)" 1 "$label: copies running"
  answer "$label" "$closing"
  finish_run "$label"
  registered "$dir" || fail "$label: the list was not registered"
  echo "ok: $label"
}

# A run that shows its own closing message and changes nothing: LABEL, the seams, whether the
# question comes, what else to do to the installation first, and the program's arguments.
own_box_case() {
  local label=$1 seams=$2 asks=$3 prepare=$4
  shift 4
  local dir before question closing
  dir=$(make_installation "$label") || { fail "$label: no installation"; return; }
  [ -z "$prepare" ] || "$prepare" "$dir"
  before=$(snapshot "$dir")
  SOUNDSETUP_TEST_SEAMS="$seams" wine_gui_start "$dir" "$dir/soundsetup.exe" "$@"
  if [ "$asks" = asks ]; then
    question=$(wine_gui_wait_window soundsetup 120) || { wine_gui_note_exit; fail "$label: no question"; return; }
    expect_eq "$(owner_of "$question")" run "$label: who asks"
    answer "$label" "$question"
  fi
  closing=$(wine_gui_wait_window soundsetup 120) || { wine_gui_note_exit; fail "$label: no closing message"; return; }
  expect_eq "$(owner_of "$closing")" run "$label: who shows the closing message"
  expect_eq "$(running_copies)" 0 "$label: copies running"
  answer "$label" "$closing"
  finish_run "$label"
  expect_eq "$(snapshot "$dir")" "$before" "$label: the installation"
  echo "ok: $label"
}

read_only_list() { chmod a-w "$1/flight/soundlist.ini"; }

# The player's program reads no environment: the seams' variable changes nothing, and the run
# registers the aircraft as any other.
unarmed_case() {
  local label=players_program_ignores_the_seams dir question closing
  dir=$(PROGRAM=$SOUNDSETUP_EXE make_installation "$label") || { fail "$label: no installation"; return; }
  SOUNDSETUP_TEST_SEAMS="refuse-changes not-elevated" wine_gui_start "$dir" "$dir/soundsetup.exe"
  question=$(wine_gui_wait_window soundsetup 120) || { wine_gui_note_exit; fail "$label: no question"; return; }
  answer "$label" "$question"
  closing=$(wine_gui_wait_window soundsetup 120) || { wine_gui_note_exit; fail "$label: no closing message"; return; }
  expect_eq "$(owner_of "$closing")" run "$label: who shows the closing message"
  answer "$label" "$closing"
  finish_run "$label"
  registered "$dir" || fail "$label: the list was not registered"
  echo "ok: $label"
}

refused_case
# The copy itself, refused again: no question, its own closing message, never a third copy (which,
# unarmed, would register the list).
own_box_case marked_copy_refused "refuse-changes not-elevated" no "" "$mark"
# A read-only list stays as the player marked it: no rights would change it.
own_box_case read_only_list "not-elevated" asks read_only_list
# With the full rights already, a copy could do no more.
own_box_case refused_with_full_rights "refuse-changes" asks ""
unarmed_case

finish
