#!/usr/bin/env bash
# The POSIX program's question and closing message, answered through standard input.
source "$(dirname "$0")/lib/common.sh"

install=$scratch/game
make_small_installation "$install"
before=$(snapshot "$install")

# Whatever is not Yes changes nothing, shows only the question and exits with 0.
for answer in "n" "no" "N" "x" "<end>"; do
  if [ "$answer" = "<end>" ]; then
    output=$(cd "$install" && ./soundsetup < /dev/null) && status=0 || status=$?
  else
    output=$(cd "$install" && printf '%s\n' "$answer" | ./soundsetup) && status=0 || status=$?
  fi
  expect_eq "$status" 0 "exit code after answer $answer"
  expect_eq "$(snapshot "$install")" "$before" "files after answer $answer"
  case "$output" in *"Sounds configuration is done..."*) fail "completion shown after $answer" ;; esac
done

# The question as shown: the caption, then the stored text with each LF CR as one line break.
expected_question='== soundsetup ==
You are about to modify the file:"\flight\soundlist.ini".
 Please make a backup before !
 Click on "NO" to stop.
Yes/No [Yes]: '
output=$(cd "$install" && printf 'n\n' | ./soundsetup)
expect_eq "$output" "$expected_question" "question text"

# Yes in a folder without any of the game's files: nothing to do, the closing message all the same.
empty=$scratch/empty
mkdir -p "$empty"
cp "$SOUNDSETUP_EXE" "$empty/soundsetup"
empty_before=$(snapshot "$empty")
for answer in "" "y" "YES" "Yes"; do
  output=$(cd "$empty" && printf '%s\n\n' "$answer" | ./soundsetup ignored.txt - -- -x) && status=0 || status=$?
  expect_eq "$status" 0 "exit code after answer [$answer]"
  case "$output" in
    *"== soundsetup =="*"Sounds configuration is done..."*) ;;
    *) fail "no completion message after answer [$answer]: $output" ;;
  esac
  expect_eq "$(snapshot "$empty")" "$empty_before" "files of an empty folder after Yes"
done

# A renamed copy shows its own name as the caption.
cp "$SOUNDSETUP_EXE" "$empty/Hangar"
output=$(cd "$empty" && printf 'n\n' | ./Hangar)
case "$output" in "== Hangar =="*) ;; *) fail "caption of a renamed copy: $output" ;; esac

# The completion box waits for its line: with Yes and then the end of input it still ends with 0.
output=$(cd "$empty" && printf 'y\n' | ./soundsetup) && status=0 || status=$?
expect_eq "$status" 0 "exit code when the input ends at the completion box"

finish
