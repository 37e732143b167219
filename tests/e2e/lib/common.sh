# Shared by the whole-program test scripts: a scratch folder, snapshots of a tree, checks.
# The scripts get SOUNDSETUP_EXE, SOUNDSETUP_BUILD, SOUNDSETUP_SOURCE from the test runner.
set -euo pipefail

# shellcheck source=exit_traps.sh
. "$(dirname "${BASH_SOURCE[0]}")/exit_traps.sh"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/soundsetup-e2e.XXXXXX")
on_exit 'chmod -R u+rwX "$scratch" 2>/dev/null; rm -rf "$scratch"'

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Every file and folder below $1 with its content's checksum, one line each, sorted.
snapshot() {
  (cd "$1" && find . -print0 | sort -z | while IFS= read -r -d '' path; do
    if [ -f "$path" ] && [ ! -L "$path" ]; then
      printf '%s %s\n' "$(sha256sum < "$path" | cut -c1-16)" "$path"
    else
      printf 'dir-or-link %s\n' "$path"
    fi
  done)
}

# A small installation in folder $1 with the program copied in: one aircraft whose sounds a Yes
# would register, an empty flight folder and no sound list yet.
make_small_installation() {
  mkdir -p "$1/flight" "$1/Objects/Aircraft/F16"
  printf '[AircraftData]\r\nAircraftDataFile=f16.dat\r\n' > "$1/Objects/Aircraft/F16/F16.ini"
  printf '[Sound]\r\nEngineSoundName=f16_engine\r\n' > "$1/Objects/Aircraft/F16/f16.dat"
  cp "$SOUNDSETUP_EXE" "$1/soundsetup"
}

# compare_tree ACTUAL EXPECTED WHAT: fails unless the folder ACTUAL holds exactly the files and
# folders of EXPECTED, byte for byte and name for name, and shows the differences.
compare_tree() {
  if [ "$(snapshot "$1")" != "$(snapshot "$2")" ]; then
    fail "$3: the installation differs from $2"
    diff -r "$2" "$1" >&2 || true
    diff <(snapshot "$2") <(snapshot "$1") >&2 || true
  fi
}

# Inode, modification time and path of every file below $1, one line each, sorted.
file_identities() {
  (cd "$1" && find . -type f -printf '%i %T@ %p\n' | sort)
}

# run_whole_run_fixtures RUN: for every fixture installation under fixtures/whole_run (<case>/before
# as the player has it, <case>/after as a run must leave it), lays a copy in the scratch folder and
# calls RUN DIR WHAT on it twice, comparing the installation with the expected tree after each: a
# second run on the result must leave it as it is, writing nothing (every file keeps its inode and
# its modification time).
run_whole_run_fixtures() {
  local run=$1 fixtures=$SOUNDSETUP_SOURCE/tests/e2e/fixtures/whole_run
  local cases=0 fixture name install identities
  for fixture in "$fixtures"/*/; do
    name=$(basename "$fixture")
    install=$scratch/$name
    cp -r "$fixture/before" "$install"
    "$run" "$install" "$name"
    compare_tree "$install" "$fixture/after" "$name"
    identities=$(file_identities "$install")
    "$run" "$install" "$name, second run"
    compare_tree "$install" "$fixture/after" "$name, second run"
    expect_eq "$(file_identities "$install")" "$identities" "$name, second run: files written"
    echo "ok: $name"
    cases=$((cases + 1))
  done
  [ "$cases" -gt 0 ] || fail "no fixture installations under $fixtures"
}

expect_eq() {  # expect_eq ACTUAL EXPECTED WHAT
  if [ "$1" != "$2" ]; then
    fail "$3: expected [$2], got [$1]"
  fi
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}
