"""speak_outputs_test.py BUILD SOURCE

What a run of either client may do to the files about it, on one table of
WAV files (OUT) and their settings. Each row runs with both clients
(speak_clients_test.py's fixture) in a scratch tree that is also an engine's
root: bin/tts (the stand-in engine), data/channels and data/voices (set-up
and data files), a set-up folder ch and a text. Every file's content, mode,
owner, group and ACL is recorded before and after, and it must hold that:
only the named OUTs changed; each changed OUT is the whole WAV of its text;
no one gained an access to it; the status is 0 exactly when every OUT was
written whole; the standard output carries only the report lines (nothing
but the WAV when an OUT is the standard output); a failure is one line that
gives a reason; both clients give the same status, lines and files. Then
signals at random moments (fixed seeds) and memory limits.
"""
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

import speak_clients_test as fixture
from speak_clients_test import check, wav

RATE = "8000"
ACL = "system.posix_acl_access"
TEXT = b"Hello world."
SETUP = open(os.path.join(fixture.SOURCE, "data", "channels", "xengusg.16m.chn"), "rb").read()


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


def scratch(programs=fixture.PROGRAMS):
    """A scratch engine root, the stand-in engine its bin/tts."""
    work = tempfile.mkdtemp(prefix="speak-outputs-")
    for folder in ("bin", "data", "data/channels", "data/voices", "ch"):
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


def snapshot(work):
    """Every file and folder below work: kind, content, mode, owner, group
    and access ACL."""
    out = {}
    # Through folders' descriptors: a path may be as long as the system
    # takes below work.
    for folder, folders, files, at in os.fwalk(work):
        for name in folders + files:
            status = os.lstat(name, dir_fd=at)
            acl = None
            if not stat.S_ISLNK(status.st_mode):
                try:
                    fd = os.open(name, os.O_RDONLY | os.O_NONBLOCK, dir_fd=at)
                except OSError:
                    fd = None
                if fd is not None:
                    try:
                        acl = os.getxattr(fd, ACL)
                    except OSError:
                        pass
                    content = b"".join(iter(lambda: os.read(fd, 1 << 20), b"")) if stat.S_ISREG(status.st_mode) \
                        else stat.S_IFMT(status.st_mode)
                    os.close(fd)
                else:
                    content = stat.S_IFMT(status.st_mode)
            else:
                content = ("->", os.readlink(name, dir_fd=at))
            out[os.path.relpath(os.path.join(folder, name), work)] = (
                content, stat.S_IMODE(status.st_mode), status.st_uid, status.st_gid, acl)
    return out


def access(entry):
    """Who may do what to a file, from its mode and ACL: {(kind, id): bits}
    for the owner, the owning group, named users and groups (under the
    mask) and others."""
    _, mode, owner, group, acl = entry
    grants = {("user", owner): mode >> 6 & 7, ("group", group): mode >> 3 & 7, ("other", 0): mode & 7}
    if acl:
        entries = [struct.unpack_from("<HHI", acl, at) for at in range(4, len(acl) - 7, 8)]
        mask = next((p for t, p, _ in entries if t == 0x10), 7)
        for tag, bits, ident in entries:
            if tag == 0x02:
                grants[("user", ident)] = bits & mask
            elif tag == 0x04:
                grants[("group", group)] = bits & mask
            elif tag == 0x08:
                grants[("group", ident)] = bits & mask
    return grants


def gained(before, after):
    """The accesses after that before did not give (one who was not named
    had the others' access)."""
    old, new = access(before), access(after)
    return {who: bits for who, bits in new.items() if bits & ~old.get(who, old[("other", 0)])}


def run_client(client, work, arguments, row):
    """One client on a row: status, standard output, standard error."""
    out_file = row.get("stdout_file")
    # As "1<> file" sends it: the file as it was (the row empties it first
    # where "> file" is meant).
    stdout = os.open(os.path.join(work, out_file), os.O_WRONLY) if out_file else subprocess.PIPE

    def prepare():
        fixture.no_core_dump()
        for limit, value in row.get("limits", {}).items():
            resource.setrlimit(limit, (value, value))
        if row.get("as_user") and fixture.ROOT:
            os.setgroups([])
            os.setgid(fixture.GROUP)
            os.setuid(fixture.USER)

    programs = fixture.USER_PROGRAMS if row.get("as_user") else fixture.PROGRAMS
    command = fixture.client_command(client, arguments, programs)
    read = {}
    if row.get("fifo"):  # a reader of the FIFO, as a player would be
        def reader():
            with open(os.path.join(work, row["fifo"]), "rb") as f:
                read["bytes"] = f.read()
        listener = threading.Thread(target=reader)
        listener.start()
    if row.get("namespace"):
        command = ["unshare", "-m", "sh", "-c", row["namespace"] + ' && exec "$@"', "sh"] + command
    # "2>&1": the standard error sent where the standard output goes.
    errors_to = subprocess.STDOUT if row.get("errors_with_output") else subprocess.PIPE
    child = subprocess.Popen(command, cwd=work, stdin=subprocess.DEVNULL, stdout=stdout, stderr=errors_to,
                             preexec_fn=prepare, env=dict(os.environ, STUB_MODE=row.get("mode", "echo")))
    output, errors = child.communicate(timeout=120)
    if out_file:
        os.close(stdout)
    if row.get("fifo"):
        listener.join(timeout=60)
        check(read.get("bytes") == wav(row["to_fifo"]), "%s (%s): the FIFO carried %r" %
              (row["label"], client, read.get("bytes", b"")[:60]))
    return child.returncode, output or b"", errors or b""


def run_row(row):
    """A row with both clients; the checks of the module's docstring."""
    label = row["label"]
    why = row.get("skip") and row["skip"]()
    if why:
        print("%s: skipped (%s)" % (label, why))
        return
    results = {}
    for client in ("native", "script"):
        work = scratch(fixture.USER_PROGRAMS if row.get("as_user") else fixture.PROGRAMS)
        try:
            if row.get("as_user"):  # the tree is the user's
                for folder, folders, files in os.walk(work):
                    for name in [folder] + [os.path.join(folder, n) for n in folders + files]:
                        os.lchown(name, fixture.USER, fixture.GROUP)
            row.get("make", lambda w: None)(work)
            before = snapshot(work)
            if row.get("as_user"):
                os.chmod(work, 0o755)
            status, output, errors = run_client(client, work, ["bin/tts", row.get("dir", ""),
                                                               row.get("setup", ""), RATE] + row["args"], row)
            after = snapshot(work)
        finally:
            for _, _, _, at in os.fwalk(work):
                os.chmod(at, 0o700)
            shutil.rmtree(work)
        results[client] = (status, output.replace(os.fsencode(work), b"WORK"), errors.replace(os.fsencode(work),
                                                                                                     b"WORK"))
        where = "%s (%s)" % (label, client)
        # The OUTs: the names in the tree that stand for each, through links.
        outs = row.get("outs", {})
        for name in set(before) | set(after):
            if name in outs:
                continue
            check(before.get(name) == after.get(name), "%s: %s changed: %r -> %r" %
                  (where, name, str(before.get(name))[:80], str(after.get(name))[:80]))
        whole = True
        for name, text in outs.items():
            written = after.get(name)
            if written is None or written[0] != wav(text):
                whole = False
                check(written == before.get(name), "%s: %s neither kept nor written whole: %r" %
                      (where, name, str(written)[:80]))
            if name in before and written is not None:
                more = gained(before[name], written)
                check(not more, "%s: %s gives more access: %r" % (where, name, more))
        to_output = row.get("to_output")
        whole = whole and (to_output is None or output == wav(to_output))
        check((status == 0) == whole, "%s: status %d, every OUT whole: %s (%r)" % (where, status, whole, errors))
        check(status == row.get("status", 0), "%s: status %d, not %d (%r)" % (where, status, row.get("status", 0),
                                                                             errors))
        if to_output is None:
            check(re.fullmatch(rb"(.*: [0-9.]+ s of audio in [0-9.]+ s\n)*", output) is not None,
                  "%s: the standard output carries %r" % (where, output[:80]))
        lines = errors.decode("latin-1").splitlines()
        if status > 0:
            check(len(lines) >= 1 and re.fullmatch(r".*[a-z].*", lines[0]) and all(" not spoken" in line
                                                                                    for line in lines[1:]),
                "%s: not one line with a reason: %r" % (where, lines))
        check(row.get("error", "") in errors.decode("latin-1"), "%s: no %r in %r" % (where, row.get("error"), errors))
    clean = {c: (s, re.sub(rb" in [0-9.]+ s\n", b"\n", o), re.sub(rb" in [0-9.]+ s\n", b"\n", e))
             for c, (s, o, e) in results.items()}
    check(clean["native"] == clean["script"], "%s: the clients differ: %r" % (label, clean))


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


def rows():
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
         "outs": {"h.wav": TEXT}, "make": make({"r.wav": OLD}, hard={"h.wav": "r.wav"})},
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
         "namespace": "mount --bind ro ro && mount -o remount,bind,ro ro",
         "error": "cannot write ro/b.wav: Read-only file system"},
        {"label": "a bind mount's file", "args": ["m/out.wav", "Hello world."], "outs": {"ch/out.wav": TEXT},
         "skip": needs(user_namespaces), "make": make(folders=["m"]), "namespace": "mount --bind ch m"},
        # Limits.
        {"label": "a path of 4,091 bytes", "args": [long_out, "Hello world."], "outs": {long_out: TEXT},
         "make": long_folders(long_parts)},
        {"label": "a path of 4,095 bytes replaced", "args": [longer_out, "Hello world."], "outs": {longer_out: TEXT},
         "make": lambda w: (long_folders(longer_parts)(w), old_file(w, longer_out))},
        {"label": "a descriptor limit", "args": ["out.wav", "Hello world."], "outs": {"out.wav": TEXT},
         "status": 1, "limits": {resource.RLIMIT_NOFILE: 7}, "error": "cannot make pipes: Too many open files"},
        {"label": "a file size limit", "args": ["out.wav", "Hello world. " * 400], "status": -signal.SIGXFSZ,
         "limits": {resource.RLIMIT_FSIZE: 2048}, "outs": {"out.wav": b"Hello world. " * 400}},
    ]


def random_signals():
    """Signals at random moments of a run (fixed seeds): each client ends by
    the signal or with its files whole, never with a traceback or a
    temporary file."""
    generator = random.Random(116)
    for client in ("native", "script"):
        for _ in range(8):
            delay = generator.uniform(0, 0.25)
            # The interpreter's own start-up, before the script's first
            # statement, turns SIGINT into a traceback of its own: SIGINT
            # only once the script runs.
            number = generator.choice([signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT]
                                      if delay > 0.15 else [signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT])
            work = scratch()
            try:
                make({"out.wav": OLD})(work)
                child = subprocess.Popen(fixture.client_command(client, ["bin/tts", "", "", RATE, "out.wav",
                                                                         "Hello world. " * 2000]),
                                         cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                         env=dict(os.environ, STUB_MODE="echo"), preexec_fn=fixture.no_core_dump)
                time.sleep(delay)
                child.send_signal(number)
                _, errors = child.communicate(timeout=60)
                where = "%s, signal %d after %.3f s" % (client, number, delay)
                check(child.returncode in (0, -number), "%s: status %d (%r)" % (where, child.returncode, errors))
                check(b"Traceback" not in errors, "%s: %r" % (where, errors))
                left = sorted(os.listdir(work))
                check(left == ["bin", "ch", "data", "notes.txt", "out.wav"], "%s: left %r" % (where, left))
                with open(os.path.join(work, "out.wav"), "rb") as f:
                    kept = f.read()
                check(kept in (OLD, wav(b"Hello world. " * 2000)), "%s: out.wav is neither" % where)
                check(child.returncode != 0 or kept != OLD, "%s: status 0 with the old file" % where)
            finally:
                shutil.rmtree(work)


def memory_limit():
    """A 15 MB text under a 32 MB address space: one line with the reason,
    status 1, no temporary file; not under the sanitizers (they reserve
    more than that)."""
    if fixture.sanitized_build():
        print("memory limit: skipped (a sanitized build)")
        return
    work = scratch()
    try:
        with open(os.path.join(work, "big.txt"), "wb") as f:
            f.write(b"A long text read aloud. " * ((15 << 20) // 24))
        for client in ("native", "script"):
            status, output, errors = run_client(client, work, ["bin/tts", "", "", RATE, "out.wav", "@big.txt"],
                                                {"limits": {resource.RLIMIT_AS: 32000 << 10}})
            lines = errors.decode("latin-1").splitlines()
            check(status in (0, 1) and (status == 0 or (len(lines) == 1 and ": " in lines[0])),
                  "memory limit (%s): status %d, %r" % (client, status, lines))
            left = [n for n in os.listdir(work) if n.endswith(".part")]
            check(not left, "memory limit (%s): left %r" % (client, left))
    finally:
        shutil.rmtree(work)


for table_row in rows():
    run_row(table_row)
random_signals()
memory_limit()
for failure in fixture.failures:
    print("FAILED: " + failure)
sys.exit(1 if fixture.failures else 0)
