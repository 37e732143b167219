"""Files far larger than any the game has, under a limit on the program's address space: a data file
or a catalog member too large for the memory left is a read error of that file alone. The run goes
on with the next aircraft and ends with its closing message and exit code 0; a large data file that
does fit is read with about its own size of memory and registered.

A data file of lines that end in lone CRs, as an old editor may save one, is read in one pass: the
end of each line is found without a search to the end of the file, so that the run ends.

The large files are sparse, so they take no room on the disk. A build with the address sanitizer cannot
run under a tight address-space limit, so there the test is skipped."""

import os
import resource
import struct
import sys

import harness as h

MB = 1024 * 1024
LIMIT = 300 * MB


def limited():
    """A command prefix that runs the program with its address space limited to LIMIT."""
    code = ("import os, resource, sys; "
            f"resource.setrlimit(resource.RLIMIT_AS, ({LIMIT}, {LIMIT})); "
            "os.execv(sys.argv[1], sys.argv[1:])")
    return [sys.executable, "-c", code]


def sparse_file(path, head, size, tail=b""):
    """head, then NUL bytes (a hole) up to size - len(tail), then tail."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(head)
        f.truncate(size - len(tail))
        f.seek(size - len(tail))
        f.write(tail)


def sound_data(engine, afterburner):
    return h.settings_text([("Sound", [("EngineSoundName", engine),
                                       ("AfterburnerSoundName", afterburner)])])


def stock_list():
    return h.settings_text([("SoundList", [("SoundFile001", "stock_wind.wav")]),
                            ("stock_wind.wav", [("Priority", "HIGH")])])


def listed_sounds(root):
    path = h.find_sound_list(root)
    if path is None:
        return None
    document, _ = h.read_settings(h.read_file(path))
    return sorted(h.sound_list_entries(document).values())


def lay_out_aircraft(root, folder, data_name):
    h.Aircraft(folder, data_name, None).lay_out(root)
    return os.path.join(root, "Objects", "Aircraft", folder, data_name)


def main():
    exe = h.program()
    if h.sanitized(exe):
        h.skip("the address sanitizer does not run under an address-space limit")
    checks = h.Checks()

    # (what, data files by aircraft as (size, sounds at the start, sounds at the end), stock list
    #  laid out (else a catalog member of catalog_size restores it), sounds listed afterwards)
    cases = [
        ("a data file larger than the memory left is skipped, the next aircraft registered",
         [("A01", 400 * MB, ("huge_engine.wav", "huge_burner.wav"), None),
          ("A02", None, ("a02_engine.wav", "a02_burner.wav"), None)],
         None, [b"a02_burner.wav", b"a02_engine.wav", b"stock_wind.wav"]),
        ("a data file of half the limit is read with about its own size and registered",
         [("A01", 150 * MB, None, ("late_engine.wav", "late_burner.wav")),
          ("A02", None, ("a02_engine.wav", "a02_burner.wav"), None)],
         None, [b"a02_burner.wav", b"a02_engine.wav", b"late_burner.wav", b"late_engine.wav",
                b"stock_wind.wav"]),
        ("a catalog member larger than the memory left is not restored; the run goes on",
         [("A02", None, ("a02_engine.wav", "a02_burner.wav"), None)],
         400 * MB, [b"a02_burner.wav", b"a02_engine.wav"]),
    ]
    with h.Scratch() as scratch:
        for index, (what, aircraft, catalog_size, expected) in enumerate(cases):
            root = scratch.join(f"case{index}")
            os.makedirs(os.path.join(root, "flight"))
            h.install_program(root, exe)
            if catalog_size is None:
                h.write_file(os.path.join(root, "flight", "soundlist.ini"), stock_list())
            else:
                name = b"soundlist.ini\0"
                offset = 28 + 8 + len(name)
                head = b"\0" * 16 + struct.pack("<iII", 1, 0, 0) + struct.pack(
                    "<II", offset, len(name)) + name + stock_list()
                sparse_file(os.path.join(root, "flight", "flightdata.cat"), head, catalog_size)
            for folder, size, head_sounds, tail_sounds in aircraft:
                path = lay_out_aircraft(root, folder, folder.lower() + ".dat")
                if size is None:
                    h.write_file(path, sound_data(*head_sounds))
                    continue
                head = sound_data(*head_sounds) if head_sounds else b"[Sound]\r\n"
                tail = b"\r\n" + sound_data(*tail_sounds) if tail_sounds else b""
                sparse_file(path, head, size, tail)
            run = h.run_program(root, timeout=240, prefix=limited())
            for problem in run.problems():
                checks.fail(f"{what}: {problem}")
            checks.equal(listed_sounds(root), expected, f"{what}: sounds listed")
            h.remove_tree(root)

        what = "a data file of 16 MB whose lines end in lone CRs is read and registered"
        root = scratch.join("lone_cr")
        os.makedirs(os.path.join(root, "flight"))
        h.install_program(root, exe)
        h.write_file(os.path.join(root, "flight", "soundlist.ini"), stock_list())
        path = lay_out_aircraft(root, "A01", "a01.dat")
        # Each lone CR swallows the byte after it; the last one swallows a CR LF.
        h.write_file(path, b"[Sound]\r" + b"Key=Value\r" * (1600 * 1000) + b"\r\n" +
                     b"EngineSoundName=cr_engine.wav\r\nAfterburnerSoundName=cr_burner.wav\r\n")
        run = h.run_program(root, timeout=240, prefix=limited())
        for problem in run.problems():
            checks.fail(f"{what}: {problem}")
        checks.equal(listed_sounds(root), [b"cr_burner.wav", b"cr_engine.wav", b"stock_wind.wav"],
                     f"{what}: sounds listed")
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
