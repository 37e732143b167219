"""A program whose own path the system cannot tell: it lies in a folder whose path is longer than
the 4 KiB that Linux reports for a running program, and is started from the folder of another
installation, as a player's shell may stand in one. No installation is known then: the question
and the closing message show as usual, the run ends with exit code 0, and the installation in the
working folder (a missing sound list the catalog could restore, aircraft to register, an empty
data file) stays exactly as it was."""

import os

import harness as h

# Twenty folders of 250 bytes: about 5 KiB of path.
DEPTH = 20
FOLDER = "d" * 250


def lay_deep_program(top, exe):
    """Copies the program into a folder about 5 KiB below top (reached one step at a time, as no
    call takes such a path whole) and returns a descriptor open on the copy for reading."""
    folder = os.open(top, os.O_RDONLY | os.O_DIRECTORY)
    for _ in range(DEPTH):
        os.mkdir(FOLDER, dir_fd=folder)
        deeper = os.open(FOLDER, os.O_RDONLY | os.O_DIRECTORY, dir_fd=folder)
        os.close(folder)
        folder = deeper
    copy = os.open(h.PROGRAM_NAME, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o755, dir_fd=folder)
    os.write(copy, h.read_file(exe))
    os.close(copy)
    program = os.open(h.PROGRAM_NAME, os.O_RDONLY, dir_fd=folder)
    os.close(folder)
    return program


def main():
    exe = h.program()
    checks = h.Checks()
    with h.Scratch() as scratch:
        other = scratch.join("other")
        stock = h.settings_text([("SoundList", [("SoundFile001", "stock_wind.wav")])])
        h.write_file(os.path.join(other, "flight", "flightdata.cat"),
                     h.catalog([("SoundList.ini", stock)]))
        h.Aircraft("F16", "f16.dat", h.settings_text(
            [("Sound", [("EngineSoundName", "f16_engine.wav"),
                        ("AfterburnerSoundName", "f16_burner.wav")])])).lay_out(other)
        h.Aircraft("Tornado", "tornado.dat", b"").lay_out(other)
        before = h.snapshot(other)

        program = lay_deep_program(scratch.path, exe)
        try:
            # Started through its descriptor, the program's path is the deep one all the same.
            run = h.run_command([f"/proc/self/fd/{program}"], other, pass_fds=(program,))
        finally:
            os.close(program)
        checks.equal(run.problems(), [], "run without an installation root")
        if b"You are about to modify the file" not in run.stdout:
            checks.fail(f"no question shown: {run.stdout[:300]!r}")
        checks.equal(h.tree_differences(h.snapshot(other), before), [],
                     "the working folder's installation")
        print(f"program {DEPTH * (len(FOLDER) + 1)} bytes deep, exit code {run.returncode}")
    checks.finish()


if __name__ == "__main__":
    main()
