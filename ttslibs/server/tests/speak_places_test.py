"""speak_places_test.py BUILD SOURCE

Where a WAV file goes when it cannot simply replace a file by a rename,
with both clients (speak_clients_test.py's fixture and stand-in engine):
a standard stream opened for appending, a regular file reached through a
standard stream on a full file system, a folder moved or removed while the
client runs, a folder that takes new files but no renames and files marked
append-only or immutable. Each case must leave every file as the shell's
"> file" (or "cat a.wav >> file") would, nothing else behind, and a
failure as one line. Cases that need root, mount namespaces or file flags
skip, saying why.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import speak_clients_test as fixture
from row_skips import skipped
from speak_clients_test import check, wav

TEXT = "Hello world."
CLIENTS = ("native", "script")


def quoted(word):
    return "'%s'" % word.replace("'", "'\\''")


def shell(client, work, line, env=None, wait=True, wrap=None):
    """A shell line in work, $SPEAK standing for the client's command and
    the stand-in engine ./tts (wrap: the words the line is given to, as
    its last one): its process, or its status, output and errors."""
    command = " ".join(quoted(word) for word in fixture.client_command(client, ["./tts", "", "", "8000"]))
    line = line.replace("$SPEAK", command)
    words = (wrap or []) + [line] if wrap else ["sh", "-c", line]
    child = subprocess.Popen(words, cwd=work, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, env=dict(os.environ, **(env or {})))
    if not wait:
        return child
    output, errors = child.communicate(timeout=120)
    return child.returncode, output, errors


def read(path):
    with open(path, "rb") as f:
        return f.read()


def one_line(label, errors):
    """A failure is one line, never a traceback."""
    lines = errors.decode("latin-1").splitlines()
    check(len(lines) == 1 and "Traceback" not in errors.decode("latin-1"),
          "%s: not one line: %r" % (label, errors))


def everything(folder):
    """Every file below folder, with its content."""
    out = {}
    for top, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(top, name)
            out[os.path.relpath(path, folder)] = read(path) if not os.path.islink(path) else os.readlink(path)
    return out


def appending_streams():
    """A standard output or error opened for appending gets the WAV after
    what the file holds."""
    for client in CLIENTS:
        work = fixture.make_work()
        try:
            for out, redirect, name in (("/dev/stdout", ">>", "old.wav"), ("/dev/stderr", "2>>", "log.txt"),
                                        ("/proc/self/fd/1", ">>", "old.wav")):
                with open(os.path.join(work, name), "wb") as f:
                    f.write(b"kept before\n")
                label = "%s: %s %s %s" % (client, out, redirect, name)
                status, _, errors = shell(client, work, "$SPEAK %s '%s' %s %s" % (out, TEXT, redirect, name))
                check(status == 0, "%s: status %d %r" % (label, status, errors))
                check(read(os.path.join(work, name)) == b"kept before\n" + wav(TEXT.encode()),
                      "%s: %r" % (label, read(os.path.join(work, name))[:80]))
        finally:
            shutil.rmtree(work)


def full_file_system():
    """A regular file reached through a standard stream ("1<>", ">>") on a
    full file system stays as it was."""
    if not fixture.ROOT or subprocess.run(["unshare", "-m", "true"], capture_output=True).returncode != 0:
        skipped("full file system", "needs root and mount namespaces")
        return
    big = "@" + "text.txt"
    for client in CLIENTS:
        work = fixture.make_work()
        try:
            with open(os.path.join(work, "text.txt"), "wb") as f:
                f.write(b"A sentence of some length. " * 4000)
            mount = os.path.join(work, "small")
            os.mkdir(mount)
            for redirect in ("1<>", ">>"):
                label = "%s: /dev/stdout %s a file on a full file system" % (client, redirect)
                # The old file holds 40 KB of a 64 KB file system; the WAV
                # needs some 108 KB.
                line = ("mount -t tmpfs -o size=64k tmpfs small && head -c 40000 /dev/urandom > small/f.wav && "
                        "cp small/f.wav before.wav && { $SPEAK /dev/stdout %s %s small/f.wav; echo $? > status; } && "
                        "cp small/f.wav after.wav && ls -a small > listed" % (big, redirect))
                status, _, errors = shell(client, work, line, wrap=["unshare", "-m", "sh", "-c"])
                check(read(os.path.join(work, "status")).strip() == b"1", "%s: status %r %r" %
                      (label, read(os.path.join(work, "status")), errors))
                check(read(os.path.join(work, "after.wav")) == read(os.path.join(work, "before.wav")),
                      "%s: the file changed" % label)
                check(b"No space left on device" in errors, "%s: %r" % (label, errors))
                one_line(label, errors)
                check(read(os.path.join(work, "listed")).split() == [b".", b"..", b"f.wav"],
                      "%s: left %r" % (label, read(os.path.join(work, "listed"))))
        finally:
            shutil.rmtree(work)


def moved_folder():
    """A folder moved or removed while the client speaks: status 1, the
    temporary file gone, every file as it was."""
    for client in CLIENTS:
        for how in ("moved", "removed"):
            work = fixture.make_work()
            label = "%s: OUT's folder %s mid-run" % (client, how)
            try:
                os.mkdir(os.path.join(work, "d"))
                with open(os.path.join(work, "d", "out.wav"), "wb") as f:
                    f.write(b"old")
                mark = os.path.join(work, "gate")
                child = shell(client, work, "$SPEAK d/out.wav '%s'" % TEXT,
                              env={"STUB_MODE": "gate", "STUB_MARK": mark, "STUB_WRITERS": "2"}, wait=False)
                for _ in range(3000):
                    if any(n.startswith("gate.") for n in os.listdir(work)):
                        break
                    time.sleep(0.01)
                if how == "moved":
                    os.rename(os.path.join(work, "d"), os.path.join(work, "e"))
                else:
                    shutil.rmtree(os.path.join(work, "d"))
                open(mark + ".go", "w").close()
                output, errors = child.communicate(timeout=120)
                check(child.returncode == 1, "%s: status %d %r" % (label, child.returncode, errors))
                check(b"No such file or directory" in errors, "%s: %r" % (label, errors))
                one_line(label, errors)
                left = {k: v for k, v in everything(work).items() if not k.startswith(("gate", "tts"))}
                check(left == ({"e/out.wav": b"old"} if how == "moved" else {}), "%s: left %r" % (label, left))
            finally:
                shutil.rmtree(work)


def removed_working_folder():
    """A working folder removed before the client runs: the failure names
    the file it cannot make, with either client."""
    for client in CLIENTS:
        # An engine's root (bin/tts and data/channels): the client asks
        # whether the WAV file lies in its data folder. The stand-in engine
        # is run with no shell (which would say its own line meanwhile).
        work = fixture.make_work(direct=True)
        label = "%s: a working folder that is gone" % client
        try:
            for folder in ("bin", "data", "data/channels"):
                os.mkdir(os.path.join(work, folder))
            tts = os.path.join(work, "bin", "tts")
            os.rename(os.path.join(work, "tts"), tts)
            command = " ".join(quoted(w) for w in fixture.client_command(client, [tts, "", "", "8000"]))
            done = subprocess.run(["sh", "-c", "mkdir gone && cd gone && rmdir ../gone && exec %s out.wav '%s'" %
                                   (command, TEXT)], cwd=work, capture_output=True, timeout=120)
            check(done.returncode == 1, "%s: status %d %r" % (label, done.returncode, done.stderr))
            check(done.stderr == b"cannot write out.wav: No such file or directory\n", "%s: %r" % (label, done.stderr))
        finally:
            shutil.rmtree(work)


def chattr(path, flag):
    return subprocess.run(["chattr", flag, path], capture_output=True).returncode == 0


def flagged_files():
    """A folder that takes new files but no renames gets what the shell's
    "> file" makes; a file marked append-only or immutable is refused before
    the speech; nothing is ever left behind."""
    probe = tempfile.mkdtemp(prefix="speak-places-")
    usable = fixture.ROOT and shutil.which("chattr") and chattr(probe, "+a")
    chattr(probe, "-a")
    os.rmdir(probe)
    if not usable:
        skipped("append-only and immutable files", "needs root and a file system with file flags")
        return
    # OUT, the flags of d and of d/old.wav, the engine (ok or missing),
    # status, errors, d's files after.
    old = b"old content"
    spoken = wav(TEXT.encode())
    cases = [
        ("d/new.wav", "+a", None, True, 0, "", {"old.wav": old, "new.wav": spoken}),
        ("d/old.wav", "+a", None, True, 0, "", {"old.wav": spoken}),
        ("d/new.wav", "+a", None, False, 1, "cannot run", {"old.wav": old}),
        ("d/old.wav", None, "+a", True, 1, "cannot write d/old.wav: Operation not permitted", {"old.wav": old}),
        ("d/old.wav", None, "+i", True, 1, "cannot write d/old.wav: Operation not permitted", {"old.wav": old}),
        ("d/new.wav", "+i", None, True, 1, "cannot write d/new.wav: Operation not permitted", {"old.wav": old}),
        ("d/old.wav", "+i", None, True, 0, "", {"old.wav": spoken}),
    ]
    for client in CLIENTS:
        for out, folder_flag, file_flag, runs, status, said, after in cases:
            work = fixture.make_work()
            folder = os.path.join(work, "d")
            label = "%s: %s, folder %s, file %s%s" % (client, out, folder_flag, file_flag,
                                                      "" if runs else ", no engine")
            try:
                os.mkdir(folder)
                with open(os.path.join(folder, "old.wav"), "wb") as f:
                    f.write(old)
                inode = os.stat(os.path.join(folder, "old.wav")).st_ino
                tts = os.path.join(work, "tts")
                engine = read(tts).replace(b"exec ", b": > \"$(dirname \"$0\")/ran\"\nexec ", 1)
                os.unlink(tts)
                if runs:
                    with open(tts, "wb") as f:
                        f.write(engine)
                    os.chmod(tts, 0o755)
                else:
                    os.symlink("missing", tts)
                if file_flag:
                    chattr(os.path.join(folder, "old.wav"), file_flag)
                if folder_flag:
                    chattr(folder, folder_flag)
                got, _, errors = shell(client, work, "$SPEAK %s '%s'" % (out, TEXT), env={"STUB_MODE": "echo"})
                check(got == status, "%s: status %d %r" % (label, got, errors))
                check(said in errors.decode("latin-1"), "%s: no %r in %r" % (label, said, errors))
                if status:
                    one_line(label, errors)
                if said.startswith("cannot write"):
                    check(not os.path.exists(os.path.join(work, "ran")), "%s: refused after the speech" % label)
                check(everything(folder) == after, "%s: %r" % (label, everything(folder)))
                check(os.stat(os.path.join(folder, "old.wav")).st_ino == inode, "%s: old.wav replaced" % label)
            finally:
                for path in (folder, os.path.join(folder, "old.wav")):
                    if os.path.exists(path):
                        chattr(path, "-a")
                        chattr(path, "-i")
                shutil.rmtree(work)


if __name__ == "__main__":
    appending_streams()
    full_file_system()
    moved_folder()
    removed_working_folder()
    flagged_files()
    for failure in fixture.failures:
        print("FAILED: " + failure)
    sys.exit(1 if fixture.failures else 0)
