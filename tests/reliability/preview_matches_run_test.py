"""The preview is the run without its writes: on seeded installations laid out so that the run meets
its own files, `-n -v` prints exactly what `-y -v` prints, and changes nothing (every entry's
bytes, time and inode stay). The installations mix aircraft whose files are the sound list by
path, by letter case and by link; empty data files, one of them shared by two folders; missing
settings files; folders that name each other's files; linked folders; and a sound list that holds
aircraft sections, is empty, or is missing with or without a catalog to restore it from. Each kind
of aircraft and of list comes in turn, with a few random others beside it: some installations hold
a single aircraft."""

import difflib
import os
import random

import harness as h

INSTALLATIONS = int(os.environ.get("SOUNDSETUP_INSTALLATIONS", "300"))
STOCK = [("SoundList", [("SoundFile001", "stock_wind.wav"), ("SoundFile002", "stock_gun.wav")]),
         ("stock_gun.wav", [("Priority", "HIGH")])]


class Installation:
    """One installation being laid out, and what its aircraft may refer to."""

    def __init__(self, rng, root):
        self.rng = rng
        self.root = root
        self.flight = rng.choice(["flight", "Flight", "FLIGHT"])
        self.aircraft = os.path.join(root, rng.choice(["Objects/Aircraft", "objects/AIRCRAFT"]))
        os.makedirs(os.path.join(root, self.flight))
        os.makedirs(self.aircraft)
        self.list_name = rng.choice(["soundlist.ini", "SoundList.ini", "SOUNDLIST.INI"])
        self.folders = []  # real aircraft folders: (name, its data file's name or None)
        self.taken = set()
        self.pool = ["stock_gun.wav", "stock_wind.wav"]

    def name(self, wanted=None):
        """A folder name no other folder has in any letter case."""
        rng = self.rng
        while wanted is None or wanted.lower() in self.taken:
            wanted = "".join(rng.choice("abcdefghAB") for _ in range(rng.randint(1, 3)))
            wanted = rng.choice([wanted, wanted.upper(), wanted.capitalize()])
        self.taken.add(wanted.lower())
        return wanted

    def sounds(self):
        rng = self.rng
        pick = lambda: rng.choice(self.pool) if rng.random() < 0.4 else \
            "s%d.wav" % rng.randrange(1000)
        entries = [("EngineSoundName", pick())]
        if rng.random() < 0.8:
            entries.append(("AfterburnerSoundName", pick()))
        self.pool += [value for _, value in entries]
        return entries

    def data(self):
        return h.settings_text([("Flight", [("Mass", "9000")]), ("Sound", self.sounds())])

    def list_path(self, climb=True):
        """The list as an aircraft folder's data file names it: from an aircraft folder, a path
        that climbs to it; from the flight folder (climb False), its name. Letter case and
        separators as they come."""
        rng = self.rng
        name = rng.choice([self.list_name, self.list_name.upper(), "SoundList.ini"])
        if not climb:
            return name
        flight = rng.choice([self.flight, self.flight.upper(), self.flight.lower()])
        return rng.choice(["\\", "/"]).join(["..", "..", "..", flight, name])

    def folder(self, name, data_name=None, data=None, settings=True):
        """A real aircraft folder; settings False: no settings file."""
        path = os.path.join(self.aircraft, name)
        os.makedirs(path)
        if settings:
            h.write_file(os.path.join(path, name + ".ini"), naming(data_name))
        if data is not None:
            h.write_file(os.path.join(path, data_name), data)
        self.folders.append((name, data_name))
        return path

    def other(self):
        return self.rng.choice(self.folders) if self.folders else None


def naming(data_name):
    return h.settings_text([("AircraftData", [("AircraftDataFile", data_name)])])


# ---- The aircraft: each kind lays out one or two folders -----------------------------------------


def plain(inst):
    name = inst.name()
    inst.folder(name, name.lower() + ".dat", inst.data())


def data_is_list_by_path(inst):
    inst.folder(inst.name(), inst.list_path())


def data_is_list_by_link(inst):
    name = inst.name()
    path = inst.folder(name, name + ".dat")
    # The link names the list in one letter case; the kernel follows it in that case only.
    os.symlink(f"../../../{inst.flight}/{inst.rng.choice([inst.list_name, 'soundlist.ini'])}",
               os.path.join(path, name + ".dat"))


def folder_linked_to_flight(inst):
    rng = inst.rng
    name = inst.name("soundlist" if "soundlist" not in inst.taken and rng.random() < 0.5 else None)
    os.symlink(f"../../{inst.flight}", os.path.join(inst.aircraft, name))
    if name == "soundlist":
        return  # its settings file is the list
    flight = os.path.join(inst.root, inst.flight)
    choice = rng.random()
    if choice < 0.5:
        data_name = inst.list_path(climb=False)  # inside the folder: an empty list is deleted
    elif choice < 0.8:
        data_name = "plane.dat"
        h.write_file(os.path.join(flight, data_name), inst.data())
    else:
        data_name = f"..\\{name}\\{inst.list_name}"  # back in through the link
    if rng.random() < 0.8:
        h.write_file(os.path.join(flight, name + ".ini"), naming(data_name))


def empty_data(inst):
    name = inst.name()
    inst.folder(name, rng_case(inst.rng, name + ".dat"), b"")


def empty_data_shared(inst):
    rng = inst.rng
    first, second = inst.name(), inst.name()
    path = inst.folder(first, first.lower() + ".dat", b"")
    shared = os.path.join(path, first.lower() + ".dat")
    how = rng.choice(["symbolic link", "hard link", "named", "folder link"])
    if how == "folder link":
        os.symlink(first, os.path.join(inst.aircraft, second))
        h.write_file(os.path.join(path, second + ".ini"), naming(first.lower() + ".dat"))
        return
    data_name = f"..\\{first}\\{first.lower()}.dat" if how == "named" else second + ".dat"
    other = inst.folder(second, data_name)
    if how == "symbolic link":
        os.symlink(f"../{first}/{first.lower()}.dat", os.path.join(other, data_name))
    elif how == "hard link":
        os.link(shared, os.path.join(other, data_name))


def missing_settings(inst):
    name = inst.name()
    inst.folder(name, name.lower() + ".dat", inst.data() if inst.rng.random() < 0.7 else None,
                settings=False)


def names_another_folders_file(inst):
    rng = inst.rng
    other = inst.other()
    name = inst.name()
    if other is None or rng.random() < 0.3:
        # Its own settings file as its data file, with sounds in it.
        path = inst.folder(name, settings=False)
        h.write_file(os.path.join(path, name + ".ini"),
                     h.settings_text([("AircraftData", [("AircraftDataFile", name + ".ini")]),
                                      ("Sound", inst.sounds())]))
        return
    target = rng.choice([other[0] + ".ini", other[1] or "none.dat"])
    inst.folder(name, rng_case(rng, f"..\\{other[0]}\\{target}"))


def linked_folder(inst):
    other = inst.other()
    if other is None:
        return plain(inst)
    name = inst.name()
    os.symlink(other[0], os.path.join(inst.aircraft, name))
    if inst.rng.random() < 0.6:  # else created in the folder it links to
        h.write_file(os.path.join(inst.aircraft, other[0], name + ".ini"),
                     naming(inst.rng.choice([other[1] or "none.dat", other[0] + ".ini"])))


def rng_case(rng, text):
    return rng.choice([text, text.upper(), text.lower()])


AIRCRAFT_KINDS = [plain, data_is_list_by_path, data_is_list_by_link, folder_linked_to_flight,
                  empty_data, empty_data_shared, missing_settings, names_another_folders_file,
                  linked_folder]


# ---- The sound list ------------------------------------------------------------------------------


def stock_list(inst):
    h.write_file(os.path.join(inst.root, inst.flight, inst.list_name), h.settings_text(STOCK))


def list_with_aircraft_sections(inst):
    # Read as a settings file (through a folder linked to flight) or as a data file.
    sections = STOCK + [("AircraftData", [("AircraftDataFile",
                                           inst.rng.choice(["soundlist.ini", "plane.dat"]))]),
                        ("Sound", inst.sounds())]
    h.write_file(os.path.join(inst.root, inst.flight, inst.list_name), h.settings_text(sections))


def empty_list(inst):
    h.write_file(os.path.join(inst.root, inst.flight, inst.list_name), b"")


def missing_list(inst):
    pass  # restored from the catalog when there is one


LIST_KINDS = [stock_list, list_with_aircraft_sections, empty_list, missing_list]


def lay_out(seed, root, catalog):
    """Lays out the installation of a seed: the seed picks its list's kind and one kind of
    aircraft in turn (seeds run consecutively), its random source the rest. Returns its kinds."""
    rng = random.Random(seed)
    inst = Installation(rng, root)
    sound_list = LIST_KINDS[seed % len(LIST_KINDS)]
    sound_list(inst)
    if sound_list is not missing_list or rng.random() < 0.7:
        h.write_file(os.path.join(root, inst.flight, "flightdata.cat"), catalog)
    kinds = [AIRCRAFT_KINDS[seed % len(AIRCRAFT_KINDS)]]
    kinds += [rng.choice(AIRCRAFT_KINDS) for _ in range(rng.choice([0, 1, 2, 3, 5, 8]))]
    rng.shuffle(kinds)
    for kind in kinds:
        kind(inst)
    return [("list", sound_list.__name__)] + [("aircraft", kind.__name__) for kind in set(kinds)]


def main():
    exe = h.program()
    base = h.seed_from_environment(0x5EED0034)
    checks = h.Checks()
    catalog = h.catalog([("Theater.ini", b"[Theater]\r\n"),
                         ("SoundList.ini", h.settings_text(STOCK))])
    differing = changed = 0
    by_kind = {}  # kind -> [installations holding it, of which -n printed otherwise]
    with h.Scratch() as scratch:
        root = scratch.join("game")
        for number in range(INSTALLATIONS):
            seed = base + number
            h.remove_tree(root)
            kinds = lay_out(seed, root, catalog)
            what = f"installation {number} (SOUNDSETUP_SEED={seed:#x} SOUNDSETUP_INSTALLATIONS=1)"
            before = h.snapshot(root, times=True)
            preview = h.run_command([exe, "-n", "-v", "-C", root], root, timeout=60)
            ended = lambda run, how: checks.expect(
                not run.timed_out and run.returncode == 0 and
                not h.SANITIZER_REPORT.search(run.stderr),
                f"{what}: {how} ended with {run.returncode}: {run.stderr[-500:]!r}")
            ended(preview, "-n")
            after_preview = h.snapshot(root, times=True)
            checks.equal(h.tree_differences(after_preview, before), [],
                         f"{what}: what -n changed")
            run = h.run_command([exe, "-y", "-v", "-C", root], root, timeout=60)
            ended(run, "-y")
            changed += h.snapshot(root, times=True) != before
            for kind in kinds:
                counts = by_kind.setdefault(kind, [0, 0])
                counts[0] += 1
                counts[1] += preview.stdout != run.stdout
            if preview.stdout != run.stdout:
                differing += 1
                diff = difflib.unified_diff(preview.stdout.decode("latin-1").splitlines(),
                                            run.stdout.decode("latin-1").splitlines(),
                                            "-n -v", "-y -v", lineterm="", n=1)
                checks.fail(f"{what}: -n -v and -y -v print differently:\n" +
                            "\n".join(list(diff)[:30]))
        h.remove_tree(root)
    print(f"installations: {INSTALLATIONS}, the run changed {changed}; -n -v printed otherwise "
          f"than -y -v on {differing}; by kind, holding it / printed otherwise: " +
          ", ".join(f"{kind} {name} {a}/{b}" for (kind, name), (a, b) in sorted(by_kind.items())))
    checks.finish()


if __name__ == "__main__":
    main()
