"""speak_changes_test.py BUILD SOURCE

What a client's WAV file does when OUT's folder or OUT itself changes
under the run, with both clients (speak_clients_test.py's fixture and
stand-in engine): the folder moved, removed, or replaced by another folder
or by a link to one, and the old file's mode or ACL changed by its owner,
at each stage of the run the clients have, also where no unnamed file can
be made (the temporary file named from the start; TTS_SPEAK_STOP_AT: the client
stops itself there, so that the change comes at that moment, not after a
guessed sleep). A new or replaced file never lands where the name leads
once the folder changed: status 1, one line, every file as it was; a file
written through a descriptor the shell opened (in place, appended) is
written into that file, wherever it now is; the new file ends with the
protections the old one had after the change, never wider. While the
engine speaks, the unnamed file that is to replace a file is the user's
alone (mode 600), one that is to be a new file as the shell's would be.
"""
import errno
import os
import shutil
import signal
import stat
import subprocess
import sys
import time

import no_unnamed_files
import speak_clients_test as fixture
from row_skips import skipped
from speak_clients_test import check, wav

TEXT = "Hello world."
OLD = b"old content"
MINE = b"mine\n"
CLIENTS = ("native", "script")
ACCESS_ACL = "system.posix_acl_access"
# Each kind of WAV file: (OUT and the shell's redirection, the stages its
# run has, whether it is written through the shell's descriptor, whether
# unnamed files are refused: the temporary file is named from the start).
STAGES = ("opened", "spoken", "linked", "renaming")
KINDS = {
    "new": ("d/o.wav", ("opened", "spoken"), False, False),
    "replaced": ("d/o.wav", STAGES, False, False),
    "in place": ("/dev/stdout 1<> d/o.wav", ("opened", "spoken"), True, False),
    "appended": ("/dev/stdout >> d/o.wav", ("opened", "spoken"), True, False),
    "new, named temporary": ("d/o.wav", STAGES, False, True),
    "replaced, named temporary": ("d/o.wav", STAGES, False, True),
}
FOLDER_CHANGES = ("moved", "removed", "another folder", "a link")


def quoted(word):
    return "'%s'" % word.replace("'", "'\\''")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def everything(folder):
    """Every file below folder (a link as its target), with its content."""
    out = {}
    for top, folders, files in os.walk(folder):
        for name in files + [f for f in folders if os.path.islink(os.path.join(top, f))]:
            path = os.path.join(top, name)
            out[os.path.relpath(path, folder)] = os.readlink(path) if os.path.islink(path) else read(path)
    return {k: v for k, v in out.items() if k != "tts"}


def acl(path):
    try:
        return os.getxattr(path, ACCESS_ACL)
    except OSError as error:
        if error.errno in (errno.ENODATA, errno.EOPNOTSUPP):
            return None
        raise


def stopped(pid):
    """Waits until the process pid has stopped itself (bounded); False when
    it ended or never stopped."""
    for _ in range(6000):
        try:
            with open("/proc/%d/stat" % pid) as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            return False
        if state in ("T", "t"):
            return True
        if state in ("Z", "X"):
            return False
        time.sleep(0.005)
    return False


def change(work, how):
    """OUT's folder d, or OUT itself, changed as how says."""
    d = os.path.join(work, "d")
    if how in ("moved", "another folder", "a link"):
        os.rename(d, os.path.join(work, "e"))
    if how == "removed":
        shutil.rmtree(d)
    if how == "another folder":
        os.mkdir(d)
    if how == "a link":
        os.mkdir(os.path.join(work, "x"))
        os.symlink("x", d)
    if how in ("another folder", "a link"):
        with open(os.path.join(d, "o.wav"), "wb") as f:
            f.write(MINE)
    if how == "mode":
        os.chmod(os.path.join(d, "o.wav"), 0o600)
    if how == "ACL":
        subprocess.run(["setfacl", "-b", os.path.join(d, "o.wav")], check=True)


def expected_files(kind, how, through_descriptor):
    """The files the run leaves after how, for a WAV file of kind."""
    before = {} if kind.startswith("new") else {"o.wav": OLD}
    written = wav(TEXT.encode()) if kind != "appended" else OLD + wav(TEXT.encode())
    if not through_descriptor:
        moved = {"e/" + k: v for k, v in before.items()}
    else:
        moved = {"e/o.wav": written}  # the file the shell opened, wherever it is
    return {
        "moved": moved,
        "removed": {},
        "another folder": dict(moved, **{"d/o.wav": MINE}),
        "a link": dict(moved, **{"d": "x", "x/o.wav": MINE}),
    }[how]


def run_row(client, kind, stage, how):
    out, _, through_descriptor, named = KINDS[kind]
    label = "%s: %s file, %s at %s" % (client, kind, how, stage)
    work = fixture.make_work()
    try:
        os.mkdir(os.path.join(work, "d"))
        path = os.path.join(work, "d", "o.wav")
        if not kind.startswith("new"):
            with open(path, "wb") as f:
                f.write(OLD)
        if how == "ACL":
            os.chmod(path, 0o664)
            subprocess.run(["setfacl", "-m", "u:nobody:rw", path], check=True)
        command = " ".join(quoted(word) for word in fixture.client_command(client, ["./tts", "", "", "8000"]))
        words = out.split(" ", 1)
        line = "exec %s %s %s %s" % (command, words[0], quoted(TEXT), words[1] if len(words) > 1 else "")
        child = subprocess.Popen(["sh", "-c", line], cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                 env=dict(os.environ, STUB_MODE="echo", TTS_SPEAK_STOP_AT=stage),
                                 preexec_fn=no_unnamed_files.refuse_unnamed_files if named else None)
        try:
            if not check(stopped(child.pid), "%s: the client never stopped at %s" % (label, stage)):
                return
            if named:
                parts = [n for n in os.listdir(os.path.join(work, "d")) if n.endswith(".part")]
                check(len(parts) == 1, "%s: no named temporary file: %r" % (label, parts))
            change(work, how)
            if how in ("mode", "ACL"):
                wanted = os.stat(path).st_mode & 0o7777, acl(path)
        finally:
            child.send_signal(signal.SIGCONT)
            _, errors = child.communicate(timeout=120)
        if how in ("mode", "ACL"):
            check(child.returncode == 0, "%s: status %d %r" % (label, child.returncode, errors))
            check(read(path) == wav(TEXT.encode()), "%s: %r" % (label, read(path)[:60]))
            got = os.stat(path).st_mode & 0o7777, acl(path)
            check(got == wanted, "%s: mode and ACL %o %r, not %o %r" % (label, got[0], got[1], wanted[0], wanted[1]))
            check(everything(os.path.join(work, "d")) == {"o.wav": wav(TEXT.encode())},
                  "%s: left %r" % (label, sorted(everything(os.path.join(work, "d")))))
            return
        left = everything(work)
        check(left == expected_files(kind, how, through_descriptor),
              "%s: left %r" % (label, {k: v[:60] for k, v in left.items()}))
        if through_descriptor:
            check(child.returncode == 0, "%s: status %d %r" % (label, child.returncode, errors))
            return
        check(child.returncode == 1, "%s: status %d %r" % (label, child.returncode, errors))
        lines = errors.decode("latin-1").splitlines()
        check(len(lines) == 1 and lines[0].startswith("cannot write d/o.wav: No such file or directory"),
              "%s: %r" % (label, errors))
    finally:
        shutil.rmtree(work)


def acls_usable():
    """Whether the work folders' file system keeps ACLs and setfacl is here."""
    if not shutil.which("setfacl"):
        return False
    work = fixture.make_work()
    try:
        return subprocess.run(["setfacl", "-m", "u:nobody:rw", os.path.join(work, "tts")],
                              capture_output=True).returncode == 0
    finally:
        shutil.rmtree(work)


def unnamed_files(pid, folder):
    """The modes of the files of no name the process pid holds open in
    folder's file system."""
    device = os.stat(folder).st_dev
    modes = []
    for fd in os.listdir("/proc/%d/fd" % pid):
        try:
            status = os.stat("/proc/%d/fd/%s" % (pid, fd))
        except OSError:
            continue
        if stat.S_ISREG(status.st_mode) and status.st_dev == device and status.st_nlink == 0:
            modes.append(stat.S_IMODE(status.st_mode))
    return modes


def temporary_modes():
    """The file being written, before it has a name: 600 when it replaces a
    file, 666 less the umask when it is new."""
    mask = os.umask(0o22)
    os.umask(mask)
    for client in CLIENTS:
        for kind, wanted in (("replaced", 0o600), ("new", 0o666 & ~mask)):
            label = "%s: the unnamed file of a %s file" % (client, kind)
            work = fixture.make_work()
            try:
                os.mkdir(os.path.join(work, "d"))
                if kind == "replaced":
                    with open(os.path.join(work, "d", "o.wav"), "wb") as f:
                        f.write(OLD)
                    os.chmod(os.path.join(work, "d", "o.wav"), 0o666)
                command = fixture.client_command(client, ["./tts", "", "", "8000", "d/o.wav", TEXT])
                child = subprocess.Popen(command, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                         env=dict(os.environ, STUB_MODE="echo", TTS_SPEAK_STOP_AT="opened"))
                try:
                    if check(stopped(child.pid), "%s: the client never stopped" % label):
                        modes = unnamed_files(child.pid, work)
                        check(modes == [wanted], "%s: modes %s, not %o" % (label, [oct(m) for m in modes], wanted))
                finally:
                    child.send_signal(signal.SIGCONT)
                    _, errors = child.communicate(timeout=120)
                check(child.returncode == 0, "%s: status %d %r" % (label, child.returncode, errors))
            finally:
                shutil.rmtree(work)


def main():
    temporary_modes()
    with_acls = acls_usable()
    if not with_acls:
        skipped("ACL changes under the run", "no setfacl, or a file system without ACLs")
    if not no_unnamed_files.supported():
        skipped("named temporary files", "no seccomp filter for this machine's calls")
    for client in CLIENTS:
        for kind, (_, stages, _, named) in KINDS.items():
            if named and not no_unnamed_files.supported():
                continue
            changes = FOLDER_CHANGES + (("mode",) + (("ACL",) if with_acls else ()) if kind.startswith("replaced")
                                        else ())
            for stage in stages:
                for how in changes:
                    run_row(client, kind, stage, how)
    for failure in fixture.failures:
        print("FAILED: " + failure)
    sys.exit(1 if fixture.failures else 0)


if __name__ == "__main__":
    main()
