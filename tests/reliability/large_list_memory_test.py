"""A sound list far larger than the game's own (40 MB and more, as years of add-ons leave it) is
registered into within twice its size in memory: the peak resident size of a run with -y, which
loads the list, registers a few aircraft into it and saves it, stays at or below twice the size
of the list.

A build with the address sanitizer takes far more memory by design, so there the test is
skipped."""

import os
import subprocess
import sys

import harness as h

# Sounds of the list: a SoundList entry each and a section of the ten parameters, as runs leave
# them; 200,000 of them make a list of about 46 MB.
SOUNDS = 200_000
AIRCRAFT = 3


def write_list(path):
    """The list, written a piece at a time so that this process stays small: the child's peak
    counts from its fork, before it runs the program."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    names = [b"Stock_%06d.wav" % i for i in range(1, SOUNDS + 1)]
    defaults = b"".join(key + b"=" + value + b"\r\n" for key, value in h.SOUND_DEFAULTS)
    with open(path, "wb") as f:
        f.write(b"[SoundList]\r\n")
        f.write(b"".join(b"SoundFile%03d=%s\r\n" % (i, name) for i, name in enumerate(names, 1)))
        f.write(b"\r\n")
        for start in range(0, SOUNDS, 10_000):
            f.write(b"".join(b"[" + name + b"]\r\n" + defaults + b"\r\n"
                             for name in names[start:start + 10_000]))
    return os.path.getsize(path)


def run_measured(exe, root):
    """Runs the program with -y on root; its exit code, standard error and peak resident size in
    bytes."""
    process = subprocess.Popen([exe, "-y", "-C", root], stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    # Read before waiting, so that a full pipe cannot stop the program; then the resource use of
    # this child alone, not that of every child this process ever had.
    stderr = process.stderr.read()
    process.stderr.close()
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    return process.returncode, stderr, usage.ru_maxrss * 1024


def main():
    exe = h.program()
    if h.sanitized(exe):
        h.skip("the address sanitizer takes memory of its own")
    checks = h.Checks()
    with h.Scratch() as scratch:
        root = scratch.join("install")
        size = write_list(os.path.join(root, "flight", "soundlist.ini"))
        new_sounds = []
        for i in range(1, AIRCRAFT + 1):
            sounds = (f"new{i}_engine.wav", f"new{i}_burner.wav")
            new_sounds += [s.encode() for s in sounds]
            h.Aircraft(f"A{i:02}", f"a{i:02}.dat", h.settings_text(
                [("Sound", [("EngineSoundName", sounds[0]),
                            ("AfterburnerSoundName", sounds[1])])])).lay_out(root)

        code, stderr, peak = run_measured(exe, root)
        checks.equal(code, 0, f"exit code (standard error: {stderr[-500:]!r})")
        checks.expect(size >= 40 * 1024 * 1024, f"the list is of 40 MB or more ({size} bytes)")
        print(f"list {size / 1e6:.1f} MB, peak resident {peak / 1e6:.1f} MB: "
              f"{peak / size:.2f} times the list")
        checks.expect(peak <= 2 * size,
                      f"peak resident {peak} bytes is more than twice the list's {size} bytes")

        # The run did its job: the new sounds are listed after the stock ones.
        listed = h.read_file(h.find_sound_list(root))
        for number, sound in enumerate(new_sounds, SOUNDS + 1):
            checks.expect(b"\r\nSoundFile%03d=%s\r\n" % (number, sound) in listed,
                          f"{sound.decode()} listed as SoundFile{number}")
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
