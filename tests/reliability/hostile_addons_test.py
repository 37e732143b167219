"""Add-ons whose files try to lead the program astray: names that climb out of the aircraft folder,
drives and rooted paths, wildcards, links, hostile sound names, huge files, a huge sound list,
binary junk everywhere, special files. Every run ends by itself with exit code 0 and no sanitizer
report, the aircraft beside the hostile one are still registered, no sound list entry is lost, and
nothing outside the installation changes: the folders beside it (a sentinel folder that no link
points into, and the folder that the linked aircraft lives in) are compared before and after."""

import os
import random

import harness as h

BIG = 50 * 1024 * 1024
STOCK = h.settings_text(
    [("SoundList", [("SoundFile001", "stock_wind.wav"), ("SoundFile002", "stock_gun.wav")]),
     ("stock_gun.wav", [("Priority", "HIGH")])])
# Registered in every case: one aircraft listed before the hostile ones, one after.
CLEAN = [h.Aircraft("AAClean", "aaclean.dat", h.settings_text(
             [("Sound", [("EngineSoundName", "clean_first.wav")])])),
         h.Aircraft("zzClean", "zzclean.dat", h.settings_text(
             [("Sound", [("EngineSoundName", "clean_last.wav"),
                         ("AfterburnerSoundName", "clean_last_burner.wav")])]))]
CLEAN_SOUNDS = [b"clean_first.wav", b"clean_last.wav", b"clean_last_burner.wav"]


class World:
    """The scratch space of one case: the installation and the folders beside it."""

    def __init__(self, scratch, exe):
        self.top = scratch.join("world")
        h.remove_tree(self.top)
        self.root = os.path.join(self.top, "game")
        self.sentinel = os.path.join(self.top, "sentinel")
        self.elsewhere = os.path.join(self.top, "elsewhere")
        h.install_program(self.root, exe)
        h.write_file(os.path.join(self.root, "flight", "soundlist.ini"), STOCK)
        h.write_file(os.path.join(self.root, "flight", "flightdata.cat"),
                     h.catalog([("SoundList.ini", STOCK)]))
        for plane in CLEAN:
            plane.lay_out(self.root)
        h.write_file(os.path.join(self.sentinel, "outside.ini"), b"")
        h.write_file(os.path.join(self.sentinel, "data.dat"),
                     h.settings_text([("Sound", [("EngineSoundName", "sentinel.wav")])]))
        h.write_file(os.path.join(self.sentinel, "Objects", "Aircraft", "Sub", "Sub.ini"), b"")
        h.write_file(os.path.join(self.elsewhere, "empty.dat"), b"")
        h.write_file(os.path.join(self.top, "outside.ini"), b"")
        self.may_go = set()  # installation paths that the run may delete
        self.registered = list(CLEAN_SOUNDS)
        # Values set by hand in the stock list that no aircraft here registers: they stay.
        self.tuned = {(b"stock_gun.wav", b"Priority"): b"HIGH"}

    def aircraft(self, folder):
        path = os.path.join(self.root, "Objects", "Aircraft", folder)
        os.makedirs(path, exist_ok=True)
        return path

    def hostile(self, folder, data_name, data=None):
        """An aircraft whose settings file names data_name; data, when given, laid out under it."""
        path = self.aircraft(folder)
        h.write_file(os.path.join(path, folder + ".ini"), b"[AircraftData]\r\nAircraftDataFile=" +
                     h.as_bytes(data_name) + b"\r\n")
        if data is not None:
            h.write_file(os.path.join(path, data_name), data)
        return path

    def outside(self):
        """Everything beside the installation, with modification times."""
        tree = h.snapshot(self.top, times=True)
        return {p: e for p, e in tree.items() if p != "game" and not p.startswith("game" + os.sep)}


def windows_form(path):
    return path.replace("/", "\\")


def sound_data(engine, afterburner=None):
    entries = [(b"EngineSoundName", h.as_bytes(engine))]
    if afterburner is not None:
        entries.append((b"AfterburnerSoundName", h.as_bytes(afterburner)))
    return h.settings_text([(b"Sound", entries)])


# ---- The cases: each lays out its hostile part in a fresh world ----------------------------------


def climbing_names(w):
    # Empty files reached by names that leave the aircraft folder are never deleted, wherever they
    # lie: in the installation's root, beside the installation, or back inside through "..".
    w.hostile("Up3", "..\\..\\..\\outside.ini")
    h.write_file(os.path.join(w.root, "outside.ini"), b"")
    w.hostile("Up4", "..\\..\\..\\..\\outside.ini")
    w.hostile("UpSentinel", "..\\..\\..\\..\\sentinel\\outside.ini")
    w.hostile("UpSlashes", "../..//..\\/../sentinel/outside.ini")
    back = w.hostile("Back", "..\\Back\\empty.dat")
    h.write_file(os.path.join(back, "empty.dat"), b"")
    # A data file outside the installation that holds sounds is only read.
    w.hostile("ReadOutside", "..\\..\\..\\..\\sentinel\\data.dat")
    w.registered.append(b"sentinel.wav")


def drives_and_roots(w):
    # On Linux these names land inside the aircraft folder; empty files wait there all the same.
    for folder, name, where in [
            ("Drive", "C:\\outside.ini", ("C:", "outside.ini")),
            ("DriveRelative", "C:outside.ini", ("C:outside.ini",)),
            ("DriveLower", "c:/outside.ini", ("C:", "outside.ini")),
            ("Stream", "data.dat:hidden", ("data.dat:hidden",)),
            ("Unc", "\\\\server\\share\\outside.ini", ("server", "share", "outside.ini")),
            ("Rooted", windows_form(os.path.join(w.sentinel, "outside.ini")),
             tuple(w.sentinel.strip("/").split("/")) + ("outside.ini",)),
            ("RootedSlash", os.path.join(w.sentinel, "outside.ini"),
             tuple(w.sentinel.strip("/").split("/")) + ("outside.ini",))]:
        path = w.hostile(folder, name)
        h.write_file(os.path.join(path, *where), b"")


def wildcards_and_folders(w):
    for folder, name in [("Star", "*"), ("StarDotStar", "*.*"), ("Question", "?mpty.dat"),
                         ("StarOutside", "..\\..\\..\\..\\sentinel\\*"), ("Empty", ""),
                         ("Dot", "."), ("DotDot", ".."), ("Separator", "\\"),
                         ("Sub", "Textures"), ("SubSeparator", "Textures\\"),
                         ("Blanks", "   "), ("Long300", "d" * 300), ("Long5000", "e\\" * 2500),
                         ("Long100k", "f" * 100000)]:
        path = w.hostile(folder, name)
        h.write_file(os.path.join(path, "empty.dat"), b"")
        os.makedirs(os.path.join(path, "Textures"))
    h.write_file(os.path.join(w.root, "Objects", "Aircraft", "Empty", "Empty.ini"),
                 b"[AircraftData]\r\nAircraftDataFile=\r\n")


def empty_sound_list_named(w):
    # The first aircraft names the (empty) sound list as its data file: it stays, and fills.
    h.write_file(os.path.join(w.root, "flight", "soundlist.ini"), b"")
    w.tuned = {}
    w.hostile("AAAFirst", "..\\..\\..\\flight\\soundlist.ini")
    w.hostile("AAASecond", "..\\..\\..\\flight\\SOUNDLIST.INI")


def linked_folders(w):
    # A folder that is a link to a folder elsewhere is registered like any other, as a junction
    # is on Windows; broken links, loops and links to files are passed over.
    target = os.path.join(w.elsewhere, "LinkedTarget")
    h.write_file(os.path.join(target, "Linked.ini"),
                 b"[AircraftData]\r\nAircraftDataFile=l.dat\r\n")
    h.write_file(os.path.join(target, "l.dat"), sound_data("linked.wav", "linked_burner.wav"))
    aircraft = os.path.join(w.root, "Objects", "Aircraft")
    os.symlink(target, os.path.join(aircraft, "Linked"))
    os.symlink(os.path.join(w.elsewhere, "missing"), os.path.join(aircraft, "Broken"))
    os.symlink("Loop", os.path.join(aircraft, "Loop"))
    os.symlink(os.path.join(w.elsewhere, "empty.dat"), os.path.join(aircraft, "FileLink"))
    w.registered += [b"linked.wav", b"linked_burner.wav"]
    # An empty data file that is a link: the link lies inside the folder and may go; the file it
    # leads to stays.
    path = w.hostile("DataLink", "d.dat")
    os.symlink(os.path.join(w.elsewhere, "empty.dat"), os.path.join(path, "d.dat"))
    w.may_go.add(os.path.join("Objects", "Aircraft", "DataLink", "d.dat"))


def hostile_sound_names(w):
    names = [("Bracket", "a]b", "[c"), ("BracketStock", "stock_gun.wav]x", "stock_gun.wav]"), ("Equals", "x=y", "=z="), ("Both", "SoundList]k=v", "]"),
             ("Comment", ";semi", "'quote"), ("Spaces", "in side.wav", "tab\there"),
             ("High", b"\xe9t\xe9\xff.wav", b"\x80"),
             ("Huge", "h" * 200000, "i" * 70000), ("ErrorName", "error", "error ")]
    for folder, engine, afterburner in names:
        w.hostile(folder, "s.dat", sound_data(engine, afterburner))
        # Names the game could not read back as written need not be listed, but must harm nothing.


def big_files(w):
    filler = b"; " + b"x" * 1021 + b"\r\n"
    w.hostile("BigComments", "big.dat",
              filler * (BIG // len(filler)) + b"[Sound]\r\nEngineSoundName=big.wav\r\n")
    w.registered.append(b"big.wav")
    w.hostile("BigNoLineEnd", "none.dat", b"n" * BIG)


def huge_sound_list(w):
    entries = [(f"SoundFile{i:03d}", f"listed_{i:05d}.wav") for i in range(1, 20001)]
    sections = [("SoundList", entries)] + [(f"listed_{i:05d}.wav", [("Priority", "LOW")])
                                           for i in range(1, 20001, 10)]
    h.write_file(os.path.join(w.root, "flight", "soundlist.ini"), h.settings_text(sections))
    w.tuned = {}
    w.hostile("Listed", "l.dat", sound_data("listed_00007.wav", "new_one.wav"))
    w.registered.append(b"new_one.wav")


def junk_everywhere(w, seed):
    rng = random.Random(seed)
    junk = lambda: bytes(rng.getrandbits(8) for _ in range(rng.randint(0, 3000)))
    h.write_file(os.path.join(w.root, "flight", "soundlist.ini"), junk())
    w.tuned = {}
    h.write_file(os.path.join(w.root, "flight", "flightdata.cat"), junk())
    for i in range(6):
        path = w.aircraft(f"Junk{i}")
        h.write_file(os.path.join(path, f"Junk{i}.ini"),
                     junk() + b"\n[AircraftData]\nAircraftDataFile=j.dat\n" + junk())
        h.write_file(os.path.join(path, "j.dat"), junk() + b"\n[Sound]\nEngineSoundName=" +
                     junk()[:40] + b"\n" + junk())


def junk_catalog_only(w, seed):
    rng = random.Random(seed)
    os.unlink(os.path.join(w.root, "flight", "soundlist.ini"))
    w.tuned = {}
    data = h.catalog([("SoundList.ini", STOCK)])
    damaged = bytearray(data)
    for _ in range(rng.randint(1, 8)):
        damaged[rng.randrange(len(damaged))] = rng.getrandbits(8)
    h.write_file(os.path.join(w.root, "flight", "flightdata.cat"), bytes(damaged))
    w.registered = []


# Names that no Windows folder can hold, and names that are not UTF-8: the tool never sees them.
INVISIBLE = [b"back\\slash", b"*", b"?", b"a:b", b"a<b", b"a>b", b'a"b', b"a|b", b"tab\tname",
             b"\x01", b"\x1f", b"caf\xe9"]


def folder_names(w):
    # Folder names that Windows would refuse to create, such as "...", "CON" or a trailing blank,
    # are registered like any other; names no Windows folder can hold are passed over.
    aircraft = os.fsencode(os.path.join(w.root, "Objects", "Aircraft"))
    for i, name in enumerate([b"...", b"trailing blank ", b" ", b"CON", b"-", b"n" * 250,
                              b"caf\xc3\xa9", b"[x]=y"] + INVISIBLE):
        path = os.path.join(aircraft, name)
        os.makedirs(path)
        h.write_file(os.path.join(path, name + b".ini"),
                     b"[AircraftData]\r\nAircraftDataFile=e.dat\r\n")
        h.write_file(os.path.join(path, b"e.dat"), sound_data(f"folder_{i}.wav"))
        if name not in INVISIBLE:
            w.registered.append(f"folder_{i}.wav".encode())


def folder_names_that_climb_out(w):
    # A folder whose name holds backslashes, as a Windows-made archive unpacked here can leave,
    # would read as a path that climbs out of the installation into the folders beside it: one
    # holding an empty data file named by its settings file, one without a settings file.
    victim = os.path.join(w.top, "victim")
    h.write_file(os.path.join(victim, "victim.ini"),
                 b"[AircraftData]\r\nAircraftDataFile=empty.dat\r\n")
    h.write_file(os.path.join(victim, "empty.dat"), b"")
    os.makedirs(os.path.join(w.top, "bare"))
    aircraft = os.fsencode(os.path.join(w.root, "Objects", "Aircraft"))
    for name in [b"x\\..\\..\\..\\..\\victim", b"y\\..\\..\\..\\..\\bare",
                 b"..\\..\\..\\victim"]:
        path = os.path.join(aircraft, name)
        os.makedirs(path)
        h.write_file(os.path.join(path, b"victim.ini"),
                     b"[AircraftData]\r\nAircraftDataFile=empty.dat\r\n")
        h.write_file(os.path.join(path, b"empty.dat"), b"")
    # A file among the folders is no aircraft.
    h.write_file(os.path.join(aircraft, b"readme.txt"), b"[AircraftData]\r\n")


def special_files(w):
    # Files that are no regular files must not stall the run: a named pipe, and links to the
    # system's endless devices.
    fifo = w.hostile("Pipe", "pipe.dat")
    os.mkfifo(os.path.join(fifo, "pipe.dat"))
    zero = w.hostile("Zero", "zero.dat")
    os.symlink("/dev/zero", os.path.join(zero, "zero.dat"))
    settings = w.aircraft("ZeroSettings")
    os.symlink("/dev/zero", os.path.join(settings, "ZeroSettings.ini"))
    pipe_settings = w.aircraft("PipeSettings")
    os.mkfifo(os.path.join(pipe_settings, "PipeSettings.ini"))
    w.may_go.add(os.path.join("Objects", "Aircraft", "Zero", "zero.dat"))


CASES = [
    ("names that climb out of the aircraft folder", climbing_names),
    ("drive letters, streams and rooted names", drives_and_roots),
    ("wildcards, folders and long names as data files", wildcards_and_folders),
    ("the empty sound list named as a data file", empty_sound_list_named),
    ("linked aircraft folders and data files", linked_folders),
    ("sound names with ], =, ; and 200,000 bytes", hostile_sound_names),
    ("50 MB aircraft data files", big_files),
    ("a sound list of 20,000 entries", huge_sound_list),
    ("hostile folder names", folder_names),
    ("folder names that climb out of the installation", folder_names_that_climb_out),
    ("named pipes and endless devices", special_files),
] + [(f"binary junk in every input file ({seed})", lambda w, s=seed: junk_everywhere(w, s))
     for seed in range(4)] + [
    (f"damaged catalog, no sound list ({seed})", lambda w, s=seed: junk_catalog_only(w, s))
    for seed in range(3)]


def check_run(checks, what, w, run, outside, installation, before_list):
    checks.equal(run.problems(), [], what)
    checks.equal(h.tree_differences(w.outside(), outside), [], f"{what}: beside the installation")
    after = h.snapshot(w.root)
    list_now = h.find_sound_list(w.root)
    relative_list = os.path.relpath(list_now, w.root) if list_now else None
    unchanged = lambda tree: {p: e for p, e in tree.items()
                              if p != relative_list and p not in w.may_go}
    checks.equal(h.tree_differences(unchanged(after), unchanged(installation)), [],
                 f"{what}: installation")
    data = h.read_file(list_now) if list_now else b""
    document, _ = h.read_settings(data)
    registered = w.registered
    if before_list is not None:
        before, whole = h.read_settings(before_list)
        checks.equal(h.lost_entries(before, document), {}, f"{what}: entries lost")
        if not whole:
            # A sound list that does not read to its end is never rewritten.
            checks.expect(data == before_list, f"{what}: a damaged sound list changed")
            registered = []
    values = set(h.sound_list_entries(document).values())
    for sound in registered:
        checks.expect(sound in values, f"{what}: {sound[:40]!r} not registered")
    for (section, key), value in w.tuned.items():
        checks.equal(document.get(section, key), value, f"{what}: {section!r} {key!r}")
    print(f"{what}: {run.seconds:.1f} s, sound list of {len(data)} bytes")


def main():
    exe = h.program()
    checks = h.Checks()
    tried = hostile = 0
    with h.Scratch() as scratch:
        for what, lay_out in CASES:
            w = World(scratch, exe)
            lay_out(w)
            hostile += len(os.listdir(os.path.join(w.root, "Objects", "Aircraft"))) - len(CLEAN)
            outside = w.outside()
            list_path = h.find_sound_list(w.root)
            before_list = h.read_file(list_path) if list_path else None
            installation = h.snapshot(w.root)

            # The second run reads what the first one wrote.
            for attempt in ("first run", "second run"):
                run = h.run_program(w.root, timeout=60)
                tried += attempt == "first run"
                check_run(checks, f"{what}, {attempt}", w, run, outside, installation, before_list)
        h.remove_tree(scratch.join("world"))
    print(f"hostile installations run: {tried}, with {hostile} hostile aircraft folders")
    checks.finish()


if __name__ == "__main__":
    main()
