"""Killed runs on installations where the run meets its own files: an aircraft's data file that is
the sound list by a climbing path or by a link, an aircraft folder linked to the flight folder
whose settings file is the list, an empty list that such a folder names as its data file (the run
deletes it and a later aircraft's registration makes it again), and a list restored from the
catalog. A run is killed (SIGKILL) right before each change it makes, found by tracing an
uninterrupted run and killing the traced run at that system call, and at random moments (seeded)
on the same layouts with many more aircraft around the one that meets the list. After every kill
the sound list is byte for byte as before the run or as an uninterrupted run leaves it, and every
other file too; a second run then leaves exactly the tree of an uninterrupted run, without a
temporary file of a save."""

import os
import random
import re
import shutil
import subprocess
import time

import harness as h

FILLERS = int(os.environ.get("SOUNDSETUP_FILLERS", "60"))  # aircraft on each side, random kills
RANDOM_KILLS = int(os.environ.get("SOUNDSETUP_KILLS", "25"))  # per layout
# Tries to land a kill right before one change: the main thread's count of opens shifts between
# runs by the reads that it makes itself when a reader thread is late (more so on a loaded machine).
ATTEMPTS = 30
# The system calls that can change a file or a folder; '?' lets strace pass over a name that the
# machine's system has not got. Opens count only with a flag that writes, writes only into a file of
# the installation.
CHANGING = ["open", "openat", "openat2", "creat", "rename", "renameat", "renameat2", "unlink",
            "unlinkat", "link", "linkat", "symlink", "symlinkat", "mkdir", "mkdirat", "rmdir",
            "truncate", "ftruncate", "fallocate", "write", "pwrite64", "writev", "pwritev",
            "pwritev2", "copy_file_range", "sendfile"]
OPENS = {"open", "openat", "openat2"}
WRITING_FLAGS = re.compile(r"O_CREAT|O_TRUNC|O_WRONLY|O_RDWR|O_APPEND")
WRITES = {"write", "pwrite64", "writev", "pwritev", "pwritev2"}
CALL = re.compile(r"^(\d+)\s+(\w+)\((.*)$")
TEMPORARY_PART = re.compile(r"\.soundsetup-[A-Za-z0-9]{6}\.tmp")

STOCK_SOUNDS = [("SoundList", [("SoundFile001", "stock_wind.wav"),
                               ("SoundFile002", "stock_gun.wav")]),
                ("stock_gun.wav", [("Priority", "HIGH"), ("MaxDist", "800.00")])]
# The sounds of an aircraft whose data file is the list.
LIST_AIRCRAFT_SOUNDS = [("Sound", [("EngineSoundName", "list_engine.wav"),
                                   ("AfterburnerSoundName", "stock_gun.wav")])]


def sound_data(engine, afterburner=None):
    entries = [("EngineSoundName", engine)]
    if afterburner is not None:
        entries.append(("AfterburnerSoundName", afterburner))
    return h.settings_text([("Sound", entries)])


def aircraft_folder(root, name):
    return os.path.join(root, "Objects", "Aircraft", name)


def settings_naming(root, folder, data_name):
    h.write_file(os.path.join(aircraft_folder(root, folder), folder + ".ini"),
                 h.settings_text([("AircraftData", [("AircraftDataFile", data_name)])]))


def around(root, fillers, quiet=False):
    """Aircraft listed before the one that meets the list (Alpha, B...) and after it (Y..., Zulu,
    the last). quiet: all but Zulu give no sounds (their data file is missing)."""
    h.Aircraft("Alpha", "alpha.dat",
               None if quiet else sound_data("alpha.wav", "alpha_burner.wav")).lay_out(root)
    h.Aircraft("Zulu", "zulu.dat", sound_data("zulu.wav", "stock_wind.wav")).lay_out(root)
    for i in range(fillers):
        before, after = f"B{i:03d}", f"Y{i:03d}"
        h.Aircraft(before, before.lower() + ".dat",
                   None if quiet else sound_data(before.lower() + ".wav")).lay_out(root)
        h.Aircraft(after, after.lower() + ".dat",
                   None if quiet else sound_data(after.lower() + ".wav", f"burner_{i % 7}.wav")
                   ).lay_out(root)


def list_file(root, sections):
    h.write_file(os.path.join(root, "flight", "soundlist.ini"), h.settings_text(sections))


# ---- The layouts: each lays out one installation (catalog and program apart) --------------------


def data_file_named_by_path(root, fillers):
    list_file(root, STOCK_SOUNDS + LIST_AIRCRAFT_SOUNDS)
    settings_naming(root, "Meet", "..\\..\\..\\FLIGHT\\SoundList.ini")
    around(root, fillers)


def data_file_linked_to_list(root, fillers):
    list_file(root, STOCK_SOUNDS + LIST_AIRCRAFT_SOUNDS)
    settings_naming(root, "Meet", "meet.dat")
    os.symlink("../../../flight/soundlist.ini", os.path.join(aircraft_folder(root, "Meet"),
                                                             "meet.dat"))
    around(root, fillers)


def settings_file_through_linked_folder(root, fillers):
    # The folder "soundlist" is the flight folder: its settings file soundlist.ini is the list,
    # which names itself as the data file.
    list_file(root, STOCK_SOUNDS + [("AircraftData", [("AircraftDataFile", "soundlist.ini")])] +
              LIST_AIRCRAFT_SOUNDS)
    os.makedirs(os.path.join(root, "Objects", "Aircraft"), exist_ok=True)
    os.symlink("../../flight", aircraft_folder(root, "soundlist"))
    around(root, fillers)


def empty_list_deleted_and_made_again(root, fillers):
    # The folder Meet is the flight folder; its settings file names the empty list, which lies
    # inside it: the run deletes the list, and Zulu's registration, the only one, makes it again.
    h.write_file(os.path.join(root, "flight", "soundlist.ini"), b"")
    h.write_file(os.path.join(root, "flight", "Meet.ini"),
                 h.settings_text([("AircraftData", [("AircraftDataFile", "soundlist.ini")])]))
    os.makedirs(os.path.join(root, "Objects", "Aircraft"), exist_ok=True)
    os.symlink("../../flight", aircraft_folder(root, "Meet"))
    around(root, fillers, quiet=True)
    os.unlink(os.path.join(aircraft_folder(root, "Alpha"), "Alpha.ini"))  # created empty


def list_restored_from_catalog(root, fillers):
    around(root, fillers)
    h.Aircraft("Mid", "mid.dat", b"").lay_out(root)  # deleted
    h.write_file(os.path.join(aircraft_folder(root, "New"), "new.dat"), sound_data("new.wav"))


LAYOUTS = [
    ("data file named ..\\..\\..\\FLIGHT\\SoundList.ini", data_file_named_by_path),
    ("data file a link to the list", data_file_linked_to_list),
    ("settings file the list through a folder linked to flight",
     settings_file_through_linked_folder),
    ("empty list deleted as a data file and made again", empty_list_deleted_and_made_again),
    ("list restored from the catalog", list_restored_from_catalog),
]


# ---- Before, after, and what a kill left ---------------------------------------------------------


def list_state(root):
    """The sound list as (path relative to root, bytes), or None when there is none."""
    path = h.find_sound_list(root)
    return None if path is None else (os.path.relpath(path, root), h.read_file(path))


def describe(state):
    return "missing" if state is None else f"{state[0]} of {len(state[1])} bytes"


def temporary_files(tree):
    return sorted(p for p in tree if h.TEMPORARY_NAME.match(os.path.basename(p)))


class Layout:
    """A template installation, its tree before and after an uninterrupted run."""

    def __init__(self, checks, scratch, exe, catalog, number, name, lay, fillers):
        self.name = f"{name} ({2 * fillers + 2} aircraft around it)" if fillers else name
        self.template = scratch.join(f"layout-{number}-{fillers}")
        h.install_program(self.template, exe)
        lay(self.template, fillers)
        h.write_file(os.path.join(self.template, "flight", "flightdata.cat"), catalog)
        self.before = h.snapshot(self.template)
        self.list_before = list_state(self.template)
        reference = scratch.join("reference")
        h.copy_installation(self.template, reference)
        run = h.run_program(reference)
        checks.equal(run.problems(), [], f"{self.name}: uninterrupted run")
        self.seconds = run.seconds
        self.after = h.snapshot(reference)
        self.list_after = list_state(reference)
        h.remove_tree(reference)
        # A layout whose run leaves the list alone would test nothing.
        checks.expect(self.list_after is not None and self.list_after != self.list_before,
                      f"{self.name}: the uninterrupted run changes the sound list")
        self.tally = {"kills": 0, "list as before": 0, "list as after": 0, "list neither": 0,
                      "other files wrong": 0, "second run wrong": 0, "temporary files left": 0}


def check_killed(checks, layout, root, label):
    """What a kill left, then a second run. Tallies each outcome in the layout."""
    tally = layout.tally
    tally["kills"] += 1
    state = list_state(root)
    if state == layout.list_before:
        tally["list as before"] += 1
    elif state == layout.list_after:
        tally["list as after"] += 1
    else:
        tally["list neither"] += 1
        checks.fail(f"{label}: the sound list is {describe(state)}, neither as before the run "
                    f"({describe(layout.list_before)}) nor as after it "
                    f"({describe(layout.list_after)})")
    tree = h.snapshot(root)
    apart = set(temporary_files(tree)) | {s[0] for s in (state, layout.list_before,
                                                        layout.list_after) if s is not None}
    wrong = [p for p in sorted(set(tree) | set(layout.before) | set(layout.after))
             if p not in apart and tree.get(p) not in (layout.before.get(p), layout.after.get(p))]
    if wrong:
        tally["other files wrong"] += 1
        checks.fail(f"{label}: neither as before the run nor as after it: {wrong}")

    rerun = h.run_program(root)
    checks.equal(rerun.problems(), [], f"{label}: second run")
    tree = h.snapshot(root)
    if temporary_files(tree):
        tally["temporary files left"] += 1
        checks.fail(f"{label}: temporary files after the second run: {temporary_files(tree)}")
    differences = h.tree_differences(tree, layout.after)
    if differences:
        tally["second run wrong"] += 1
        checks.fail(f"{label}: the second run does not leave the uninterrupted run's tree: "
                    f"{differences}")
    h.remove_tree(root)


# ---- Kills right before each change --------------------------------------------------------------


class Call:
    def __init__(self, thread, name, text, root):
        self.thread, self.name = thread, name
        # The same call, whether strace wrote it whole or cut by another thread's line.
        text = text.split(" <unfinished ...>")[0]
        text = re.sub(r"\) += .*$", "", text)
        text = TEMPORARY_PART.sub(".soundsetup-*.tmp", text.replace(root, "ROOT"))
        text = re.sub(r"\b\d+<", "<", text)  # a descriptor's number depends on what is open
        if name in WRITES:
            text = text.split(",")[0]  # the file, not the bytes
        self.text = f"{name}({text})"
        self.changing = "ROOT" in self.text and (name not in OPENS or
                                                 bool(WRITING_FLAGS.search(self.text)))
        self.index = 0  # which call of its name in its thread
        self.identity = None  # its text and which of the calls with that text it is


def traced_calls(log, root):
    """The calls that the trace log shows entered, in order, and whether the run was killed."""
    calls, per_thread, per_text = [], {}, {}
    text = h.read_file(log).decode("latin-1")
    for line in text.splitlines():
        match = CALL.match(line)
        if not match:
            continue  # a resumed call, a signal, an exit
        call = Call(*match.groups(), root)
        key = (call.thread, call.name)
        per_thread[key] = call.index = per_thread.get(key, 0) + 1
        per_text[call.text] = per_text.get(call.text, 0) + 1
        call.identity = (call.text, per_text[call.text])
        calls.append(call)
    return calls, "+++ killed by SIGKILL +++" in text


def traced_run(root, log, inject=None):
    # The leak checker of a sanitized build refuses to run under a tracer.
    sanitizer = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    command = ["env", "ASAN_OPTIONS=" + sanitizer,
               "strace", "-f", "-qq", "-y", "-s", "4096", "-o", log,
               "-e", "trace=" + ",".join("?" + name for name in CHANGING)]
    if inject is not None:
        command += ["-e", "inject=%s:signal=KILL:when=%d" % inject]
    return h.run_command(command + ["--", os.path.join(root, h.PROGRAM_NAME)], root, timeout=120)


def kill_before_each_change(checks, layout, scratch):
    """Traces an uninterrupted run, then kills a traced run right before each change that it made,
    by the change's system call counted in its thread. Reader threads shift the count of the opens
    between runs: a kill that landed elsewhere is checked all the same, and the count is moved
    towards the change. Returns how many changes a kill landed right before, of how many, and the
    traced runs that took."""
    root = scratch.join("traced")
    log = scratch.join("trace.log")
    h.copy_installation(layout.template, root)
    run = traced_run(root, log)
    checks.equal(run.problems(), [], f"{layout.name}: traced run")
    checks.equal(h.tree_differences(h.snapshot(root), layout.after), [],
                 f"{layout.name}: the traced run leaves the tree of a run untraced")
    h.remove_tree(root)
    changes = [call for call in traced_calls(log, root)[0] if call.changing]
    checks.expect(changes, f"{layout.name}: the trace shows the run's changes")
    landed = tries = 0
    for change in changes:
        when = change.index
        for attempt in range(ATTEMPTS):
            tries += 1
            when = max(1, when)
            h.copy_installation(layout.template, root)
            run = traced_run(root, log, (change.name, when))
            calls, killed = traced_calls(log, root)
            hit = [c for c in calls if c.name == change.name and c.index == when]
            if killed:
                label = f"{layout.name}: killed before {hit[0].text if hit else change.name}"
                check_killed(checks, layout, root, label)
                if any(c.identity == change.identity for c in hit):
                    landed += 1
                    break
            else:
                checks.equal(run.problems(), [], f"{layout.name}: traced run, no kill")
                h.remove_tree(root)
            # The change came before the kill or the run had fewer such calls: aim at it where it
            # was; not reached: aim later.
            seen = [c for c in calls if c.identity == change.identity]
            when = seen[0].index if seen else when + 1
        else:
            checks.fail(f"{layout.name}: no kill landed right before {change.text} in "
                        f"{ATTEMPTS} tries")
    return landed, len(changes), tries


def kill_at_random_moments(checks, layout, scratch, rng):
    tries = 0
    root = scratch.join("random")
    while layout.tally["kills"] < RANDOM_KILLS and tries < 3 * RANDOM_KILLS:
        tries += 1
        moment = rng.uniform(0.0, layout.seconds)
        h.copy_installation(layout.template, root)
        process = h.start_program(root)
        time.sleep(moment)  # the moment of the kill, not a wait for anything
        process.kill()
        process.wait(timeout=60)
        process.stderr.close()
        if process.returncode == 0:
            # The run was over sooner: later moments are drawn within what a run takes now.
            layout.seconds = min(layout.seconds, moment)
            h.remove_tree(root)
            continue
        label = f"{layout.name}: killed at {moment * 1000:.1f} ms"
        checks.equal(process.returncode, -9, f"{label}: exit status")
        check_killed(checks, layout, root, label)
    checks.equal(layout.tally["kills"], RANDOM_KILLS,
                 f"{layout.name}: runs killed before their end, of {tries}")


def strace_works():
    if shutil.which("strace") is None:
        return False
    probe = subprocess.run(["strace", "-f", "-qq", "-o", os.devnull, "--", "true"],
                           capture_output=True, timeout=60)
    return probe.returncode == 0


def main():
    exe = h.program()
    if not strace_works():
        h.skip("strace is missing or cannot trace here (tools/packages test installs it)")
    rng = random.Random(h.seed_from_environment(0x5EED0033))
    checks = h.Checks()
    catalog = h.catalog([("Theater.ini", b"[Theater]\r\nName=Korea\r\n"),
                         ("SoundList.ini", h.settings_text(STOCK_SOUNDS))])
    figures = []
    with h.Scratch() as scratch:
        for number, (name, lay) in enumerate(LAYOUTS):
            small = Layout(checks, scratch, exe, catalog, number, name, lay, 0)
            landed, changes, tries = kill_before_each_change(checks, small, scratch)
            figures.append((small, f"kills right before {landed} of {changes} changes in {tries} "
                                   f"traced runs"))
            big = Layout(checks, scratch, exe, catalog, number, name, lay, FILLERS)
            kill_at_random_moments(checks, big, scratch, rng)
            figures.append((big, "random moments"))
    for layout, what in figures:
        print(f"{layout.name}, {what}: " +
              ", ".join(f"{key} {value}" for key, value in layout.tally.items()))
    checks.finish()


if __name__ == "__main__":
    main()
