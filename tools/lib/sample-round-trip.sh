# tools/lib/sample-round-trip.sh: the round trip of the sample installation (examples/sample-install)
# that the demo, the release check and the command line's test all make: the program's preview
# shows what the run adds, the run adds it, and a preview after it finds nothing left to change.
# Sourced.

round_trip_preview_heading="== What a run would change:"
round_trip_after_heading="== What is left to change after the run:"

# sample_round_trip FOLDER HEADING RUN...: in FOLDER, a copy of the sample installation with the
# program in it as FOLDER/soundsetup, started there as a player starts it: the program's preview
# (-n), then RUN... (the run itself, as the caller starts it), then the preview once more. Writes
# each part under its heading (HEADING for the run) and an empty line after it; the previews stay
# in round_trip_preview and round_trip_after, for sample_round_trip_faults. Stops with the
# status of the first of the three that fails.
sample_round_trip() {
  local folder=$1 heading=$2
  shift 2
  round_trip_preview=
  round_trip_after=
  echo "$round_trip_preview_heading"
  round_trip_preview=$(cd "$folder" && ./soundsetup -n) || return
  printf '%s\n\n' "$round_trip_preview"
  echo "$heading"
  (cd "$folder" && "$@") || return
  echo
  echo "$round_trip_after_heading"
  round_trip_after=$(cd "$folder" && ./soundsetup -n) || return
  printf '%s\n\n' "$round_trip_after"
}

# sample_round_trip_faults: after sample_round_trip, what is wrong with it, one line each: the
# preview must add the sample's first new entry and give its sound the defaults, and after the run
# nothing may be left to change. Prints nothing when all is well.
sample_round_trip_faults() {
  grep -qxF "added [SoundList] SoundFile011=Engine_TF34.wav" <<< "$round_trip_preview" ||
    echo "the preview does not add SoundFile011=Engine_TF34.wav"
  grep -qxF "defaults [Engine_TF34.wav]" <<< "$round_trip_preview" ||
    echo "the preview does not give [Engine_TF34.wav] the defaults"
  [ "$round_trip_after" = "no changes" ] ||
    echo "after the run the program still finds changes to make"
}
