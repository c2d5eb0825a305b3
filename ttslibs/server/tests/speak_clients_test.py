"""speak_clients_test.py BUILD SOURCE

The two clients, bin/tts_speak and scripts/speak.py on its own path (given
an engine with no tts_speak beside it), on one table of command lines: each
line must give the same status, the same lines and the same files (their
protections too) from both, and what the table expects; a line may run
the clients as an ordinary user, with standard descriptors closed or with
few descriptors. The engine is stub_engine.py, which sends
a text's own bytes back as its samples or misbehaves on request; with voice
data the real engine speaks a few lines too. Then what a table cannot show:
a signal, streams read as a player reads them (slowly, the client's writes
made short), two writers of one file. Every reader of a stream is bounded
in time (stream_readers.py): a stream it cannot read fails in seconds.
"""
import atexit
import os
import random
import re
import resource
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import threading
import time

import no_unnamed_files
from row_skips import skipped
from stream_readers import READ, WAIT, Peak, Reader, finish, read_fifo, sox_samples, waited, wave_samples

BUILD, SOURCE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
NATIVE = os.path.join(BUILD, "bin", "tts_speak")
SCRIPT = os.path.join(SOURCE, "scripts", "speak.py")
STUB = os.path.join(SOURCE, "ttslibs", "server", "tests", "stub_engine.py")
RATE = 8000
# What a client may hold whatever its input (the stand-in engine included):
# a text of up to 16 MiB and its Latin-1 form, with a sanitizer's overhead.
MEMORY_BOUND = 512 << 20
# An ordinary user, who may neither give a file away nor write a protected
# one: the lines that ask for one run as nobody when the tests run as root.
ROOT = os.geteuid() == 0
USER, GROUP = (65534, 65534) if ROOT else (os.getuid(), os.getgid())
OTHER = 4321  # another user and group, for files made as root


def has_voice_data(build=BUILD):
    """True when the build made the real engine's voice data. Where the test
    script requires the data (TTS_REQUIRE_TEST_DATA=1) a missing file is a
    failure naming it, not a reason to skip."""
    for name in ("data/voices/kal11usenm.inv", "data/languages/engusg/xengusg.cache"):
        if not os.path.isfile(os.path.join(build, name)):
            if os.environ.get("TTS_REQUIRE_TEST_DATA") == "1":
                sys.exit("missing test data: " + os.path.join(build, name))
            return False
    return True


def sanitized_build():
    """True when the engine was built with the sanitizers, whose own checks
    need descriptors that a descriptor limit takes."""
    try:
        with open(os.path.join(BUILD, "CMakeCache.txt")) as cache:
            return any(line.startswith(("TTS_SANITIZE:BOOL=ON", "TTS_SANITIZE_THREAD:BOOL=ON")) for line in cache)
    except OSError:
        return False


def open_to_all(path, bit=stat.S_IXOTH):
    """True when any user may run the program path (bit: or read it), its
    folders being open to all."""
    path = os.path.realpath(path)
    while path != "/":
        if not os.stat(path).st_mode & bit:
            return False
        path, bit = os.path.dirname(path), stat.S_IXOTH
    return True


def user_programs():
    """The interpreter, clients and stub engine of the lines run as USER:
    a build or source tree in root's home is not theirs, so copies then go
    in a folder of their own; None when no interpreter is theirs."""
    python = next((p for p in (sys.executable, "/usr/bin/python3") if os.path.exists(p) and open_to_all(p)), None)
    programs = {"python": python, "native": NATIVE, "script": SCRIPT, "stub": STUB}
    if not python or (open_to_all(NATIVE) and all(open_to_all(p, stat.S_IROTH) for p in (SCRIPT, STUB))):
        return programs if python else None
    folder = tempfile.mkdtemp(prefix="speak-clients-programs-")
    atexit.register(shutil.rmtree, folder)
    os.chmod(folder, 0o755)
    for name in ("native", "script", "stub"):
        programs[name] = shutil.copy(programs[name], folder)
        os.chmod(programs[name], 0o755)
    # The script's module beside it.
    os.chmod(shutil.copy(os.path.join(os.path.dirname(SCRIPT), "speak_files.py"), folder), 0o644)
    return programs if open_to_all(folder) else None


# The programs as root runs them, and as USER does.
PROGRAMS = {"python": sys.executable, "native": NATIVE, "script": SCRIPT, "stub": STUB}
USER_PROGRAMS = user_programs() if ROOT else PROGRAMS
failures = []


def wav(samples, rate=RATE):
    return (b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16) + b"data" +
            struct.pack("<I", len(samples)) + samples)


def streamed(samples, rate=RATE):
    """A WAV as a client streams it to a pipe: the header's sizes the
    largest value (unknown when it went out); a silent one's are known."""
    whole = wav(samples, rate)
    return whole[:4] + b"\xff" * 4 + whole[8:40] + b"\xff" * 4 + samples if samples else whole


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def link(target):
    """A symbolic link in a table's files."""
    return ("->", target)


def hard_link(target):
    """A second name of a table's file."""
    return ("=", target)


def folder_files(folder):
    """The files and symbolic links of a folder (the engine's folder and
    input files apart)."""
    out = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if name in ("tts", "text.txt"):
            continue
        if os.path.islink(path):
            out[name] = link(os.readlink(path))
        elif os.path.isfile(path):
            with open(path, "rb") as f:
                out[name] = f.read()
    return out


def make_files(work, files):
    """Files of a table in work: bytes, None for a folder, link(target)."""
    for name, content in (files or {}).items():
        path = os.path.join(work, name)
        if content is None:
            os.mkdir(path)
        elif isinstance(content, tuple) and content[0] == "=":
            os.link(os.path.join(work, content[1]), path)
        elif isinstance(content, tuple):
            os.symlink(content[1], path)
        else:
            with open(path, "wb") as f:
                f.write(content)


def no_core_dump():
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def protections(folder):
    """The permission bits, owner and group of a folder's files."""
    out = {}
    for name in os.listdir(folder):
        status = os.lstat(os.path.join(folder, name))
        if stat.S_ISREG(status.st_mode):
            out[name] = (stat.S_IMODE(status.st_mode), status.st_uid, status.st_gid)
    return out


def run_measured(command, stdin, prepare=no_core_dump, **popen_arguments):
    """Runs command to its end: its status, output, errors and the peak
    memory of it and its children in bytes. stdin is bytes or a file; a
    process past MEMORY_BOUND, or still running after 300 s, is killed."""
    given = not isinstance(stdin, bytes)
    child = subprocess.Popen(command, stdin=stdin if given else subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, preexec_fn=prepare, **popen_arguments)
    streams = {}

    def drain(name, stream):
        streams[name] = stream.read()

    def feed():
        try:
            child.stdin.write(stdin)
            child.stdin.close()
        except BrokenPipeError:
            pass  # the client stopped reading

    threads = [threading.Thread(target=drain, args=("out", child.stdout)),
               threading.Thread(target=drain, args=("err", child.stderr))]
    if not given:
        threads.append(threading.Thread(target=feed))
    ended = threading.Event()

    def watch():
        started = time.monotonic()
        while not ended.wait(0.05):
            try:
                with open("/proc/%d/statm" % child.pid) as f:
                    resident = int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")
            except (OSError, ValueError, IndexError):
                continue
            if resident > MEMORY_BOUND or time.monotonic() - started > 300:
                child.kill()

    threads.append(threading.Thread(target=watch))
    for thread in threads:
        thread.start()
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    ended.set()
    for thread in threads:
        thread.join()
    return child.returncode, streams["out"], streams["err"], usage.ru_maxrss * 1024


def make_work(engine_target=None, programs=PROGRAMS, direct=False):
    """A fresh folder holding tts: the stub engine (of programs) or a link
    to a real one; direct: the stub run by the interpreter alone, with no
    shell between (which needs descriptors of its own)."""
    work = tempfile.mkdtemp(prefix="speak-clients-")
    tts = os.path.join(work, "tts")
    if engine_target:
        os.symlink(engine_target, tts)
    else:
        with open(tts, "w") as f:
            f.write("#!%s %s\n" % (programs["python"], programs["stub"]) if direct else
                    "#!/bin/sh\nexec %s %s \"$@\"\n" % (programs["python"], programs["stub"]))
        os.chmod(tts, 0o755)
    return work


def client_command(client, arguments, programs=PROGRAMS):
    if client == "native":
        return [programs["native"]] + arguments
    return [programs["python"], programs["script"]] + arguments


def run(client, work, arguments, stdin=b"", mode="echo", files=None, feed=None, protect=None, as_user=False,
        closed=(), full=(), limit=None, stub=None):
    """A client's status, output and error lines, files, peak memory and
    protections of files, in a fresh work; feed: a command whose output is
    the standard input, or the name of a file of work to read it from;
    protect: files' permission bits, owners and groups ("." for work) set
    first; as_user: run as an ordinary user (USER, owning work and its
    files); closed: standard descriptors it starts without; full: standard
    descriptors it starts with on /dev/full; limit: its number of open
    files; stub: more of the stand-in engine's environment."""
    make_files(work, files)
    if as_user:  # its files are the user's
        for name in [".", *os.listdir(work)]:
            os.lchown(os.path.join(work, name), USER, GROUP)
    for name, (bits, owner, group) in (protect or {}).items():
        os.chown(os.path.join(work, name), owner, group)
        os.chmod(os.path.join(work, name), bits)
    environment = dict(os.environ, STUB_MODE=mode, **(stub or {}))

    def prepare():
        no_core_dump()
        if limit:
            resource.setrlimit(resource.RLIMIT_NOFILE, (limit, limit))
        if as_user and ROOT:
            os.setgroups([])
            os.setgid(GROUP)
            os.setuid(USER)
        for fd in closed:
            os.close(fd)
        for fd in full:
            os.dup2(os.open("/dev/full", os.O_WRONLY), fd)

    from_file = isinstance(feed, str)
    feeder = subprocess.Popen(feed, stdout=subprocess.PIPE) if feed and not from_file else None
    source = open(os.path.join(work, feed), "rb") if from_file else feeder.stdout if feeder else stdin
    try:
        command = client_command(client, arguments, USER_PROGRAMS if as_user else PROGRAMS)
        status, output, errors, peak = run_measured(command, source, prepare, cwd=work, env=environment)
    finally:
        if feeder:
            feeder.kill()
            feeder.wait()
        if feed:
            source.close()
    output = re.sub(rb" in [0-9.]+ s\n", b" in T s\n", output)
    return status, output, errors, folder_files(work), peak, protections(work)


def own_lines(result):
    """A result with the engine's message blocks left out of its errors."""
    status, output, errors, files = result[:4]
    kept, inside = [], False
    for line in errors.split(b"\n"):
        inside = inside or line.startswith(b">>>>>>>>>")
        if not inside:
            kept.append(line)
        inside = inside and not re.fullmatch(b"=+", line)
    return status, output, re.sub(rb" in [0-9.]+ s\n", b" in T s\n", b"\n".join(kept)), files


def compare(case, expected_status, expected_errors, expected_files, engine_target=None, kept=None, output=None,
            direct=False, **run_arguments):
    """Runs a command line with both clients; the same results, as expected
    (kept: files' permission bits, owners and groups after; output: the
    standard output)."""
    if not ROOT and any(i not in (-1, USER, GROUP) for _, *ids in run_arguments.get("protect", {}).values()
                        for i in ids):
        skipped(case, "only root makes another user's files")
        return None
    if run_arguments.get("as_user") and not USER_PROGRAMS:
        skipped(case, "no interpreter an ordinary user may run")
        return None
    results = {}
    for client in ("native", "script"):
        work = make_work(engine_target, USER_PROGRAMS if run_arguments.get("as_user") else PROGRAMS, direct)
        try:
            results[client] = run(client, work, case, **run_arguments)
        finally:
            os.chmod(work, 0o700)  # a line may make it read-only
            shutil.rmtree(work)
    label = " ".join(a if len(a) < 40 else a[:40] + "..." for a in case)
    native, script = results["native"], results["script"]
    # The engine's own messages may come in either order.
    check(own_lines(native) == own_lines(script), "%s: the clients differ:\n  native %r %r\n  script %r %r" %
          (label, native[:3], sorted(native[3]), script[:3], sorted(script[3])))
    for client, result in results.items():
        check(result[4] < MEMORY_BOUND, "%s: %s took %d MB" % (label, client, result[4] >> 20))
    for client, result in results.items():
        for name, (bits, owner, group) in (kept or {}).items():
            left = result[5].get(name, (0, None, None))
            check(left == (bits, owner, group), "%s: %s left %s as %s %r, not %s %r" %
                  (label, client, name, oct(left[0]), left[1:], oct(bits), (owner, group)))
    status, printed, errors, files = native[:4]
    check(output is None or printed == output, "%s: output %r, not %r" % (label, printed, output))
    check(status == expected_status, "%s: status %d, not %d (%r)" % (label, status, expected_status, errors))
    check(expected_errors in errors.decode("latin-1"), "%s: no %r in %r" % (label, expected_errors, errors))
    if expected_files is not None:
        check(files == expected_files,
              "%s: files %r, not %r" % (label, {k: v[:60] for k, v in files.items()},
                                         {k: v[:60] for k, v in expected_files.items()}))
    return native


def stub_table():
    hello = b"Hello world."
    big = (b"A chapter of some length, read aloud from a file. " * 21000)[:1 << 20]
    typographic = "Don\u2019t say \u201cno\u201d \u2014 it\u2019s fine\u2026 \U0001F642 \u010d\u0151\u0153 \u20ac5"
    spelled = b"Don't say \"no\" - it's fine...  c\xf6oe  EUR 5"
    rate = str(RATE)
    common = ["./tts", "", "", rate]
    # Every character from U+0080 to U+2FFF, and some beyond: both
    # clients must spell (or leave out) each the same way.
    every = "x" + "".join(chr(c) for c in range(0x80, 0x3000) if not 0xD800 <= c < 0xE000) + "\U0001F600\uFEFF"
    bad_utf8 = os.fsdecode(b"caf\xe9")
    cases = [
        # command line, status, a line of standard error, files; stdin, mode, files made first
        (common + ["out.wav", "Hello world."], 0, "", {"out.wav": wav(hello)}, {}),
        (common + ["out.wav", typographic], 0, "characters with no Latin-1 form left out of the text: 1\n",
         {"out.wav": wav(spelled)}, {}),
        (common + ["out.wav", every], 0, "characters with no Latin-1 form left out of the text:", None, {}),
        (common + ["a.wav", "One.", "b.wav", "Two."], 0, "", {"a.wav": wav(b"One."), "b.wav": wav(b"Two.")}, {}),
        # The micro sign and mu before a unit's letter (also where a read of
        # the input ends between them), else by name; bullets as pauses.
        (common + ["out.wav", "\u03bc = 3 \u00b5s \u2022 \u00b5 \u03bcm"], 0, "",
         {"out.wav": wav(b" mu  = 3 \xb5s ,   mu  \xb5m")}, {}),
        (common + ["out.wav", "-"], 0, "", {"out.wav": wav(b"a" * 65534 + b"\xb5s  mu  mu ")},
         {"stdin": b"a" * 65534 + "\u00b5s \u00b5\u03bc".encode()}),
        # A name with a newline: its lines stay one line each.
        (common + ["a\nb.wav", "Hello world."], 0, "", {"a\nb.wav": wav(hello)},
         {"output": b"a\\nb.wav: 0.00 s of audio in T s\n"}),
        (common + ["a.wav", "One.", "no\nsuch/b.wav", "Two."], 1,
         "cannot write no\\nsuch/b.wav: No such file or directory\n", {}, {}),
        # Texts from a file and from the standard input, beyond any
        # command line's length.
        (common + ["out.wav", "@text.txt"], 0, "", {"out.wav": wav(big)}, {"files": {"text.txt": big}}),
        (common + ["out.wav", "-"], 0, "", {"out.wav": wav(big)}, {"stdin": big}),
        (common + ["out.wav", "@text.txt", "two.wav", "-"], 0, "",
         {"out.wav": wav(spelled), "two.wav": wav(hello)},
         {"files": {"text.txt": typographic.encode()}, "stdin": hello}),
        # An existing file is replaced whole.
        (common + ["out.wav", "Hello world."], 0, "", {"out.wav": wav(hello)}, {"files": {"out.wav": b"old"}}),
        # A blank text has no speech: no file, and the other texts still
        # spoken; marks alone are a silent speech, a file of no samples.
        (common + ["out.wav", "   "], 1, "no speech in the text\n", {}, {}),
        (common + ["out.wav", "-"], 1, "no speech in the text\n", {}, {"stdin": b"\n \n"}),
        (common + ["a.wav", "   ", "b.wav", "Two."], 1, "no speech in the text\n", {"b.wav": wav(b"Two.")}, {}),
        (common + ["out.wav", "..."], 0, "", {"out.wav": wav(b"")}, {}),
        (common + ["a.wav", "_", "b.wav", "Two."], 0, "", {"a.wav": wav(b""), "b.wav": wav(b"Two.")}, {}),
        # An engine that ends before the end of speech: nothing written, an
        # existing file left as it was.
        (common + ["out.wav", "Hello world."], 1,
         "the engine ended before the end of speech (killed by signal 9)\n", {}, {"mode": "kill"}),
        (common + ["out.wav", "Hello world."], 1, "the engine ended before the end of speech (exit status 3)\n",
         {"out.wav": b"old"}, {"mode": "exit", "files": {"out.wav": b"old"}}),
        (common + ["a.wav", "One.", "b.wav", "Two."], 1, "the engine ended before the end of speech", {},
         {"mode": "kill"}),
        (common + ["out.wav", "Hello."], 1, "the channel did not open\n", {}, {"mode": "refuse"}),
        (common + ["out.wav", "Hello."], 1, "unreadable reply of type", {}, {"mode": "garbage"}),
        (common + ["out.wav", "Hello."], 1, "wave packets in another format than 16-bit linear at 8000 Hz\n", {},
         {"mode": "format"}),
        # Packets at another rate than the open request's, after some at
        # its rate: refused as another format, nothing left in place, a
        # stream cut before them.
        (common + ["out.wav", "Hello world."], 1, "wave packets in another format than 16-bit linear at 8000 Hz\n",
         {"out.wav": b"old"}, {"mode": "rate", "files": {"out.wav": b"old"}}),
        (common + ["/dev/stdout", "Hello world."], 1,
         "/dev/stdout: wave packets in another format than 16-bit linear at 8000 Hz\n", {},
         {"mode": "rate", "output": streamed(b"Hello ")}),
        # Bad arguments: one line, status 1, nothing written.
        (["./tts", "", "", rate, "out.wav"], 1, "usage: tts_speak TTS SETUP_DIR", {}, {}),
        (common + ["out.wav", "One.", "b.wav"], 1, "usage: tts_speak TTS SETUP_DIR", {}, {}),
        (["./tts", "", "", "fast", "out.wav", "Hi."], 1, "not a rate: fast\n", {}, {}),
        (["./tts", "", "", "", "out.wav", "Hi."], 1, "not a rate: \n", {}, {}),
        (["./tts", "", "", "0", "out.wav", "Hi."], 1, "not a rate: 0\n", {}, {}),
        (["./tts", "", "", "-8000", "out.wav", "Hi."], 1, "not a rate: -8000\n", {}, {}),
        (["./tts", "", "", " 8000", "out.wav", "Hi."], 1, "not a rate:  8000\n", {}, {}),
        (["./tts", "", "", "1048576", "out.wav", "Hi."], 1, "not a rate: 1048576\n", {}, {}),
        (["./tts", "", "", "99999999999999999999999", "out.wav", "Hi."], 1, "not a rate: 9999", {}, {}),
        (["./tts", "", "x\u2019.chn", rate, "out.wav", "Hi."], 1,
         "the set-up file name is not Latin-1: x\u2019.chn\n".encode().decode("latin-1"), {}, {}),
        (common + ["out.wav", bad_utf8], 1, "the text is not UTF-8\n", {}, {}),
        (common + ["out.wav", "-"], 1, "the text is not UTF-8\n", {}, {"stdin": b"\xff\xfe"}),
        (common + ["a.wav", "One.", "b.wav", "@missing.txt"], 1,
         "cannot read missing.txt: No such file or directory\n", {}, {}),
        (common + ["out.wav", "@folder"], 1, "cannot read folder: Is a directory\n", {},
         {"files": {"folder": None}}),
        (["./missing-engine", "", "", rate, "out.wav", "Hi."], 1,
         "cannot run ./missing-engine: No such file or directory\n", {}, {}),
        (["no-such-engine-on-the-path", "", "", rate, "out.wav", "Hi."], 1,
         "cannot run no-such-engine-on-the-path: No such file or directory\n", {}, {}),
        (common + ["missing/out.wav", "Hi."], 1, "cannot write missing/out.wav: No such file or directory\n", {},
         {}),
        (common + ["folder", "Hi."], 1, "cannot write folder: Is a directory\n", {}, {"files": {"folder": None}}),
        (common + ["/dev/full", "Hi."], 1, "cannot write /dev/full: No space left on device\n", {}, {}),
        # A failure that stops a run of several texts names those left
        # unspoken; the ones before it stay written.
        (common + ["a.wav", "One.", "/dev/full", "Two.", "c.wav", "Three.", "d.wav", "Four."], 1,
         "cannot write /dev/full: No space left on device\nthe texts for c.wav, d.wav were not spoken\n",
         {"a.wav": wav(b"One.")}, {}),
        # A WAV file that cannot be made is known before any speech.
        (common + ["a.wav", "One.", "missing/b.wav", "Two.", "c.wav", "Three."], 1,
         "cannot write missing/b.wav: No such file or directory\n", {}, {}),
        (common + ["a.wav", "One.", "b.wav", "Two."], 1,
         "the engine ended before the end of speech (killed by signal 9)\nthe text for b.wav was not spoken\n", {},
         {"mode": "kill"}),
        # A text is refused as soon as it passes the limit, whatever the
        # input's length: memory stays bounded (every line is measured).
        (common + ["out.wav", "-"], 1, "the text is longer than 16777216 bytes\n", {}, {"feed": ["yes"]}),
        (common + ["out.wav", "@/dev/zero"], 1, "the text is longer than 16777216 bytes\n", {}, {}),
        (common + ["out.wav", "@text.txt"], 1, "the text is longer than 16777216 bytes\n", {},
         {"files": {"text.txt": b"Forty MiB of words, read. " * ((40 << 20) // 26)}}),
        (common + ["a.wav", "One.", "b.wav", "-"], 1, "the text is longer than 16777216 bytes\n", {},
         {"stdin": b"x" * ((16 << 20) + 1)}),
        # A text at the limit is spoken, in UTF-8 and in Latin-1.
        (common + ["out.wav", "-"], 0, "", {"out.wav": wav(b"x" * (16 << 20))}, {"stdin": b"x" * (16 << 20)}),
        (common + ["out.wav", "-"], 0, "", {"out.wav": wav(b"(TM)" * (4 << 20))},
         {"stdin": "\u2122".encode() * (4 << 20)}),
        # The limit holds for the Latin-1 text: "\u2122" (three bytes) is four.
        (common + ["out.wav", "-"], 1, "the text is longer than 16777216 bytes\n", {},
         {"stdin": "\u2122".encode() * ((4 << 20) + 1)}),
        # A symbolic link: the file it ends at is replaced whole (made when
        # the link dangles), the link kept; an interrupted run leaves it as it
        # was. Other targets that are not regular files are written directly.
        (common + ["out.wav", "Hello world."], 0, "", {"out.wav": link("real.wav"), "real.wav": wav(hello)},
         {"files": {"real.wav": b"old", "out.wav": link("real.wav")}}),
        (common + ["out.wav", "Hello world."], 0, "",
         {"out.wav": link("middle.wav"), "middle.wav": link("real.wav"), "real.wav": wav(hello)},
         {"files": {"real.wav": b"old", "middle.wav": link("real.wav"), "out.wav": link("middle.wav")}}),
        (common + ["sub/out.wav", "Hello world."], 0, "", {"real.wav": wav(hello)},
         {"files": {"real.wav": b"old", "sub": None, "sub/out.wav": link("../real.wav")}}),
        (common + ["out.wav", "Hello world."], 0, "", {"out.wav": link("new.wav"), "new.wav": wav(hello)},
         {"files": {"out.wav": link("new.wav")}}),
        (common + ["out.wav", "Hello world."], 1, "cannot write out.wav: No such file or directory\n",
         {"out.wav": link("missing/new.wav")}, {"files": {"out.wav": link("missing/new.wav")}}),
        (common + ["out.wav", "Hello world."], 1, "cannot write out.wav: Too many levels of symbolic links\n",
         {"out.wav": link("loop.wav"), "loop.wav": link("out.wav")},
         {"files": {"out.wav": link("loop.wav"), "loop.wav": link("out.wav")}}),
        (common + ["out.wav", "Hello world."], 1, "cannot write out.wav: Is a directory\n",
         {"out.wav": link("folder")}, {"files": {"folder": None, "out.wav": link("folder")}}),
        (common + ["out.wav", "Hello world."], 1, "the engine ended before the end of speech (killed by signal 9)\n",
         {"out.wav": link("real.wav"), "real.wav": b"old"},
         {"mode": "kill", "files": {"real.wav": b"old", "out.wav": link("real.wav")}}),
        (common + ["out.wav", "Hello world."], 0, "", {"out.wav": link("/dev/null")},
         {"files": {"out.wav": link("/dev/null")}}),
        (common + ["/dev/stdout", "Hello world."], 0, "", {}, {}),
        # The longest names a folder takes: the temporary name is shortened.
        (common + ["n" * 240 + ".wav", "Hello world."], 0, "", {"n" * 240 + ".wav": wav(hello)}, {}),
        (common + ["n" * 251 + ".wav", "Hello world."], 0, "", {"n" * 251 + ".wav": wav(hello)},
         {"files": {"n" * 251 + ".wav": b"old"}}),
        # A WAV file that is a text of the run (however spelt, through a
        # symbolic or a hard link, or the standard input redirected from
        # it), the engine's program or the WAV file of an earlier text, made
        # or not yet: refused before anything is read or written.
        (common + ["notes.txt", "@notes.txt"], 1,
         "cannot write notes.txt: the text @notes.txt is read from the same file\n", {"notes.txt": hello},
         {"files": {"notes.txt": hello}}),
        (common + ["a.wav", "One.", "sub/../notes.txt", "@./notes.txt"], 1,
         "cannot write sub/../notes.txt: the text @./notes.txt is read from the same file\n",
         {"notes.txt": hello}, {"files": {"notes.txt": hello, "sub": None}}),
        (common + ["a.wav", "@notes.txt", "out.wav", "Two."], 1,
         "cannot write out.wav: the text @notes.txt is read from the same file\n",
         {"notes.txt": hello, "out.wav": link("notes.txt")},
         {"files": {"notes.txt": hello, "out.wav": link("notes.txt")}}),
        (common + ["hard.txt", "@notes.txt"], 1,
         "cannot write hard.txt: the text @notes.txt is read from the same file\n",
         {"notes.txt": hello, "hard.txt": hello}, {"files": {"notes.txt": hello, "hard.txt": hard_link("notes.txt")}}),
        (common + ["notes.txt", "-"], 1,
         "cannot write notes.txt: the text - (the standard input) is read from the same file\n", {"notes.txt": hello},
         {"files": {"notes.txt": hello}, "feed": "notes.txt"}),
        (common + ["a.wav", "One.", "./a.wav", "Two."], 1,
         "cannot write ./a.wav: the same file as a.wav, the WAV file of an earlier text\n", {}, {}),
        (common + ["sub/../a.wav", "One.", "b.wav", "Two.", "a.wav", "Three."], 1,
         "cannot write a.wav: the same file as sub/../a.wav, the WAV file of an earlier text\n", {"a.wav": b"old"},
         {"files": {"a.wav": b"old", "sub": None}}),
        (common + ["out.wav", "One.", "new.wav", "Two."], 1,
         "cannot write new.wav: the same file as out.wav, the WAV file of an earlier text\n",
         {"out.wav": link("new.wav")}, {"files": {"out.wav": link("new.wav")}}),
        (["./tts", "", "", rate, "sub/../tts", "Hi."], 1,
         "cannot write sub/../tts: the engine ./tts is run from the same file\n", {}, {"files": {"sub": None}}),
        # Streams and devices take several.
        (common + ["/dev/null", "One.", "/dev/null", "@/dev/null"], 1, "no speech in the text\n", {}, {}),
        (common + ["/dev/stdout", "One.", "/dev/stdout", "Two."], 0, "", {}, {}),
        # A replaced file keeps its permission bits, and its owner and group
        # as far as an ordinary user may set them: another user's file
        # becomes the user's, a group not the user's is the user's own, and
        # a set-id bit goes with the id it stood for. A file the user may
        # not write is refused, as "> file" is in the shell.
        (common + ["p.wav", "Hello world."], 0, "", {"p.wav": wav(hello)},
         {"files": {"p.wav": b"old"}, "protect": {"p.wav": (0o600, -1, -1)}, "as_user": True,
          "kept": {"p.wav": (0o600, USER, GROUP)}}),
        (common + ["out.wav", "Hello world."], 0, "", {"out.wav": link("real.wav"), "real.wav": wav(hello)},
         {"files": {"real.wav": b"old", "out.wav": link("real.wav")}, "protect": {"real.wav": (0o2640, -1, -1)},
          "as_user": True, "kept": {"real.wav": (0o2640, USER, GROUP)}}),
        (common + ["a.wav", "One.", "b.wav", "Two."], 0, "", {"a.wav": wav(b"One."), "b.wav": wav(b"Two.")},
         {"files": {"a.wav": b"old", "b.wav": b"old"}, "as_user": True,
          "protect": {"a.wav": (0o4664, OTHER, GROUP), "b.wav": (0o2666, USER, OTHER)},
          "kept": {"a.wav": (0o664, USER, GROUP), "b.wav": (0o666, USER, GROUP)}}),
        # The user's own set-id file keeps its bits, though the user's
        # writes clear them.
        (common + ["s.wav", "Hello world."], 0, "", {"s.wav": wav(hello)},
         {"files": {"s.wav": b"old"}, "protect": {"s.wav": (0o6750, -1, -1)}, "as_user": True,
          "kept": {"s.wav": (0o6750, USER, GROUP)}}),
        # Root may give a file away: owner, group and set-id bits kept.
        (common + ["o.wav", "Hello world."], 0, "", {"o.wav": wav(hello)},
         {"files": {"o.wav": b"old"}, "protect": {"o.wav": (0o6640, OTHER, OTHER + 1)},
          "kept": {"o.wav": (0o6640, OTHER, OTHER + 1)}}),
        (common + ["r.wav", "One.", "b.wav", "Two."], 1,
         "cannot write r.wav: Permission denied\n", {"r.wav": b"old"},
         {"files": {"r.wav": b"old"}, "protect": {"r.wav": (0o444, -1, -1)}, "as_user": True,
          "kept": {"r.wav": (0o444, USER, GROUP)}}),
        (common + ["out.wav", "Hello world."], 1, "cannot write out.wav: Permission denied\n",
         {"out.wav": link("real.wav"), "real.wav": b"old"},
         {"files": {"real.wav": b"old", "out.wav": link("real.wav")}, "protect": {"real.wav": (0o644, OTHER, OTHER)},
          "as_user": True}),
        (common + ["w.wav", "Hello world."], 1,
         "cannot write w.wav: Permission denied (no new file can be made in its folder)\n", {"w.wav": b"old"},
         {"files": {"w.wav": b"old"}, "protect": {".": (0o555, -1, -1)}, "as_user": True}),
        (common + ["new.wav", "Hello world."], 1, "cannot write new.wav: Permission denied\n", {},
         {"protect": {".": (0o555, -1, -1)}, "as_user": True}),
        # A standard descriptor closed at the start reads or writes nothing,
        # and no file or pipe of the client's takes its place (a message of
        # a failure written into the WAV file on standard output).
        (common + ["out.wav", "Hello world."], 0, "", {"out.wav": wav(hello)}, {"closed": (1,), "output": b""}),
        (common + ["out.wav", "Hello world."], 0, "", {"out.wav": wav(hello)}, {"closed": (0, 1, 2)}),
        (common + ["out.wav", "-"], 1, "no speech in the text\n", {}, {"closed": (0,)}),
        (common + ["out.wav", typographic], 0, "", {"out.wav": wav(spelled)}, {"closed": (2,)}),
        (common + ["/dev/stdout", "Hello world."], 1, "", {}, {"closed": (2,), "mode": "kill",
                                                               "output": streamed(b"Hello ")}),
        # A tts_speak beside the engine that cannot be run: speak.py does
        # the work itself.
        (common + ["out.wav", "Hello world."], 0, "", {"out.wav": wav(hello), "tts_speak": b"not a program"},
         {"files": {"tts_speak": b"not a program"}, "protect": {"tts_speak": (0o755, -1, -1)}}),
        # A report the standard output cannot take fails the run, the
        # files before it kept.
        (common + ["a.wav", "One.", "b.wav", "Two."], 1,
         "cannot write the standard output: No space left on device\nthe text for b.wav was not spoken\n",
         {"a.wav": wav(b"One.")}, {"full": (1,)}),
        # Out of descriptors: the reason is given.
        (common + ["out.wav", "Hello world."], 1, "cannot make pipes: Too many open files\n", {}, {"limit": 6}),
    ]
    # A stream gets the WAV as it is made, its sizes unknown; a silent
    # speech's header is whole.
    chapter = b"A chapter read aloud. " * 48000
    cases += [
        (common + ["/dev/stdout", "Hello world."], 0, "", {}, {"output": streamed(hello)}),
        (common + ["/dev/stdout", "One.", "/dev/stdout", "...", "/dev/stdout", "Two."], 0, "", {},
         {"output": streamed(b"One.") + wav(b"") + streamed(b"Two.")}),
        (common + ["/dev/stdout", "   "], 1, "/dev/stdout: no speech in the text\n", {}, {"output": b""}),
        # A failure names its WAV file, and the texts it leaves unspoken,
        # whether it comes before the speech or during it.
        (common + ["a.wav", "One.", "b.wav", "   ", "c.wav", "Three."], 1, "b.wav: no speech in the text\n",
         {"a.wav": wav(b"One."), "c.wav": wav(b"Three.")}, {}),
        (common + ["a.wav", "One.", "/nonexistent/b.wav", "Two.", "c.wav", "Three."], 1,
         "cannot write /nonexistent/b.wav: No such file or directory\nthe texts for a.wav, c.wav were not spoken\n",
         {}, {}),
        (common + ["a.wav", "One.", "b.wav", "Two.", "./a.wav", "Three."], 1,
         "cannot write ./a.wav: the same file as a.wav, the WAV file of an earlier text\n"
         "the texts for a.wav, b.wav were not spoken\n", {}, {}),
        (common + ["a.wav", "One.", "b.wav", bad_utf8], 1,
         "the text is not UTF-8\nthe texts for a.wav, b.wav were not spoken\n", {}, {}),
        (common + ["a.wav", "One.", "b.wav", "Two.", "c.wav", "Three."], 1,
         "a.wav: the engine ended before the end of speech (killed by signal 9)\n"
         "the texts for b.wav, c.wav were not spoken\n", {}, {"mode": "kill"}),
        (common + ["a.wav", "One."], 1, "a.wav: the channel did not open\n", {}, {"mode": "refuse"}),
        # Audio past what a WAV file holds (4 GiB) is stopped there, the
        # file named; a device takes it with no disk used.
        (common + ["/dev/null", "-", "b.wav", "Two."], 1,
         "cannot write /dev/null: the audio is longer than a WAV file holds\nthe text for b.wav was not spoken\n",
         {}, {"stdin": chapter, "stub": {"STUB_REPEAT": str((4 << 30) // len(chapter) + 1)}}),
    ]
    # One more is enough: the standard three, the engine's two pipes, then
    # the file and its folder once the engine runs with two ends closed.
    if not sanitized_build():
        cases.append((common + ["out.wav", "Hello world."], 0, "", {"out.wav": wav(hello)},
                      {"limit": 7, "direct": True, "files": {"out.wav": b"old"}}))
    for arguments, status, errors, files, extra in cases:
        compare(arguments, status, errors, files, **extra)


def real_engine_table():
    """A few lines spoken by the real engine, when the build made voices."""
    if not has_voice_data():
        skipped("the real engine's lines", "the build generated no voice data")
        return
    launcher = os.path.join(BUILD, "bin", "tts")
    common = ["./tts", "", "", "11025"]
    spoken = compare(common + ["out.wav", "Don\u2019t say \u201cno\u201d \u2014 it\u2019s fine\u2026 \U0001F642"],
                     0, "characters with no Latin-1 form left out of the text: 1\n", None, engine_target=launcher)
    check(len(spoken[3].get("out.wav", b"")) > 11025, "the real engine spoke too little")
    compare(common + ["out.wav", "   "], 1, "no speech in the text\n", {}, engine_target=launcher)
    # The engine's messages are all its own: a refused OPEN is 46147 alone
    # (the text waits for the OPEN's answer, so none is dropped after it),
    # and an empty or blank text is found before the engine is asked.
    for client in ("native", "script"):
        for case, numbers in ((["./tts", "", "xengusg.16m.chn", "12345", "out.wav", "Hi."], [b"46147"]),
                              (common + ["out.wav", ""], []), (common + ["out.wav", " \n "], [])):
            work = make_work(launcher)
            try:
                status, _, errors = run(client, work, case)[:3]
            finally:
                shutil.rmtree(work)
            said = re.findall(rb"\[TTS(\d+)\]", errors)
            check(status == 1 and said == numbers, "%s: %s: status %d, messages %r, not %r: %r" %
                  (client, " ".join(case[2:]), status, said, numbers, errors[-300:]))
    # Marks alone: the engine ends a silent speech, a file of no samples.
    for marks in ("...", "\u2026", "_", "?!"):
        silent = compare(common + ["out.wav", marks], 0, "", None, engine_target=launcher)
        check(len(silent[3].get("out.wav", b"")) == 44, "marks alone gave no silent file: %r" % marks)
    # Out of descriptors: the clients need one more than the pipes fail at
    # (the standard three, then the engine's two pipes, then the file and
    # its folder once the engine runs with two ends closed; no descriptor
    # of the client's own to start the engine). The engine it starts needs
    # eight of its own: that is the bound.
    if not sanitized_build():
        compare(common + ["out.wav", "Hi."], 0, "", None, engine_target=launcher, limit=8)
    # A set-up file that is not there: the engine names it by its full path.
    channels = os.path.realpath(os.path.join(BUILD, "data", "channels"))
    compare(["./tts", "", "missing.chn", "11025", "out.wav", "Hi."], 1,
            "\n%s/missing.chn\n" % channels, {}, engine_target=launcher)


def small_address_spaces():
    """Under a small address-space limit (ulimit -v) the engine and both
    clients end with a line that names memory, never by a signal: too
    small to map the engine at all (the kernel would kill it inside exec
    by SIGSEGV), too small for its threads' stacks, too small for its
    voice. Not under the sanitizers, which reserve far more than that."""
    if sanitized_build():
        skipped("small address spaces", "a sanitized build")
        return
    if not has_voice_data():
        skipped("small address spaces", "the build generated no voice data")
        return
    launcher = os.path.join(BUILD, "bin", "tts")

    def limited(kib):
        def prepare():
            no_core_dump()
            resource.setrlimit(resource.RLIMIT_AS, (kib << 10, kib << 10))
        return prepare

    for kib in (4000, 8000, 20000):
        done = subprocess.run([launcher, "-version"], stdin=subprocess.DEVNULL, capture_output=True,
                              preexec_fn=limited(kib), timeout=60)
        check(done.returncode > 0 and b"memory" in done.stderr.lower(), "bin/tts -version under %d KiB: status %d, "
              "%r" % (kib, done.returncode, done.stderr[-300:]))
    for client, kib in address_space_limits():
        work = make_work(engine_target=launcher)
        try:
            label = "%s under %d KiB" % (client, kib)
            # A session of its own, so that a client that does not end is
            # killed with the engine it started.
            speaker = subprocess.Popen(client_command(client, ["./tts", "", "", "11025", "v.wav", "Hello."]),
                                       cwd=work, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE, preexec_fn=limited(kib), start_new_session=True)
            try:
                _, errors = speaker.communicate(timeout=ADDRESS_SPACE_ROW_SECONDS)
            except subprocess.TimeoutExpired:
                os.killpg(speaker.pid, signal.SIGKILL)
                _, errors = speaker.communicate()
                check(False, "%s: no end within %d s (a reply the client waits for lost?), %r" %
                      (label, ADDRESS_SPACE_ROW_SECONDS, errors[-300:]))
                continue
            check(speaker.returncode == 0 or (speaker.returncode == 1 and b"memory" in errors.lower()),
                  "%s: status %d, %r" % (label, speaker.returncode, errors[-300:]))
            check(set(os.listdir(work)) <= {"tts", "v.wav"}, "%s: left %r" % (label, os.listdir(work)))
        finally:
            shutil.rmtree(work)


# A row's bound: far above the second or so a row takes on a loaded machine.
ADDRESS_SPACE_ROW_SECONDS = 60


def address_space_limits():
    """(client, KiB) rows from 4 MB to 64 MB: below the engine's start, its
    threads' stacks, its voice and the replies it packages (where an OPEN's
    reply was lost between about 20 and 40 MB), then where it speaks. Every
    2 MB from 16 to 48 MB and a fixed seed's draws between them. The script
    from 12 MB: below that the interpreter cannot start at all; and every
    100 KiB from 18.5 to 20 MB, where its own imports and first statements
    run out of room (the loader failing to map a module's segments among
    them)."""
    generator = random.Random(145)
    dense = list(range(16000, 48001, 2000)) + sorted(generator.randrange(16000, 48000) for _ in range(8))
    rows = []
    for client, lowest in (("native", 4000), ("script", 12000)):
        rows += [(client, kib) for kib in [4000, 8000, 12000] + dense + [56000, 64000] if kib >= lowest]
    return rows + [("script", kib) for kib in range(18500, 20001, 100)]


def wait_for(condition, what, seconds=60):
    """Polls until condition holds; a failure after seconds."""
    for _ in range(seconds * 100):
        if condition():
            return True
        time.sleep(0.01)
    return check(False, "waited in vain for " + what)


def ended(pid):
    """True when the process has ended (gone, or a zombie not yet reaped)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(") ", 1)[1].startswith("Z")
    except OSError:
        return True


def interrupt(client, number, ignored, linked=False):
    """A signal that ends a process, while the engine speaks (SIGINT and
    SIGQUIT even when started ignored, as a shell starts a job in the
    background): the client ends by it, stops its engine and leaves no
    file, an existing one as it was (through a symbolic link too)."""
    label = "%s, %s%s%s" % (client, signal.Signals(number).name if number in signal.Signals.__members__.values()
                            else "signal %d" % number, " ignored at the start" if ignored else "",
                            " to a linked file" if linked else "")
    work = make_work()
    try:
        mark = os.path.join(work, "engine.pid")
        before = {"out.wav": link("real.wav"), "real.wav": b"old"} if linked else {"out.wav": b"old"}
        make_files(work, before)
        environment = dict(os.environ, STUB_MODE="hang", STUB_MARK=mark)

        def prepare():
            no_core_dump()
            signal.signal(number, signal.SIG_IGN if ignored else signal.SIG_DFL)

        speaker = subprocess.Popen(client_command(client, ["./tts", "", "", "8000", "out.wav", "Hello world."]),
                                   cwd=work, env=environment, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   preexec_fn=prepare)
        if wait_for(lambda: os.path.exists(mark), label + ": the engine's mark"):
            with open(mark) as f:
                engine = int(f.read())
            speaker.send_signal(number)
            try:
                _, errors = speaker.communicate(timeout=60)
            except subprocess.TimeoutExpired:
                # Not ended by the signal: the engine (which shares its
                # pipes) goes first.
                os.kill(engine, signal.SIGKILL)
                speaker.kill()
                _, errors = speaker.communicate()
            check(speaker.returncode == -number, "%s: status %d (%r)" % (label, speaker.returncode, errors))
            os.unlink(mark)
            check(folder_files(work) == before, "%s: files after the signal: %r" % (label, folder_files(work)))
            wait_for(lambda: ended(engine), label + ": the engine's end after the signal")
        else:
            speaker.kill()
            speaker.communicate()
    finally:
        shutil.rmtree(work)


def makes_unnamed_files(folder):
    """True when folder's file system makes files with no name (O_TMPFILE)."""
    try:
        os.close(os.open(folder, os.O_TMPFILE | os.O_WRONLY, 0o600))
        return True
    except OSError:
        return False


def killed(client, replacing, refused=False):
    """SIGKILL while the engine speaks (the out-of-memory killer, a service
    manager's stop timeout): nothing can be undone then, so nothing must be
    left to undo: no temporary file beside the WAV file, an old one as it
    was. refused: on a file system that makes no unnamed file (a seccomp
    filter), where the named temporary file is what is left."""
    label = "%s, SIGKILL while %s%s" % (client, "a file is replaced" if replacing else "a new file is written",
                                        " with no unnamed files" if refused else "")
    if refused and not no_unnamed_files.supported():
        skipped(label, "no seccomp filter for this machine's calls")
        return

    def prepare():
        no_core_dump()
        if refused:
            no_unnamed_files.refuse_unnamed_files()
    work = make_work()
    unnamed = makes_unnamed_files(work) and not refused
    try:
        mark = os.path.join(work, "engine.pid")
        before = {"out.wav": b"old"} if replacing else {}
        make_files(work, before)
        speaker = subprocess.Popen(client_command(client, ["./tts", "", "", "8000", "out.wav", "Hello world."]),
                                   cwd=work, env=dict(os.environ, STUB_MODE="hang", STUB_MARK=mark),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=prepare)
        if wait_for(lambda: os.path.exists(mark), label + ": the engine's mark"):
            with open(mark) as f:
                engine = int(f.read())
            speaker.kill()
            speaker.wait()
            os.kill(engine, signal.SIGKILL)
            wait_for(lambda: ended(engine), label + ": the engine's end")
            os.unlink(mark)
            left = folder_files(work)
            if not unnamed:
                # No unnamed file here: what CLIENTS.md says is left, the
                # temporary file under its name.
                part = r"\.out\.wav\.%d\.0\.part" % speaker.pid
                parts = [n for n in left if re.fullmatch(part, n)]
                check(len(parts) == 1 or not refused, "%s: no temporary file under its name: %r" %
                      (label, sorted(left)))
                left = {n: c for n, c in left.items() if n not in parts}
            check(left == before, "%s: files left: %r" % (label, folder_files(work)))
        else:
            speaker.kill()
            speaker.wait()
    finally:
        shutil.rmtree(work)


# The stand-in engine in a process that records its id in PIDS and takes a
# third of a second to end once its input is closed or it is told to stop:
# a client that does not wait for it leaves it running.
LINGERING = """import os, runpy, signal, sys, time
with open(%(pids)r, "a") as f:
    f.write("%%d\\n" %% os.getpid())
def linger(*_):
    time.sleep(0.3)
    os._exit(1)
signal.signal(signal.SIGTERM, linger)
try:
    runpy.run_path(%(stub)r, run_name="__main__")
finally:
    time.sleep(0.3)
"""


def engine_reaped(client):
    """The client waits for its engine before it ends, whatever ends it (a
    failure, a write that fails, its output pipe closed early, SIGINT,
    SIGTERM): right after its exit no engine of its runs, though this one
    is slow to end."""
    big = b"A chapter of some length, read aloud from a file. " * 20000
    cases = [("a failure", ["out.wav", "Hello."], "format", None),
             ("/dev/full", ["/dev/full", "Hello world."], "echo", None),
             ("a pipe closed early", ["/dev/stdout", "@big.txt"], "echo", "pipe"),
             ("SIGINT", ["out.wav", "Hello world."], "hang", signal.SIGINT),
             ("SIGTERM", ["out.wav", "Hello world."], "hang", signal.SIGTERM),
             # Stand-ins that SIGTERM does not end: SIGKILL follows.
             ("SIGINT, an engine that ignores SIGTERM", ["out.wav", "Hello world."], "deaf", signal.SIGINT),
             ("SIGTERM, a stopped engine", ["out.wav", "Hello world."], "stopped", signal.SIGTERM),
             ("a failure, an engine that ignores SIGTERM", ["/dev/full", "Hello world."], "deaf", None)]
    for label, arguments, mode, how in cases:
        label = "%s, %s" % (client, label)
        work = make_work()
        try:
            pids, mark = os.path.join(work, "engine.pids"), os.path.join(work, "engine.pid")
            with open(os.path.join(work, "tts"), "w") as f:
                f.write("#!%s\n" % sys.executable + LINGERING % {"pids": pids, "stub": STUB})
            make_files(work, {"big.txt": big})
            speaker = subprocess.Popen(client_command(client, ["./tts", "", "", "8000"] + arguments), cwd=work,
                                       env=dict(os.environ, STUB_MODE=mode, STUB_MARK=mark),
                                       stdout=subprocess.PIPE if how == "pipe" else subprocess.DEVNULL,
                                       stderr=subprocess.PIPE, preexec_fn=no_core_dump)
            if how == "pipe":
                speaker.stdout.read(1000)
                speaker.stdout.close()
            elif how is not None and wait_for(lambda: os.path.exists(mark), label + ": the engine's mark"):
                speaker.send_signal(how)
            try:
                # SIGTERM, two seconds, then SIGKILL: a client that waits
                # for ever on its engine fails here.
                speaker.wait(timeout=20)
            except subprocess.TimeoutExpired:
                check(False, "%s: still running 20 s after it was ended" % label)
                with open(pids) as f:
                    for pid in f.read().split():
                        try:
                            os.kill(int(pid), signal.SIGKILL)
                        except ProcessLookupError:
                            pass
                speaker.kill()
                speaker.wait()
            with open(pids) as f:
                running = [int(pid) for pid in f.read().split() if os.path.exists("/proc/%s" % pid)]
            errors = speaker.stderr.read()
            check(speaker.returncode != 0 and not running, "%s: status %d (%r), the engine %r ran after the "
                  "client ended" % (label, speaker.returncode, errors, running))
            for pid in running:
                wait_for(lambda: ended(pid), label + ": the engine's end")
        finally:
            shutil.rmtree(work)


def two_writers(clients, linked=False):
    """Two clients write one file at once (or one symbolic link): both
    succeed, and the file is one of the two whole."""
    work = make_work()
    try:
        if linked:
            make_files(work, {"real.wav": b"old", "out.wav": link("real.wav")})
        environment = dict(os.environ, STUB_MODE="gate", STUB_MARK=os.path.join(work, "gate"), STUB_WRITERS="2")
        texts = [b"The first writer's text. " * 3000, b"The second writer's own words. " * 2000]
        writers = [subprocess.Popen(client_command(c, ["./tts", "", "", "8000", "out.wav", "-"]), cwd=work,
                                    env=environment, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE, start_new_session=True) for c in clients]
        for writer, text in zip(writers, texts):
            writer.stdin.write(text)
            writer.stdin.close()
            writer.stdin = None
        for writer, client in zip(writers, clients):
            _, errors, in_time = finish(writer)
            check(in_time and writer.returncode == 0, "%s among two writers: status %d (%r)" %
                  (client, writer.returncode, errors))
        files = {k: v for k, v in folder_files(work).items() if not k.startswith("gate.")}
        written = "real.wav" if linked else "out.wav"
        check(sorted(files) == sorted({"out.wav", written}), "two writers (%s) left %r" %
              (" and ".join(clients), list(files)))
        check(not linked or files.get("out.wav") == link("real.wav"), "two writers replaced the link")
        check(files.get(written) in [wav(t) for t in texts], "two writers (%s) left a file of neither" %
              " and ".join(clients))
    finally:
        shutil.rmtree(work)


def standard_readers(label, stream, samples):
    """Both standard readers read the samples from the stream."""
    check(sox_samples(stream) == samples, "%s: sox does not read the samples" % label)
    check(wave_samples(stream) == samples, "%s: the wave module does not read the samples" % label)


def feed(process, text):
    """text on a process's standard input, then its end (a process that
    stopped reading takes what it took)."""
    try:
        process.stdin.write(text)
        process.stdin.close()
    except BrokenPipeError:
        pass
    process.stdin = None


def streams(client):
    """A pipe or a FIFO gets the WAV as it is made: the first bytes reach
    the reader before the speech ends, a FIFO with no reader yet is waited
    for and said so, and memory stays bounded however long the speech."""
    text = b"Hello world. " * 100
    work = make_work()
    try:
        # The engine stops halfway: what it said is at the reader already.
        mark = os.path.join(work, "engine.pid")
        speaker = subprocess.Popen(client_command(client, ["./tts", "", "", "8000", "/dev/stdout", text.decode()]),
                                   cwd=work, env=dict(os.environ, STUB_MODE="hang", STUB_MARK=mark),
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, preexec_fn=no_core_dump,
                                   start_new_session=True)
        # The reader alone reads the output (not the wait for the end).
        reader, speaker.stdout = Reader(speaker.stdout), None
        half = streamed(text[:len(text) // 2])
        wait_for(lambda: os.path.exists(mark), "%s: the engine's mark" % client)
        wait_for(lambda: reader.count >= len(half) or not reader.is_alive(), "%s: the first bytes" % client, READ)
        if os.path.exists(mark):
            with open(mark) as f:
                os.kill(int(f.read()), signal.SIGKILL)
        _, errors, _ = finish(speaker)
        check(reader.finish(), "%s: the stream of a speech cut short did not end" % client)
        check(bytes(reader.data) == half, "%s: the reader had %r before the speech ended" % (client, reader.data[:60]))
        check(speaker.returncode == 1 and errors.endswith(
            b"/dev/stdout: the engine ended before the end of speech (killed by signal 9)\n"),
            "%s: a speech cut short: %d %r" % (client, speaker.returncode, errors))
        # A FIFO with no reader: the client says it waits, and waits.
        os.mkfifo(os.path.join(work, "p.fifo"))
        speaker = subprocess.Popen(client_command(client, ["./tts", "", "", "8000", "p.fifo", text.decode()]),
                                   cwd=work, env=dict(os.environ, STUB_MODE="echo"), stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, preexec_fn=no_core_dump, start_new_session=True)
        said, speaker.stderr = Reader(speaker.stderr), None
        wait_for(lambda: b"\n" in said.data, "%s: the wait for a reader" % client)
        time.sleep(0.3)
        check(bytes(said.data) == b"waiting for a reader of p.fifo\n" and speaker.poll() is None,
              "%s: a FIFO with no reader: %r, status %r" % (client, said.data, speaker.poll()))
        carried = read_fifo(os.path.join(work, "p.fifo"))
        output, _, _ = finish(speaker)
        said.finish()
        check(speaker.returncode == 0 and carried == streamed(text) and output.startswith(b"p.fifo: "),
              "%s: a FIFO read late: %d %r %r" % (client, speaker.returncode, (carried or b"")[:60], said.data))
        standard_readers("%s, a FIFO" % client, carried or b"", text)
        # 256 MiB of audio to a pipe: the client holds none of it.
        piece = b"A chapter read aloud. " * 48000
        repeat = (256 << 20) // len(piece)
        peak = Peak(client_command(client, ["./tts", "", "", "8000", "/dev/stdout", "-"]))
        speaker = subprocess.Popen(peak.command, cwd=work, env=dict(os.environ, STUB_MODE="echo",
                                                                    STUB_REPEAT=str(repeat)),
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   preexec_fn=no_core_dump, pass_fds=peak.fds)
        reader, speaker.stdout = Reader(speaker.stdout, head=streamed(b"x")[:44], repeated=piece), None
        feed(speaker, piece)
        status, _ = waited(speaker)
        reader.finish()
        bound, took = (128 if sanitized_build() else 64) << 20, peak.read() or 0
        check(status == 0 and reader.count == 44 + repeat * len(piece) and reader.same,
              "%s: 256 MiB to a pipe: status %d, %d bytes" % (client, status, reader.count))
        check(took < bound, "%s: 256 MiB to a pipe took %d MB" % (client, took >> 20))
        # Half as much to a file reached through the standard output (1<>):
        # written in place once whole, the samples waiting on disk meanwhile.
        repeat //= 2
        row = "%s: 128 MiB to a file through the standard output" % client
        # The samples wait in TMPDIR and the file's room is reserved before
        # they are copied: twice the audio on one file system.
        room = os.statvfs(work)
        free, needed = room.f_bavail * room.f_frsize, 2 * repeat * len(piece) + (64 << 20)
        if free < needed:
            skipped(row, "%d MB free in %s, %d MB needed" % (free >> 20, work, needed >> 20))
            return
        with open(os.path.join(work, "f.wav"), "wb") as out:
            out.write(b"old")
            out.seek(0)
            peak = Peak(client_command(client, ["./tts", "", "", "8000", "/dev/stdout", "-"]))
            speaker = subprocess.Popen(peak.command,
                                       cwd=work, env=dict(os.environ, STUB_MODE="echo", STUB_REPEAT=str(repeat),
                                                          TMPDIR=work),
                                       stdin=subprocess.PIPE, stdout=out, stderr=subprocess.PIPE,
                                       preexec_fn=no_core_dump, pass_fds=peak.fds)
            feed(speaker, piece)
            status, _ = waited(speaker)
            errors = speaker.stderr.read()
            took = peak.read() or 0
        with open(os.path.join(work, "f.wav"), "rb") as written:
            size = repeat * len(piece)
            head = b"RIFF" + struct.pack("<I", 36 + size) + wav(b"")[8:40] + struct.pack("<I", size)
            reader = Reader(written, head=head, repeated=piece)
            reader.finish()
        check(status == 0 and reader.count == 44 + repeat * len(piece) and reader.same,
              "%s: status %d, %d bytes, %r" % (row, status, reader.count, errors[-300:]))
        check(took < bound, "%s took %d MB" % (row, took >> 20))
        check(set(os.listdir(work)) <= {"engine.pid", "f.wav", "p.fifo", "tts"}, "%s: left %r in TMPDIR" %
              (client, os.listdir(work)))
    finally:
        shutil.rmtree(work)


def spill_without_unnamed_files(client):
    """A TMPDIR on a file system that makes no unnamed file (a seccomp
    filter refuses O_TMPFILE): the samples of a file written in place wait
    in a named file whose name is gone at once, the run succeeds and
    leaves nothing there."""
    row = "%s: TMPDIR without unnamed files" % client
    if not no_unnamed_files.supported():
        skipped(row, "no seccomp filter for this machine's calls")
        return

    def prepare():
        no_core_dump()
        no_unnamed_files.refuse_unnamed_files()
    work = make_work()
    try:
        spill = os.path.join(work, "spill")
        os.mkdir(spill)
        environment = dict(os.environ, STUB_MODE="echo", TMPDIR=spill)
        # The witness: under the filter no unnamed file is made.
        probe = subprocess.run([sys.executable, "-c", "import os; os.open('.', os.O_TMPFILE | os.O_RDWR, 0o600)"],
                               cwd=work, capture_output=True, preexec_fn=prepare)
        check(b"Operation not supported" in probe.stderr, "%s: the filter let an unnamed file be made: %r" %
              (row, probe.stderr[-200:]))
        text = b"Hello world. " * 100
        with open(os.path.join(work, "f.wav"), "wb") as out:
            out.write(b"old")
            out.seek(0)
            done = subprocess.run(client_command(client, ["./tts", "", "", "8000", "/dev/stdout", text.decode()]),
                                  cwd=work, env=environment, stdout=out, stderr=subprocess.PIPE,
                                  preexec_fn=prepare, timeout=WAIT)
        with open(os.path.join(work, "f.wav"), "rb") as written:
            check(done.returncode == 0 and written.read() == wav(text),
                  "%s: status %d, %r" % (row, done.returncode, done.stderr[-300:]))
        check(os.listdir(spill) == [], "%s: left %r" % (row, os.listdir(spill)))
    finally:
        shutil.rmtree(work)


def short_writes(client, nonblocking):
    """A slow player's pipe, read in small pieces, with the client's writes
    made short: the client stopped and continued over and over as it
    writes (as job control stops a job; its long request to the engine
    too), or the pipe non-blocking (set on the open file description the
    client is given). The reader gets the
    whole WAV, the samples of the same text written to a file byte for
    byte; or, non-blocking, the client may fail with one line, what the
    reader got a start of that WAV."""
    label = "%s, short writes to %s" % (client, "a non-blocking pipe" if nonblocking else "a stopped client's pipe")
    text = b"Short writes to a slow reader. " * 40000
    work = make_work()
    try:
        done = subprocess.run(client_command(client, ["./tts", "", "", "8000", "f.wav", "-"]), cwd=work, input=text,
                              capture_output=True, timeout=WAIT)
        with open(os.path.join(work, "f.wav"), "rb") as f:
            whole = streamed(f.read()[44:])
        check(done.returncode == 0 and whole == streamed(text), "%s: to a file: %d %r" %
              (label, done.returncode, done.stderr))
        reading, writing = os.pipe()
        if nonblocking:
            os.set_blocking(writing, False)
        with os.fdopen(reading, "rb") as player:
            speaker = subprocess.Popen(client_command(client, ["./tts", "", "", "8000", "/dev/stdout", "-"]),
                                       cwd=work, stdin=subprocess.PIPE, stdout=writing, stderr=subprocess.PIPE,
                                       preexec_fn=no_core_dump, start_new_session=True)
            os.close(writing)
            reader = Reader(player, piece=4096, pause=0.001)
            stopping = threading.Event()
            if not nonblocking:
                threading.Thread(target=stop_and_continue, args=(os.pidfd_open(speaker.pid), stopping),
                                 daemon=True).start()
            feed(speaker, text)
            # Some seconds at most: a request cut short leaves client and
            # engine waiting on each other.
            _, errors, in_time = finish(speaker, 30)
            stopping.set()
            check(in_time and reader.finish(), "%s: still writing after 30 s" % label)
        output, lines = bytes(reader.data), errors.decode("latin-1").splitlines()
        failed = nonblocking and speaker.returncode == 1 and len(lines) == 1 and whole.startswith(output)
        check((speaker.returncode == 0 and output == whole) or failed, "%s: status %d, %d bytes of %d%s (%r)" %
              (label, speaker.returncode, len(output), len(whole),
               "" if whole.startswith(output) else ", not the WAV's", errors))
    finally:
        shutil.rmtree(work)


def stop_and_continue(process, stopping):
    """SIGSTOP then SIGCONT to a process (a pidfd) every few milliseconds
    until stopping is set or it has ended: a write it is blocked in comes
    back short."""
    try:
        while not stopping.wait(0.002):
            signal.pidfd_send_signal(process, signal.SIGSTOP)
            time.sleep(0.0005)
            signal.pidfd_send_signal(process, signal.SIGCONT)
    except ProcessLookupError:
        pass
    finally:
        os.close(process)


def real_streams(client):
    """The real engine's WAV to a pipe: the samples of the same text written
    to a file, read by both standard readers, in no more memory than the
    file takes."""
    launcher = os.path.join(BUILD, "bin", "tts")
    text = ("It was the best of times, it was the worst of times; we had everything before us. " * 320)
    work = make_work(engine_target=launcher)
    try:
        peaks = {}
        for out in ("f.wav", "/dev/stdout"):
            status, output, errors, peaks[out] = run_measured(
                client_command(client, ["./tts", "", "", "11025", out, text]), b"", cwd=work)
            check(status == 0, "%s, the real engine to %s: %d %r" % (client, out, status, errors))
        with open(os.path.join(work, "f.wav"), "rb") as f:
            samples = f.read()[44:]
        check(len(samples) > 11025 * 60, "%s: the real engine spoke too little" % client)
        check(output == streamed(samples, 11025), "%s: the real engine's stream is not the file's samples" % client)
        standard_readers("%s, the real engine" % client, output, samples)
        check(peaks["/dev/stdout"] < peaks["f.wav"] + (16 << 20), "%s: to a pipe %d MB, to a file %d MB" %
              (client, peaks["/dev/stdout"] >> 20, peaks["f.wav"] >> 20))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    stub_table()
    real_engine_table()
    small_address_spaces()
    for c in ("native", "script"):
        for n, i in ((signal.SIGINT, False), (signal.SIGINT, True), (signal.SIGTERM, False), (signal.SIGHUP, False),
                     (signal.SIGQUIT, False), (signal.SIGQUIT, True), (signal.SIGABRT, False), (signal.SIGUSR1, False),
                     (signal.SIGALRM, False),
                     (signal.SIGXFSZ, False), (signal.SIGPOLL, False), (signal.SIGRTMIN + 3, False)):
            interrupt(c, n, i)
        interrupt(c, signal.SIGINT, False, linked=True)
        interrupt(c, signal.SIGQUIT, False, linked=True)
        killed(c, False)
        killed(c, True)
        killed(c, False, refused=True)
        killed(c, True, refused=True)
        engine_reaped(c)
    for c in ("native", "script"):
        streams(c)
        spill_without_unnamed_files(c)
        short_writes(c, False)
        short_writes(c, True)
        if os.path.isfile(os.path.join(BUILD, "data", "voices", "kal11usenm.inv")):
            real_streams(c)
    for pair in (("native", "native"), ("script", "script"), ("native", "script")):
        two_writers(pair)
        two_writers(pair, linked=True)
    for failure in failures:
        print("FAILED: " + failure)
    sys.exit(1 if failures else 0)
