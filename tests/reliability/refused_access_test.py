"""Access refused to the game's files, as a player without the rights meets it: the program, run
as an unprivileged user, changes no file it may not change, leaves the aircraft it cannot read
alone, goes on with the next one and ends with exit code 0.

Run as root, the program runs as the user nobody (through setpriv or runuser); the test is skipped
where that cannot be done."""

import os
import pwd

import harness as h

NOBODY = "nobody"


def stock_list():
    return h.settings_text([("SoundList", [("SoundFile001", "stock_wind.wav"),
                                           ("SoundFile002", "stock_gun.wav")]),
                            ("stock_gun.wav", [("Priority", "HIGH"), ("Looped", "FALSE")])])


def fleet():
    def plane(folder, engine, afterburner):
        return h.Aircraft(folder, folder.lower() + ".dat",
                          h.settings_text([("Sound", [("EngineSoundName", engine),
                                                      ("AfterburnerSoundName", afterburner)])]))

    return [plane("A10", "a10_engine.wav", "a10_engine.wav"),
            plane("F15", "f15_engine.wav", "f15_burner.wav"),
            plane("F16", "f16_engine.wav", "f16_burner.wav"),
            plane("MiG29", "mig29_engine.wav", "stock_gun.wav"),
            plane("Su27", "su27_engine.wav", "su27_burner.wav"),
            h.Aircraft("Tornado", "tornado.dat", b"")]


def aircraft_path(root, *parts):
    return os.path.join(root, "Objects", "Aircraft", *parts)


# Each case: what, the restriction (given the installation root), whether the sound list is laid
# out (else the catalog holds it), whether the sound list may change, and the aircraft left alone.
ALL = ("A10", "F15", "F16", "MiG29", "Su27", "Tornado")
CASES = [
    ("read-only sound list", lambda r: os.chmod(os.path.join(r, "flight", "soundlist.ini"), 0o444),
     True, False, ()),
    ("sound list of another user, folder writable",
     lambda r: os.chown(os.path.join(r, "flight", "soundlist.ini"), 0, 0), True, False, ()),
    ("unreadable sound list", lambda r: os.chmod(os.path.join(r, "flight", "soundlist.ini"), 0),
     True, False, ()),
    ("read-only flight folder", lambda r: os.chmod(os.path.join(r, "flight"), 0o555), True, False,
     ()),
    ("read-only flight folder, no sound list", lambda r: os.chmod(os.path.join(r, "flight"), 0o555),
     False, False, ()),
    ("unreadable catalog, no sound list",
     lambda r: os.chmod(os.path.join(r, "flight", "flightdata.cat"), 0), False, True, ()),
    ("read-only empty data file",
     lambda r: os.chmod(aircraft_path(r, "Tornado", "tornado.dat"), 0o444), True, True,
     ("Tornado",)),
    ("unreadable data file", lambda r: os.chmod(aircraft_path(r, "F15", "f15.dat"), 0), True, True,
     ("F15",)),
    ("unreadable empty data file",
     lambda r: os.chmod(aircraft_path(r, "Tornado", "tornado.dat"), 0), True, True, ("Tornado",)),
    ("unreadable settings file", lambda r: os.chmod(aircraft_path(r, "F16", "F16.ini"), 0), True,
     True, ("F16",)),
    ("unreadable aircraft folder", lambda r: os.chmod(aircraft_path(r, "MiG29"), 0), True, True,
     ("MiG29",)),
    ("read-only aircraft folder with its empty data file",
     lambda r: os.chmod(aircraft_path(r, "Tornado"), 0o555), True, True, ("Tornado",)),
    ("read-only aircraft folder without its settings file",
     lambda r: (os.unlink(aircraft_path(r, "Su27", "Su27.ini")),
                os.chmod(aircraft_path(r, "Su27"), 0o555)), True, True, ("Su27",)),
    ("unreadable aircraft list", lambda r: os.chmod(os.path.join(r, "Objects", "Aircraft"), 0),
     True, False, ALL),
]

# A file without any write permission bit is read-only for the program whoever runs it, the
# installation's owner and root included: these cases run as the test's own user too.
READ_ONLY = ("read-only sound list", "read-only empty data file")


def chown_tree(root, uid, gid):
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            os.lchown(os.path.join(folder, name), uid, gid)
    os.chown(root, uid, gid)


def run_cases(exe, scratch, cases, prefix, checks):
    """Runs each case on a fresh installation; with a prefix, as the user nobody, who owns the
    installation. Returns the number of cases tried."""
    stock = stock_list()
    aircraft = fleet()
    tried = 0
    for what, restrict, present, list_changes, alone in cases:
        root = scratch.join("game")
        h.remove_tree(root)
        h.install_program(root, exe)
        h.write_file(os.path.join(root, "flight", "flightdata.cat"),
                     h.catalog([("SoundList.ini", stock)]))
        if present:
            h.write_file(os.path.join(root, "flight", "soundlist.ini"), stock)
        for plane in aircraft:
            plane.lay_out(root)
        if prefix:
            user = pwd.getpwnam(NOBODY)
            chown_tree(root, user.pw_uid, user.pw_gid)
        try:
            restrict(root)
        except PermissionError:
            print(f"{what}: cannot be arranged by this user, not tried")
            continue
        before = h.snapshot(root)

        run = h.run_program(root, prefix=prefix)
        tried += 1
        checks.equal(run.problems(), [], what)
        after = h.snapshot(root)

        # What the run may change: the sound list, and the empty data file of an aircraft that it
        # does not leave alone. A sound list that is there is updated in place; a missing one that
        # the catalog cannot restore is started empty.
        expected = dict(before)
        if "Tornado" not in alone:
            del expected[os.path.join("Objects", "Aircraft", "Tornado", "tornado.dat")]
        if list_changes:
            list_path = os.path.join("flight", "soundlist.ini")
            states = h.sound_list_states(stock if present else b"", aircraft, set(alone))
            mode = before[list_path][1] if present else 0o666 & ~_umask()
            expected[list_path] = ("file", mode, states[-1], None)
        checks.equal(h.tree_differences(after, expected), [], what)
        for path in set(after) & set(expected):
            if after[path] != expected[path] and after[path][0] == "file":
                data = after[path][2]
                checks.fail(f"{what}: {path} holds {len(data)} bytes: {data[:200]!r}")
        print(f"{what}: sound list {'updated' if list_changes else 'kept'}, left alone: "
              f"{', '.join(alone) or 'none'}")
    return tried


def main():
    exe = h.program()
    prefix = h.unprivileged_prefix()
    if prefix is None:
        h.skip("cannot run the program as an unprivileged user here (setpriv or runuser to nobody)")
    checks = h.Checks()
    with h.Scratch() as scratch:
        tried = run_cases(exe, scratch, CASES, prefix, checks)
        print(f"refused-access cases: {tried}, as user {'nobody' if prefix else os.getuid()}")
        if prefix:
            own = [case for case in CASES if case[0] in READ_ONLY]
            tried = run_cases(exe, scratch, own, (), checks)
            print(f"read-only cases as user {os.getuid()}: {tried}")
    checks.finish()


def _umask():
    mask = os.umask(0)
    os.umask(mask)
    return mask


if __name__ == "__main__":
    main()
