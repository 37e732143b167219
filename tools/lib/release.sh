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

# manual_page PROGRAM EPOCH OUTPUT: the program's manual page (section 1), made by help2man from
# what PROGRAM says to --help and --version, and dated EPOCH (seconds since 1970), so that two runs
# give the same bytes.
manual_page() {
  SOURCE_DATE_EPOCH=$2 LC_ALL=C help2man --no-info --section=1 \
    --name="register the engine and afterburner sounds of the game's aircraft" \
    --output="$3" "$1"
}
