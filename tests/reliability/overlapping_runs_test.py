"""Runs that overlap on one installation, as a double-click twice or two terminals start them: each
waits for the one before it, so that three runs started at once on a few hundred aircraft leave
exactly the installation that one run leaves (none saves the sound list over another's
registrations, whether the list is there or restored from the catalog). A run that waits at its
closing message has let the installation go: a second run meanwhile runs to its end."""

import os
import subprocess

import harness as h

AIRCRAFT = int(os.environ.get("SOUNDSETUP_AIRCRAFT", "300"))
RUNS = 3
TRIALS = 3
# A trial counts only when all its runs were started before the first one ended.
ATTEMPTS = 10


def stock_list():
    return h.settings_text(
        [("SoundList", [(f"SoundFile{i + 1:03d}", f"stock_{i:02d}.wav") for i in range(30)]),
         ("stock_03.wav", [("Priority", "HIGH")])])


def fleet():
    """Aircraft with sounds of their own, so that every registration that a run lost would show;
    every tenth one with an empty data file."""
    aircraft = []
    for i in range(AIRCRAFT):
        folder = f"Plane{i:03d}"
        data = b"" if i % 10 == 9 else h.settings_text(
            [("Sound", [("EngineSoundName", f"engine_{i:03d}.wav"),
                        ("AfterburnerSoundName", f"burner_{i:03d}.wav")])])
        aircraft.append(h.Aircraft(folder, folder.lower() + ".dat", data))
    return aircraft


def lay_template(root, exe, restore):
    h.install_program(root, exe)
    stock = stock_list()
    h.write_file(os.path.join(root, "flight", "flightdata.cat"),
                 h.catalog([("SoundList.ini", stock)]))
    if not restore:
        h.write_file(os.path.join(root, "flight", "soundlist.ini"), stock)
    for plane in fleet():
        plane.lay_out(root)


def runs_at_once(root):
    """Starts the runs one right after the other; returns whether they all overlapped and what was
    wrong with any of them."""
    processes = [h.start_program(root) for _ in range(RUNS)]
    overlapped = all(process.poll() is None for process in processes)
    problems = []
    for number, process in enumerate(processes, 1):
        try:
            process.wait(timeout=300)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            problems.append(f"run {number} did not end within 300 s")
        stderr = process.stderr.read()
        process.stderr.close()
        if process.returncode != 0:
            problems.append(f"run {number}: exit code {process.returncode}")
        if h.SANITIZER_REPORT.search(stderr):
            problems.append(f"run {number}: sanitizer report")
    return overlapped, problems


def waiting_at_closing_message(checks, scratch, template):
    """A run that waits for its closing message to be closed keeps no other run waiting."""
    root = scratch.join("closing")
    h.copy_installation(template, root)
    first = subprocess.Popen([os.path.join(root, h.PROGRAM_NAME)], cwd=root,
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, env=h._program_environment())
    try:
        first.stdin.write(b"\n")  # Yes; the closing message stays open
        first.stdin.flush()
        shown = h.read_until(first, h.COMPLETION, 300)
        checks.expect(shown is not None, "the first run shows its closing message")
        if shown is not None:
            second = h.run_program(root, timeout=120)
            checks.equal(second.problems(), [], "a run while the first waits at its closing message")
            checks.expect(first.poll() is None, "the first run still waits at its closing message")
    finally:
        first.stdin.close()
        first.wait(timeout=60)
    checks.equal(first.returncode, 0, "exit code of the first run")
    h.remove_tree(root)


def main():
    exe = h.program()
    checks = h.Checks()
    with h.Scratch() as scratch:
        templates = []
        for restore in (False, True):
            template = scratch.join(f"template-{'restore' if restore else 'list'}")
            lay_template(template, exe, restore)
            reference = scratch.join("reference")
            h.copy_installation(template, reference)
            alone = h.run_program(reference)
            checks.equal(alone.problems(), [], "a run alone")
            templates.append((template, h.snapshot(reference), alone.seconds))
            h.remove_tree(reference)

        done = attempts = 0
        while done < TRIALS and attempts < ATTEMPTS:
            template, expected, _ = templates[attempts % 2]
            root = scratch.join(f"trial-{attempts}")
            attempts += 1
            h.copy_installation(template, root)
            overlapped, problems = runs_at_once(root)
            checks.equal(problems, [], f"trial {attempts}")
            if overlapped:
                done += 1
                checks.equal(h.tree_differences(h.snapshot(root), expected), [],
                             f"trial {attempts}: the installation after {RUNS} runs at once")
            h.remove_tree(root)
        checks.equal(done, TRIALS, f"trials whose runs all overlapped, of {attempts}")

        waiting_at_closing_message(checks, scratch, templates[0][0])
        print(f"{done} trials of {RUNS} runs at once on {AIRCRAFT} aircraft ({attempts} started); "
              f"one run alone: {', '.join(f'{t[2]:.2f} s' for t in templates)}")
    checks.finish()


if __name__ == "__main__":
    main()
