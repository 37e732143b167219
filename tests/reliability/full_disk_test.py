"""A disk that fills up during the run: the sound list and the restored SOUNDLIST.INI are whole
files at every moment (the run writes once, at its end; when that does not fit, it leaves the list
as it was before the run, missing for a list that was to be restored), no temporary file stays behind, nothing else changes and the run still ends with exit code 0.

The installation lies on a small tmpfs of its own, filled to the free space each case wants, so
this test needs root (it is skipped otherwise)."""

import os
import subprocess

import harness as h

PAGE = 4096
AIRCRAFT = 60


def pages(size):
    return (size + PAGE - 1) // PAGE


def fleet():
    # Every aircraft adds two new sounds.
    return [h.Aircraft(f"AC{i:03d}", f"ac{i:03d}.dat",
                       h.settings_text([("Sound", [("EngineSoundName", f"ac{i:03d}_engine.wav"),
                                                   ("AfterburnerSoundName",
                                                    f"ac{i:03d}_burner.wav")])]))
            for i in range(AIRCRAFT)]


def stock_list():
    names = [f"stock_{i:03d}.wav" for i in range(150)]
    listed = [(f"SoundFile{i + 1:03d}", name) for i, name in enumerate(names)]
    return h.settings_text([("SoundList", listed)] + [(n, [("Priority", "HIGH")]) for n in names])


class Disk:
    """A tmpfs mounted on a folder of the scratch space, unmounted on exit."""

    def __init__(self, mount_point, size):
        self.path = mount_point
        os.makedirs(mount_point, exist_ok=True)
        result = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size},mode=755", "tmpfs",
                                 mount_point], capture_output=True, text=True, timeout=30)
        self.mounted = result.returncode == 0
        self.error = result.stderr.strip()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.mounted:
            subprocess.run(["umount", self.path], timeout=30)

    def free(self):
        info = os.statvfs(self.path)
        return info.f_bavail * info.f_frsize


def fill_to(disk, free):
    """Leaves free bytes (a whole number of pages) on the disk with a ballast file."""
    ballast = disk.free() - free
    assert ballast >= 0, f"the disk has {disk.free()} bytes free, fewer than {free}"
    h.write_file(os.path.join(disk.path, "ballast"), b"\0" * ballast)
    assert disk.free() == free, f"free space {disk.free()} instead of {free}"


def main():
    exe = h.program()
    if os.geteuid() != 0:
        h.skip("mounting the small disk needs root")
    checks = h.Checks()
    stock = stock_list()
    aircraft = fleet()
    from_stock = h.sound_list_states(stock, aircraft)
    # When the restore does not fit, the list starts empty.
    from_empty = h.sound_list_states(b"", aircraft)
    sizes = [len(state) for state in from_stock]
    member = len(stock)
    catalog = h.catalog([("Theater.ini", b"[Theater]\r\nName=Balkans\r\n"),
                         ("SoundList.ini", stock)])
    # Room for the run's one save: the whole new list, beside the old one until it replaces it.
    final_save = PAGE * pages(sizes[-1])

    # (what, aircraft laid out, sound list present, free bytes after laying out, aircraft that the
    #  list holds afterwards: all or none of them, None for either)
    cases = [
        ("restore only, no room at all", False, False, 0, None),
        ("restore only, one page short", False, False, PAGE * (pages(member) - 1), None),
        ("restore only, just room", False, False, PAGE * pages(member), None),
        ("list present, no room for any save", True, True, 0, 0),
        ("list present, one page short of the save", True, True, final_save - PAGE, 0),
        ("list present, just room for the save", True, True, final_save, AIRCRAFT),
        ("restored, then no room for the save", True, False, PAGE * pages(member), 0),
        ("restore does not fit, the empty list fills", True, False, PAGE * (pages(member) - 1),
         None),
    ]
    tried = 0
    program_room = PAGE * pages(os.path.getsize(exe))
    flight = os.path.join("game", "flight")
    is_list = lambda path: (os.path.dirname(path) == flight and
                            os.path.basename(path).lower() == "soundlist.ini")
    with h.Scratch() as scratch:
        for what, with_aircraft, present, free, expected in cases:
            size = program_room + PAGE * (pages(len(catalog)) + pages(member) + 2 * AIRCRAFT +
                                          300) + free
            with Disk(scratch.join("disk"), size) as disk:
                if not disk.mounted:
                    h.skip(f"cannot mount a tmpfs here: {disk.error}")
                root = os.path.join(disk.path, "game")
                h.install_program(root, exe)
                h.write_file(os.path.join(root, "flight", "flightdata.cat"), catalog)
                if present:
                    h.write_file(os.path.join(root, "flight", "soundlist.ini"), stock)
                for plane in aircraft if with_aircraft else []:
                    plane.lay_out(root)
                fill_to(disk, free)
                before = h.snapshot(disk.path)

                run = h.run_program(root)
                tried += 1
                checks.equal(run.problems(), [], what)
                after = h.snapshot(disk.path)
            lists = [p for p in after if is_list(p)]
            leftovers = [p for p in after if h.TEMPORARY_NAME.match(os.path.basename(p))]
            checks.equal(leftovers, [], f"{what}: temporary files left")
            checks.expect(len(lists) <= 1, f"{what}: sound lists {lists}")
            others = lambda tree: {p: e for p, e in tree.items() if not is_list(p)}
            checks.equal(h.tree_differences(others(after), others(before)), [],
                         f"{what}: other files")
            data = after[lists[0]][2] if lists else None

            if not with_aircraft:
                # The restored file is the catalog's sound list, whole, or it is not there.
                checks.expect(data in (None, stock),
                              f"{what}: restored SOUNDLIST.INI of {len(data or b'')} bytes "
                              f"instead of {member}")
                checks.expect((data is None) == (free < PAGE * pages(member)),
                              f"{what}: restored although it does not fit, or not although it "
                              f"does")
                continue
            states = from_stock if present or data in from_stock else from_empty
            if data is None and not present:
                # The run's one write did not fit: no list, as before the run.
                print(f"{what}: no list, as before the run")
                checks.expect(expected in (None, 0), f"{what}: no list")
                continue
            if checks.expect(data in states,
                             f"{what}: sound list of {len(data or b'')} bytes is no whole state"):
                done = states.index(data)
                print(f"{what}: the list holds {done} of {AIRCRAFT} aircraft")
                checks.expect(done in (0, AIRCRAFT), f"{what}: the list holds {done} aircraft, "
                                                     f"not all or none")
                if expected is not None:
                    checks.equal(done, expected, f"{what}: aircraft in the list")
    print(f"full-disk cases run: {tried}")
    checks.finish()


if __name__ == "__main__":
    main()
