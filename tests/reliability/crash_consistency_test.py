"""A run killed at any moment loses nothing: the sound list is always as it was before the run or as
the whole run leaves it (the run saves it once, after the last aircraft), in the writer's form;
the empty data files deleted before the kill are those of the first aircraft; and a second run
finishes the job exactly as an uninterrupted run does. The moments are random (seeded). Half of the runs on the installation of a few hundred
aircraft restore the sound list from the catalog first; a few more runs do nothing but restore a
big sound list, so that kills land in the middle of that restore too. The runs are ended in turn by
SIGKILL and by the signals that a player's keyboard, a shutdown or a closed terminal sends (SIGINT,
SIGTERM, SIGHUP): these end the run as killed by them, and leave no temporary file of a save."""

import concurrent.futures
import multiprocessing
import os
import random
import signal
import subprocess
import time

import harness as h

AIRCRAFT = int(os.environ.get("SOUNDSETUP_AIRCRAFT", "200"))
KILLS = int(os.environ.get("SOUNDSETUP_KILLS", "50"))
RESTORE_KILLS = KILLS // 5
BIG_LIST_SOUNDS = 100000
SIGNALS = (signal.SIGKILL, signal.SIGINT, signal.SIGTERM, signal.SIGHUP)


def stock_sound_list(rng, names):
    sections = [("SoundList", [(f"SoundFile{i + 1:03d}", name) for i, name in enumerate(names)])]
    # Stock sections hold tuned values that registration replaces only for the sounds it meets.
    for name in names[::3]:
        sections.append((name, [("Priority", "HIGH"), ("MaxDist", f"{rng.randint(100, 900)}.00")]))
    sections.append(("Listener", [("DistanceFactor", "1.0"), ("RolloffFactor", "0.5")]))
    return h.settings_text(sections)


def fleet(rng, stock_names):
    """Aircraft of every kind a player's installation holds, folder names in mixed letter case."""
    shared = [f"shared_{i:02d}.wav" for i in range(25)]
    aircraft = []
    for i in range(AIRCRAFT):
        folder = rng.choice(["F-", "f", "MiG-", "mig", "Su_", "A", "b"]) + f"{i:03d}"
        data_name = folder.lower() + ".dat"
        disk_name = data_name.upper() if i % 7 == 0 else data_name  # the game's names ignore case
        kind = rng.random()
        if kind < 0.04:
            aircraft.append(h.Aircraft(folder, data_name, b"", disk_name=disk_name))
            continue
        pick = lambda: rng.choice([f"{folder}_{rng.randint(0, 9)}.wav", rng.choice(shared),
                                   rng.choice(stock_names)] + [f"{folder}_own.wav"] * 3)
        engine, afterburner = pick(), pick()
        if kind < 0.08:
            afterburner = engine
        entries = [("Name", folder), ("EngineSoundName", engine)]
        if kind >= 0.12:
            entries.append(("AfterburnerSoundName", afterburner))
        data = h.settings_text([("Flight", [("Mass", "12000")])] +
                               ([] if 0.12 <= kind < 0.15 else [("Sound", entries)]))
        aircraft.append(h.Aircraft(folder, data_name, data, disk_name=disk_name))
    return aircraft


def lay_out(root, exe, stock, aircraft, restore):
    h.install_program(root, exe)
    if restore:
        h.write_file(os.path.join(root, "flight", "flightdata.cat"),
                     h.catalog([("Theater.ini", b"[Theater]\r\nName=Korea\r\n"),
                                ("SoundList.ini", stock)]))
    else:
        h.write_file(os.path.join(root, "flight", "soundlist.ini"), stock)
        h.write_file(os.path.join(root, "flight", "flightdata.cat"),
                     h.catalog([("SoundList.ini", b"[SoundList]\r\nSoundFile001=other.wav\r\n")]))
    for plane in aircraft:
        plane.lay_out(root)


def without(tree, paths):
    return {path: entry for path, entry in tree.items() if path not in paths}


class Variant:
    """One template installation, its uninterrupted result and the model's states."""

    def __init__(self, checks, scratch, exe, rng, restore, big=False):
        self.restore = restore
        self.list_name = "SOUNDLIST.INI" if restore else "soundlist.ini"
        if big:
            names = [f"stock_{i:06d}.wav" for i in range(BIG_LIST_SOUNDS)]
            self.stock = stock_sound_list(rng, names)
            self.aircraft = []
        else:
            stock_names = [f"stock_{i:02d}.wav" for i in range(40)]
            self.stock = stock_sound_list(rng, stock_names)
            self.aircraft = sorted(fleet(rng, stock_names), key=lambda a: h.listing_key(a.folder))
        self.template = scratch.join(f"template-{len(self.aircraft)}-{self.list_name}")
        lay_out(self.template, exe, self.stock, self.aircraft, restore)
        self.before = h.snapshot(self.template)
        self.states = h.sound_list_states(self.stock, self.aircraft)
        self.empty = [(i + 1, os.path.relpath(a.data_path(self.template), self.template))
                      for i, a in enumerate(self.aircraft) if a.data == b""]
        self.list_path = os.path.join("flight", self.list_name)
        self.untouched = without(self.before, {self.list_path} | {p for _, p in self.empty})

        # The uninterrupted run: the model's last state, every empty data file gone, nothing else.
        reference = scratch.join("reference")
        h.copy_installation(self.template, reference)
        run = h.run_program(reference)
        checks.expect(not run.problems(), f"uninterrupted run: {run.problems()}")
        self.measured = self.seconds = run.seconds
        self.final = h.snapshot(reference)
        checks.expect(h.read_file(os.path.join(reference, self.list_path)) == self.states[-1],
                      f"{self.list_name} after an uninterrupted run is the model's last state")
        checks.equal(h.tree_differences(without(self.final, {self.list_path}), self.untouched), [],
                     "installation after an uninterrupted run")
        self.final_values = h.list_values(h.read_settings(self.states[-1])[0])
        h.remove_tree(reference)


def check_after_kill(checks, variant, root, label):
    """The installation as a kill left it. Returns the names of temporary files left behind."""
    flight = os.path.join(root, "flight")
    leftovers = set()
    for name in os.listdir(flight):
        if name in ("flightdata.cat", variant.list_name):
            continue
        match = h.TEMPORARY_NAME.match(name)
        if checks.expect(match and match.group("target") == variant.list_name,
                         f"{label}: unexpected file flight/{name}"):
            leftovers.add(os.path.join("flight", name))

    list_path = os.path.join(root, variant.list_path)
    if not os.path.exists(list_path):
        checks.expect(variant.restore, f"{label}: the sound list is gone")
        done = [0]  # killed before the restored sound list was in place
    else:
        data = h.read_file(list_path)
        checks.expect(h.is_writer_form(data), f"{label}: sound list not in the writer's form")
        document, ok = h.read_settings(data)
        checks.expect(ok, f"{label}: sound list does not read to its end")
        last = len(variant.states) - 1
        done = [k for k in (0, last) if variant.states[k] == data]
        if not checks.expect(done, f"{label}: sound list is neither as before the run nor as "
                                   f"after it ({len(data)} bytes)"):
            return leftovers
        checks.equal(h.lost_entries(h.read_settings(variant.stock)[0], document), {},
                     f"{label}: stock entries lost")

    # Each deletion is a whole operation of its own, in the order of the aircraft; the list is
    # saved after the last of them.
    tree = h.snapshot(root)
    deleted = [path not in tree for _, path in variant.empty]
    prefix = deleted == sorted(deleted, reverse=True)
    consistent = prefix and (0 in done or all(deleted))
    checks.expect(consistent, f"{label}: empty data files deleted "
                              f"{[j for (j, _), gone in zip(variant.empty, deleted) if gone]} do "
                              f"not fit the sound list as {'before' if 0 in done else 'after'} the "
                              f"run")
    others = without(tree, {variant.list_path} | leftovers | {p for _, p in variant.empty})
    checks.equal(h.tree_differences(others, variant.untouched), [], f"{label}: other files")
    return leftovers


VARIANTS = []  # set before the runs start; the workers inherit them


def trial(which, root, moment, number):
    """Sends the signal number to one run at moment, checks what it left, reruns. Returns (killed,
    leftovers, checks)."""
    variant = VARIANTS[which]
    checks = h.Checks(quiet=True)
    h.copy_installation(variant.template, root)
    process = h.start_program(root)
    time.sleep(moment)
    process.send_signal(number)
    process.wait(timeout=60)
    stderr = process.stderr.read()
    process.stderr.close()
    name = signal.Signals(number).name
    label = f"{name} at {moment * 1000:.0f} ms ({variant.list_name})"
    if process.returncode == 0:
        h.remove_tree(root)
        return False, False, checks  # it finished before the moment came
    checks.expect(process.returncode == -number,
                  f"{label}: ended with {process.returncode}, not as killed by {name}")
    checks.expect(not h.SANITIZER_REPORT.search(stderr), f"{label}: sanitizer report")
    leftovers = check_after_kill(checks, variant, root, label)
    if number != signal.SIGKILL:
        checks.equal(sorted(leftovers), [], f"{label}: temporary files left")

    rerun = h.run_program(root)
    checks.expect(not rerun.problems(), f"{label}: rerun: {rerun.problems()}")
    after = h.snapshot(root)
    checks.equal(h.tree_differences(without(after, leftovers), variant.final), [],
                 f"{label}: installation after the rerun")
    h.remove_tree(root)
    return True, bool(leftovers), checks


def ignored_signals_stay_ignored(checks, scratch, exe):
    """A run started with the signals ignored (nohup, a background job) is not ended by them: sent
    while it asks its question, they change nothing, and the run goes on to its end."""
    root = scratch.join("ignored")
    h.install_program(root, exe)
    ignore = lambda: [signal.signal(n, signal.SIG_IGN) for n in SIGNALS[1:]]
    process = subprocess.Popen([os.path.join(root, h.PROGRAM_NAME)], cwd=root,
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, env=h._program_environment(),
                               preexec_fn=ignore)
    try:
        asked = h.read_until(process, b"Yes/No", 120)
        checks.expect(asked is not None, "the run with ignored signals asks its question")
        for number in SIGNALS[1:]:
            process.send_signal(number)
        rest, _ = process.communicate(b"\n\n", timeout=120)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    checks.equal(process.returncode, 0, "exit code of the run with ignored signals")
    checks.expect(h.COMPLETION in rest, "the run with ignored signals shows its closing message")
    h.remove_tree(root)


def main():
    exe = h.program()
    rng = random.Random(h.seed_from_environment(0x5EED0001))
    checks = h.Checks()
    tried = killed = survived = in_save = 0
    by_signal = {number: 0 for number in SIGNALS}
    wanted = {"aircraft": KILLS, "restore": RESTORE_KILLS}
    kills = {"aircraft": 0, "restore": 0}
    with h.Scratch() as scratch:
        variants = [Variant(checks, scratch, exe, rng, False),
                    Variant(checks, scratch, exe, rng, True),
                    Variant(checks, scratch, exe, rng, True, big=True)]
        if checks.failures:
            checks.finish()
        ignored_signals_stay_ignored(checks, scratch, exe)
        VARIANTS.extend(variants)
        # Runs go side by side to keep the whole test short. A seed gives the same moments for the
        # first batch; later batches draw theirs within what the runs that ended early took.
        workers = max(1, min(4, (os.cpu_count() or 2) // 2))
        context = multiprocessing.get_context("fork")
        with concurrent.futures.ProcessPoolExecutor(workers, mp_context=context) as pool:
            while kills != wanted and tried < 3 * (KILLS + RESTORE_KILLS):
                batch = []
                for group in wanted:
                    for _ in range(wanted[group] - kills[group]):
                        which = 2 if group == "restore" else tried % 2
                        moment = rng.uniform(0.0, variants[which].seconds)
                        number = SIGNALS[(tried // 2) % len(SIGNALS)]
                        batch.append((group, which, moment, number,
                                      pool.submit(trial, which, scratch.join(f"trial-{tried}"),
                                                  moment, number)))
                        tried += 1
                for group, which, moment, number, future in batch:
                    was_killed, left, found = future.result()
                    if not was_killed:
                        # The run was over sooner: the machine got faster than when the run was
                        # timed. Later moments are drawn within what a run takes now.
                        variants[which].seconds = min(variants[which].seconds, moment)
                    kills[group] += was_killed
                    by_signal[number] += was_killed and not left
                    killed += was_killed
                    in_save += left
                    survived += was_killed and not found.failures
                    checks.merge(found)
    print(f"kills survived: {survived} of {killed} ({kills['aircraft']} on {AIRCRAFT} aircraft, "
          f"{kills['restore']} restoring a sound list of {len(variants[2].stock)} bytes; "
          f"{in_save} left a temporary file; {tried - killed} runs ended before their moment); "
          f"ended without a temporary file left, by signal: "
          f"{', '.join(f'{signal.Signals(n).name} {c}' for n, c in by_signal.items())}; "
          f"uninterrupted runs {', '.join(f'{v.measured:.2f} s' for v in variants)}")
    checks.equal(kills, wanted, f"runs killed before they ended, of {tried}")
    checks.finish()


if __name__ == "__main__":
    main()
