#!/usr/bin/env bash
# The Windows executable carries its manifest, version information and icon, read back from the
# built file's resource section.
source "$(dirname "$0")/lib/common.sh"

objdump=$(command -v x86_64-w64-mingw32-objdump || true)
[ -n "$objdump" ] || { echo "SKIP: x86_64-w64-mingw32-objdump is missing"; exit 77; }
version=$(sed -n 's/^project(soundsetup VERSION \([0-9.]*\).*/\1/p' "$SOUNDSETUP_SOURCE/CMakeLists.txt")

# The resource section's bytes, as one file.
"$objdump" -s -j .rsrc "$SOUNDSETUP_EXE" |
  awk '/^ [0-9a-f]+ /{ for (i = 2; i <= 5; i++) if ($i ~ /^[0-9a-f]+$/) printf "%s", $i }' |
  xxd -r -p > "$scratch/rsrc.bin"
[ -s "$scratch/rsrc.bin" ] || fail "no resource section"

manifest=$(strings -n 4 "$scratch/rsrc.bin")
for needle in 'requestedExecutionLevel level="asInvoker"' 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
              '<dpiAware' 'PerMonitorV2' 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"'; do
  grep -qF -- "$needle" <<<"$manifest" || fail "manifest lacks $needle"
done

# Version strings are UTF-16 in the version resource.
wide=$(strings -e l -n 3 "$scratch/rsrc.bin")
for pair in "ProductName=soundsetup" "FileVersion=$version" "ProductVersion=$version" \
            "OriginalFilename=soundsetup.exe" "LegalCopyright=Copyright"; do
  key=${pair%%=*} value=${pair#*=}
  grep -A1 -x -- "$key" <<<"$wide" | tail -n 1 | grep -q -- "^$value" || fail "version resource: $key is not $value"
done
grep -qx "VS_VERSION_INFO" <<<"$wide" || fail "no VS_VERSION_INFO block"

# The fixed file version: signature FEEF04BD, then the structure version, then major.minor, patch.build.
IFS=. read -r major minor patch <<<"$version"
fixed=$(xxd -p "$scratch/rsrc.bin" | tr -d '\n' | grep -o 'bd04effe00000100.\{16\}' | head -n 1)
le16() { printf '%02x%02x' $(($1 & 255)) $(($1 >> 8)); }
expected="bd04effe00000100$(le16 "$minor")$(le16 "$major")0000$(le16 "$patch")"
expect_eq "$fixed" "$expected" "fixed file version $version"

# The resource types at the top of the directory: icon (3), icon group (14), version (16), manifest (24).
types=$("$objdump" -p "$SOUNDSETUP_EXE" | sed -n 's/^[0-9a-f]\{3\}   Entry: ID: 0x0*\([0-9a-f]*\),.*/\1/p' | sort | tr '\n' ' ')
expect_eq "$types" "10 18 3 e " "resource types"

finish
