"""Shared by the reliability tests: the game's settings text, fixture installations, runs of the
program, snapshots of folders, and a model of what a run makes of a well-formed installation.

The settings reader and writer here and the model built on them are written apart from the
program's own on purpose: an independent account of the format that the program is held against,
not a second home for it. A change of the format is made in both, each on its own.

The tests get the program to run in SOUNDSETUP_EXE. Each test copies it into the root of the
installations it lays out, answers its question with Yes and closes its completion message.
"""

import os
import pwd
import re
import select
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

SKIP = 77
COMPLETION = b"Sounds configuration is done..."
PROGRAM_NAME = "soundsetup"
BLANKS = b"\t\n\v\f\r "
# The ten playback parameters that every registered sound gets, in the order they are written.
SOUND_DEFAULTS = [
    (b"Priority", b"NORMAL"),
    (b"3DSound", b"TRUE"),
    (b"DopplerEffect", b"TRUE"),
    (b"Looped", b"TRUE"),
    (b"NumBuffers", b"4"),
    (b"MaxDist", b"2000.00"),
    (b"MinDist", b"150.00"),
    (b"InsideConeAngle", b"300"),
    (b"OutsideConeAngle", b"360"),
    (b"ConeOutsideVolume", b"1"),
]
# What a save leaves behind when the program is killed in the middle of it.
TEMPORARY_NAME = re.compile(r"^(?P<target>.+)\.soundsetup-[A-Za-z0-9]{6}\.tmp$")
SANITIZER_REPORT = re.compile(rb"ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:|"
                              rb"SUMMARY: \w+Sanitizer")


def skip(reason):
    print("SKIP: " + reason)
    sys.exit(SKIP)


def program():
    path = os.environ.get("SOUNDSETUP_EXE", "")
    if not path or not os.access(path, os.X_OK):
        print("SOUNDSETUP_EXE does not name the program to test", file=sys.stderr)
        sys.exit(2)
    return path


def sanitized(program):
    """True for a build with the address sanitizer, which cannot run under a tight address-space
    limit and takes far more memory than the program itself."""
    with open(program, "rb") as f:
        return b"__asan_init" in f.read()


def seed_from_environment(default):
    """The seed of a randomised test: SOUNDSETUP_SEED when set, so that a failure can be
    replayed."""
    value = os.environ.get("SOUNDSETUP_SEED")
    seed = int(value, 0) if value else default
    print(f"seed {seed:#x} (replay with SOUNDSETUP_SEED={seed:#x})")
    return seed


class Checks:
    """Collects failed checks so that one run reports all of them; finish() sets the exit code."""

    def __init__(self, quiet=False):
        self.failures = 0
        self.messages = []
        self.quiet = quiet  # collect only, for checks made off the main thread

    def fail(self, what):
        self.failures += 1
        self.messages.append(what)
        if not self.quiet and self.failures <= 40:
            print("FAIL: " + what, file=sys.stderr)

    def merge(self, other):
        for what in other.messages:
            self.fail(what)

    def expect(self, condition, what):
        if not condition:
            self.fail(what)
        return condition

    def equal(self, actual, expected, what):
        if actual != expected:
            self.fail(f"{what}: expected {_short(expected)}, got {_short(actual)}")
            return False
        return True

    def finish(self):
        if self.failures:
            print(f"{self.failures} check(s) failed", file=sys.stderr)
            sys.exit(1)
        print("all checks passed")
        sys.exit(0)


def _short(value):
    text = repr(value)
    return text if len(text) <= 300 else text[:300] + f"... ({len(text)} characters)"


# ---- The settings text of the game's files -------------------------------------------------------


def _fold(name):
    return name.lower()  # bytes.lower() folds ASCII letters only, as the game's name matching does


def _c_text(text):
    nul = text.find(b"\0")
    return text if nul < 0 else text[:nul]


class Document:
    """A settings file in memory: ordered sections of ordered entries, names matched without
    regard to ASCII letter case, the first stored spelling kept."""

    def __init__(self):
        self.sections = []  # [name, [[key, value], ...]]
        self._sections = {}  # folded name -> [name, entries, {folded key -> entry}]

    def get(self, section, key, default=None):
        found = self._sections.get(_fold(_c_text(section)))
        if found is None:
            return default
        entry = found[2].get(_fold(_c_text(key)))
        return default if entry is None else entry[1]

    def set(self, section, key, value):
        section, key, value = _c_text(section), _c_text(key), _c_text(value)
        found = self._sections.get(_fold(section))
        if found is None:
            found = [section, [], {}]
            self._sections[_fold(section)] = found
            self.sections.append(found)
        entry = found[2].get(_fold(key))
        if entry is None:
            entry = [key, value]
            found[2][_fold(key)] = entry
            found[1].append(entry)
        else:
            entry[1] = value

    def entries(self, section):
        found = self._sections.get(_fold(section))
        return [] if found is None else [(key, value) for key, value in found[1]]

    def as_lists(self):
        return [(name, [(key, value) for key, value in entries])
                for name, entries, _ in self.sections]


class _Input:
    """The file as the game's reader takes it: CR LF read as LF, the first 0x1A ends the file."""

    def __init__(self, data):
        end = data.find(b"\x1a")
        self.text = (data if end < 0 else data[:end]).replace(b"\r\n", b"\n")
        self.position = 0
        self.failed = False

    def has_next(self):
        return not self.failed and self.position < len(self.text)

    def take(self):
        if not self.has_next():
            self.failed = True
            return None
        self.position += 1
        return self.text[self.position - 1]

    def give_back(self):
        self.position -= 1


def _read_line(source):
    line = bytearray()
    while source.has_next():
        c = source.take()
        if c == 0x0A:
            break
        if c == 0x0D:
            source.take()  # a lone CR swallows the character after it
            break
        line.append(c)
    return bytes(line)


def _store_line(document, section, line):
    if not line or line[0] == 0 or line[0] in b";/'":
        return
    equals = _c_text(line).find(b"=")
    if equals < 0:
        return
    document.set(section, line[:equals].strip(BLANKS), line[equals + 1:].strip(BLANKS))


def read_settings(data, document=None):
    """Reads settings text as the game's reader does. Returns the document and whether the text was
    read to its end (False for a header left open or a last lone CR)."""
    document = Document() if document is None else document
    source = _Input(data)
    section = b""
    while source.has_next():
        c = source.take()
        if c == ord("["):
            name = bytearray()
            c = source.take()
            while not source.failed and c != ord("]"):
                if not source.has_next():
                    break
                name.append(c)
                c = source.take()
            section = bytes(name)
            source.take()  # the character after ']' is discarded, whatever it is
        else:
            source.give_back()
        _store_line(document, section, _read_line(source))
    return document, not source.failed


def write_settings(document):
    """The writer's form: "[name]", "key=value" lines, an empty line after every section; CR LF."""
    out = bytearray()
    for name, entries in document.as_lists():
        out += b"[" + name + b"]\n"
        for key, value in entries:
            out += key + b"=" + value + b"\n"
        out += b"\n"
    return bytes(out).replace(b"\n", b"\r\n")


def is_writer_form(data):
    """True when data is a sequence of sections in the writer's form, line by line: a header, at
    least one key=value line, an empty line; every line ends with CR LF and holds no other CR or
    LF."""
    if data == b"":
        return True
    if not data.endswith(b"\r\n"):
        return False
    lines = data[:-2].split(b"\r\n")
    if any(b"\r" in line or b"\n" in line for line in lines):
        return False
    i = 0
    while i < len(lines):
        if not (lines[i].startswith(b"[") and lines[i].endswith(b"]")):
            return False
        i += 1
        entries = 0
        while i < len(lines) and lines[i] != b"":
            if b"=" not in lines[i]:
                return False
            entries += 1
            i += 1
        if entries == 0 or i >= len(lines):
            return False
        i += 1  # the empty line that ends the section
    return True


def sound_list_entries(document):
    """The SoundList section's entries by folded key; values compared as the reader trims them."""
    return {_fold(key): value.strip(BLANKS) for key, value in document.entries(b"SoundList")
            if value != b"error"}


def list_values(document):
    """The sound names of the numbered list, from SoundFile001 up to the first missing index."""
    values = []
    while True:
        value = document.get(b"SoundList", b"SoundFile%03d" % (len(values) + 1), b"error")
        if value == b"error":
            return values
        values.append(value)


def lost_entries(before, after):
    """SoundList entries of before whose key after lacks or holds another value."""
    later = sound_list_entries(after)
    return {key: value for key, value in sound_list_entries(before).items()
            if later.get(key) != value}


def settings_text(sections):
    """CR LF settings text from [(section, [(key, value), ...]), ...] with str or bytes items."""
    document = Document()
    for name, entries in sections:
        for key, value in entries:
            document.set(as_bytes(name), as_bytes(key), as_bytes(value))
    return write_settings(document)


def as_bytes(text):
    return text if isinstance(text, bytes) else text.encode("latin-1")


# ---- The game's catalog archive ------------------------------------------------------------------


def catalog(members):
    """A well-formed catalog archive holding members [(name, data), ...] in that order, as the
    tests' one catalog writer (SOUNDSETUP_MAKE_CATALOG, built from tests/tools) writes it."""
    tool = os.environ.get("SOUNDSETUP_MAKE_CATALOG", "")
    if not tool or not os.access(tool, os.X_OK):
        print("SOUNDSETUP_MAKE_CATALOG does not name the catalog writer", file=sys.stderr)
        sys.exit(2)
    with tempfile.TemporaryDirectory(prefix="soundsetup-catalog-") as work:
        output = os.path.join(work, "catalog")
        command = [tool, output]
        for number, (name, data) in enumerate(members):
            path = os.path.join(work, "member%d" % number)
            write_file(path, data)
            command += [as_bytes(name), path]
        subprocess.run(command, check=True)
        return read_file(output)


# ---- Installations, runs and snapshots -----------------------------------------------------------


class Scratch:
    """A temporary folder that every user can enter; removed, permissions restored, on exit."""

    def __init__(self, prefix="soundsetup-reliability-"):
        self.path = tempfile.mkdtemp(prefix=prefix)
        os.chmod(self.path, 0o755)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        remove_tree(self.path)

    def join(self, *parts):
        return os.path.join(self.path, *parts)


def remove_tree(path):
    if not os.path.lexists(path):
        return
    for folder, dirs, _ in os.walk(path):
        for name in dirs:
            full = os.path.join(folder, name)
            try:
                if not os.path.islink(full):
                    os.chmod(full, 0o755)
            except OSError:
                pass  # a path too long to name; the removal below goes by descriptors
    if os.path.isdir(path) and not os.path.islink(path):
        os.chmod(path, 0o755)
        shutil.rmtree(path, ignore_errors=True)
    else:
        os.unlink(path)


def write_file(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(as_bytes(data))


def read_file(path):
    with open(path, "rb") as f:
        return f.read()


def install_program(root, exe):
    os.makedirs(root, exist_ok=True)
    target = os.path.join(root, PROGRAM_NAME)
    shutil.copyfile(exe, target)
    os.chmod(target, 0o755)
    return target


def copy_installation(template, root):
    """A copy of a template installation; the program is linked, not copied: it never changes."""
    program = os.path.join(template, PROGRAM_NAME)
    link_program = lambda source, target: (os.link(source, target) if source == program
                                           else shutil.copy2(source, target))
    shutil.copytree(template, root, symlinks=True, copy_function=link_program)


def find_sound_list(root):
    """The sound list's path under root whatever the letter case of its names, or None."""
    flight = _find_name(root, "flight")
    if flight is None:
        return None
    found = _find_name(flight, "soundlist.ini")
    return found if found is not None and os.path.isfile(found) else None


def _find_name(folder, name):
    try:
        names = sorted(os.listdir(folder))
    except OSError:
        return None
    if name in names:
        return os.path.join(folder, name)
    for candidate in names:
        if candidate.lower() == name.lower():
            return os.path.join(folder, candidate)
    return None


def snapshot(root, times=False):
    """Every entry below root by relative path: kind, permission bits and content (or link target);
    with times, also the modification time and the inode, so that a rewrite with the same bytes
    shows, even one within the file system's clock tick (a replacement is a new inode)."""
    tree = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            full = os.path.join(folder, name)
            relative = os.path.relpath(full, root)
            info = os.lstat(full)
            when = (info.st_mtime_ns, info.st_ino) if times else None
            if stat.S_ISLNK(info.st_mode):
                tree[relative] = ("link", os.readlink(full), when)
            elif stat.S_ISDIR(info.st_mode):
                tree[relative] = ("folder", stat.S_IMODE(info.st_mode), when)
            elif stat.S_ISREG(info.st_mode):
                if info.st_mode & stat.S_IRUSR or os.geteuid() == 0:
                    content = read_file(full)
                else:
                    content = "<unreadable>"
                tree[relative] = ("file", stat.S_IMODE(info.st_mode), content, when)
            else:
                tree[relative] = ("other", stat.S_IFMT(info.st_mode), when)
        dirs[:] = [d for d in dirs if not os.path.islink(os.path.join(folder, d))]
    return tree


def tree_differences(actual, expected):
    """Readable lines naming every entry that differs between two snapshots."""
    lines = []
    for path in sorted(set(actual) | set(expected)):
        if path not in actual:
            lines.append(f"missing: {path}")
        elif path not in expected:
            lines.append(f"unexpected: {path}")
        elif actual[path] != expected[path]:
            lines.append(f"changed: {path}")
    return lines


class Run:
    def __init__(self, returncode, stdout, stderr, seconds, timed_out=False):
        self.returncode = returncode
        self.stdout = stdout
        self.stderr = stderr
        self.seconds = seconds
        self.timed_out = timed_out

    def problems(self):
        """What is wrong with a run that should have ended normally, or an empty list."""
        found = []
        if self.timed_out:
            found.append(f"did not end within {self.seconds:.0f} s")
        elif self.returncode != 0:
            found.append(f"exit code {self.returncode}")
        if SANITIZER_REPORT.search(self.stderr):
            found.append("sanitizer report: " + self.stderr.decode("latin-1")[-1500:])
        if not self.timed_out and COMPLETION not in self.stdout:
            found.append("no completion message")
        return found


def unprivileged_prefix():
    """The command prefix that runs the program as an unprivileged user, or None when that cannot be
    done here. Already unprivileged: no prefix. Root: setpriv or runuser to the user nobody."""
    if os.geteuid() != 0:
        return []
    try:
        nobody = pwd.getpwnam("nobody")
    except KeyError:
        return None
    candidates = []
    if shutil.which("setpriv"):
        candidates.append(["setpriv", f"--reuid={nobody.pw_uid}", f"--regid={nobody.pw_gid}",
                           "--clear-groups", "--"])
    if shutil.which("runuser"):
        candidates.append(["runuser", "-u", "nobody", "--"])
    for prefix in candidates:
        probe = subprocess.run(prefix + ["id", "-u"], capture_output=True, timeout=30)
        if probe.returncode == 0 and probe.stdout.strip() == str(nobody.pw_uid).encode():
            return prefix
    return None


def run_program(root, timeout=120, prefix=(), answer=b"\n\n"):
    """Runs the program installed in root from root, answers Yes and closes the completion box."""
    return run_command(list(prefix) + [os.path.join(root, PROGRAM_NAME)], root, timeout, answer)


def run_command(command, cwd, timeout=120, answer=b"\n\n", pass_fds=()):
    """Runs command (the program, maybe behind a prefix) in the working folder cwd, gives it the
    answer on standard input and waits for its end or the timeout."""
    started = time.monotonic()
    process = subprocess.Popen(command, cwd=cwd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, env=_program_environment(),
                               start_new_session=True, pass_fds=pass_fds)
    try:
        stdout, stderr = process.communicate(answer, timeout=timeout)
        return Run(process.returncode, stdout, stderr, time.monotonic() - started)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        stdout, stderr = process.communicate()
        return Run(process.returncode, stdout, stderr, time.monotonic() - started, True)


def start_program(root):
    """Starts the program installed in root, the answer Yes already given; returns the process."""
    process = subprocess.Popen([os.path.join(root, PROGRAM_NAME)], cwd=root, stdin=subprocess.PIPE,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               env=_program_environment(), preexec_fn=_default_signal_actions)
    process.stdin.write(b"\n\n")
    process.stdin.close()
    return process


def read_until(process, text, timeout):
    """Reads the program's output until text shows; the output so far, or None at the timeout."""
    output = b""
    until = time.monotonic() + timeout
    while text not in output:
        left = until - time.monotonic()
        if left <= 0 or not select.select([process.stdout], [], [], left)[0]:
            return None
        chunk = os.read(process.stdout.fileno(), 65536)
        if not chunk:
            return None
        output += chunk
    return output


def _default_signal_actions():
    # A test started in the background may have SIGINT ignored, and the program keeps an ignored
    # signal ignored: the signals that the tests send must reach it.
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, signal.SIG_DFL)


def _program_environment():
    env = dict(os.environ)
    # A graphical session must not turn the question into a dialog window: the answer is piped.
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    # Names beyond ASCII are read in the code page of the locale: the installations here are laid
    # out for code page 1252, whatever the tester's own locale.
    env["LC_ALL"] = "C.UTF-8"
    return env


# ---- A model of a run on a well-formed installation ---------------------------------------------


def listing_key(name):
    """The order in which the game's folder listing gives names: ASCII letters upper-cased."""
    raw = as_bytes(name)
    return (raw.upper(), raw)


class Aircraft:
    """One aircraft folder of a fixture: its settings file, the data file it names, their texts.
    settings None: no settings file; data None: no data file. disk_name: the data file's name on
    disk when it differs from the settings file's spelling (in letter case)."""

    def __init__(self, folder, data_name, data, settings=None, disk_name=None):
        self.folder = folder
        self.data_name = data_name
        self.disk_name = data_name if disk_name is None else disk_name
        self.data = None if data is None else as_bytes(data)
        if settings is None and data_name is not None:
            settings = settings_text([("AircraftData", [("AircraftDataFile", data_name)])])
        self.settings = None if settings is None else as_bytes(settings)

    def lay_out(self, root):
        folder = os.path.join(root, "Objects", "Aircraft", self.folder)
        os.makedirs(folder, exist_ok=True)
        if self.settings is not None:
            write_file(os.path.join(folder, self.folder + ".ini"), self.settings)
        if self.data is not None:
            write_file(os.path.join(folder, self.disk_name), self.data)

    def data_path(self, root):
        return os.path.join(root, "Objects", "Aircraft", self.folder, self.disk_name)

    def sounds(self):
        """The engine and afterburner sound names that the data file gives (None when absent),
        or None when the sound list is not loaded for this aircraft at all."""
        if self.settings is None or self.data is None or self.data == b"":
            return None
        settings, _ = read_settings(self.settings)
        if settings.get(b"AircraftData", b"AircraftDataFile", b"error") != as_bytes(self.data_name):
            return None
        data, _ = read_settings(self.data)
        engine = data.get(b"Sound", b"EngineSoundName", b"error")
        afterburner = data.get(b"Sound", b"AfterburnerSoundName", b"error")
        present = lambda name: name if name not in (b"error", b"") else None
        return present(engine), present(afterburner)


def register(document, engine, afterburner):
    """One aircraft's registration applied to a loaded sound list without gaps in its numbering
    (sound names or None)."""
    m = 1
    engine_listed = afterburner_listed = False
    while True:
        value = document.get(b"SoundList", b"SoundFile%03d" % m, b"error")
        if value == b"error":
            break
        engine_listed |= engine is not None and value == engine
        afterburner_listed |= afterburner is not None and value == afterburner
        m += 1
    appended = False
    if engine is not None:
        if not engine_listed:
            document.set(b"SoundList", b"SoundFile%03d" % m, engine)
            appended = True
        for key, value in SOUND_DEFAULTS:
            document.set(engine, key, value)
    if afterburner is not None:
        if not afterburner_listed:
            document.set(b"SoundList", b"SoundFile%03d" % (m + 1 if appended else m), afterburner)
        for key, value in SOUND_DEFAULTS:
            document.set(afterburner, key, value)


def sound_list_states(initial, aircraft, skipped=()):
    """The sound list's bytes before the first aircraft and after each one, for a run over the
    aircraft (in listing order) on the sound list text initial. Aircraft folders named in skipped
    are left alone (as for one whose files cannot be read)."""
    document, ok = read_settings(initial)
    assert ok, "the model runs on sound lists that read to their end"
    states = [initial]
    for plane in sorted(aircraft, key=lambda a: listing_key(a.folder)):
        sounds = None if plane.folder in skipped else plane.sounds()
        if sounds is not None:
            register(document, *sounds)
            states.append(write_settings(document))
        else:
            states.append(states[-1])
    return states


def random_name(rng, low=3, high=12, alphabet="abcdefghijklmnopqrstuvwxyz0123456789_"):
    return "".join(rng.choice(alphabet) for _ in range(rng.randint(low, high)))
