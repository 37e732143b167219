"""Whole runs on seeded random installations: aircraft files of random bytes and with the quirks of
hand-edited files, random stock sound lists, missing, damaged or foreign catalogs. In the
sanitizer build every run ends with exit code 0 and no report; no SoundList entry of the sound list
that the run starts from is lost; a sound list that does not read to its end stays as it is, and
otherwise every well-formed aircraft is registered with the ten defaults; nothing but the sound
list, empty data files and missing settings files changes, and nothing beside the installation."""

import os
import random

import harness as h

INSTALLATIONS = int(os.environ.get("SOUNDSETUP_INSTALLATIONS", "100"))


def junk(rng, most=2000):
    return bytes(rng.getrandbits(8) for _ in range(rng.randint(0, most)))


def sound_name(rng, pool):
    if pool and rng.random() < 0.4:
        name = rng.choice(pool)
        return name.upper() if rng.random() < 0.1 else name  # listed again: names are exact
    name = h.random_name(rng) + rng.choice([".wav", ".WAV", "", ".snd"])
    pool.append(name)
    return name


def quirk_lines(rng, lines):
    """Settings lines with the habits of hand-edited files: comments, blanks around keys and values,
    blank and junk lines, keys in other letter case, repeated keys."""
    out = []
    for line in lines:
        if rng.random() < 0.15:
            out.append(rng.choice([b"; a comment", b"// x=1", b"'k=v", b"", b"   ", b"junk line",
                                   b"\t", b"=", b"=orphan", b"  [Old]=1", b" ;old=2"]))
        if rng.random() < 0.2 and b"=" in line and not line.startswith(b"["):
            key, _, value = line.partition(b"=")
            line = rng.choice([b" ", b"\t", b""]) + key + rng.choice([b" ", b""]) + b"=" + \
                rng.choice([b" ", b"\t", b""]) + value + rng.choice([b" ", b"\t", b""])
        if rng.random() < 0.1 and not line.startswith(b"["):
            line = line.lower()
        out.append(line)
    return out


def join_lines(rng, lines, plain=False):
    """Lines joined with CR LF, LF or a mix; sometimes no last line end, a 0x1A after the text;
    unless plain, sometimes a byte order mark that hides the first header."""
    ending = rng.choice([b"\r\n", b"\n", None])
    text = b"".join(line + (ending or rng.choice([b"\r\n", b"\n"])) for line in lines)
    if rng.random() < 0.15:
        text = text.rstrip(b"\r\n")
    if rng.random() < 0.1:
        text += b"\x1a" + junk(rng, 50)
    if not plain and rng.random() < 0.05:
        text = b"\xef\xbb\xbf" + text
    return text


def stock_list(rng, pool):
    """A stock sound list: well formed, hand-edited, damaged or random bytes; or None."""
    kind = rng.random()
    if kind < 0.15:
        return None
    if kind < 0.25:
        return junk(rng)
    count = rng.randint(0, 40)
    names = [sound_name(rng, pool) for _ in range(count)]
    entries = [b"SoundFile%03d=%s" % (i + 1, h.as_bytes(n)) for i, n in enumerate(names)]
    if kind < 0.5:
        return h.settings_text([("SoundList", [(f"SoundFile{i + 1:03d}", n)
                                               for i, n in enumerate(names)])] +
                               [(n, [("Priority", "HIGH")]) for n in names[::4]])
    # Hand-edited: gaps, "error" and empty values, the list in two sections, other sections.
    if entries and rng.random() < 0.3:
        del entries[rng.randrange(len(entries))]
    if entries and rng.random() < 0.2:
        entries[rng.randrange(len(entries))] = b"SoundFile%03d=error" % rng.randint(1, count)
    if entries and rng.random() < 0.2:
        entries.insert(rng.randrange(len(entries)), b"SoundFile%03d=" % rng.randint(1, count + 3))
    lines = [b"[Listener]", b"DistanceFactor=1.0"] if rng.random() < 0.3 else []
    half = rng.randint(0, len(entries))
    lines += [b"[SoundList]"] + entries[:half]
    if rng.random() < 0.3:
        lines += [b"[Other]", b"k=v", rng.choice([b"[soundlist]", b"[SOUNDLIST]", b"[SoundList]"])]
    lines += entries[half:]
    for name in names[::3]:
        lines += [b"[" + h.as_bytes(name) + b"]", b"Priority=LOW", b"MaxDist=10.00"]
    lines = quirk_lines(rng, lines)
    text = join_lines(rng, lines)
    if kind > 0.8 and text:
        text = text[:rng.randrange(len(text))]  # cut short, as by a crash of another program
    if kind > 0.9:
        # Endings that stop the reader part-way: a header left open, a last lone CR (old Mac
        # line ends), a header as the last bytes.
        text += rng.choice([b"\r\n[Unclosed", b"\r", b"\r\n[Last]", b"\n[SoundList"])
    return text


def catalog_file(rng, stock_text):
    """The catalog: well formed with or without the sound list, damaged, random bytes; or None."""
    kind = rng.random()
    member = stock_text if stock_text is not None else h.settings_text(
        [("SoundList", [("SoundFile001", "catalog.wav")])])
    good = h.catalog([("Theater.ini", b"[Theater]\r\n"), (rng.choice(["soundlist.ini",
                                                                      "SOUNDLIST.INI",
                                                                      "SoundList.ini"]), member)])
    if kind < 0.2:
        return None, None
    if kind < 0.55:
        return good, member
    if kind < 0.65:
        return h.catalog([("Theater.ini", b"[Theater]\r\n")]), None
    if kind < 0.8:
        damaged = bytearray(good)
        for _ in range(rng.randint(1, 6)):
            damaged[rng.randrange(len(damaged))] = rng.getrandbits(8)
        return bytes(damaged), "unknown"
    if kind < 0.9:
        return good[:rng.randrange(len(good))], "unknown"
    return junk(rng), "unknown"


def aircraft_files(rng, name, pool):
    """The settings and data files of one aircraft as {relative path: bytes}, and the sounds it
    must get registered (None for an aircraft whose outcome is not pinned down)."""
    data_name = rng.choice([name.lower() + ".dat", name + ".DAT", "data\\" + name + ".dat",
                            "data/" + name + ".dat"])
    disk_name = data_name.replace("\\", "/")
    engine, afterburner = sound_name(rng, pool), sound_name(rng, pool)
    settings = [b"[AircraftData]", b"AircraftDataFile=" + h.as_bytes(data_name)]
    data = [b"[Flight]", b"Mass=9000", b"[Sound]", b"EngineSoundName=" + h.as_bytes(engine),
            b"AfterburnerSoundName=" + h.as_bytes(afterburner)]
    kind = rng.random()
    if kind < 0.35:  # well formed
        return ({f"{name}.ini": join_lines(rng, settings, True),
                 disk_name: join_lines(rng, data, True)},
                [h.as_bytes(engine), h.as_bytes(afterburner)])
    if kind < 0.55:  # hand-edited
        return ({f"{name}.ini": join_lines(rng, quirk_lines(rng, settings)),
                 disk_name: join_lines(rng, quirk_lines(rng, data))}, None)
    if kind < 0.65:
        return {f"{name}.ini": junk(rng), disk_name: junk(rng)}, None
    if kind < 0.75:
        return {f"{name}.ini": join_lines(rng, settings), disk_name: junk(rng)}, None
    if kind < 0.8:
        return {disk_name: join_lines(rng, data)}, None  # no settings file: created empty
    if kind < 0.85:
        return {f"{name}.ini": join_lines(rng, settings)}, None  # no data file
    if kind < 0.9:
        return {f"{name}.ini": join_lines(rng, settings), disk_name: b""}, None  # deleted
    # Data with a header left open, NUL bytes, a lone CR, a byte order mark.
    broken = join_lines(rng, data)
    spot = rng.randrange(len(broken) + 1)
    broken = broken[:spot] + rng.choice([b"\0", b"\r", b"[", b"\xef\xbb\xbf", b"]"]) + broken[spot:]
    return {f"{name}.ini": join_lines(rng, settings), disk_name: broken}, None


def installation(rng, root, exe):
    """Lays out a random installation; returns (the sound list the registration starts from, or
    None when unknown; the sounds that must be registered)."""
    pool = []
    h.install_program(root, exe)
    flight = os.path.join(root, rng.choice(["flight", "Flight", "FLIGHT"]))
    os.makedirs(flight)
    stock = stock_list(rng, pool)
    if stock is not None:
        h.write_file(os.path.join(flight, rng.choice(["soundlist.ini", "SoundList.ini"])), stock)
    catalog, member = catalog_file(rng, stock)
    if catalog is not None:
        h.write_file(os.path.join(flight, "flightdata.cat"), catalog)
    if stock is not None:
        start = stock
    elif member == "unknown":
        start = None
    else:
        start = member if member is not None else b""
    expected = []
    if rng.random() < 0.95:
        aircraft = os.path.join(root, rng.choice(["Objects/Aircraft", "objects/AIRCRAFT"]))
        os.makedirs(aircraft)
        for i in range(rng.randint(0, 25)):
            name = h.random_name(rng, 2, 8, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef0123456789-_") + f"{i}"
            files, sounds = aircraft_files(rng, name, pool)
            os.makedirs(os.path.join(aircraft, name))
            for relative, data in files.items():
                h.write_file(os.path.join(aircraft, name, relative), data)
            expected += sounds or []
        if rng.random() < 0.1:
            h.write_file(os.path.join(aircraft, "readme.txt"), junk(rng, 100))
    return start, expected


def allowed_change(path, before, after):
    """Changes a run may make besides the sound list, in the aircraft folders only: an empty data
    file deleted, a missing settings file created empty."""
    if not path.lower().startswith(os.path.join("objects", "aircraft", "")):
        return False
    settings = path.lower().endswith(".ini")
    if path not in after:
        return not settings and before[path][0] == "file" and before[path][2] == b""
    return settings and path not in before and after[path][0] == "file" and after[path][2] == b""


def main():
    exe = h.program()
    base = h.seed_from_environment(0x5EED0005)
    checks = h.Checks()
    registered = whole_lists = kept_lists = 0
    with h.Scratch() as scratch:
        sentinel = scratch.join("sentinel")
        h.write_file(os.path.join(sentinel, "outside.ini"), b"")
        for number in range(INSTALLATIONS):
            seed = base + number
            rng = random.Random(seed)
            root = scratch.join("game")
            h.remove_tree(root)
            start, expected = installation(rng, root, exe)
            what = f"installation {number} (SOUNDSETUP_SEED={seed:#x} SOUNDSETUP_INSTALLATIONS=1)"
            before = h.snapshot(root)
            outside = h.snapshot(sentinel, times=True)

            run = h.run_program(root, timeout=60)
            checks.equal(run.problems(), [], what)
            after = h.snapshot(root)
            checks.equal(h.snapshot(sentinel, times=True), outside, f"{what}: beside it")
            list_path = h.find_sound_list(root)
            relative = os.path.relpath(list_path, root) if list_path else None
            changed = [p for p in set(before) | set(after) if p != relative and
                       before.get(p) != after.get(p) and not allowed_change(p, before, after)]
            checks.equal(sorted(changed), [], f"{what}: files changed")
            if start is None:
                continue  # a damaged catalog: what it restores is the reader's choice
            data = h.read_file(list_path) if list_path else None
            document, _ = h.read_settings(data or b"")
            first, whole = h.read_settings(start)
            checks.equal(h.lost_entries(first, document), {}, f"{what}: SoundList entries lost")
            if not whole:
                kept_lists += 1
                checks.expect(data == start, f"{what}: a sound list that does not read to its "
                                             f"end was rewritten")
                continue
            whole_lists += 1
            values = set(h.sound_list_entries(document).values())
            for sound in expected:
                registered += 1
                if not checks.expect(sound in values, f"{what}: {sound!r} not registered"):
                    continue
                for key, value in h.SOUND_DEFAULTS:
                    checks.equal(document.get(sound, key), value, f"{what}: {sound!r} {key}")
        h.remove_tree(scratch.join("game"))
    print(f"random installations run: {INSTALLATIONS} ({whole_lists} with a sound list read to its "
          f"end, {kept_lists} with one that stays as it is); {registered} well-formed sounds "
          f"checked")
    checks.finish()


if __name__ == "__main__":
    main()
