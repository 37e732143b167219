# tools/lib/release.sh: what a release takes from the sources, for tools/package, which makes the
# archives, and for tools/verify-package and the tests, which check them. Sourced; TOP is the top
# of the sources.

# release_version TOP: the version of the release, from the project line of CMakeLists.txt.
release_version() {
  sed -n 's/^project(soundsetup VERSION \([0-9.]*\).*/\1/p' "$1/CMakeLists.txt"
}

# players_readme TOP VERSION: the players' readme (soundsetup-readme.txt), made from README.md's
# section for players by tools/player-readme.awk.
players_readme() {
  awk -v version="$2" -f "$1/tools/player-readme.awk" "$1/README.md"
}

# manual_page TOP PROGRAM EPOCH OUTPUT: the program's manual page (section 1), made by help2man
# from what PROGRAM says to --help and --version and from the page's own sections in
# docs/soundsetup.h2m (where to run it, what a run writes and when, the exit status, the files,
# examples), and dated EPOCH (seconds since 1970), so that two runs give the same bytes. Two
# paragraphs of --help are left out, each found by its first words: the exit status, which the
# page's EXIT STATUS section says in full, and the line that points to the page itself.
manual_page() {
  SOURCE_DATE_EPOCH=$3 LC_ALL=C help2man --no-info --section=1 \
    --name="register the engine and afterburner sounds of the game's aircraft" \
    --include="$1/docs/soundsetup.h2m" --output="$4.help2man" "$2" || return
  # A paragraph break is held until the text after it shows whether the paragraph stays.
  awk '
    /^\.PP$/ { held = 1; next }
    held && /^(Exit status:|See the manual page )/ { dropping = 1 }
    dropping && /^\./ { dropping = 0 }
    dropping { held = 0; next }
    held { print ".PP"; held = 0 }
    { print }
  ' "$4.help2man" > "$4" || return
  rm -f "$4.help2man"
}
