#!/usr/bin/env bash
# The Windows program's two message boxes under Wine: the question with the program's name as
# caption, Yes as the default answer followed by the closing message, No ending the run at once;
# exit code 0 and the folder untouched either way (it holds none of the game's files). Pictures of
# the two boxes go to $SOUNDSETUP_BUILD/artifacts/.
source "$SOUNDSETUP_SOURCE/tests/e2e/lib/common.sh"
# shellcheck source=lib/wine_gui.sh
. "$SOUNDSETUP_SOURCE/tests/e2e/lib/wine_gui.sh"
: "${SOUNDSETUP_EXE:?SOUNDSETUP_EXE names the program under test}"
set +e

wine_gui_begin message_boxes

# A fresh installation folder holding only the program, under the given file name.
make_installation() {
  local dir="$WINE_GUI_WORK/$1"
  mkdir -p "$dir" && cp "$SOUNDSETUP_EXE" "$dir/$2" && printf '%s\n' "$dir"
}

listing() { (cd "$1" && find . | LC_ALL=C sort); }

# box_picture WINDOW NAME: the box as $SOUNDSETUP_BUILD/artifacts/NAME.png, taken once it shows
# its text (Wine paints a new window a moment after mapping it: until then it is one colour).
box_picture() {
  command -v import >/dev/null || return 0
  local file="$SOUNDSETUP_BUILD/artifacts/$2.png" deadline=$((SECONDS + 30))
  mkdir -p "$(dirname "$file")"
  while :; do
    if import -display "$DISPLAY" -window "$1" "$file" 2>/dev/null &&
       [ "$(convert "$file" -format '%k' info: 2>/dev/null || echo 1)" -gt 2 ]; then
      return 0
    fi
    [ "$SECONDS" -lt "$deadline" ] || { echo "no picture of $2"; return 0; }
    sleep "$WINE_GUI_POLL"
  done
}

# run_case LABEL FILE CAPTION KEY [PICTURES [ARGUMENTS...]]: answers the question with KEY;
# Return (Yes) expects the closing message with the same caption, anything else expects none.
# With PICTURES, pictures of both boxes named PICTURES-question and PICTURES-completion. The
# program is started with ARGUMENTS, which it must ignore.
run_case() {
  local label=$1 file=$2 caption=$3 key=$4 pictures=${5:-}
  shift $(($# < 5 ? $# : 5))
  local dir before question closing code
  dir=$(make_installation "$label" "$file") || { fail "$label: no installation"; return; }
  before=$(listing "$dir")
  wine_gui_start "$dir" "$dir/$file" "$@"
  # The first start of a program in the prefix can take a while.
  question=$(wine_gui_wait_window "$caption" 120) || { fail "$label: no question titled \"$caption\""; return; }
  [ -z "$pictures" ] || box_picture "$question" "$pictures-question"
  wine_gui_key "$question" "$key" || fail "$label: the key could not be typed"
  wine_gui_wait_gone "$question" 30 || fail "$label: the question stayed open"
  if [ "$key" = Return ]; then
    closing=$(wine_gui_wait_window "$caption" 60) || { fail "$label: no closing message"; return; }
    [ "$closing" != "$question" ] || fail "$label: the closing message is the question's window"
    [ -z "$pictures" ] || box_picture "$closing" "$pictures-completion"
    wine_gui_key "$closing" Return || fail "$label: the key could not be typed"
    wine_gui_wait_gone "$closing" 30 || fail "$label: the closing message stayed open"
  else
    wine_gui_no_window "$caption" 5 || fail "$label: a second box appeared after No"
  fi
  wine_gui_wait_exit 60 || { fail "$label: the program did not end"; return; }
  code=$WINE_GUI_EXIT_CODE
  [ "$code" = 0 ] || fail "$label: exit code $code"
  [ "$(listing "$dir")" = "$before" ] || fail "$label: the folder changed: $(listing "$dir")"
  echo "ok: $label"
}

run_case yes soundsetup.exe soundsetup Return windows
run_case renamed Hangar.exe Hangar Return
run_case no soundsetup.exe soundsetup n
# The Windows program reads no options (its command line only for the mark it hands its own copy
# with the full rights): options that would end the Linux program at once change nothing.
run_case arguments soundsetup.exe soundsetup Return "" --version --help -C nowhere --frob

finish
