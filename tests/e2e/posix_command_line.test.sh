#!/usr/bin/env bash
# The POSIX program's command line: help and version, usage errors that touch nothing and ask
# nothing, operands that change nothing, an installation named with -C from elsewhere, and a
# preview that writes nothing and reports what -y then does.
source "$(dirname "$0")/lib/common.sh"
# shellcheck source=../../tools/lib/release.sh
source "$SOUNDSETUP_SOURCE/tools/lib/release.sh"
# shellcheck source=../../tools/lib/sample-round-trip.sh
source "$SOUNDSETUP_SOURCE/tools/lib/sample-round-trip.sh"

version=$(release_version "$SOUNDSETUP_SOURCE")
[ -n "$version" ] || fail "no version in CMakeLists.txt"

# run DIR PROGRAM [ARGUMENTS...]: PROGRAM started in DIR with the question and the closing message
# answered (a question that is asked gets Yes); its exit code in $status, its standard output and
# standard error in $scratch/out and $scratch/err.
run() {
  local dir=$1 program=$2
  shift 2
  (cd "$dir" && printf '\n\n' | "$program" "$@" > "$scratch/out" 2> "$scratch/err") && status=0 || status=$?
}

install=$scratch/game
make_small_installation "$install"
before=$(snapshot "$install")

# Help and version: standard output only, exit code 0, no question and nothing read or written.
run "$install" ./soundsetup --help
expect_eq "$status" 0 "exit code of --help"
help=$(cat "$scratch/out")
case "$help" in
  "Usage: soundsetup [OPTION]..."$'\n'*"  -C, --root DIR "*"  -n, --dry-run "*"  -y, --yes "*"  -v, --verbose "*"  -h, --help "*"      --version "*) ;;
  *) fail "the help: $help" ;;
esac
expect_eq "$(cat "$scratch/err")" "" "standard error of --help"
run "$install" ./soundsetup -nh
expect_eq "$status" 0 "exit code of -nh"
expect_eq "$(cat "$scratch/out")" "$help" "-nh shows the help"
run "$install" ./soundsetup --version -C nowhere
expect_eq "$status" 0 "exit code of --version"
expect_eq "$(cat "$scratch/out")" "soundsetup $version" "--version"
expect_eq "$(cat "$scratch/err")" "" "standard error of --version"
expect_eq "$(snapshot "$install")" "$before" "files after help and version"

# Usage errors: one line and the hint on standard error, exit code 2, no question asked and no
# file touched. Each case: the arguments, then "|" and the line.
while IFS='|' read -r words line; do
  read -ra arguments <<< "$words"
  run "$install" ./soundsetup "${arguments[@]}"
  expect_eq "$status" 2 "exit code of [$words]"
  expect_eq "$(cat "$scratch/out")" "" "standard output of [$words]"
  expect_eq "$(cat "$scratch/err")" "$line"$'\n'"Try 'soundsetup --help'." "standard error of [$words]"
done <<'CASES'
--frob|soundsetup: unknown option '--frob'
dropped.txt -x|soundsetup: unknown option '-x'
-C|soundsetup: option '-C' requires an argument
-n --root|soundsetup: option '--root' requires an argument
-n -y|soundsetup: options '-n' and '-y' cannot be used together
--yes --dry-run|soundsetup: options '--yes' and '--dry-run' cannot be used together
-v|soundsetup: option '-v' needs -n or -y
--verbose dropped.txt -C .|soundsetup: option '--verbose' needs -n or -y
-C nowhere|soundsetup: 'nowhere': no such folder
--root=soundsetup|soundsetup: 'soundsetup': not a folder
-C Objects/Aircraft/F16/F16.ini/x|soundsetup: 'Objects/Aircraft/F16/F16.ini/x': not a folder
CASES
expect_eq "$(snapshot "$install")" "$before" "files after the usage errors"
cp "$SOUNDSETUP_EXE" "$install/Hangar"
run "$install" ./Hangar --frob
expect_eq "$(cat "$scratch/err")" "Hangar: unknown option '--frob'"$'\n'"Try 'Hangar --help'." "a renamed copy's usage error"
rm "$install/Hangar"

# Operands, such as files dropped on the program, change nothing: the run is the run without them.
run "$install" ./soundsetup
expect_eq "$status" 0 "exit code of a run"
plain_output=$(cat "$scratch/out")
rm "$install/soundsetup"
registered=$(snapshot "$install")
[ "$registered" != "$before" ] || fail "a run without arguments registered nothing"
with_operands=$scratch/operands
make_small_installation "$with_operands"
run "$with_operands" ./soundsetup "$install/Objects/Aircraft/F16/F16.ini" - -- --frob -C nowhere
expect_eq "$status" 0 "exit code of a run with operands"
expect_eq "$(cat "$scratch/out")" "$plain_output" "what a run with operands shows"
expect_eq "$(cat "$scratch/err")" "" "standard error of a run with operands"
rm "$with_operands/soundsetup"
expect_eq "$(snapshot "$with_operands")" "$registered" "files after a run with operands"

# -C from a program outside the installation and a working folder elsewhere: the run registers the
# sounds of that installation, also one named beyond ASCII, and writes nothing beside the program
# or in the working folder. A link to an installation leads to the installation.
mkdir -p "$scratch/tools" "$scratch/work"
cp "$SOUNDSETUP_EXE" "$scratch/tools/soundsetup"
named=$scratch/$'Jeux \xc3\xa9t\xc3\xa9'
make_small_installation "$named"
rm "$named/soundsetup"
LC_ALL=C run "$scratch/work" ../tools/soundsetup -C "../$(basename "$named")"
expect_eq "$status" 0 "exit code of a run with -C"
expect_eq "$(cat "$scratch/out")" "$plain_output" "what a run with -C shows"
expect_eq "$(snapshot "$named")" "$registered" "files of the installation named with -C"
linked=$scratch/linked
make_small_installation "$linked"
rm "$linked/soundsetup"
ln -s "$linked" "$scratch/link"
run "$scratch/work" ../tools/soundsetup --root="$scratch/link/"
expect_eq "$status" 0 "exit code of a run with --root=LINK"
expect_eq "$(snapshot "$linked")" "$registered" "files of the installation named through a link"
expect_eq "$(ls -A "$scratch/tools")" "soundsetup" "files beside the program"
expect_eq "$(ls -A "$scratch/work")" "" "files in the working folder"

# -n on the sample installation, where a run restores the list from the catalog, creates a
# settings file and deletes a data file: the report on standard output and nothing written. Every
# file and folder keeps its inode, time of last writing and size, and none comes or goes (the
# tree is dated a day back first, so that a write shows on any clock). -y then does what the
# preview reported, and a preview after it finds nothing left to do: the sample's round trip.
sample=$scratch/sample
cp -r "$SOUNDSETUP_SOURCE/examples/sample-install" "$sample"
cp "$SOUNDSETUP_EXE" "$sample/soundsetup"
find "$sample" -exec touch -h -d '1 day ago' {} +
listing() { (cd "$1" && find . -printf '%i %T@ %s %p\n' | LC_ALL=C sort -k 4); }
sample_before=$(listing "$sample")
# The run of the round trip, in the sample: it first looks whether the preview wrote anything.
scripted_after_preview() {
  if [ "$(listing .)" != "$sample_before" ]; then
    echo "inode, time or size of a file changed after -n" >&2
    return 1
  fi
  ./soundsetup -y > "$scratch/out" 2> "$scratch/err"
}
if sample_round_trip "$sample" "== The run with -y:" scripted_after_preview \
     > "$scratch/trip" 2> "$scratch/trip-err"; then
  status=0
else
  status=$?
fi
expect_eq "$status" 0 "exit code of the round trip -n, -y, -n"
expect_eq "$(cat "$scratch/trip-err")" "" "standard error of -n, and of the check after it"
case "$round_trip_preview" in
  "restored flight/SOUNDLIST.INI from flight/flightdata.cat"$'\n'*$'\n'"summary: "*) ;;
  *) fail "the report of -n: $round_trip_preview" ;;
esac
expect_eq "$(cat "$scratch/err")" "" "standard error of -y"
expect_eq "$(cat "$scratch/out")" "$round_trip_preview" "what -y reports after -n"
while IFS= read -r fault; do
  fail "the sample's round trip: $fault"
done < <(sample_round_trip_faults)
run "$sample" ./soundsetup --dry-run
expect_eq "$(cat "$scratch/out")" "no changes" "what --dry-run reports after -y"

finish
