# shellcheck shell=bash
# Drives Windows programs' windows under Wine on an X display of the test's own (Xvfb).
# Source it from a test script after common.sh, then:
#   wine_gui_begin NAME               the three below, exiting when one of them fails
#   wine_gui_require_tools            exits 77 (skipped) when Xvfb or xdotool are missing
#   wine_gui_start_display            starts an X server of the test's own (x_server.sh)
#   wine_gui_use_prefix NAME          a Wine prefix of this test under $SOUNDSETUP_BUILD, made once,
#                                     and its Wine server (tools/wine-server) running
#   wine_gui_start DIR PROGRAM ARGS   starts PROGRAM under Wine in DIR, in the background
#   wine_gui_wait_window NAME [SECS]  prints the id of the visible window named exactly NAME
#   wine_gui_key WINDOW KEY           focuses WINDOW and types KEY (xdotool key names)
#   wine_gui_wait_gone WINDOW [SECS]  waits until WINDOW is no longer shown
#   wine_gui_no_window NAME SECS      succeeds when no window named NAME shows up within SECS
#   wine_gui_wait_exit [SECS]         waits for the program; sets $WINE_GUI_EXIT_CODE (call it in
#                                     the script's own shell, never inside $(...))
#   wine_gui_note_exit                after a failed wait, in the script's own shell: logs the exit
#                                     code of a program that has ended
#   wine_gui_screenshot FILE          the whole screen as a PNG
#   wine_gui_run_yes DIR WHAT         the program under test, copied into DIR, run there with the
#                                     question answered Yes and the closing message closed; its
#                                     failures go to common.sh's fail/expect_eq, labelled WHAT
# $WINE_GUI_WORK is a scratch folder of the test's own. When the script exits, the program, the
# prefix's Wine server with every program in the prefix, and the X server stop, in that order,
# and $WINE_GUI_WORK goes with everything in it (exit_traps.sh).
# Every wait polls and fails after its time-out with a screenshot beside the test's output.

: "${SOUNDSETUP_BUILD:?SOUNDSETUP_BUILD names the build folder}"
: "${SOUNDSETUP_SOURCE:?SOUNDSETUP_SOURCE names the source folder}"

# shellcheck source=exit_traps.sh
. "$SOUNDSETUP_SOURCE/tests/e2e/lib/exit_traps.sh"
# shellcheck source=background.sh
. "$SOUNDSETUP_SOURCE/tests/e2e/lib/background.sh"
# shellcheck source=x_server.sh
. "$SOUNDSETUP_SOURCE/tests/e2e/lib/x_server.sh"

WINE_GUI_TOOLS="$SOUNDSETUP_SOURCE/tools"
WINE_GUI_EXIT_CODE=
WINE_GUI_WORK=$(mktemp -d "${TMPDIR:-/tmp}/wine-gui.XXXXXX")
on_exit 'rm -rf "$WINE_GUI_WORK"'
WINE_GUI_POLL=0.1

wine_gui_log() { printf '%s\n' "wine_gui: $*" >&2; }

wine_gui_require_tools() {
  local tool
  for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
}

wine_gui_start_display() {
  x_server_start "$WINE_GUI_WORK"
}

# The prefix is kept in the build folder: Wine's first start in it takes many seconds, the
# following ones do not. One server serves all of the test's runs: left to itself it would go
# down after each of them, and a run starting while it does would end at once.
wine_gui_use_prefix() {
  WINEPREFIX="$SOUNDSETUP_BUILD/wine-gui/$1"
  export WINEPREFIX
  local action=serve
  [ -f "$WINEPREFIX/.initialised" ] || action=start
  on_exit "$(printf '%q ' "$WINE_GUI_TOOLS/wine-server" stop "$WINEPREFIX")"
  "$WINE_GUI_TOOLS/wine-server" "$action" "$WINEPREFIX" >"$WINE_GUI_WORK/wineserver.log" 2>&1 || {
    wine_gui_log "the Wine prefix or its server did not start: $(tail -5 "$WINE_GUI_WORK/wineserver.log")"
    return 1
  }
  touch "$WINEPREFIX/.initialised"
}

wine_gui_begin() {
  wine_gui_require_tools
  wine_gui_start_display || exit 1
  wine_gui_use_prefix "$1" || exit 1
}

# Wine's own errors go to a log of each start, shown when a wait for the program fails.
WINE_GUI_STARTS=0
WINE_GUI_LOG=

wine_gui_start() {
  local dir=$1
  shift
  WINE_GUI_STARTS=$((WINE_GUI_STARTS + 1))
  WINE_GUI_LOG="$WINE_GUI_WORK/program-$WINE_GUI_STARTS.log"
  WINEDEBUG="${WINEDEBUG:-fixme-all}" \
    background_start "$dir" "$WINE_GUI_TOOLS/wine-run" "$WINEPREFIX" "$@" < /dev/null 2> "$WINE_GUI_LOG"
}

wine_gui_screenshot() {
  import -display "$DISPLAY" -window root "$1" 2>/dev/null ||
    { command -v xwd >/dev/null && xwd -root -display "$DISPLAY" | convert xwd:- "$1"; }
}

# On a failed wait: a picture of the screen next to the test's output, then the failure.
wine_gui_fail() {
  local shot
  shot="$SOUNDSETUP_BUILD/wine-gui/failure-$(date +%s)-$$.png"
  mkdir -p "$(dirname "$shot")"
  wine_gui_screenshot "$shot" && wine_gui_log "screen at the failure: $shot"
  if background_running; then
    wine_gui_log "the program still runs"
  elif [ -n "$BACKGROUND_PID" ]; then
    wine_gui_log "the program has already ended"
  fi
  if [ -s "$WINE_GUI_LOG" ]; then
    wine_gui_log "what Wine printed for it:"
    tail -n 20 "$WINE_GUI_LOG" >&2
  fi
  wine_gui_log "$*"
  return 1
}

wine_gui_exact_pattern() {
  printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\.*^$+?(){}|/]/\\&/g')"
}

wine_gui_find_window() {
  xdotool search --onlyvisible --name "$(wine_gui_exact_pattern "$1")" 2>/dev/null | head -n 1
}

wine_gui_wait_window() {
  local name=$1 limit=${2:-60} window
  local deadline=$((SECONDS + limit))
  while :; do
    window=$(wine_gui_find_window "$name")
    if [ -n "$window" ]; then
      printf '%s\n' "$window"
      return 0
    fi
    [ "$SECONDS" -lt "$deadline" ] || break
    # A program that has ended shows nothing more (a run waits for the copy it starts).
    if [ -n "$BACKGROUND_PID" ] && ! background_running; then
      wine_gui_fail "the program ended without a window named \"$name\""
      return 1
    fi
    sleep "$WINE_GUI_POLL"
  done
  wine_gui_fail "no window named \"$name\" within ${limit}s"
}

wine_gui_key() {
  xdotool windowfocus --sync "$1" && xdotool key --clearmodifiers "$2"
}

wine_gui_is_shown() {
  xdotool search --onlyvisible --name '' 2>/dev/null | grep -qx "$1"
}

wine_gui_wait_gone() {
  local window=$1 limit=${2:-30}
  local deadline=$((SECONDS + limit))
  while wine_gui_is_shown "$window"; do
    [ "$SECONDS" -lt "$deadline" ] || { wine_gui_fail "window $window still shown after ${limit}s"; return 1; }
    sleep "$WINE_GUI_POLL"
  done
}

wine_gui_no_window() {
  local name=$1 limit=$2
  local deadline=$((SECONDS + limit))
  while [ "$SECONDS" -lt "$deadline" ]; do
    if [ -n "$(wine_gui_find_window "$name")" ]; then
      wine_gui_fail "a window named \"$name\" appeared"
      return 1
    fi
    # The program may end sooner: then no window can come.
    background_running || return 0
    sleep "$WINE_GUI_POLL"
  done
}

# After a failed wait in the script's own shell: the exit code of a program that has ended.
wine_gui_note_exit() {
  if [ -n "$BACKGROUND_PID" ] && ! background_running && wine_gui_wait_exit 5; then
    wine_gui_log "the program's exit code: $WINE_GUI_EXIT_CODE"
  fi
  return 0
}

wine_gui_wait_exit() {
  WINE_GUI_EXIT_CODE=
  background_wait_exit "${1:-60}" || { wine_gui_fail "no exit code of the program"; return 1; }
  WINE_GUI_EXIT_CODE=$BACKGROUND_EXIT_CODE
}

# A whole run as a player makes it: Return on the question (Yes is the default), Return on the
# closing message. Variables given before the call (LC_ALL=...) reach the program.
wine_gui_run_yes() {
  local dir=$1 what=$2 question closing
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
  expect_eq "$WINE_GUI_EXIT_CODE" 0 "$what: exit code"
  rm -f "$dir/soundsetup.exe"
}
