#!/usr/bin/env bash
# The POSIX program started without a terminal, as from a file manager: in a graphical session its
# question and closing message are desktop dialogs (zenity; without it and kdialog, xmessage), else
# the run moves into a terminal window (xterm here); on an X server of the test's own. Screenshots
# of the dialogs go to $SOUNDSETUP_BUILD/artifacts/.
source "$(dirname "$0")/lib/common.sh"
source "$(dirname "$0")/lib/background.sh"
source "$(dirname "$0")/lib/x_server.sh"

for tool in Xvfb xdotool xprop zenity xmessage xterm; do
  if ! command -v "$tool" > /dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done
zenity_file=$(command -v zenity)
xterm_file=$(readlink -f "$(command -v xterm)")
artifacts=$SOUNDSETUP_BUILD/artifacts
mkdir -p "$artifacts"

x_server_start "$scratch" || exit 1
unset WAYLAND_DISPLAY

# wait_for SECONDS COMMAND...: runs the command until it succeeds; false when the time runs out.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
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

# The installation as a Yes leaves it, the result of a piped Yes on a copy.
reference=$scratch/reference
make_small_installation "$reference"
(cd "$reference" && printf '\n\n' | timeout 60 ./soundsetup > /dev/null)
registered=$(snapshot "$reference")
[ "$registered" != "$fixture_before" ] || fail "a piped Yes registered nothing"
# fresh_installation NAME: a new copy of the small installation, its folder in $game.
fresh_installation() {
  game=$scratch/$1
  make_small_installation "$game"
}

# start_run FOLDER [NAME=VALUE...] [-- ARGUMENTS...]: the program in the background, standard
# input /dev/null as a file manager gives it, $TERMINAL unset unless given, started with
# ARGUMENTS; its terminal output goes to $scratch/out.
start_run() {
  local folder=$1
  shift
  local settings=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    settings+=("$1")
    shift
  done
  [ $# -eq 0 ] || shift
  background_start "$folder" timeout 120 env -u TERMINAL "${settings[@]}" ./soundsetup "$@" \
    < /dev/null > "$scratch/out"
}
end_of_run() {  # sets $status to the run's exit code once it has ended
  status=
  background_wait_exit 150 || fail "the run did not end"
  status=$BACKGROUND_EXIT_CODE
}

has_argument() { { tr '\0' '\n' < "/proc/$1/cmdline"; } 2> /dev/null | grep -qxF -- "$2"; }
# The process on this test's display that was started with the argument ARG.
dialog_process() {
  local pid
  for pid in $(pgrep -u "$(id -u)"); do
    { tr '\0' '\n' < "/proc/$pid/environ"; } 2> /dev/null | grep -qxF "DISPLAY=$DISPLAY" || continue
    if has_argument "$pid" "$1"; then
      echo "$pid"
      return 0
    fi
  done
  return 1
}
# The visible window named after the caption whose program was started with the argument ARG.
# zenity names its process on its window; xmessage (an Xt program) its command line.
visible_dialog() {
  local window pid
  for window in $(xdotool search --onlyvisible --name '^soundsetup$' 2> /dev/null); do
    if pid=$(xdotool getwindowpid "$window" 2> /dev/null); then
      has_argument "$pid" "$1" || continue
    else
      xprop -id "$window" WM_COMMAND 2> /dev/null | grep -qF -- "\"$1\"" || continue
    fi
    echo "$window"
    return 0
  done
  return 1
}
# await_dialog ARG: sets $window and $dialog_pid, or fails the check and stops the run.
await_dialog() {
  window=
  if ! wait_for 60 visible_dialog "$1" > /dev/null; then
    fail "no dialog with $1 appeared"
    background_stop
    return 1
  fi
  window=$(visible_dialog "$1")
  dialog_pid=$(xdotool getwindowpid "$window" 2> /dev/null || dialog_process "$1")
}
run_ended() { ! background_running; }
ended_or_closing_message() { run_ended || visible_dialog "$closing_argument" > /dev/null; }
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
# Whether process PID waits in a read of its standard input, as the terminal dialog does for an
# answer. Where the system does not tell, it is taken as waiting: the terminal keeps what is typed.
awaits_input() {
  local number fd rest
  read -r number fd rest < "/proc/$1/syscall" 2> /dev/null || return 0
  [ "$number" = 0 ] && [ "$fd" = 0x0 ]
}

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
if await_dialog --question; then
  expect_eq "$(xdotool getwindowname "$window")" soundsetup "title of the question"
  expect_eq "$(arguments_of "$dialog_pid")" \
    "$(printf '%s|' zenity --question --title=soundsetup "--text=$question_text" --no-markup \
      --ok-label=Yes --cancel-label=No --icon-name=dialog-warning)" "question dialog's arguments"
  expect_eq "$(readlink "/proc/$dialog_pid/exe")" "$(readlink -f "$zenity_file")" "question program"
  screenshot desktop-question
  press Return
  if await_dialog --info; then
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

# Yes is the button that has the focus (GTK draws its ring once a key is pressed): Space presses
# it.
start_run "$empty"
if await_dialog --question; then
  press space
  if await_dialog --info; then
    press Return
  fi
fi
end_of_run
expect_eq "$status" 0 "exit code after Space"

# No with Escape, by closing the window, and by a dialog program that dies: the installation stays
# exactly as it was, the run ends with 0 and shows no second box.
closing_argument=--info
for how in Escape close killed; do
  start_run "$fixture"
  if await_dialog --question; then
    case $how in
      Escape) press Escape ;;
      close) close_window "$window" || fail "could not close the question" ;;
      killed) xdotool windowkill "$window" ;;
    esac
    wait_for 60 ended_or_closing_message || true
    if visible_dialog "$closing_argument" > /dev/null; then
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

# Without zenity and kdialog: xmessage, with the same texts, Yes the default button (Return).
mkdir -p "$scratch/bin-xmessage"
ln -s "$(command -v xmessage)" "$scratch/bin-xmessage/xmessage"
xmessage_yes=Yes:101,No:1
fresh_installation xmessage-yes
start_run "$game" PATH="$scratch/bin-xmessage"
if await_dialog "$xmessage_yes"; then
  expect_eq "$(arguments_of "$dialog_pid")" \
    "$(printf '%s|' xmessage -title soundsetup -center -buttons "$xmessage_yes" -default Yes \
      "$question_text")" "xmessage question's arguments"
  screenshot xmessage-question
  press Return
  if await_dialog OK:0; then
    expect_eq "$(arguments_of "$dialog_pid")" \
      "$(printf '%s|' xmessage -title soundsetup -center -buttons OK:0 -default OK \
        "Sounds configuration is done...")" "xmessage closing message's arguments"
    screenshot xmessage-completion
    press Return
  fi
fi
end_of_run
expect_eq "$status" 0 "exit code after Yes in xmessage"
expect_eq "$(cat "$scratch/out")" "" "terminal output of an xmessage run"
expect_eq "$(snapshot "$game")" "$registered" "files after Yes in xmessage"

# Closing xmessage's question, or a killed xmessage, is No.
closing_argument=OK:0
for how in close killed; do
  start_run "$fixture" PATH="$scratch/bin-xmessage"
  if await_dialog "$xmessage_yes"; then
    case $how in
      close) close_window "$window" || fail "could not close the xmessage question" ;;
      killed) xdotool windowkill "$window" ;;
    esac
    wait_for 60 ended_or_closing_message || true
    if visible_dialog "$closing_argument" > /dev/null; then
      fail "xmessage closing message shown after $how"
      background_stop
    fi
  fi
  end_of_run
  expect_eq "$status" 0 "exit code after xmessage $how"
  expect_eq "$(snapshot "$fixture")" "$fixture_before" "files after xmessage $how"
  wait_for 30 no_dialog_left || fail "a dialog is still shown after xmessage $how"
done

# Without any dialog program, the run moves into a terminal window: the system's terminal
# (x-terminal-emulator, here xterm) runs the program itself, which asks on that terminal and
# shows its closing message there.
mkdir -p "$scratch/bin-terminal"
ln -s "$xterm_file" "$scratch/bin-terminal/x-terminal-emulator"
# The terminal window named after the caption, its xterm's pid in $terminal_pid and the run
# inside it in $inner.
terminal_window() {
  local candidate pid
  for candidate in $(xdotool search --onlyvisible --name '^soundsetup$' 2> /dev/null); do
    pid=$(xdotool getwindowpid "$candidate" 2> /dev/null) || continue
    [ "$(readlink "/proc/$pid/exe")" = "$xterm_file" ] || continue
    window=$candidate
    terminal_pid=$pid
    inner=$(pgrep -P "$pid" | head -n 1)
    [ -n "$inner" ]
    return
  done
  return 1
}
await_terminal_window() {
  if ! wait_for 60 terminal_window; then
    fail "no terminal window appeared ($1)"
    background_stop
    return 1
  fi
  expect_eq "$(readlink "/proc/$inner/exe")" "$(readlink -f "$game/soundsetup")" "program in the terminal window ($1)"
  tr '\0' '\n' < "/proc/$inner/environ" | grep -qx SOUNDSETUP_TERMINAL_WINDOW=1 ||
    fail "the terminal window's run does not know it is one ($1)"
  wait_for 60 awaits_input "$inner" || fail "the terminal window's run asks nothing ($1)"
}
type_line() {  # type_line TEXT: TEXT and Return into the terminal window
  xdotool windowfocus --sync "$window" || return
  if [ -n "$1" ]; then xdotool type -- "$1"; fi
  xdotool key Return
}
sound_list_written() { [ -n "$(find "$game/flight" -maxdepth 1 -iname soundlist.ini)" ]; }

fresh_installation terminal-yes
start_run "$game" PATH="$scratch/bin-terminal"
if await_terminal_window "system terminal"; then
  expect_eq "$(arguments_of "$terminal_pid")" \
    "$(printf '%s|' "$scratch/bin-terminal/x-terminal-emulator" -T soundsetup -e "$(readlink -f "$game/soundsetup")")" \
    "terminal window's arguments"
  screenshot terminal-question
  type_line ""
  wait_for 60 sound_list_written || fail "the terminal window's Yes wrote no sound list"
  wait_for 60 awaits_input "$inner" || fail "no closing message in the terminal window"
  screenshot terminal-completion
  type_line ""
fi
end_of_run
expect_eq "$status" 0 "exit code after Yes in a terminal window"
expect_eq "$(cat "$scratch/out")" "" "output of the run that opened the terminal window"
expect_eq "$(snapshot "$game")" "$registered" "files after Yes in a terminal window"
wait_for 30 no_dialog_left || fail "the terminal window stayed open after Yes"

# The terminal window's run gets the words the program was started with: an installation named
# with -C, relative to the working folder, is the one it registers.
fresh_installation terminal-root
rm "$game/soundsetup"
mkdir -p "$scratch/tools"
cp "$SOUNDSETUP_EXE" "$scratch/tools/soundsetup"
start_run "$scratch/tools" PATH="$scratch/bin-terminal" -- -C ../terminal-root
if wait_for 60 terminal_window; then
  expect_eq "$(arguments_of "$inner")" "$(printf '%s|' "$(readlink -f "$scratch/tools/soundsetup")" -C ../terminal-root)" \
    "arguments of the terminal window's run"
  wait_for 60 awaits_input "$inner" || fail "the terminal window's run asks nothing (-C)"
  type_line ""
  wait_for 60 sound_list_written || fail "the terminal window's Yes with -C wrote no sound list"
  wait_for 60 awaits_input "$inner" || fail "no closing message in the terminal window (-C)"
  type_line ""
else
  fail "no terminal window appeared (-C)"
  background_stop
fi
end_of_run
expect_eq "$status" 0 "exit code after Yes in a terminal window with -C"
# The registered installation, without the program that the reference holds.
expect_eq "$(snapshot "$game")" "$(grep -v ' ./soundsetup$' <<< "$registered")" \
  "files after Yes in a terminal window with -C"
expect_eq "$(ls -A "$scratch/tools")" "soundsetup" "files beside the program after -C in a terminal window"

# The player's $TERMINAL comes before the system's; an answer of n is No there.
mkdir -p "$scratch/bin-recorder"
printf '#!/bin/sh\ntouch "%s"\n' "$scratch/system-terminal-used" > "$scratch/bin-recorder/x-terminal-emulator"
chmod +x "$scratch/bin-recorder/x-terminal-emulator"
game=$fixture
start_run "$fixture" PATH="$scratch/bin-recorder" TERMINAL="$xterm_file"
if await_terminal_window "player's terminal"; then
  expect_eq "$(arguments_of "$terminal_pid")" \
    "$(printf '%s|' "$xterm_file" -e "$(readlink -f "$fixture/soundsetup")")" "player's terminal's arguments"
  type_line n
fi
end_of_run
expect_eq "$status" 0 "exit code after No in a terminal window"
expect_eq "$(snapshot "$fixture")" "$fixture_before" "files after No in a terminal window"
[ ! -e "$scratch/system-terminal-used" ] || fail "the system's terminal was used despite \$TERMINAL"
wait_for 30 no_dialog_left || fail "the terminal window stayed open after No"

# A terminal program that runs the program without a terminal: that run asks on its ended input,
# which is No, and opens no window again.
mkdir -p "$scratch/bin-broken"
cat > "$scratch/bin-broken/x-terminal-emulator" << EOF
#!/bin/sh
while [ "\$1" != -e ]; do shift; done
shift
"\$@" < /dev/null >> "$scratch/broken.out"
EOF
chmod +x "$scratch/bin-broken/x-terminal-emulator"
output=$(cd "$fixture" && timeout 60 env -u TERMINAL PATH="$scratch/bin-broken" ./soundsetup < /dev/null) && status=0 || status=$?
expect_eq "$status" 0 "exit code with a terminal program that gives no terminal"
expect_eq "$output" "" "output of the run that opened the window"
expect_eq "$(cat "$scratch/broken.out")" "$terminal_question" "the inner run's question, once"
expect_eq "$(snapshot "$fixture")" "$fixture_before" "files with a terminal program that gives no terminal"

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

# With no dialog program and no terminal program the boxes fall back to the terminal of the run,
# whose ended input is No: it asks nothing and does nothing.
mkdir -p "$scratch/no-dialogs"
output=$(cd "$fixture" && timeout 60 env -u TERMINAL PATH="$scratch/no-dialogs" ./soundsetup < /dev/null) && status=0 || status=$?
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
