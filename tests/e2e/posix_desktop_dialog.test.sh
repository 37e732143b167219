#!/usr/bin/env bash
# The POSIX program started without a terminal, as from a file manager: in a graphical session its
# question and closing message are desktop dialogs (zenity here), on an X server of the test's own.
# Screenshots of both dialogs go to $SOUNDSETUP_BUILD/artifacts/.
source "$(dirname "$0")/lib/common.sh"
source "$(dirname "$0")/lib/background.sh"

for tool in Xvfb xdotool zenity; do
  if ! command -v "$tool" > /dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done
zenity_file=$(command -v zenity)
artifacts=$SOUNDSETUP_BUILD/artifacts
mkdir -p "$artifacts"

# A display number of our own: Xvfb picks a free one and writes it once it accepts clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$scratch/display" 2> "$scratch/xvfb.log" &
xvfb=$!
trap 'background_stop; kill "$xvfb" 2>/dev/null; chmod -R u+rwX "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT

# wait_for SECONDS COMMAND...: runs the command until it succeeds; false when the time runs out.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
if ! wait_for 30 test -s "$scratch/display"; then
  cat "$scratch/xvfb.log" >&2
  echo "Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$(cat "$scratch/display")"
unset WAYLAND_DISPLAY
# zenity keeps its settings and caches out of the developer's home and talks to no desktop bus.
export HOME=$scratch/home NO_AT_BRIDGE=1
mkdir -p "$HOME"

question_text=$'You are about to modify the file:"\\flight\\soundlist.ini".\n Please make a backup before !\n Click on "NO" to stop.'
terminal_question="== soundsetup ==
$question_text
Yes/No [Yes]: "

# A small installation: one aircraft whose sounds a Yes would register, no sound list yet.
fixture=$scratch/game
make_small_installation "$fixture"
fixture_before=$(snapshot "$fixture")
# A folder without any of the game's files: a Yes has nothing to do there.
empty=$scratch/empty
mkdir -p "$empty"
cp "$SOUNDSETUP_EXE" "$empty/soundsetup"
empty_before=$(snapshot "$empty")

# start_run FOLDER: the program in the background, standard input /dev/null as a file manager
# gives it; its terminal output goes to $scratch/out.
start_run() {
  background_start "$1" timeout 120 ./soundsetup < /dev/null > "$scratch/out"
}
end_of_run() {  # sets $status to the run's exit code once it has ended
  status=
  background_wait_exit 150 || fail "the run did not end"
  status=$BACKGROUND_EXIT_CODE
}

# The visible dialog named after the caption whose dialog program was started with --KIND.
visible_dialog() {
  local window
  for window in $(xdotool search --onlyvisible --name '^soundsetup$' 2> /dev/null); do
    local pid
    pid=$(xdotool getwindowpid "$window" 2> /dev/null) || continue
    if tr '\0' '\n' < "/proc/$pid/cmdline" 2> /dev/null | grep -qx -- "--$1"; then
      echo "$window"
      return 0
    fi
  done
  return 1
}
# await_dialog KIND: sets $window and $dialog_pid, or fails the check and stops the run.
await_dialog() {
  window=
  if ! wait_for 60 visible_dialog "$1" > /dev/null; then
    fail "no $1 dialog appeared"
    background_stop
    return 1
  fi
  window=$(visible_dialog "$1")
  dialog_pid=$(xdotool getwindowpid "$window")
}
run_ended() { ! background_running; }
ended_or_closing_message() { run_ended || visible_dialog info > /dev/null; }
arguments_of() { tr '\0' '|' < "/proc/$1/cmdline"; }
no_dialog_left() { ! xdotool search --onlyvisible --name '^soundsetup$' > /dev/null 2>&1; }
screenshot() {  # screenshot NAME: the current dialog as $artifacts/NAME.png
  if command -v import > /dev/null; then
    import -window "$window" "$artifacts/$1.png" || fail "screenshot $1"
  else
    echo "no screenshot $1: ImageMagick's import is not installed"
  fi
}
press() { xdotool windowfocus --sync "$window" key "$1"; }

# Closing a window as a window manager does: the WM_DELETE_WINDOW message of the window's protocols.
close_window() {
  python3 - "$1" << 'EOF'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.POINTER(Event)]
x.XFlush.argtypes = x.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
if not display:
    sys.exit(1)
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = int(sys.argv[1])
event.xclient.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(display, event.xclient.window, 0, 0, ctypes.byref(event))
x.XFlush(display)
x.XCloseDisplay(display)
EOF
}

# Yes with Return: the question, titled with the caption and showing the stored text, then the
# closing message; nothing reaches the terminal, and the empty folder stays as it was.
start_run "$empty"
if await_dialog question; then
  expect_eq "$(xdotool getwindowname "$window")" soundsetup "title of the question"
  expect_eq "$(arguments_of "$dialog_pid")" \
    "$(printf '%s|' zenity --question --title=soundsetup "--text=$question_text" --no-markup \
      --ok-label=Yes --cancel-label=No --icon-name=dialog-warning)" "question dialog's arguments"
  expect_eq "$(readlink "/proc/$dialog_pid/exe")" "$(readlink -f "$zenity_file")" "question program"
  screenshot desktop-question
  press Return
  if await_dialog info; then
    expect_eq "$(xdotool getwindowname "$window")" soundsetup "title of the closing message"
    expect_eq "$(arguments_of "$dialog_pid")" \
      "$(printf '%s|' zenity --info --title=soundsetup "--text=Sounds configuration is done..." \
        --no-markup --icon-name=dialog-information)" "closing dialog's arguments"
    screenshot desktop-completion
    press Return
  fi
fi
end_of_run
expect_eq "$status" 0 "exit code after Yes"
expect_eq "$(cat "$scratch/out")" "" "terminal output of a desktop run"
expect_eq "$(snapshot "$empty")" "$empty_before" "files of an empty folder after Yes"

# No with Escape, by closing the window, and by a dialog program that dies: the installation stays
# exactly as it was, the run ends with 0 and shows no second box.
for how in Escape close killed; do
  start_run "$fixture"
  if await_dialog question; then
    case $how in
      Escape) press Escape ;;
      close) close_window "$window" || fail "could not close the question" ;;
      killed) xdotool windowkill "$window" ;;
    esac
    wait_for 60 ended_or_closing_message || true
    if visible_dialog info > /dev/null; then
      fail "closing message shown after $how"
      background_stop
    fi
  fi
  end_of_run
  expect_eq "$status" 0 "exit code after $how"
  expect_eq "$(cat "$scratch/out")" "" "terminal output after $how"
  expect_eq "$(snapshot "$fixture")" "$fixture_before" "files after $how"
  wait_for 30 no_dialog_left || fail "a dialog is still shown after $how"
done

# Without a graphical session the terminal rules apply: input at its end (or closed) answers No.
for input in /dev/null closed; do
  if [ "$input" = closed ]; then
    output=$(cd "$fixture" && env -u DISPLAY timeout 60 ./soundsetup <&-) && status=0 || status=$?
  else
    output=$(cd "$fixture" && env -u DISPLAY timeout 60 ./soundsetup < /dev/null) && status=0 || status=$?
  fi
  expect_eq "$status" 0 "exit code without a display, input $input"
  expect_eq "$output" "$terminal_question" "terminal question without a display, input $input"
  expect_eq "$(snapshot "$fixture")" "$fixture_before" "files without a display, input $input"
done

# With no dialog program on PATH the boxes fall back to the terminal, whose ended input is No.
mkdir -p "$scratch/no-dialogs"
output=$(cd "$fixture" && timeout 60 env PATH="$scratch/no-dialogs" ./soundsetup < /dev/null) && status=0 || status=$?
expect_eq "$status" 0 "exit code without a dialog program"
expect_eq "$output" "$terminal_question" "question without a dialog program"
expect_eq "$(snapshot "$fixture")" "$fixture_before" "files without a dialog program"

# Piped answers stay on the terminal in a graphical session too, so scripts get exact results.
output=$(cd "$fixture" && printf 'n\n' | timeout 60 ./soundsetup) && status=0 || status=$?
expect_eq "$status" 0 "exit code of a piped No"
expect_eq "$output" "$terminal_question" "question with piped input"
expect_eq "$(snapshot "$fixture")" "$fixture_before" "files after a piped No"
output=$(cd "$empty" && printf '\n\n' | timeout 60 ./soundsetup) && status=0 || status=$?
case "$output" in
  *"Yes/No [Yes]: "*"Sounds configuration is done..."*) ;;
  *) fail "piped Yes without the closing message on the terminal: $output" ;;
esac
no_dialog_left || fail "a dialog was shown for piped input"

finish
