"""speak_outputs_test.py BUILD SOURCE

What a run of either client, or of the engine, may do to the files about
it, on one table of WAV files (OUT) and their settings (outputs_rows.py).
Each row runs with both clients (speak_clients_test.py's fixture) in a
scratch tree that is also an engine's root: bin/tts (the stand-in engine,
or the build's real one), data/channels and data/voices (set-up and data
files), a set-up folder ch, a text, and the folders TMPDIR and HOME name.
Every file and folder of the tree (its top too) is recorded before and
after with its content, mode, owner, group, extended attributes and
chattr flags, and so is every place outside it that a process may write,
/dev included, the machine sealed so that nothing is left on it
(outputs_record.py, outputs_seal.py; unsealed, the test skips); it must hold
that: only the named OUTs changed (and what the row itself moved); each
changed OUT is the whole WAV of its text (appended to a stream opened for
appending); a new OUT has what the shell's ">" gives it under the row's
umask; a replaced one keeps its mode and extended attributes (ACLs) when
its owner stays, and no one gains an access to it when not; the status is
0 exactly when every OUT was written whole; a row that must be refused
before the speech never reaches the engine; the standard output carries
only the report lines (nothing but the WAV when an OUT is the standard
output); a failure is one line that gives a reason, never a traceback;
both clients give the same status, lines and files. First, before any row,
the table witnesses itself (outputs_witness.py): a file planted in every
writable place of the sealed machine's mount table and one file's times
changed must be what its record names. Then the engine named
to write each file of its own tree, signals at random moments (fixed seeds)
and memory limits.
"""
import atexit
import glob
import os
import random
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

# The interpreters' bytecode caches are no client's files: none is written
# into the test's trees, sealed or not (a fresh clone has none yet).
os.environ["PYTHONDONTWRITEBYTECODE"] = "1"
sys.dont_write_bytecode = True
# Before the seal, so that the rows' skips reach the build's file.
import row_skips  # noqa: E402
import outputs_record as record  # noqa: E402
import outputs_seal  # noqa: E402

# The test's own trees: its source, its build, its interpreter.
UNSEALED = outputs_seal.seal([os.path.abspath(p) for p in sys.argv[1:3]] +
                             [os.path.dirname(os.path.abspath(__file__)), sys.prefix, sys.base_prefix,
                              os.path.dirname(os.path.realpath(sys.executable))])
if UNSEALED:
    # Unsealed, a client's stray file would go unseen and stay behind; CI
    # seals (as root), so there a skip would hide every row.
    IN_CI = os.environ.get("CI", "false") not in ("", "0", "false")
    print("the machine cannot be sealed (%s): %s" % (UNSEALED, "FAILED in CI" if IN_CI else "skipped"))
    sys.exit(1 if IN_CI else 77)
# The test's own files (the programs an ordinary user runs, gates, file
# system images), left out of what is compared.
# Every temporary file of the test's goes in the sealed /tmp, which is
# fresh, whatever TMPDIR names (a disk's place is recorded by its changes).
tempfile.tempdir = "/tmp"
OWN = tempfile.mkdtemp(prefix="speak-outputs-own-")
os.chmod(OWN, 0o755)
atexit.register(shutil.rmtree, OWN, True)
tempfile.tempdir = OWN
import speak_clients_test as fixture  # noqa: E402
from speak_clients_test import check, wav  # noqa: E402
tempfile.tempdir = "/tmp"
import outputs_rows  # noqa: E402
import outputs_witness  # noqa: E402
from outputs_rows import OLD, RATE, SETUP, make  # noqa: E402
from stream_readers import WAIT, finish, read_fifo  # noqa: E402

# The stand-in engine's marks, which a row's ordinary user may make too.
MARKS = os.path.join(OWN, "marks")
os.mkdir(MARKS)
os.chmod(MARKS, 0o1777)
SPOKEN = os.path.join(MARKS, "spoken")
# The descriptors the stand-in engine was started with.
ENGINE_FDS = os.path.join(MARKS, "fds")
GATE = os.path.join(MARKS, "gate")
REAL_ENGINE = os.path.join(fixture.BUILD, "bin", "tts")


def scratch(programs=fixture.PROGRAMS):
    """A scratch engine root, the stand-in engine its bin/tts."""
    work = tempfile.mkdtemp(prefix="speak-outputs-", dir="/tmp")
    os.chmod(work, 0o755)  # open to a row's ordinary user
    for folder in ("bin", "data", "data/channels", "data/voices", "ch", "tmp", "home"):
        os.mkdir(os.path.join(work, folder))
    tts = os.path.join(work, "bin", "tts")
    with open(tts, "w") as f:
        f.write("#!/bin/sh\nexec %s %s \"$@\"\n" % (programs["python"], programs["stub"]))
    os.chmod(tts, 0o755)
    for name, content in (("data/channels/xengusg.08m.chn", SETUP), ("data/channels/xengusg.16m.chn", SETUP),
                          ("ch/xengusg.16m.chn", SETUP), ("ch/xengusg.08m.chn", SETUP), ("data/voices/kal08usenm.inv", b"\0" * 64),
                          ("notes.txt", b"Notes to read.")):
        with open(os.path.join(work, name), "wb") as f:
            f.write(content)
    return work


def recorded(work, contents=True):
    """The tree and every writable place about it."""
    out = record.snapshot(work, contents=contents)
    out.update(record.outside(work, OWN))
    return out


def as_user(row):
    """The preparation of a process run as the row's user."""
    def become():
        if row.get("as_user") and fixture.ROOT:
            os.setgroups([])
            os.setgid(fixture.GROUP)
            os.setuid(fixture.USER)
    return become


def environment(work, row):
    stop = {"TTS_SPEAK_STOP_IN_COPY": "1"} if row.get("stop_in_copy") else {}
    return dict(os.environ, STUB_MODE=row.get("mode", "echo"), STUB_SPOKEN=SPOKEN, STUB_MARK=GATE, STUB_WRITERS="2",
                STUB_FDS=ENGINE_FDS, TMPDIR=os.path.join(work, row.get("tmpdir", "tmp")), HOME=os.path.join(work, "home"),
                **stop)


def in_copy(child, number, where):
    """Waits for the client to stop itself in the copy of a file written in
    place, sends it the signal number and lets it go on."""
    deadline = time.monotonic() + WAIT
    pid, status = os.waitpid(child.pid, os.WUNTRACED | os.WNOHANG)
    while not pid and time.monotonic() < deadline:
        time.sleep(0.01)
        pid, status = os.waitpid(child.pid, os.WUNTRACED | os.WNOHANG)
    if not pid:
        check(False, "%s: did not stop in the copy within %d s" % (where, WAIT))
        return
    if not os.WIFSTOPPED(status):
        child.returncode = os.waitstatus_to_exitcode(status)
        check(False, "%s: ended with status %d before it copied a byte" % (where, child.returncode))
        return
    child.send_signal(number)
    child.send_signal(signal.SIGCONT)


def shell_made(work, row, name):
    """What the shell's "> name" makes under the row's umask, as the row's
    user: the record of a file made so beside name (and removed)."""
    path = os.path.join(work, os.path.dirname(name), ".shell-made")
    done = subprocess.run(["sh", "-c", 'umask %o && : > "$1"' % row.get("umask", 0o022), "sh", path],
                          preexec_fn=as_user(row), capture_output=True)
    if done.returncode != 0:
        return None
    folder = os.open(os.path.dirname(path), os.O_RDONLY | os.O_DIRECTORY)
    try:
        return record.protection(record.entry(".shell-made", folder))
    finally:
        os.unlink(".shell-made", dir_fd=folder)
        os.close(folder)


def gate(work, row, child):
    """Waits for the stand-in engine to stop halfway through the speech, does
    the row's deed meanwhile, and lets the engine go on; the records of the
    OUTs as the deed left them (what their owner set last)."""
    for _ in range(3000):
        if glob.glob(GATE + ".[0-9]*") or child.poll() is not None:
            break
        time.sleep(0.01)
    row["during"](work, child)
    midway = {name: record.snapshot(work).get(name) for name in row.get("outs", {})}
    open(GATE + ".go", "w").close()
    return midway


def run_client(client, work, arguments, row):
    """One client on a row: status, standard output, standard error."""
    # As "1<> file" sends it (or the row's flags: O_APPEND for ">>").
    streams = {}
    for number, key in ((1, "stdout_file"), (2, "stderr_file")):
        if row.get(key):
            streams[number] = os.open(os.path.join(work, row[key]), row.get(key.replace("file", "flags"),
                                                                               os.O_WRONLY))

    def prepare():
        fixture.no_core_dump()
        os.umask(row.get("umask", 0o022))
        for limit, value in row.get("limits", {}).items():
            resource.setrlimit(limit, (value, value))
        as_user(row)()

    programs = fixture.USER_PROGRAMS if row.get("as_user") else fixture.PROGRAMS
    command = fixture.client_command(client, arguments, programs)
    read = {}
    if row.get("fifo"):  # a reader of the FIFO, as a player would be
        listener = threading.Thread(target=lambda: read.update(bytes=read_fifo(os.path.join(work, row["fifo"]))),
                                    daemon=True)
        listener.start()
    if row.get("namespace"):
        command = ["unshare", "-m", "sh", "-c", row["namespace"] + ' && exec "$@"', "sh"] + command
    # Descriptors a client is given beyond the standard ones (a user's
    # files, a pipe's write end): the engine must hold none of them.
    given = [os.open(os.path.join(work, "notes.txt"), os.O_RDONLY) for _ in range(row.get("given", 0))]
    if given:
        given += list(os.pipe())
    # "2>&1": the standard error sent where the standard output goes.
    errors_to = subprocess.STDOUT if row.get("errors_with_output") else streams.get(2, subprocess.PIPE)
    child = subprocess.Popen(command, cwd=work, stdin=subprocess.DEVNULL, stdout=streams.get(1, subprocess.PIPE),
                             stderr=errors_to, preexec_fn=prepare, env=environment(work, row), pass_fds=given)
    for fd in given:
        os.close(fd)
    midway = gate(work, row, child) if row.get("during") else {}
    if row.get("stop_in_copy"):
        in_copy(child, row["stop_in_copy"], "%s (%s)" % (row["label"], client))
    output, errors, in_time = finish(child)
    check(in_time, "%s (%s): still running after %d s" % (row.get("label", arguments), client, WAIT))
    for fd in streams.values():
        os.close(fd)
    if row.get("fifo"):
        listener.join(WAIT)
        check(read.get("bytes") == fixture.streamed(row["to_fifo"]), "%s (%s): the FIFO carried %r" %
              (row["label"], client, (read.get("bytes") or b"")[:60]))
    return child.returncode, output or b"", errors or b"", midway


def prepared(work, row):
    """The row's tree made (its file systems, files, and last its chattr
    flags); the shell's making of each new OUT; None, or why the row
    cannot run here."""
    if row.get("as_user"):  # the tree is the user's
        for folder, folders, files in os.walk(work):
            for name in [folder] + [os.path.join(folder, n) for n in folders + files]:
                os.lchown(name, fixture.USER, fixture.GROUP)
    for folder, (kind, size) in row.get("mounts", {}).items():
        os.makedirs(os.path.join(work, folder), exist_ok=True)
        why = record.mount(kind, os.path.join(work, folder), OWN, size)
        if why:
            return None, why
    row.get("make", lambda w: None)(work)
    shell = {name: shell_made(work, row, name) for name in row.get("outs", {})
             if not os.path.lexists(os.path.join(work, name)) and os.path.isdir(os.path.join(work, os.path.dirname(name)))}
    for name, flags in row.get("flags", {}).items():
        why = record.chattr(os.path.join(work, name), flags)
        if why:
            return None, why
    return shell, None


def changed(before, after, outs, unlinked=(), written=()):
    """The names that changed besides outs (and what lies below them): a
    folder that holds one of them may change its times (a file made and
    renamed in it), a name in unlinked its link count and time of change
    (another name of its file replaced), and a FIFO or device written its
    times."""
    def excused(name):
        parents = {os.path.dirname(o) or "." for o in outs}
        old, new = before.get(name), after.get(name)
        if old is None or new is None:
            return False
        if name in parents or name in written:
            return record.untimed(old) == record.untimed(new)
        return name in unlinked and old[:6] + old[7:8] == new[:6] + new[7:8] and new[6] == old[6] - 1
    return sorted(name for name in set(before) | set(after)
                  if before.get(name) != after.get(name) and not excused(name) and
                  not any(name == o or name.startswith(o + "/") for o in outs))


def whole_wav(text, content):
    """True when content is what a whole run writes for text: its WAV, or
    what the row says."""
    return text.holds(content) if hasattr(text, "holds") else content == wav(text)


def run_row(row):
    """A row with both clients; the checks of the module's docstring."""
    label = row["label"]
    why = row.get("skip") and row["skip"]()
    if why:
        row_skips.skipped(label, why)
        return
    results = {}
    statuses = row.get("status", 0)
    statuses = statuses if isinstance(statuses, tuple) else (statuses,)
    for client in ("native", "script"):
        work = scratch(fixture.USER_PROGRAMS if row.get("as_user") else fixture.PROGRAMS)
        for old in glob.glob(GATE + ".*") + glob.glob(SPOKEN) + glob.glob(ENGINE_FDS):
            os.unlink(old)
        try:
            shell, why = prepared(work, row)
            if why:
                row_skips.skipped(label, why)
                return
            before = recorded(work)
            tts = REAL_ENGINE if row.get("engine") == "real" else "bin/tts"
            status, output, errors, midway = run_client(client, work, [tts, row.get("dir", ""), row.get("setup", ""),
                                                                       row.get("rate", RATE)] + row["args"], row)
            after = recorded(work)
            spoken = os.path.exists(SPOKEN)
            engine_fds = open(ENGINE_FDS).read() if os.path.exists(ENGINE_FDS) else "0 1 2"
        finally:
            record.release(work)
            for _, _, _, at in os.fwalk(work):
                os.chmod(at, 0o700)
            shutil.rmtree(work)
        results[client] = (status, output.replace(os.fsencode(work), b"WORK"), errors.replace(os.fsencode(work),
                                                                                                     b"WORK"))
        where = "%s (%s)" % (label, client)
        # What the row itself did meanwhile: folders moved or removed.
        for old, new in row.get("moves", {}).items():
            before = {(new + k[len(old):] if k == old or k.startswith(old + "/") else k): v
                      for k, v in before.items()}
        for gone in row.get("removes", ()):
            before = {k: v for k, v in before.items() if not (k == gone or k.startswith(gone + "/"))}
        # The OUTs: the names in the tree that stand for each, through links.
        outs = row.get("outs", {})
        for name in changed(before, after, list(outs) + list(row.get("moves", {})) + list(row.get("removes", ())),
                            row.get("unlinked", ()), [row["fifo"]] if row.get("fifo") else []):
            check(False, "%s: %s changed: %r -> %r" % (where, name, str(before.get(name))[:100],
                                                      str(after.get(name))[:100]))
        check(engine_fds == "0 1 2", "%s: the engine was started with the descriptors %s" % (where, engine_fds))
        whole = True
        for name, text in outs.items():
            written, old = after.get(name), before.get(name)
            if written is None or not whole_wav(text, written[0]):
                whole = False
                # Kept: its content and protections; its times are the file
                # system's (ext4 stamps a reservation that fails, tmpfs not).
                check(record.untimed(written) == record.untimed(old), "%s: %s neither kept nor written whole: %r" %
                      (where, name, str(written)[:100]))
            elif old is None and shell.get(name) is not None:
                check(record.protection(written) == shell[name], "%s: %s made as %r, where the shell's > makes %r" %
                      (where, name, record.protection(written), shell[name]))
            # What the owner set last: before the run, or while the engine spoke.
            old = midway.get(name) or old
            if old is not None and written is not None:
                if old[2] == written[2]:
                    check(record.kept(old) == record.kept(written), "%s: %s kept as %r, not %r" %
                          (where, name, record.kept(written), record.kept(old)))
                more = record.gained(old, written)
                check(not more, "%s: %s gives more access: %r" % (where, name, more))
        if row.get("same"):
            first, second = (after.get(n, (None,))[0] for n in row["same"])
            check(first == second, "%s: %s and %s differ" % ((where,) + row["same"]))
        to_output = row.get("to_output")
        whole = whole and (to_output is None or output == fixture.streamed(to_output))
        # A signal in the copy ends the client once the file is whole.
        check((status == 0) == whole or (row.get("stop_in_copy") and whole),
              "%s: status %d, every OUT whole: %s (%r)" % (where, status, whole, errors))
        check(status in statuses, "%s: status %d, not %s (%r)" % (where, status, statuses, errors))
        check(not (row.get("before_speech") and status > 0 and spoken),
              "%s: refused after the speech (%r)" % (where, errors))
        # A failure's lines are never written to an OUT: with the standard
        # error a file of the row's (an OUT), they follow the report lines on
        # the standard output.
        failures = errors
        if to_output is None:
            reported = re.match(rb"(.*: [0-9.]+ s of audio in [0-9.]+ s\n)*", output).end()
            failures = output[reported:] if row.get("stderr_file") else errors
            check(reported == len(output) or row.get("stderr_file"),
                  "%s: the standard output carries %r" % (where, output[:80]))
        lines = failures.decode("latin-1").splitlines()
        check(b"Traceback" not in errors + output, "%s: a traceback: %r" % (where, (errors + output)[-300:]))
        if status > 0:
            check(len(lines) >= 1 and re.fullmatch(r".*[a-z].*", lines[0]) and all(" not spoken" in line
                                                                                    for line in lines[1:]),
                "%s: not one line with a reason: %r" % (where, lines))
        check(row.get("error", "") in failures.decode("latin-1"),
              "%s: no %r in %r" % (where, row.get("error"), failures))
        check(re.search(row.get("errors_match", ""), failures.decode("latin-1")) is not None,
              "%s: nothing like %r in %r" % (where, row.get("errors_match"), failures))
    clean = {c: (s, re.sub(rb" in [0-9.]+ s\n", b"\n", o), re.sub(rb" in [0-9.]+ s\n", b"\n", e))
             for c, (s, o, e) in results.items()}
    check(clean["native"] == clean["script"], "%s: the clients differ: %r" % (label, clean))


def engine_tree():
    """A copy of the build's engine root (launcher, engine, data) to write
    into; None when the build made no voice data."""
    if not fixture.has_voice_data():
        return None
    work = tempfile.mkdtemp(prefix="speak-outputs-engine-", dir="/tmp")
    shutil.copytree(os.path.join(fixture.BUILD, "data"), os.path.join(work, "data"))
    for name in ("bin/tts", "ttslibs/server/tts"):
        os.makedirs(os.path.join(work, os.path.dirname(name)), exist_ok=True)
        shutil.copy2(os.path.join(fixture.BUILD, name), os.path.join(work, name))
    with open(os.path.join(work, "in.pkt"), "wb") as f:
        f.write(b"")
    return work


def engine_own_files():
    """The engine's "-output" and "-log" naming a file of its own tree (its
    program, its launcher, a set-up file, a file of each data folder, its
    "-file" input): a numbered error before anything is written, status 1,
    every file as it was."""
    work = engine_tree()
    if work is None:
        row_skips.skipped("the engine's own files", "the build generated no voice data")
        return
    try:
        named = ["bin/tts", "ttslibs/server/tts", "in.pkt"]
        for folder, folders, files in os.walk(os.path.join(work, "data")):
            folders.sort()
            named += [os.path.relpath(os.path.join(folder, f), work) for f in sorted(files)[:1]]
        named += sorted(os.path.relpath(p, work) for p in glob.glob(os.path.join(work, "data/channels/*.chn")))[:2]
        for name in dict.fromkeys(named):
            for option in ("-output", "-log"):
                before = recorded(work, contents=False)
                done = subprocess.run(["bin/tts", "-file", "in.pkt", option, name], cwd=work, stdin=subprocess.DEVNULL,
                                      capture_output=True, timeout=120, preexec_fn=fixture.no_core_dump)
                after = recorded(work, contents=False)
                where = "the engine's %s %s" % (option, name)
                check(done.returncode == 1 and re.search(rb"TTS46[0-9]{3}", done.stderr) is not None,
                      "%s: status %d (%r)" % (where, done.returncode, done.stderr[-300:]))
                changed = sorted(k for k in set(before) | set(after) if before.get(k) != after.get(k))
                if not check(not changed, "%s: changed %r" % (where, changed)):
                    shutil.rmtree(work)
                    work = engine_tree()
    finally:
        shutil.rmtree(work)


def random_signals():
    """Signals at random moments of a run (fixed seeds): each client ends by
    the signal or with its files whole, never with a traceback or a
    file left anywhere."""
    generator = random.Random(116)
    for client in ("native", "script"):
        for _ in range(8):
            delay = generator.uniform(0, 0.25)
            number = generator.choice([signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT]
                                      if delay > 0.15 else [signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT])
            work = scratch()
            if os.path.exists(SPOKEN):
                os.unlink(SPOKEN)
            try:
                make({"out.wav": OLD})(work)
                before = recorded(work)
                child = subprocess.Popen(fixture.client_command(client, ["bin/tts", "", "", RATE, "out.wav",
                                                                         "Hello world. " * 2000]),
                                         cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                         env=environment(work, {}), preexec_fn=fixture.no_core_dump)
                # The interpreter's own start-up, before the script's first
                # statement, turns SIGINT into a traceback of its own: SIGINT
                # only once the script runs (it has started the engine),
                # however slow the start on a busy machine.
                for _ in range(3000 if number == signal.SIGINT else 0):
                    if os.path.exists(SPOKEN) or child.poll() is not None:
                        break
                    time.sleep(0.01)
                time.sleep(delay if number != signal.SIGINT else delay - 0.15)
                child.send_signal(number)
                _, errors, _ = finish(child, 60)  # killed (-9) when the signal did not end it
                after = recorded(work)
                where = "%s, signal %d after %.3f s" % (client, number, delay)
                check(child.returncode in (0, -number), "%s: status %d (%r)" % (where, child.returncode, errors))
                check(b"Traceback" not in errors, "%s: %r" % (where, errors))
                left = changed(before, after, ["out.wav"])
                check(not left, "%s: changed %r" % (where, left))
                kept = after["out.wav"][0]
                check(kept in (OLD, wav(b"Hello world. " * 2000)), "%s: out.wav is neither" % where)
                check(child.returncode != 0 or kept != OLD, "%s: status 0 with the old file" % where)
            finally:
                shutil.rmtree(work)


def memory_limit():
    """A 15 MB text under a 32 MB address space: one line with the reason,
    status 1, no temporary file; not under the sanitizers (they reserve
    more than that)."""
    if fixture.sanitized_build():
        row_skips.skipped("memory limit", "a sanitized build")
        return
    work = scratch()
    try:
        with open(os.path.join(work, "big.txt"), "wb") as f:
            f.write(b"A long text read aloud. " * ((15 << 20) // 24))
        for client in ("native", "script"):
            before = recorded(work)
            status, output, errors, _ = run_client(client, work, ["bin/tts", "", "", RATE, "out.wav", "@big.txt"],
                                                   {"limits": {resource.RLIMIT_AS: 32000 << 10}})
            lines = errors.decode("latin-1").splitlines()
            check(status in (0, 1) and (status == 0 or (len(lines) == 1 and ": " in lines[0])),
                  "memory limit (%s): status %d, %r" % (client, status, lines))
            after = recorded(work)
            left = changed(before, after, ["out.wav"])
            check(not left, "memory limit (%s): changed %r" % (client, left))
            if os.path.exists(os.path.join(work, "out.wav")):
                os.unlink(os.path.join(work, "out.wav"))
    finally:
        shutil.rmtree(work)


def run_marked(row):
    """A row; one marked with a fault not mended yet ("fault": what it is)
    still runs, its failures printed as that fault's."""
    seen = len(fixture.failures)
    run_row(row)
    if row.get("fault"):
        for failure in fixture.failures[seen:]:
            print("KNOWN FAULT (%s): %s" % (row["fault"], failure))
        if len(fixture.failures) == seen:
            print("%s: passes, though marked with a known fault (%s)" % (row["label"], row["fault"]))
        del fixture.failures[seen:]


def ending_signals_agree():
    """Each client's list of ending signals is the system's: every signal
    whose default action ends a process, bar those the clients leave alone
    (the stop-in-copy rows send every one of them)."""
    sys.path.insert(0, os.path.dirname(fixture.SCRIPT))
    try:
        import speak_files
    finally:
        sys.path.pop(0)
    system = sorted(outputs_rows.system_ending_signals())
    check(len(system) > 40, "the system's ending signals: %r" % system)
    for client, listed in (("native", outputs_rows.ending_signals()),
                           ("script", [int(s) for s in speak_files.ENDING_SIGNALS])):
        check(sorted(listed) == system, "the %s client's ending signals %r, not the system's %r" %
              (client, sorted(listed), system))


def witness():
    """The table sees every writable place and every change of times
    (outputs_witness.py), or no row is worth its pass."""
    work = tempfile.mkdtemp(prefix="speak-outputs-witness-", dir="/tmp")
    try:
        for failure in outputs_witness.witness(work, recorded, changed):
            check(False, failure)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    witness()
    ending_signals_agree()
    for table_row in outputs_rows.rows(REAL_ENGINE):
        run_marked(table_row)
    engine_own_files()
    random_signals()
    memory_limit()
    for failure in fixture.failures:
        print("FAILED: " + failure)
    sys.exit(1 if fixture.failures else 0)
