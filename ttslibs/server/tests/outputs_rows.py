"""The table of speak_outputs_test.py: each row a command line of the
clients, the tree it runs in and what it must leave (see that file).

A row's keys: label; args (after TTS SETUP_DIR SETUP_FILE RATE); outs
({name: text}: the files that may change, each to the WAV of its text, or
what an Exactly or a Spoken says); status (or a tuple of those allowed);
error (a part of a failure's lines: the standard error's, the standard
output's when the standard error is stderr_file, an OUT); make (the tree's files), mounts
({folder: (kind, size)}: "tmpfs", "ext2" or "ext4"), flags ({name: chattr's
flags}, set last); umask; as_user; mode (the stand-in engine's); engine
("real": the build's own); stdout_file, stderr_file and their flags (the
stream opened as "1<>", or ">>" with O_APPEND); during (done while the
engine waits halfway, given the tree and the client), moves and removes
(what it did); before_speech (a refusal must come before the engine has
the text); tmpdir (TMPDIR's folder); errors_match (a pattern those
lines hold); same (two OUTs of one content); unlinked (names whose file
loses a link as an OUT is replaced: another name of it); given (the
client is started with that many more descriptors on a file of the tree,
and a pipe); stop_in_copy (a signal sent while the client copies the WAV
over a file written in place: it stops itself there, TTS_SPEAK_STOP_IN_COPY;
the file is whole, and the client ends by the signal); fault (a fault not
mended yet: the row runs, its failures are printed as that fault's); skip.
"""
import os
import re
import resource
import shutil
import signal
import struct
import subprocess
import tempfile
import unicodedata

import speak_clients_test as fixture
from speak_clients_test import wav

RATE = "8000"
TEXT = b"Hello world."
LONG_TEXT = "Hello world. " * 1000
SETUP = open(os.path.join(fixture.SOURCE, "data", "channels", "xengusg.16m.chn"), "rb").read()
APPEND = os.O_WRONLY | os.O_APPEND


class Exactly:
    """An OUT's whole content, given byte for byte."""

    def __init__(self, content):
        self.content = content

    def holds(self, content):
        return content == self.content


class Spoken:
    """An OUT the real engine speaks into: prefix, then a WAV header whose
    sizes are the file's, then more than a tenth of a second of samples."""

    def __init__(self, prefix=b""):
        self.prefix = prefix

    def holds(self, content):
        if not isinstance(content, bytes) or not content.startswith(self.prefix):
            return False
        body = content[len(self.prefix):]
        return (len(body) > 44 + 2205 and body[:4] == b"RIFF" and body[8:16] == b"WAVEfmt " and
                struct.unpack_from("<I", body, 4)[0] == len(body) - 8 and
                struct.unpack_from("<I", body, 40)[0] == len(body) - 44)


def acl_support(folder):
    """None when setfacl works on folder's file system; else why not."""
    if not shutil.which("setfacl"):
        return "no setfacl (the acl package)"
    probe = os.path.join(folder, "acl-probe")
    open(probe, "w").close()
    try:
        done = subprocess.run(["setfacl", "-m", "u:nobody:r", probe], capture_output=True)
        return None if done.returncode == 0 else "the scratch file system keeps no ACLs"
    finally:
        os.unlink(probe)


def user_namespaces():
    """None when a private mount namespace can be made; else why not."""
    if not fixture.ROOT:
        return "not root"
    done = subprocess.run(["unshare", "-m", "true"], capture_output=True)
    return None if done.returncode == 0 else "no mount namespaces (unshare -m)"


def make(files=None, modes=None, owners=None, acls=None, links=None, hard=None, folders=None):
    """A row's set-up of its scratch tree."""
    def build(work):
        for name in folders or ():
            os.makedirs(os.path.join(work, name), exist_ok=True)
        for name, content in (files or {}).items():
            with open(os.path.join(work, name), "wb") as f:
                f.write(content)
        for name, target in (links or {}).items():
            os.symlink(target, os.path.join(work, name))
        for name, target in (hard or {}).items():
            os.link(os.path.join(work, target), os.path.join(work, name))
        for name, (owner, group) in (owners or {}).items():
            os.lchown(os.path.join(work, name), owner, group)
        for name, bits in (modes or {}).items():
            os.chmod(os.path.join(work, name), bits)
        for name, spec in (acls or {}).items():
            subprocess.run(["setfacl", "-m", spec, os.path.join(work, name)], check=True)
    return build


def filled(build, folder, left):
    """build, then folder's file system filled but for left bytes (its
    filler's blocks: "filler" in folder)."""
    def fill(work):
        build(work)
        fd = os.open(os.path.join(work, folder, "filler"), os.O_WRONLY | os.O_CREAT, 0o644)
        try:
            while os.write(fd, b"\0" * 4096) > 0:
                pass
        except OSError:
            pass  # full
        os.ftruncate(fd, max(0, os.fstat(fd).st_size - left))
        os.close(fd)
    return fill


def needs(*reasons):
    """A skip test: the first reason that holds."""
    return lambda: next((why for why in (r() for r in reasons) if why), None)


def root():
    return None if fixture.ROOT else "not root"


def acls():
    folder = tempfile.mkdtemp(prefix="speak-outputs-acl-")
    try:
        return acl_support(folder)
    finally:
        os.rmdir(folder)


OLD = b"old contents"
LONG = "d" * 200


def long_path(length):
    """A path of length bytes below folders of 200-byte names."""
    parts = []
    while sum(len(p) + 1 for p in parts) + 255 < length:
        parts.append(LONG)
    rest = length - sum(len(p) + 1 for p in parts)
    return "/".join(parts + ["f" * (rest - 4) + ".wav"]), parts


def long_folders(parts):
    def build(work):
        path = work
        for part in parts:
            path = os.path.join(path, part)
            os.mkdir(path)
    return build


def old_file(work, path):
    """OLD in a file of a path too long to open from outside work."""
    folder = os.open(os.path.join(work, os.path.dirname(path)), os.O_RDONLY | os.O_DIRECTORY)
    fd = os.open(os.path.basename(path), os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=folder)
    os.write(fd, OLD)
    os.close(fd)
    os.close(folder)


# A file system of 16 KiB whose free page cannot take a long text's WAV:
# an old file of one page beside a filler of two.
FULL = {"full": ("tmpfs", 16 << 10)}
FILLED = make({"full/f.wav": OLD, "full/filler": b"\0" * 8192})
MAIL = ("From: a@example.org\nSubject: a sound\nContent-Type: multipart/mixed; boundary=\"B\"\n\n--B\n"
        "Content-Type: text/plain\n\nHello world.\n--B\nContent-Type: audio/x-aiff; name=\"s.aiff\"\n"
        "Content-Transfer-Encoding: base64\n\nAAECAwQ=\n--B--\n")
# A file system that keeps chattr's flags, and reserves no room.
EXT2 = {"x": ("ext2", 1 << 20)}
# A TMPDIR of 16 KiB, too small for the samples of a text four times as long.
SMALL_TMPDIR = {"tmp": ("tmpfs", 16 << 10)}
LONGER_TEXT = LONG_TEXT * 4
SHORT_TEXT = "Hello world. " * 10


# A text whose samples pass a TMPDIR of 16 KiB by less than a block: the
# samples' file takes every whole block as they come, and only the final
# flush of the rest fails.
FLUSH_TEXT = ("Hello world. " * 1300)[:(16 << 10) + 500]


# The signals that end a process that the clients leave alone: the faults
# of an instruction (to their core dump), SIGPIPE (ignored: a failed
# write) and SIGKILL (cannot be caught).
LEFT_ALONE = {signal.SIGSEGV, signal.SIGBUS, signal.SIGILL, signal.SIGFPE, signal.SIGTRAP, signal.SIGSYS,
              signal.SIGPIPE, signal.SIGKILL}


def ends_a_process(number):
    """Whether the system's default action for the signal number ends a
    process: a child with every signal at its default and held is sent
    it, sees it pending, and lets it through; it ends by it, or goes on (or
    stops)."""
    ready, go = os.pipe(), None
    pid = os.fork()
    if pid == 0:
        try:
            import resource
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
            signal.pthread_sigmask(signal.SIG_BLOCK, signal.valid_signals())
            for s in signal.valid_signals():
                if s not in (signal.SIGKILL, signal.SIGSTOP):
                    try:
                        signal.signal(s, signal.SIG_DFL)
                    except (OSError, ValueError):
                        pass
            os.write(ready[1], b"r")
            for _ in range(200000):
                if number in signal.sigpending():
                    break
            signal.pthread_sigmask(signal.SIG_UNBLOCK, signal.valid_signals())
        finally:
            os._exit(0)
    os.close(ready[1])
    os.read(ready[0], 1)
    os.close(ready[0])
    os.kill(pid, number)
    _, status = os.waitpid(pid, os.WUNTRACED)
    if os.WIFSTOPPED(status):
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
        return False
    return os.WIFSIGNALED(status) and os.WTERMSIG(status) == number


def system_ending_signals():
    """Every signal whose default action ends a process, as the system has
    it, bar those the clients leave alone: each one the clients must catch."""
    # The C library keeps the real-time signals below SIGRTMIN for itself.
    return [s for s in range(1, signal.SIGRTMAX + 1) if s not in LEFT_ALONE and s != signal.SIGSTOP and
            not signal.SIGRTMIN > s >= 32 and ends_a_process(s)]


def ending_signals():
    """The native client's own list of the signals that end it (its
    real-time ones as a range)."""
    with open(os.path.join(fixture.SOURCE, "ttslibs", "server", "app", "wave_output.h")) as f:
        text = f.read()
    listed = re.search(r"EndingSignals\(\).*?for \(int s : \{([^}]*)\}\)", text, re.S)
    out = [getattr(signal, name.strip()) for name in listed.group(1).split(",")] if listed else []
    if re.search(r"for \(int s = SIGRTMIN; s <= SIGRTMAX; \+\+s\)", text):
        out += range(signal.SIGRTMIN, signal.SIGRTMAX + 1)
    return out


def signal_name(number):
    return signal.Signals(number).name if number in signal.Signals.__members__.values() else \
        "SIGRTMIN+%d" % (number - signal.SIGRTMIN)


def stop_in_copy_rows():
    """A row for each signal that ends a process (as the system has it)
    sent while the WAV is copied over a file written in place: the file is
    whole, the client ends by the signal."""
    return [{"label": "%s while copied onto /dev/stdout's file (1<>)" % signal_name(number),
             "args": ["/dev/stdout", LONG_TEXT], "outs": {"f.wav": LONG_TEXT.encode()}, "stdout_file": "f.wav",
             "make": make({"f.wav": OLD}), "stop_in_copy": number, "status": -number}
            for number in system_ending_signals()]


def voices(real_engine):
    """A skip test: the build made the real engine's voices."""
    folder = os.path.dirname(os.path.dirname(real_engine))
    return lambda: None if fixture.has_voice_data(folder) else "the build generated no voice data"


def greek_block():
    """Every letter of the Greek and Coptic block (U+0370 to U+03FF) and the
    text each is spelled as, by its Unicode name ("GREEK SMALL LETTER FINAL
    SIGMA" sigma, "GREEK CAPITAL LETTER OMEGA" Omega, the unit's spelling)."""
    qualifiers = {"GREEK", "COPTIC", "CAPITAL", "SMALL", "LETTER", "SYMBOL", "ARCHAIC", "PAMPHYLIAN", "REVERSED",
                  "LUNATE", "DOTTED", "FINAL"}
    letters, spelled = [], []
    for code in range(0x370, 0x400):
        words = unicodedata.name(chr(code), "").split()
        if "LETTER" not in words and "SYMBOL" not in words:
            continue
        name = [w for w in words if w not in qualifiers][0].lower().replace("lamda", "lambda")
        letters.append(chr(code))
        spelled.append(" %s " % ("Omega" if code == 0x3A9 else name))
    return " ".join(letters), " ".join(spelled).encode("latin-1")


def rows(real_engine):
    other = fixture.OTHER
    long_out, long_parts = long_path(4091)
    longer_out, longer_parts = long_path(4095)
    return [
        {"label": "a new file", "args": ["out.wav", "Hello world."], "outs": {"out.wav": TEXT}},
        {"label": "a file replaced", "args": ["out.wav", "Hello world."], "outs": {"out.wav": TEXT},
         "make": make({"out.wav": OLD}, modes={"out.wav": 0o640})},
        {"label": "two files", "args": ["a.wav", "One.", "b.wav", "Two."], "outs": {"a.wav": b"One.", "b.wav": b"Two."}},
        {"label": "a link's file", "args": ["l.wav", "Hello world."], "outs": {"r.wav": TEXT},
         "make": make({"r.wav": OLD}, links={"l.wav": "r.wav"})},
        {"label": "a hard link's other name keeps the old", "args": ["h.wav", "Hello world."],
         "outs": {"h.wav": TEXT}, "make": make({"r.wav": OLD}, hard={"h.wav": "r.wav"}), "unlinked": ["r.wav"]},
        {"label": "/dev/null", "args": ["/dev/null", "Hello world."]},
        {"label": "a FIFO", "args": ["p.fifo", "Hello world."], "fifo": "p.fifo", "to_fifo": TEXT,
         "make": lambda w: os.mkfifo(os.path.join(w, "p.fifo"))},
        {"label": "the engine's program", "args": ["bin/tts", "Hello."], "outs": {"bin/tts": b"Hello."},
         "status": 1, "error": "cannot write bin/tts: the engine bin/tts is run from the same file"},
        # The standard output as an OUT: the WAV alone, the report on
        # standard error.
        {"label": "/dev/stdout to a pipe", "args": ["/dev/stdout", "Hello world."], "to_output": TEXT},
        {"label": "/proc/self/fd/1 to a pipe", "args": ["/proc/self/fd/1", "Hello world."], "to_output": TEXT},
        {"label": "/dev/stdout to a file", "args": ["/dev/stdout", "Hello world."], "outs": {"f.wav": TEXT},
         "stdout_file": "f.wav", "make": make({"f.wav": b""})},
        {"label": "/dev/stdout to a file, the engine killed", "args": ["/dev/stdout", "Hello world."],
         "outs": {"f.wav": TEXT}, "stdout_file": "f.wav", "make": make({"f.wav": OLD}), "mode": "kill",
         "status": 1, "error": "the engine ended before the end of speech"},
        # "> f.wav 2>&1" or "2>&1 | player": the standard error is the OUT too,
        # so it carries neither the report nor the engine's messages.
        {"label": "/dev/stdout to a pipe, 2>&1", "args": ["/dev/stdout", "Hello world."], "to_output": TEXT,
         "errors_with_output": True},
        {"label": "/dev/stdout to a file, 2>&1", "args": ["/dev/stdout", "Hello world."], "outs": {"f.wav": TEXT},
         "stdout_file": "f.wav", "make": make({"f.wav": b""}), "errors_with_output": True},
        {"label": "a link to /dev/stdout", "args": ["o.wav", "Hello world."], "to_output": TEXT,
         "make": make(links={"o.wav": "/dev/stdout"})},
        {"label": "the file the standard output is sent to", "args": ["f.wav", "Hello world."],
         "outs": {"f.wav": TEXT}, "stdout_file": "f.wav", "make": make({"f.wav": b""})},
        # Files the run reads.
        {"label": "the set-up file of the run", "outs": {"ch/xengusg.16m.chn": b"Hello."}, "args": ["ch/xengusg.16m.chn", "Hello."], "dir": "ch",
         "setup": "xengusg.16m.chn", "status": 1,
         "error": "cannot write ch/xengusg.16m.chn: the set-up file ch/xengusg.16m.chn is read from the same file"},
        {"label": "the default set-up file", "outs": {"data/channels/xengusg.08m.chn": b"Hello."}, "args": ["data/channels/xengusg.08m.chn", "Hello."], "status": 1,
         "error": "cannot write data/channels/xengusg.08m.chn: the set-up file "},
        {"label": "the default set-up file of a set-up folder", "args": ["ch/xengusg.08m.chn", "Hello."],
         "dir": "ch", "outs": {"ch/xengusg.08m.chn": b"Hello."}, "status": 1,
         "error": "cannot write ch/xengusg.08m.chn: the set-up file ch/xengusg.08m.chn is read from the same file"},
        {"label": "a data file of the engine", "outs": {"data/voices/kal08usenm.inv": b"Hello."}, "args": ["data/voices/kal08usenm.inv", "Hello."], "status": 1,
         "error": ": the engine reads its data from the folder "},
        {"label": "a new file in the data folder", "outs": {"out.wav": b"One.", "data/x.wav": b"Hello."}, "args": ["out.wav", "One.", "data/x.wav", "Hello."], "status": 1,
         "error": ": the engine reads its data from the folder "},
        {"label": "a link to the set-up file", "outs": {"ch/xengusg.16m.chn": b"Hello."}, "args": ["s.wav", "Hello."], "dir": "ch", "setup": "xengusg.16m.chn",
         "status": 1, "make": make(links={"s.wav": "ch/xengusg.16m.chn"}), "error": "the set-up file"},
        {"label": "a text of the run", "outs": {"notes.txt": b"Notes to read."}, "args": ["notes.txt", "@notes.txt"], "status": 1,
         "error": "cannot write notes.txt: the text @notes.txt is read from the same file"},
        {"label": "the same file twice", "outs": {"a.wav": b"Two."}, "args": ["a.wav", "One.", "./a.wav", "Two."], "status": 1,
         "error": "the same file as a.wav"},
        # Protections.
        {"label": "an ACL kept", "args": ["p.wav", "Hello world."], "outs": {"p.wav": TEXT}, "skip": needs(acls),
         "make": make({"p.wav": OLD}, modes={"p.wav": 0o600}, acls={"p.wav": "u:nobody:rw"})},
        {"label": "an ACL naming the user who replaces the file", "args": ["p.wav", "Hello world."],
         "outs": {"p.wav": TEXT}, "as_user": True, "skip": needs(root, acls),
         "make": make({"p.wav": OLD}, owners={"p.wav": (0, 0)}, modes={"p.wav": 0o640},
                      acls={"p.wav": "u:nobody:rw"})},
        {"label": "a folder's default ACL not taken by a replacement", "args": ["p.wav", "Hello world."],
         "outs": {"p.wav": TEXT}, "skip": needs(acls),
         "make": make({"p.wav": OLD}, modes={"p.wav": 0o640}, acls={".": "d:u:nobody:rw"})},
        {"label": "a write-protected file", "outs": {"r.wav": b"One.", "b.wav": b"Two."}, "args": ["r.wav", "One.", "b.wav", "Two."], "status": 1,
         "as_user": True, "skip": needs(root), "make": make({"r.wav": OLD}, modes={"r.wav": 0o444},
                                                             owners={"r.wav": (fixture.USER, fixture.GROUP)}),
         "error": "cannot write r.wav: Permission denied"},
        {"label": "another user's file in a sticky folder", "outs": {"a.wav": b"One.", "t/o.wav": b"Two."}, "args": ["a.wav", "One.", "t/o.wav", "Two."],
         "status": 1, "as_user": True, "skip": needs(root),
         "make": make({"t/o.wav": OLD}, folders=["t"], modes={"t": 0o1777, "t/o.wav": 0o666},
                      owners={"t/o.wav": (other, other)}),
         "error": "cannot write t/o.wav: Operation not permitted (another user's file in a sticky folder)"},
        {"label": "a setgid folder", "args": ["g/out.wav", "Hello world."], "outs": {"g/out.wav": TEXT},
         "skip": needs(root), "make": make(folders=["g"], owners={"g": (0, other)}, modes={"g": 0o2775})},
        {"label": "a folder as OUT", "outs": {"a.wav": b"One."}, "args": ["a.wav", "One.", "ch", "Two."], "status": 1,
         "error": "cannot write ch: Is a directory"},
        {"label": "a folder not there", "outs": {"a.wav": b"One."}, "args": ["a.wav", "One.", "no/b.wav", "Two."], "status": 1,
         "error": "cannot write no/b.wav: No such file or directory"},
        {"label": "a read-only mount", "outs": {"a.wav": b"One."}, "args": ["a.wav", "One.", "ro/b.wav", "Two."], "status": 1,
         "skip": needs(user_namespaces), "make": make(folders=["ro"]),
         "namespace": "mount -n --bind ro ro && mount -n -o remount,bind,ro ro",
         "error": "cannot write ro/b.wav: Read-only file system"},
        {"label": "a bind mount's file", "args": ["m/out.wav", "Hello world."], "outs": {"ch/out.wav": TEXT},
         "skip": needs(user_namespaces), "make": make(folders=["m"]), "namespace": "mount -n --bind ch m"},
        # A file bind-mounted over the OUT (as containers mount log files):
        # it takes no rename, so it is written in place, as the shell's ">".
        {"label": "an OUT that is a mount point", "args": ["o.wav", "Hello world."], "outs": {"src.wav": TEXT},
         "skip": needs(user_namespaces), "make": make({"o.wav": OLD, "src.wav": OLD}, modes={"src.wav": 0o640}),
         "namespace": "mount -n --bind src.wav o.wav", "before_speech": True},
        {"label": "an OUT that is a mount point, a long text", "args": ["o.wav", LONG_TEXT],
         "outs": {"src.wav": LONG_TEXT.encode()}, "skip": needs(user_namespaces),
         "make": make({"o.wav": OLD, "src.wav": OLD}), "namespace": "mount -n --bind src.wav o.wav"},
        {"label": "an OUT that is a read-only mount point", "args": ["a.wav", "One.", "o.wav", "Two."],
         "outs": {"a.wav": b"One."}, "skip": needs(user_namespaces), "make": make({"o.wav": OLD, "src.wav": OLD}),
         "namespace": "mount -n --bind src.wav o.wav && mount -n -o remount,bind,ro o.wav", "status": 1,
         "before_speech": True, "error": "cannot write o.wav: Read-only file system"},
        # Limits.
        {"label": "a path of 4,091 bytes", "args": [long_out, "Hello world."], "outs": {long_out: TEXT},
         "make": long_folders(long_parts)},
        {"label": "a path of 4,095 bytes replaced", "args": [longer_out, "Hello world."], "outs": {longer_out: TEXT},
         "make": lambda w: (long_folders(longer_parts)(w), old_file(w, longer_out))},
        {"label": "a descriptor limit", "args": ["out.wav", "Hello world."], "outs": {"out.wav": TEXT},
         "status": 1, "limits": {resource.RLIMIT_NOFILE: 6}, "error": "cannot make pipes: Too many open files"},
        # Descriptors a client is given (a user's files, a pipe's write end,
        # as a job runner leaves them) are not the engine's: it is started
        # with the standard ones alone.
        {"label": "descriptors the client was given", "args": ["out.wav", "Hello world."],
         "outs": {"out.wav": TEXT}, "given": 5},
        {"label": "a file size limit", "args": ["out.wav", "Hello world. " * 400], "status": -signal.SIGXFSZ,
         "limits": {resource.RLIMIT_FSIZE: 2048}, "outs": {"out.wav": b"Hello world. " * 400}},
        # A new OUT has what the shell's ">" gives it under the umask (and
        # a folder's default ACL); a replaced one keeps its ACL as it was.
        {"label": "a new file, umask 022", "args": ["out.wav", "Hello world."], "outs": {"out.wav": TEXT}},
        {"label": "a new file, umask 077", "args": ["out.wav", "Hello world."], "outs": {"out.wav": TEXT},
         "umask": 0o077},
        {"label": "a new file, umask 000", "args": ["out.wav", "Hello world."], "outs": {"out.wav": TEXT},
         "umask": 0o000},
        {"label": "a new file as a user, umask 077", "args": ["out.wav", "Hello world."], "outs": {"out.wav": TEXT},
         "umask": 0o077, "as_user": True, "skip": needs(root)},
        {"label": "a new file under a folder's default ACL, umask 077", "args": ["d/out.wav", "Hello world."],
         "outs": {"d/out.wav": TEXT}, "umask": 0o077, "skip": needs(acls),
         "make": make(folders=["d"], acls={"d": "d:u:nobody:rw"})},
        {"label": "an ACL kept with narrow bits", "args": ["p.wav", "Hello world."], "outs": {"p.wav": TEXT},
         "skip": needs(acls), "make": make({"p.wav": OLD}, modes={"p.wav": 0o600},
                                           acls={"p.wav": "u:nobody:r,g:%d:rw" % other})},
        # Standard streams opened on a file: ">>" and "2>>" append the WAV,
        # "1<>" writes it from the start; where the file system is full the
        # file stays as it was.
        {"label": "/dev/stdout appended to (>>)", "args": ["/dev/stdout", "Hello world."],
         "outs": {"f.wav": Exactly(OLD + wav(TEXT))}, "stdout_file": "f.wav", "stdout_flags": APPEND,
         "make": make({"f.wav": OLD})},
        {"label": "/dev/stderr appended to (2>>)", "args": ["/dev/stderr", "Hello world."],
         "outs": {"log.txt": Exactly(OLD + wav(TEXT))}, "stderr_file": "log.txt", "stderr_flags": APPEND,
         "make": make({"log.txt": OLD})},
        {"label": "/dev/stdout on a file (1<>)", "args": ["/dev/stdout", "Hello world."], "outs": {"f.wav": TEXT},
         "stdout_file": "f.wav", "make": make({"f.wav": OLD})},
        {"label": "/dev/stdout on a full file system (1<>)", "args": ["/dev/stdout", LONG_TEXT],
         "outs": {"full/f.wav": LONG_TEXT.encode()}, "stdout_file": "full/f.wav", "mounts": FULL, "make": FILLED,
         "status": 1, "error": "No space left on device"},
        {"label": "/dev/stdout on a full file system (>>)", "args": ["/dev/stdout", LONG_TEXT],
         "outs": {"full/f.wav": Exactly(OLD + wav(LONG_TEXT.encode()))}, "stdout_file": "full/f.wav",
         "stdout_flags": APPEND, "mounts": FULL, "make": FILLED, "status": 1, "error": "No space left on device"},
        {"label": "/dev/stderr on a full file system (2>>)", "args": ["/dev/stderr", LONG_TEXT],
         "outs": {"full/f.wav": Exactly(OLD + wav(LONG_TEXT.encode()))}, "stderr_file": "full/f.wav",
         "stderr_flags": APPEND, "mounts": FULL, "make": FILLED, "status": 1, "error": "No space left on device"},
        # A file-size limit met while reserving: the client ends by SIGXFSZ,
        # the file as it was.
        {"label": "/dev/stdout on a file under a file-size limit (1<>)", "args": ["/dev/stdout", LONG_TEXT],
         "outs": {"f.wav": LONG_TEXT.encode()}, "stdout_file": "f.wav", "make": make({"f.wav": OLD}),
         "limits": {resource.RLIMIT_FSIZE: 2048}, "status": -signal.SIGXFSZ},
        # ext4 stamps the file's times as the reservation fails: kept all the same.
        {"label": "/dev/stdout on an ext4 file under a file-size limit (1<>)", "args": ["/dev/stdout", LONG_TEXT],
         "outs": {"e/f.wav": LONG_TEXT.encode()}, "stdout_file": "e/f.wav", "mounts": {"e": ("ext4", 2 << 20)},
         "make": make({"e/f.wav": OLD}), "limits": {resource.RLIMIT_FSIZE: 2048}, "status": -signal.SIGXFSZ},
        # A file system that reserves no room (ext2): the WAV is written as
        # it comes, also through a write-only descriptor, over a longer file
        # (where reserving by writing would read the old blocks first).
        {"label": "/dev/stdout on an ext2 file", "args": ["/dev/stdout", LONG_TEXT],
         "outs": {"x/f.wav": LONG_TEXT.encode()}, "stdout_file": "x/f.wav", "mounts": EXT2,
         "make": make({"x/f.wav": OLD * 3000})},
        # The samples wait in TMPDIR: a full one is named.
        {"label": "/dev/stdout on a file, TMPDIR full (1<>)", "args": ["/dev/stdout", LONGER_TEXT],
         "outs": {"f.wav": LONGER_TEXT.encode()}, "stdout_file": "f.wav", "mounts": SMALL_TMPDIR,
         "make": make({"f.wav": OLD}), "status": 1,
         "error": "No space left on device (the audio waits in "},
        # A signal while the WAV is copied over the file (the client stopped
        # there): it ends the client once the file is whole, never cut.
        # The final flush of the samples is the first write that fails.
        {"label": "/dev/stdout on a file, TMPDIR full at the final flush (1<>)", "args": ["/dev/stdout", FLUSH_TEXT],
         "outs": {"f.wav": FLUSH_TEXT.encode()}, "stdout_file": "f.wav", "mounts": SMALL_TMPDIR,
         "make": make({"f.wav": OLD}), "status": 1, "error": "No space left on device (the audio waits in "},
        {"label": "SIGTERM while copied onto a longer file (1<>)", "args": ["/dev/stdout", LONG_TEXT],
         "outs": {"f.wav": LONG_TEXT.encode()}, "stdout_file": "f.wav", "make": make({"f.wav": OLD * 3000}),
         "stop_in_copy": signal.SIGTERM, "status": -signal.SIGTERM},
        {"label": "SIGHUP while copied onto an ext2 file", "args": ["/dev/stdout", LONG_TEXT],
         "outs": {"x/f.wav": LONG_TEXT.encode()}, "stdout_file": "x/f.wav", "mounts": EXT2,
         "make": make({"x/f.wav": OLD}), "stop_in_copy": signal.SIGHUP, "status": -signal.SIGHUP},
        {"label": "a file on a full file system", "args": ["full/f.wav", LONG_TEXT],
         "outs": {"full/f.wav": LONG_TEXT.encode()}, "mounts": FULL, "make": FILLED, "status": 1,
         "error": "No space left on device"},
        # Append-only and immutable files and folders: what the shell's ">"
        # would make, the client makes, or it refuses before the speech.
        {"label": "a new file in an append-only folder", "args": ["x/new.wav", "Hello world."],
         "outs": {"x/new.wav": TEXT}, "mounts": EXT2, "flags": {"x": "+a"}, "status": (0, 1), "before_speech": True},
        {"label": "a file replaced in an append-only folder", "args": ["x/old.wav", "Hello world."],
         "outs": {"x/old.wav": TEXT}, "mounts": EXT2, "make": make({"x/old.wav": OLD}), "flags": {"x": "+a"},
         "status": (0, 1), "before_speech": True},
        {"label": "an append-only file", "args": ["x/a.wav", "Hello world."], "outs": {"x/a.wav": TEXT},
         "mounts": EXT2, "make": make({"x/a.wav": OLD}), "flags": {"x/a.wav": "+a"}, "status": 1,
         "before_speech": True, "error": "cannot write x/a.wav: Operation not permitted"},
        # ">>" onto an append-only file: nothing appended can be taken back,
        # so its room is reserved first (on a file system that fills, the
        # file is as it was), or the run is refused before the speech.
        {"label": "/dev/stdout appended to an append-only file on a full file system (>>)",
         "args": ["/dev/stdout", LONG_TEXT], "outs": {"e/a.wav": Exactly(OLD + wav(LONG_TEXT.encode()))},
         "stdout_file": "e/a.wav", "stdout_flags": APPEND, "mounts": {"e": ("ext4", 2 << 20)},
         "make": filled(make({"e/a.wav": OLD}), "e", 4096), "flags": {"e/a.wav": "+a"}, "status": 1,
         "error": "cannot write /dev/stdout: No space left on device"},
        # The samples wait under the limit; the file and its WAV pass it.
        {"label": "/dev/stdout appended to an append-only file under a file-size limit (>>)",
         "args": ["/dev/stdout", SHORT_TEXT], "outs": {"e/a.wav": Exactly(OLD * 250 + wav(SHORT_TEXT.encode()))},
         "stdout_file": "e/a.wav", "stdout_flags": APPEND, "mounts": {"e": ("ext4", 2 << 20)},
         "make": make({"e/a.wav": OLD * 250}), "flags": {"e/a.wav": "+a"}, "limits": {resource.RLIMIT_FSIZE: 3072},
         "status": -signal.SIGXFSZ},
        # The reservation is the whole WAV to the byte: a limit at the file
        # and its WAV takes it, one byte short ends the client before the
        # first byte.
        {"label": "/dev/stdout appended to an append-only file, a file-size limit at its WAV's end (>>)",
         "args": ["/dev/stdout", SHORT_TEXT], "outs": {"e/a.wav": Exactly(OLD * 250 + wav(SHORT_TEXT.encode()))},
         "stdout_file": "e/a.wav", "stdout_flags": APPEND, "mounts": {"e": ("ext4", 2 << 20)},
         "make": make({"e/a.wav": OLD * 250}), "flags": {"e/a.wav": "+a"},
         "limits": {resource.RLIMIT_FSIZE: len(OLD * 250 + wav(SHORT_TEXT.encode()))}},
        {"label": "/dev/stdout appended to an append-only file, a file-size limit a byte short of its WAV (>>)",
         "args": ["/dev/stdout", SHORT_TEXT], "outs": {"e/a.wav": Exactly(OLD * 250 + wav(SHORT_TEXT.encode()))},
         "stdout_file": "e/a.wav", "stdout_flags": APPEND, "mounts": {"e": ("ext4", 2 << 20)},
         "make": make({"e/a.wav": OLD * 250}), "flags": {"e/a.wav": "+a"},
         "limits": {resource.RLIMIT_FSIZE: len(OLD * 250 + wav(SHORT_TEXT.encode())) - 1},
         "status": -signal.SIGXFSZ},
        {"label": "/dev/stdout appended to an append-only file", "args": ["/dev/stdout", "Hello world."],
         "outs": {"e/a.wav": Exactly(OLD + wav(TEXT))}, "stdout_file": "e/a.wav", "stdout_flags": APPEND,
         "mounts": {"e": ("ext4", 2 << 20)}, "make": make({"e/a.wav": OLD}), "flags": {"e/a.wav": "+a"}},
        {"label": "/dev/stdout appended to an append-only file that reserves no room (>>)",
         "args": ["/dev/stdout", "Hello world."], "outs": {"x/a.wav": Exactly(OLD + wav(TEXT))},
         "stdout_file": "x/a.wav", "stdout_flags": APPEND, "mounts": EXT2, "make": make({"x/a.wav": OLD}),
         "flags": {"x/a.wav": "+a"}, "status": 1, "before_speech": True,
         "error": "cannot write /dev/stdout: Operation not supported "
                  "(an append-only file whose room cannot be reserved)"},
        {"label": "an immutable file", "args": ["x/i.wav", "Hello world."], "outs": {"x/i.wav": TEXT},
         "mounts": EXT2, "make": make({"x/i.wav": OLD}), "flags": {"x/i.wav": "+i"}, "status": 1,
         "before_speech": True, "error": "cannot write x/i.wav: Operation not permitted"},
        {"label": "a new file in an immutable folder", "args": ["x/new.wav", "Hello world."],
         "outs": {"x/new.wav": TEXT}, "mounts": EXT2, "flags": {"x": "+i"}, "status": 1, "before_speech": True,
         "error": "cannot write x/new.wav: "},
        {"label": "a file replaced in an immutable folder", "args": ["x/old.wav", "Hello world."],
         "outs": {"x/old.wav": TEXT}, "mounts": EXT2, "make": make({"x/old.wav": OLD}), "flags": {"x": "+i"},
         "status": (0, 1), "before_speech": True},
        # An engine that cannot run leaves nothing, in any folder.
        {"label": "an engine that cannot run", "args": ["out.wav", "Hello world."], "outs": {"out.wav": TEXT},
         "make": make(modes={"bin/tts": 0o644}), "status": 1, "error": "cannot run bin/tts: Permission denied"},
        {"label": "an engine that cannot run, an append-only folder", "args": ["x/new.wav", "Hello world."],
         "outs": {"x/new.wav": TEXT}, "mounts": EXT2, "make": make(modes={"bin/tts": 0o644}), "flags": {"x": "+a"},
         "status": 1, "error": "cannot run bin/tts: Permission denied"},
        # The OUT's folder moved or removed while the engine speaks: the WAV
        # whole where the folder went, or the old file kept; nothing left.
        {"label": "the folder moved during the speech", "args": ["d/out.wav", "Hello world."],
         "outs": {"moved/out.wav": TEXT}, "make": make({"d/out.wav": OLD}, folders=["d"]), "mode": "gate",
         "during": lambda w, _: os.rename(os.path.join(w, "d"), os.path.join(w, "moved")), "moves": {"d": "moved"},
         "status": (0, 1)},
        {"label": "a new file's folder moved during the speech", "args": ["d/out.wav", "Hello world."],
         "outs": {"moved/out.wav": TEXT}, "make": make(folders=["d"]), "mode": "gate",
         "during": lambda w, _: os.rename(os.path.join(w, "d"), os.path.join(w, "moved")), "moves": {"d": "moved"},
         "status": (0, 1)},
        {"label": "the folder removed during the speech", "args": ["d/out.wav", "Hello world."],
         "outs": {"d/out.wav": TEXT}, "make": make(folders=["d"]), "mode": "gate", "removes": ["d"], "status": 1,
         "during": lambda w, _: shutil.rmtree(os.path.join(w, "d"))},
        # The owner changes the OUT's protections while the engine speaks:
        # the file replaced gets what the owner set last.
        {"label": "the owner narrows the mode during the speech", "args": ["o.wav", "Hello world."],
         "outs": {"o.wav": TEXT}, "make": make({"o.wav": OLD}, modes={"o.wav": 0o644}), "mode": "gate",
         "during": lambda w, _: os.chmod(os.path.join(w, "o.wav"), 0o600)},
        {"label": "the owner widens the mode during the speech, as a user", "args": ["o.wav", "Hello world."],
         "outs": {"o.wav": TEXT}, "as_user": True, "skip": needs(root), "mode": "gate",
         "make": make({"o.wav": OLD}, modes={"o.wav": 0o600}, owners={"o.wav": (fixture.USER, fixture.GROUP)}),
         "during": lambda w, _: os.chmod(os.path.join(w, "o.wav"), 0o664)},
        {"label": "the owner removes the ACL during the speech", "args": ["p.wav", "Hello world."],
         "outs": {"p.wav": TEXT}, "skip": needs(acls), "mode": "gate",
         "make": make({"p.wav": OLD}, modes={"p.wav": 0o640}, acls={"p.wav": "u:nobody:rw"}),
         "during": lambda w, _: subprocess.run(["setfacl", "-b", os.path.join(w, "p.wav")], check=True)},
        {"label": "the owner adds an ACL entry during the speech", "args": ["p.wav", "Hello world."],
         "outs": {"p.wav": TEXT}, "skip": needs(acls), "mode": "gate", "make": make({"p.wav": OLD}),
         "during": lambda w, _: subprocess.run(["setfacl", "-m", "u:nobody:r", os.path.join(w, "p.wav")],
                                               check=True)},
        {"label": "the owner and group changed during the speech", "args": ["o.wav", "Hello world."],
         "outs": {"o.wav": TEXT}, "skip": needs(root), "mode": "gate", "make": make({"o.wav": OLD}),
         "during": lambda w, _: (os.chown(os.path.join(w, "o.wav"), other, other), os.chmod(os.path.join(w, "o.wav"),
                                                                                            0o2640))},
        {"label": "the OUT removed during the speech", "args": ["o.wav", "Hello world."],
         "outs": {"o.wav": TEXT}, "mode": "gate", "make": make({"o.wav": OLD}, modes={"o.wav": 0o600}),
         "during": lambda w, _: os.unlink(os.path.join(w, "o.wav"))},
        # A signal while the engine speaks: nothing left, even where the
        # folder takes new files but no renames or removals.
        {"label": "a signal during the speech", "args": ["out.wav", "Hello world."], "outs": {"out.wav": TEXT},
         "make": make({"out.wav": OLD}), "mode": "gate", "during": lambda _, c: c.send_signal(signal.SIGTERM),
         "status": -signal.SIGTERM},
        {"label": "a signal during the speech, an append-only folder", "args": ["x/new.wav", "Hello world."],
         "outs": {"x/new.wav": TEXT}, "mounts": EXT2, "flags": {"x": "+a"}, "mode": "gate",
         "during": lambda _, c: c.send_signal(signal.SIGTERM), "status": (0, 1, -signal.SIGTERM),
         "before_speech": True},
        # Text narrowed as the engine narrows 16-bit text.
        {"label": "Greek letters by name", "args": ["out.wav", "\u0394G, sin\u00b2\u03b8 \u0394x"],
         "outs": {"out.wav": b" delta G, sin\xb2 theta   delta x"}},
        # Every Greek letter by its name, none left out (the mu before a
        # blank is the letter, not the micro sign).
        {"label": "the whole Greek block by name", "args": ["out.wav", greek_block()[0]],
         "outs": {"out.wav": greek_block()[1]}},
        {"label": "mu before letters that make no unit", "args": ["out.wav", "\u03bck = 0.2, 5 \u03bcmol, \u00b5F"],
         "outs": {"out.wav": b" mu k = 0.2, 5 \xb5mol,  mu F"}},
        {"label": "mu by name, the micro sign before a unit, bullets",
         "args": ["out.wav", "\u03bc, 3 \u03bcs \u2022 \u00b5"],
         "outs": {"out.wav": b" mu , 3 \xb5s ,   mu "}},
        # The real engine.
        {"label": "the real engine, appended to (>>)", "engine": "real", "rate": "11025",
         "args": ["/dev/stdout", "Hello world."], "outs": {"f.wav": Spoken(OLD)}, "stdout_file": "f.wav",
         "stdout_flags": APPEND, "make": make({"f.wav": OLD}), "skip": needs(voices(real_engine))},
        {"label": "the real engine, a new file under umask 077", "engine": "real", "rate": "11025",
         "args": ["out.wav", "Hello world."], "outs": {"out.wav": Spoken()}, "umask": 0o077,
         "skip": needs(voices(real_engine))},
        {"label": "the real engine, Greek letters by name", "engine": "real", "rate": "11025",
         "args": ["a.wav", "\u0394G", "b.wav", " delta G"], "outs": {"a.wav": Spoken(), "b.wav": Spoken()},
         "same": ("a.wav", "b.wav"), "skip": needs(voices(real_engine))},
        {"label": "the real engine, a new file in an append-only folder", "engine": "real", "rate": "11025",
         "args": ["x/new.wav", "Hello world."], "outs": {"x/new.wav": Spoken()}, "mounts": EXT2,
         "flags": {"x": "+a"}, "status": (0, 1), "skip": needs(voices(real_engine))},
        # An e-mail's audio attachment where TMPDIR takes no new folder: the
        # warning gives the system's reason.
        {"label": "the real engine, an attachment where TMPDIR takes nothing", "engine": "real", "rate": "11025",
         "setup": "xengusg.11me.chn", "args": ["out.wav", MAIL], "outs": {"out.wav": Spoken()}, "mounts": EXT2,
         "flags": {"x": "+i"}, "tmpdir": "x", "skip": needs(voices(real_engine)),
         "errors_match": r"TTS35712\]   Warning   <+\n[^=]*s\.aiff[^=]*Operation not permitted"},
    ] + stop_in_copy_rows()
