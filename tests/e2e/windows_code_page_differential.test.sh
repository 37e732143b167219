#!/usr/bin/env bash
# The Linux program and the Windows program under Wine, run in the same locale on the same
# installations, leave identical trees: the game's names beyond ASCII (folders, settings files,
# data files) are read in the code page Wine gives the game in that locale, matched with Windows'
# case rules and registered in Wine's listing order. en_US (code page 1252), ru_RU (1251) and
# ja_JP (932, with a double-byte name whose trail byte is 0x5C) each get an installation of their
# own; names that no Windows folder can hold (a:b) are left out, as Linux never shows them.
# The Linux program is SOUNDSETUP_POSIX_EXE, by default the release build beside this one.
# That the expected sounds were registered is read from the sound list on the disk, on purpose
# and not from the program's own report: both programs compared here are the product.
source "$SOUNDSETUP_SOURCE/tests/e2e/lib/common.sh"
# shellcheck source=lib/wine_gui.sh
. "$SOUNDSETUP_SOURCE/tests/e2e/lib/wine_gui.sh"
: "${SOUNDSETUP_EXE:?SOUNDSETUP_EXE names the program under test}"
set +e

posix=${SOUNDSETUP_POSIX_EXE:-$SOUNDSETUP_SOURCE/build/release/soundsetup}
if [ ! -x "$posix" ]; then
  if [ -n "${SOUNDSETUP_REQUIRE_DIFFERENTIAL:-}" ]; then
    echo "FAIL: no Linux program at $posix to compare with" >&2
    exit 1
  fi
  echo "SKIP: no Linux program at $posix (build the release preset first)"
  exit 77
fi

wine_gui_require_tools  # skipped without Xvfb or xdotool before any locale is built
# A folder of its own: the Japanese locale of the unit tests is built beside it at the same time.
locales=$SOUNDSETUP_BUILD/locale-differential
"$SOUNDSETUP_SOURCE/tools/utf8-locale" "$locales" en_US ru_RU ja_JP || exit 1
export LOCPATH=$locales
wine_gui_begin code_page_differential

# lay_out DIR LOCALE: the installation of that locale, names on the disk in UTF-8 and the
# settings files' text in the locale's code page.
lay_out() {
  python3 - "$1" "$2" <<'PY'
import os, sys
root, locale = sys.argv[1], sys.argv[2]
code_page = {"en_US": "cp1252", "ru_RU": "cp1251", "ja_JP": "cp932"}[locale]

def put(path, data=b""):
    full = os.path.join(root, *path.split("/"))
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)

def settings(data_name):
    return b"[AircraftData]\r\nAircraftDataFile=" + data_name + b"\r\n"

def sounds(engine, afterburner=None):
    text = b"[Sound]\r\nEngineSoundName=" + engine.encode() + b"\r\n"
    if afterburner:
        text += b"AfterburnerSoundName=" + afterburner.encode() + b"\r\n"
    return text

put("flight/soundlist.ini", b"[SoundList]\r\nSoundFile001=stock.wav\r\n")
aircraft = "Objects/Aircraft/"
# ASCII names, around the others in the listing.
put(aircraft + "alpha/alpha.ini", settings(b"alpha.dat"))
put(aircraft + "alpha/alpha.dat", sounds("alpha_engine"))
put(aircraft + "Zulu/Zulu.ini", settings(b"zulu.dat"))
put(aircraft + "Zulu/ZULU.DAT", sounds("zulu_engine", "zulu_burner"))
# A folder no code page here can write: invisible on Linux, unreadable under Wine.
put(aircraft + "\u16a0\u16a2/\u16a0\u16a2.ini", settings(b"x.dat"))
put(aircraft + "\u16a0\u16a2/x.dat", sounds("runes_engine"))

if locale == "en_US":
    name = lambda text: text.encode(code_page)
    # Folder, settings file and data file beyond ASCII, the file names on the disk in UTF-8.
    put(aircraft + "Éclair/Éclair.ini", settings(name("Éclair.dat")))
    put(aircraft + "Éclair/Éclair.dat", sounds("eclair_engine"))
    # Settings file and data file named on the disk in another case beyond ASCII.
    put(aircraft + "ébène/ÉBÈNE.INI", settings(name("ÉBÈNE.dat")))
    put(aircraft + "ébène/ébène.dat", sounds("ebene_engine", "ebene_burner"))
    # An empty data file to delete, named in another case than on the disk.
    put(aircraft + "Über/Über.ini", settings(name("données.dat")))
    put(aircraft + "Über/DONNÉES.DAT")
    # A missing settings file, created under the folder's name.
    os.makedirs(os.path.join(root, *(aircraft + "Ørn").split("/")))
    # Folders that differ only in case beyond ASCII: each its own aircraft.
    put(aircraft + "Ångström/Ångström.ini", settings(b"a.dat"))
    put(aircraft + "Ångström/a.dat", sounds("angstrom_upper"))
    put(aircraft + "ångström/ångström.ini", settings(b"a.dat"))
    put(aircraft + "ångström/a.dat", sounds("angstrom_lower"))
    # Outside code page 1252.
    put(aircraft + "Жук/Жук.ini", settings(b"z.dat"))
    put(aircraft + "Жук/z.dat", sounds("zhuk_engine"))
elif locale == "ru_RU":
    name = lambda text: text.encode(code_page)
    put(aircraft + "Жук/Жук.ini", settings(name("жук.dat")))
    put(aircraft + "Жук/ЖУК.DAT", sounds("zhuk_engine", "zhuk_burner"))
    put(aircraft + "Ёлка/ёлка.ini", settings(name("пусто.dat")))
    put(aircraft + "Ёлка/ПУСТО.DAT")
    put(aircraft + "ящер/ящер.ini", settings(b"y.dat"))
    put(aircraft + "ящер/y.dat", sounds("yashcher_engine"))
    os.makedirs(os.path.join(root, *(aircraft + "Белка").split("/")))
    # Outside code page 1251.
    put(aircraft + "Éclair/Éclair.ini", settings(b"e.dat"))
    put(aircraft + "Éclair/e.dat", sounds("eclair_engine"))
else:
    name = lambda text: text.encode(code_page)
    # A data file name that ends with a double-byte character whose trail byte is 0x5C.
    assert name("表") == b"\x95\x5c"
    put(aircraft + "X/X.ini", settings(name("表")))
    put(aircraft + "X/表", sounds("jet"))
    put(aircraft + "Y/Y.ini", settings(name("能")))
    put(aircraft + "Y/能")
    put(aircraft + "ソニック/ソニック.ini", settings(name("十.dat")))
    put(aircraft + "ソニック/十.dat", sounds("sonic_engine", "sonic_burner"))
    # Full-width letters have cases too.
    put(aircraft + "ａｂｃ/ＡＢＣ.INI", settings(name("ｄａｔａ.dat")))
    put(aircraft + "ａｂｃ/ＤＡＴＡ.dat", sounds("fullwidth_engine"))
    os.makedirs(os.path.join(root, *(aircraft + "漢字").split("/")))
    # Outside code page 932.
    put(aircraft + "Жук/Жук.ini", settings(b"z.dat"))
    put(aircraft + "Жук/z.dat", sounds("zhuk_engine"))
PY
}

# run_posix DIR LOCALE WHAT: the Linux program in DIR, answered Yes.
run_posix() {
  local dir=$1 locale=$2 what=$3 status
  cp "$posix" "$dir/soundsetup"
  (cd "$dir" && printf '\n\n' | LC_ALL=$locale.UTF-8 ./soundsetup >/dev/null) && status=0 || status=$?
  rm "$dir/soundsetup"
  expect_eq "$status" 0 "$what: exit code"
}

# Sounds that both programs must have registered: a tree that is the same because neither
# registered anything would pass for nothing.
expected_sounds() {
  case $1 in
    en_US) echo "alpha_engine zulu_engine zulu_burner eclair_engine ebene_engine ebene_burner angstrom_upper angstrom_lower" ;;
    ru_RU) echo "alpha_engine zulu_engine zhuk_engine zhuk_burner yashcher_engine" ;;
    ja_JP) echo "alpha_engine zulu_engine jet sonic_engine sonic_burner fullwidth_engine" ;;
  esac
}

# The installation's own folder is named beyond ASCII too, in the locale's code page (the kanji's
# trail byte is 0x5C), so that both programs must find their installation root through it.
installation_folder() {
  case $1 in
    en_US) echo "Jeux été" ;;
    ru_RU) echo "Игры" ;;
    ja_JP) echo "ゲーム表" ;;
  esac
}

for locale in en_US ru_RU ja_JP; do
  linux=$scratch/$locale-linux/$(installation_folder "$locale")
  windows=$scratch/$locale-windows/$(installation_folder "$locale")
  lay_out "$linux" "$locale"
  lay_out "$windows" "$locale"
  run_posix "$linux" "$locale" "$locale: Linux"
  LC_ALL=$locale.UTF-8 wine_gui_run_yes "$windows" "$locale: Windows"
  compare_tree "$linux" "$windows" "$locale: the Linux run against the Windows run"
  list=$(cat "$linux/flight/soundlist.ini")
  for sound in $(expected_sounds "$locale"); do
    case "$list" in
      *"=$sound"*) ;;
      *) fail "$locale: $sound not registered" ;;
    esac
  done
  echo "ok: $locale"
done

finish
