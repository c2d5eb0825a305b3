"""The WAV files of scripts/speak.py's own path: written whole under a
temporary name beside the file they replace (the file behind a symbolic
link), with its protections, or directly to a stream; and what can be known
of each before the speech (may it be written, is it a file the run reads,
is it the standard output). The run state a signal or a failure must undo
is kept here. ttslibs/server/app/wave_output.h and run_files.h are the
native client's same rules.
"""
import errno
import os
import resource
import signal
import stat
import struct
import sys
import tempfile
import time

MAXIMUM_WAVE_DATA = 0xFFFFFFFF - 36
# The signals that end a process unless caught, bar the faults of an
# instruction (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS: a handler
# of this interpreter's would run only after the instruction, which faults
# again) and SIGPIPE, ignored: an ended engine or a closed output is seen
# as a failed write.
ENDING_SIGNALS = [signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGABRT, signal.SIGUSR1, signal.SIGUSR2,
                  signal.SIGALRM, signal.SIGTERM, signal.SIGSTKFLT, signal.SIGXCPU, signal.SIGXFSZ, signal.SIGVTALRM,
                  signal.SIGPROF, signal.SIGPOLL, signal.SIGPWR] + list(range(signal.SIGRTMIN, signal.SIGRTMAX + 1))


class RunState:
    """What an ending run must undo: the engine's process and the temporary
    file (its folder, opened once at the start, and its name there); whether a WAV file goes to the standard error, which
    then carries no note or message; and the standard stream a failure's
    lines go to (2, 1, or None: nowhere)."""
    engine = None
    folder_fd = None
    temporary = None
    error_is_an_output = False
    failures = 2


def stop_at(stage):
    """For tests alone: with TTS_SPEAK_STOP_AT naming stage ("opened": the
    WAV file opened, before the text is sent; "spoken": the speech ended,
    before the file is finished; "linked": the replacement linked under its
    temporary name; "renaming": its protections read again, just before the
    rename), the client stops itself (SIGSTOP) there, so that a test can
    move a folder or change a file's protections at that moment."""
    if os.environ.get("TTS_SPEAK_STOP_AT") == stage:
        os.kill(os.getpid(), signal.SIGSTOP)


def descriptor_path(fd):
    """The path of an open descriptor, for the calls that take a path alone."""
    return b"/proc/self/fd/%d" % fd


def remove_temporary():
    """The temporary file goes through the folder it was made in, wherever
    that has been moved."""
    name, folder = RunState.temporary, RunState.folder_fd
    RunState.temporary = RunState.folder_fd = None
    try:
        if name is not None and folder is not None:
            os.unlink(name, dir_fd=folder)
    except OSError:
        pass  # gone with its folder
    finally:
        if folder is not None:
            os.close(folder)


def stop_engine(pid):
    """Ends the engine's process pid and waits for it, so that none of it
    outlives the client (a caller that waits for the client may unmount its
    folder or count its processes next): SIGTERM, then SIGKILL when it has
    not ended within two seconds (it may ignore SIGTERM, or be stopped).
    Its status as waitpid gives it; None when it was waited for already."""
    try:
        os.kill(pid, signal.SIGTERM)
    except OSError:
        pass
    for waited in range(2001):
        if waited == 2000:
            os.kill(pid, signal.SIGKILL)
        try:
            with InterruptsHeld():
                ended, status = os.waitpid(pid, os.WNOHANG if waited < 2000 else 0)
                if ended:
                    if RunState.engine == pid:
                        RunState.engine = None
                    return status
        except ChildProcessError:
            return None
        time.sleep(0.001)
    return None


def undo():
    """Stops the engine, waiting for it, and removes the temporary file."""
    if RunState.engine is not None:
        stop_engine(RunState.engine)
    try:
        remove_temporary()
    except OSError:
        pass


class InterruptsHeld:
    """The ending signals held back while the run state changes."""

    def __enter__(self):
        self.before = signal.pthread_sigmask(signal.SIG_BLOCK, ENDING_SIGNALS)

    def __exit__(self, *_):
        signal.pthread_sigmask(signal.SIG_SETMASK, self.before)


class Failure(Exception):
    """A run that cannot go on: its one line for standard error."""


class OutputFailure(Failure):
    """A WAV file that cannot be written: its line names it."""


def wave_header(rate, size):
    """The header of a WAV file of size bytes of samples; None: the sizes
    of a stream whose length is not known yet, the largest value."""
    riff, data = (0xFFFFFFFF, 0xFFFFFFFF) if size is None else (36 + size, size)
    return (b"RIFF" + struct.pack("<I", riff) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16) + b"data" + struct.pack("<I", data))


def say_note(line):
    """A note (bytes) on standard error, unless that is an OUT."""
    if RunState.failures == 2:
        sys.stderr.flush()
        sys.stderr.buffer.write(line + b"\n")
        sys.stderr.buffer.flush()


def open_fifo(path):
    """A FIFO opened for writing waits for a reader, as the shell's
    "> fifo" does (a player may start later); the wait is said on standard
    error (unless that is an OUT), as a client that hangs in silence looks
    broken."""
    try:
        fd = os.open(path, os.O_WRONLY | os.O_NONBLOCK | os.O_CLOEXEC)
    except OSError as error:
        if error.errno != errno.ENXIO:
            raise
    else:
        os.set_blocking(fd, True)
        return fd
    say_note(b"waiting for a reader of " + os.fsencode(path))
    return os.open(path, os.O_WRONLY | os.O_CLOEXEC)


def folder_of(path):
    """The folder part of a path (bytes): empty or ending in '/'."""
    return path[:path.rfind(b"/") + 1]


def on_process_file_system(link):
    """A link kept by the process file system stands for an open file, not
    for the path its text shows (/dev/stdout, /proc/self/fd/1)."""
    try:
        return os.stat(folder_of(link) or b".").st_dev == os.stat("/proc").st_dev
    except OSError:
        return False


def file_behind(path):
    """The file a WAV file named path (bytes) replaces: path itself, or the
    file a chain of symbolic links ends at, made there when it does not
    exist yet (as the shell's "> link" would); None when path is written
    directly. OSError when the chain cannot be followed."""
    out = path
    for _ in range(40):
        try:
            status = os.lstat(out)
        except OSError:
            return out  # a new file (or one the open will say it cannot make)
        if stat.S_ISREG(status.st_mode):
            return out
        if not stat.S_ISLNK(status.st_mode) or on_process_file_system(out):
            return None
        target = os.readlink(out)
        out = target if target.startswith(b"/") else folder_of(out) + target
    raise OSError(errno.ELOOP, os.strerror(errno.ELOOP))


def name_limit(folder):
    """The longest name the folder (a path or a descriptor) takes."""
    try:
        longest = os.pathconf(folder, "PC_NAME_MAX")
    except (OSError, ValueError):
        longest = -1
    return min(longest, 255) if longest > 0 else 255


def temporary_name(folder, file, number):
    """A temporary name (in file's folder, open as folder) unique to this
    process and number, within the folder's limit, file's name shortened to
    fit."""
    ending = b".%d.%d.part" % (os.getpid(), number)
    return b"." + file[len(folder_of(file)):][:max(name_limit(folder) - len(ending) - 1, 0)] + ending


ACCESS_ACL = "system.posix_acl_access"


def acl_of(fd):
    """The access ACL of the file an open descriptor (O_PATH) stands for, as
    the system keeps it (None: none, or a file system without ACLs)."""
    try:
        return bytearray(os.getxattr(descriptor_path(fd), ACCESS_ACL)) or None
    except OSError:
        return None


def narrowed_to_acl(mode, acl):
    """mode narrowed to the access acl gives the owner, the owning group
    (its entry under the mask) and others."""
    granted = {0x01: 0, 0x04: 0, 0x10: 7, 0x20: 0}
    for at in range(4, len(acl) - 7, 8):
        tag, permissions = struct.unpack_from("<HH", acl, at)
        if tag in granted:
            granted[tag] = permissions & 7
    return (mode & 0o7000) | (mode & (granted[0x01] << 6 | (granted[0x04] & granted[0x10]) << 3 | granted[0x20]))


def status_or_none(path):
    """The status of the file path names; None when there is none."""
    try:
        return os.stat(path)
    except OSError:
        return None


def write_denied(path, mode=os.W_OK):
    """Why the user may not write the file path (mode: or use it so), as
    access(2) says (its errno); 0 when the user may."""
    if os.access(path, mode):
        return 0
    try:
        import ctypes  # only here: the reason is worth its start-up
        libc = ctypes.CDLL(None, use_errno=True)
        return ctypes.get_errno() if libc.access(path, mode) != 0 else 0
    except (ImportError, OSError, AttributeError):
        return errno.EACCES


def limit_acl_entry(acl, tag, limit):
    """The entries of an access ACL (a bytearray) tagged tag (its owner 1,
    owning group 4, mask 0x10) narrowed to limit; False when it has none."""
    found = False
    for at in range(4, len(acl) - 7, 8):
        if struct.unpack_from("<H", acl, at)[0] == tag:
            acl[at + 2] &= limit
            found = True
    return found


def keep_owner(fd, source, replaced, acl):
    """The owner and group of the file replaced (source: a descriptor's
    path; None: gone) given to the file fd that replaces it; returns the permission bits it
    is to get, its ACL acl (a bytearray or None) narrowed alike. Only root
    may give a file away and a user may give it only a group of the user's
    own: an id that
    cannot be kept is left as the new file has it, and no one gains an
    access by it: the user, now the owner, keeps the access the user had,
    and the new group gets no more than others had; a set-id bit is kept
    only with the id it stands for. The bits are set once the data is
    written, as a change of owner and a write by a user other than root
    clear the set-id ones."""
    mode = stat.S_IMODE(replaced.st_mode)
    acl = acl if acl is not None else bytearray()
    try:
        os.fchown(fd, replaced.st_uid, -1)
    except OSError:
        had = sum(bit for bit, test in ((4, os.R_OK), (2, os.W_OK), (1, os.X_OK))
                  if source is not None and os.access(source, test, effective_ids=True))
        mode &= ~(((~had & 7) << 6) | stat.S_ISUID)
        limit_acl_entry(acl, 0x01, had)
    try:
        os.fchown(fd, -1, replaced.st_gid)
    except OSError:
        others = replaced.st_mode & 7
        # With a mask the group bits are the mask, which named entries share.
        limit_acl_entry(acl, 0x04, others)
        lost = 0 if limit_acl_entry(acl, 0x10, 7) else (~others & 7) << 3
        mode &= ~(lost | stat.S_ISGID)
    return mode


# The file system's flags of a folder (FS_IOC_GETFLAGS) and those that
# keep renames out of it.
GET_FLAGS, APPEND_ONLY, IMMUTABLE = 0x80086601, 0x20, 0x10


def folder_flags(folder):
    """The flags the file system keeps for a folder (append-only,
    immutable); 0 when they cannot be read."""
    import fcntl  # built in: no file is read for it
    try:
        fd = os.open(folder or b".", os.O_RDONLY | os.O_DIRECTORY | os.O_NONBLOCK | os.O_CLOEXEC)
    except OSError:
        return 0
    try:
        return struct.unpack_from("<i", fcntl.ioctl(fd, GET_FLAGS, bytes(8)))[0]
    except OSError:
        return 0
    finally:
        os.close(fd)


def takes_no_renames(flags):
    """A folder no file may be renamed into or out of: a file is written
    there in place, or made unnamed and linked in when whole."""
    return bool(flags & (APPEND_ONLY | IMMUTABLE))


def is_mount_point(path):
    """True when the file path is the root of a mount (a file bind-mounted
    over another): the system refuses to rename onto it. Told by the mount
    the system names for it and for its folder, else by their devices."""
    def mount_of(name):
        fd = os.open(name, os.O_PATH | os.O_CLOEXEC)
        try:
            with open("/proc/self/fdinfo/%d" % fd, "rb") as info:
                return next((line.split()[1] for line in info if line.startswith(b"mnt_id:")), None)
        finally:
            os.close(fd)
    folder = folder_of(path) or b"."
    try:
        file_mount, folder_mount = mount_of(path), mount_of(folder)
        if file_mount is not None and folder_mount is not None:
            return file_mount != folder_mount
        return os.stat(path).st_dev != os.stat(folder).st_dev
    except OSError:
        return False


def stream_appends(status):
    """True when the regular file of status is the standard output or error
    opened for appending (">> f.wav", "2>> log.txt")."""
    if not stat.S_ISREG(status.st_mode):
        return False
    for stream in (1, 2):
        try:
            if fcntl_flags(stream) & os.O_APPEND:
                standard = os.fstat(stream)
                if (standard.st_dev, standard.st_ino) == (status.st_dev, status.st_ino):
                    return True
        except OSError:
            pass
    return False


def fcntl_flags(fd):
    import fcntl
    return fcntl.fcntl(fd, fcntl.F_GETFL)


def fallocate(fd, at, count, mode=0):
    """fallocate(2): the file system's own reservation (not posix_fallocate,
    which writes a byte into each block where the file system reserves
    none: it reads the file first, which a write-only descriptor refuses,
    and takes as long as the copy). OSError when it fails."""
    import ctypes  # only here: a file written in place is worth its start-up
    libc = ctypes.CDLL(None, use_errno=True)
    call = getattr(libc, "fallocate64", None) or libc.fallocate
    call.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_int64, ctypes.c_int64]
    while call(fd, mode, at, count) != 0:
        number = ctypes.get_errno()
        if number != errno.EINTR:
            raise OSError(number, os.strerror(number))


def reserve_room(fd, at, count, old):
    """Room for count bytes at at in fd, whose size was old; a file system
    that reserves none (ext2, ext3) is written as it comes. OSError, the
    size put back, when the room is not there."""
    try:
        fallocate(fd, at, count)
    except OSError as error:
        if error.errno in (errno.EOPNOTSUPP, errno.ENOSYS, errno.ENODEV):
            return
        if os.fstat(fd).st_size != old:
            os.ftruncate(fd, old)
        raise


FALLOC_FL_KEEP_SIZE = 1


def reserve_append_only(fd, at, count):
    """Room for count bytes after the end (at) of fd, opened only for
    appending (a file marked append-only, which takes no cut and no write
    elsewhere): the system allows only a reservation that keeps the size
    there. OSError when the room is not there or cannot be reserved
    (nothing could take an append back)."""
    limit = resource.getrlimit(resource.RLIMIT_FSIZE)[0]
    if limit != resource.RLIM_INFINITY and at + count > limit:
        # Past a file-size limit: ended by it, as a write past it would be.
        os.kill(os.getpid(), signal.SIGXFSZ)
        raise OSError(errno.EFBIG, os.strerror(errno.EFBIG))
    fallocate(fd, at, count, FALLOC_FL_KEEP_SIZE)


def append_only_room_denied(fd):
    """Why the append-only file fd cannot have its room reserved, as
    reserve_append_only needs: 0 when it can (a block past its end is
    reserved, which leaves its content and size as they are)."""
    try:
        fallocate(fd, os.fstat(fd).st_size, 1, FALLOC_FL_KEEP_SIZE)
    except OSError as error:
        return 0 if error.errno in (errno.ENOSPC, errno.EDQUOT) else error.errno
    return 0


def open_in_place(path, append):
    """The regular file path opened to be written in place, appended to
    when append; a file marked append-only takes only writes at its end."""
    try:
        return os.open(path, os.O_WRONLY | os.O_CREAT | os.O_CLOEXEC, 0o666)
    except PermissionError as error:
        if error.errno != errno.EPERM or not append:
            raise
        return os.open(path, os.O_WRONLY | os.O_APPEND | os.O_CLOEXEC)


def write_in_place(fd, append, head, body, body_size):
    """head then the body_size bytes of the file body (a descriptor) written
    over the regular file fd from its start (after its end when append),
    the rest of a longer file cut; the room reserved first. An append that
    fails is taken back. A file opened only for appending (append-only) is
    reserved without its size changing."""
    append_only = bool(fcntl_flags(fd) & os.O_APPEND)
    old = os.fstat(fd).st_size
    at = old if append else 0
    size = len(head) + body_size
    if append_only:
        reserve_append_only(fd, old, size)
    else:
        reserve_room(fd, at, size, old)
    done = 0
    try:
        while done < size:
            data = head[done:] if done < len(head) else os.pread(body, min(1 << 16, size - done), done - len(head))
            if not data:
                raise OSError(errno.EIO, os.strerror(errno.EIO))
            n = os.write(fd, data) if append_only else os.pwrite(fd, data, at + done)
            if n <= 0:
                raise OSError(errno.ENOSPC, os.strerror(errno.ENOSPC))
            if done < len(head) <= done + n and os.environ.get("TTS_SPEAK_STOP_IN_COPY") is not None:
                # For tests alone: stopped once the file is neither the old
                # one nor the new one, so that a test can send a signal then.
                os.kill(os.getpid(), signal.SIGSTOP)
            done += n
    except OSError:
        if append:
            try:
                os.ftruncate(fd, old)
            except OSError:
                pass
        raise
    if not append and old > size:
        os.ftruncate(fd, size)


class WaveFile:
    """A RIFF WAV file of 16-bit mono samples, written under a temporary
    name beside the file it replaces (a symbolic link's file) and renamed
    onto it when whole, with that file's protections (keep_owner); a
    file the user may not write is refused. A path that is not a regular
    file (a pipe, a FIFO, a device, /dev/stdout) is written directly as the
    samples come, the header's sizes the largest value (not known yet); a
    regular file reached so, or a file in a folder that takes no renames,
    is written in place once whole (write_in_place; the samples wait in an
    unnamed file in TMPDIR meanwhile), and a new file in such a folder is
    made unnamed and linked in when whole."""

    def __init__(self, path, rate):
        self.path, self.rate, self.total, self.temporary = path, rate, 0, None
        self.in_place = self.unnamed = self.appending = self.nameless = False
        try:
            self.target = file_behind(os.fsencode(path))
        except OSError as error:
            self.fail(error.errno)
        self.direct = self.target is None
        self.name = None if self.direct else self.target[len(folder_of(self.target)):]
        replaced = None if self.direct else status_or_none(self.target)
        if replaced is not None:
            denied = write_denied(self.target)
            if denied:
                self.fail(denied)
        try:
            if self.direct:
                # Emptied only when the audio is whole: a failed run leaves it
                # as it was. A standard stream opened for appending is
                # appended to.
                status = status_or_none(os.fsencode(path))
                self.appending = status is not None and stream_appends(status)
                fifo = status is not None and stat.S_ISFIFO(status.st_mode)
                fd = open_fifo(path) if fifo else open_in_place(path, self.appending)
            elif takes_no_renames(folder_flags(folder_of(self.target))) or (replaced is not None and
                                                                            is_mount_point(self.target)):
                # As the shell's "> file": an existing file is written in
                # place; a new one is made unnamed and linked in when whole,
                # so that a failed run leaves no file in a folder that takes
                # none away.
                self.in_place = replaced is not None
                fd = os.open(self.target, os.O_WRONLY | os.O_CLOEXEC) if self.in_place else self.open_unnamed()
            else:
                fd = self.make_temporary(replaced is not None)
        except OSError as error:
            self.fail(error.errno)
        # The replaced file as the run began: read again when it is replaced.
        self.last_set = None if self.in_place else replaced
        self.file = os.fdopen(fd, "wb")
        # A regular file written directly (/dev/stdout sent to a file) is
        # written in place, its old content kept until the audio is whole.
        self.in_place = self.in_place or (self.direct and stat.S_ISREG(os.fstat(fd).st_mode))
        self.seekable = not self.direct and not self.in_place
        self.streaming = self.direct and not self.in_place
        self.spill = self.open_spill() if self.in_place else None
        if self.seekable:
            self.write(wave_header(rate, 0))

    def open_spill(self):
        """Where the samples of a file written in place wait until the audio
        is whole: an unnamed file in TMPDIR (else /tmp), so that the client
        holds none of them and nothing is left behind."""
        self.spill_folder = os.environ.get("TMPDIR") or "/tmp"
        try:
            return os.fdopen(os.open(self.spill_folder, os.O_TMPFILE | os.O_RDWR | os.O_CLOEXEC, 0o600), "w+b")
        except OSError:
            pass
        # A file system that makes no unnamed file: a named one, its name
        # taken away at once, signals held between (only a SIGKILL there
        # leaves it).
        try:
            with InterruptsHeld():
                fd, name = tempfile.mkstemp(prefix=".tts-samples-", dir=self.spill_folder)
                os.unlink(name)
            return os.fdopen(fd, "w+b")
        except OSError as error:
            self.fail(error.errno, self.spill_named())

    def spill_named(self):
        """A failure's words for the folder the samples wait in (full, gone)."""
        return " (the audio waits in %s until it is whole)" % self.spill_folder

    def remember_folder(self):
        """The target's folder, opened once by its path for the file's
        life: every later step goes through this descriptor."""
        RunState.folder_fd = os.open(self.folder_path(), os.O_PATH | os.O_DIRECTORY | os.O_CLOEXEC)

    def folder_path(self):
        """The path the target's folder is opened by, and checked by later."""
        return folder_of(self.target) or b"."

    def make_temporary(self, replacing):
        """The temporary file beside the target, open; private when it
        replaces a file, until it has that file's protections. It has no
        name until it is whole (O_TMPFILE), so that nothing is left whatever
        ends the run, SIGKILL included; a file system that makes no unnamed
        file gets a named one, made through a descriptor of its folder, so
        that its name is never longer than a path the system takes (a
        SIGKILL leaves that one behind)."""
        with InterruptsHeld():
            self.remember_folder()
            try:
                fd = os.open(".", os.O_TMPFILE | os.O_WRONLY | os.O_CLOEXEC, 0o600 if replacing else 0o666,
                             dir_fd=RunState.folder_fd)
                self.nameless = True
                return fd
            except OSError:
                # Whatever kept the unnamed file from being made (no support,
                # a folder removed), the named one says it in its own words.
                return self.new_temporary(RunState.folder_fd, replacing)

    def name_temporary(self):
        """The whole unnamed temporary file linked into the folder opened at
        the start: onto the target when there is none (True), else under a
        temporary name to be renamed onto it. Signals are held: only a
        SIGKILL between the link and the rename leaves the named file."""
        folder = RunState.folder_fd
        own = descriptor_path(self.file.fileno())
        name = self.name
        if self.last_set is None:
            self.check_folder()
            try:
                os.link(own, name, dst_dir_fd=folder, follow_symlinks=True)
                return True
            except FileExistsError:
                pass  # made meanwhile: replaced as any file
        for n in range(100):
            temporary = temporary_name(folder, self.target, n)
            try:
                os.link(own, temporary, dst_dir_fd=folder, follow_symlinks=True)
            except FileExistsError:
                continue
            self.temporary = RunState.temporary = temporary
            return False
        raise OSError(errno.EEXIST, os.strerror(errno.EEXIST))

    def open_unnamed(self):
        """A new file of no name in the target's folder: nothing to remove
        when the run fails."""
        self.unnamed = True
        with InterruptsHeld():
            self.remember_folder()
            return os.open(".", os.O_TMPFILE | os.O_WRONLY | os.O_CLOEXEC, 0o666, dir_fd=RunState.folder_fd)

    def new_temporary(self, folder, replacing):
        for n in range(100):
            name = temporary_name(folder, self.target, n)
            try:
                fd = os.open(name, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_CLOEXEC, 0o600 if replacing else 0o666,
                             dir_fd=folder)
            except FileExistsError:
                continue
            except OSError as error:
                # A file the user may write, in a folder the user may not:
                # the reason alone would point at the file.
                self.fail(error.errno, " (no new file can be made in its folder)"
                          if replacing and error.errno == errno.EACCES else "")
            self.temporary = RunState.temporary = name
            return fd
        self.fail(errno.EEXIST)

    def fail(self, number, why=""):
        raise OutputFailure("cannot write %s: %s%s" % (self.path, os.strerror(number), why)) from None

    def write(self, data, file=None):
        try:
            (file or self.file).write(data)
        except OSError as error:
            self.fail(error.errno, self.spill_named() if file is not None and file is self.spill else "")

    def flush_spill(self):
        try:
            self.spill.flush()
        except OSError as error:
            self.fail(error.errno, self.spill_named())

    def append(self, samples):
        if self.total + len(samples) > MAXIMUM_WAVE_DATA:  # the header's sizes are 32-bit
            raise OutputFailure("cannot write %s: the audio is longer than a WAV file holds" % self.path)
        if self.streaming and self.total == 0 and samples:
            self.write(wave_header(self.rate, None))
        self.total += len(samples)
        self.write(samples, self.spill or self.file)
        if self.streaming:  # a reader (a player) gets each packet as it comes
            try:
                self.file.flush()
            except OSError as error:
                self.fail(error.errno)

    def finish(self):
        """The header's sizes, then the file in place."""
        stop_at("spoken")
        try:
            if self.in_place:
                self.flush_spill()
                # Once a byte is written over the file its old content is
                # gone: an ending signal waits until the file is whole (or
                # the write failed), then ends the client.
                with InterruptsHeld():
                    write_in_place(self.file.fileno(), self.appending, wave_header(self.rate, self.total),
                                   self.spill.fileno(), self.total)
                self.spill.close()
            elif self.seekable:
                self.file.seek(0)
                self.file.write(wave_header(self.rate, self.total))
            elif self.total == 0:
                self.file.write(wave_header(self.rate, 0))
            self.file.flush()
            # Until it has a name the new file is private; it takes the
            # replaced file's protections before it has one (read again
            # just before the rename).
            if self.last_set is not None:
                old = self.open_replaced()
                try:
                    self.apply_protections(old, protections_of(old) or (self.last_set, None))
                finally:
                    if old is not None:
                        os.close(old)
            if self.unnamed:
                self.link_in()
            with InterruptsHeld():
                # An unnamed temporary file is named while it is still open.
                placed = (self.direct or self.in_place or self.unnamed or
                          self.nameless and self.name_temporary())
                if not placed:
                    self.replace()
                self.file.close()
                remove_temporary()
        except OSError as error:
            self.fail(error.errno)

    def link_in(self):
        """The whole unnamed file given its name in the folder opened at the
        start."""
        self.check_folder()
        os.link(descriptor_path(self.file.fileno()), self.name, dst_dir_fd=RunState.folder_fd, follow_symlinks=True)

    def check_folder(self):
        """The folder OUT's path leads to is still the one opened at the
        start: a folder moved, removed or replaced (by another, by a link)
        meanwhile fails the run, every file as it was, rather than a file
        being put where the name no longer leads (a move in the instant
        after this leaves it in the folder opened)."""
        opened = os.fstat(RunState.folder_fd)
        named = status_or_none(self.folder_path())
        if named is None or (named.st_dev, named.st_ino) != (opened.st_dev, opened.st_ino):
            self.fail(errno.ENOENT, " (its folder was moved, removed or replaced during the run)")

    def open_replaced(self):
        """The file OUT's name means now, in the folder opened at the start
        (O_PATH, the name itself when a link); None when there is none."""
        try:
            return os.open(self.name, os.O_PATH | os.O_NOFOLLOW | os.O_CLOEXEC, dir_fd=RunState.folder_fd)
        except OSError:
            return None

    def replace(self):
        """The linked temporary file renamed onto OUT's name, with the
        protections the file there has just before the rename (a file made
        there meanwhile included); what its owner changes on the old file
        during the rename is given to the new one after it, never wider than
        it has then."""
        stop_at("linked")
        old = self.open_replaced()
        try:
            applied = protections_of(old)
            if applied is not None:
                self.apply_protections(old, applied)
            stop_at("renaming")
            self.check_folder()
            folder = RunState.folder_fd
            os.rename(self.temporary, self.name, src_dir_fd=folder, dst_dir_fd=folder)
            self.temporary = RunState.temporary = None
            now = protections_of(old) if applied is not None else None
            if now is not None and same_protections(now) != same_protections(applied):
                self.apply_protections(old, now, within=True)
        finally:
            if old is not None:
                os.close(old)

    def apply_protections(self, old, protections, within=False):
        """Protections (of the file old; None: gone, what it had when the run
        began) given to the new file: owner, group, ACL (or none: a new file
        may have taken its folder's default one) and bits, narrowed when the
        ACL cannot be set. within: no bit the new file has not now is
        given."""
        status, read = protections
        fd = self.file.fileno()
        before = os.fstat(fd).st_mode if within else 0o7777
        # A copy: keep_owner narrows it, and what was read is compared again.
        acl = bytearray(read) if read is not None else None
        mode = keep_owner(fd, descriptor_path(old) if old is not None else None, status, acl)
        try:
            if acl:
                os.setxattr(fd, ACCESS_ACL, acl)
            else:
                os.removexattr(fd, ACCESS_ACL)
        except OSError as error:
            if acl:
                mode = narrowed_to_acl(mode, acl)
            elif error.errno not in (errno.ENODATA, errno.EOPNOTSUPP):
                raise
        os.fchmod(fd, mode & stat.S_IMODE(before))

    def discard(self):
        """Dropped unwritten: the temporary file goes."""
        for file in (self.file, self.spill):
            try:
                if file is not None:
                    file.close()
            except OSError:
                pass  # a write that failed already said so
        self.discard_temporary()

    def discard_temporary(self):
        if self.temporary:
            with InterruptsHeld():
                remove_temporary()
            self.temporary = None


def protections_of(old):
    """What the owner of the file old (open_replaced) set, as it is now:
    (its status, its access ACL); None when it is no regular file."""
    if old is None:
        return None
    status = os.fstat(old)
    if not stat.S_ISREG(status.st_mode):
        return None
    return status, acl_of(old)


def same_protections(protections):
    """What of protections_of's a change of protections changes."""
    status, acl = protections
    return status.st_mode, status.st_uid, status.st_gid, acl


def regular_file(status):
    """A regular file's device and inode (None for anything else: a
    terminal, a pipe or /dev/null may take several)."""
    return (status.st_dev, status.st_ino, b"") if stat.S_ISREG(status.st_mode) else None


def identity_of_path(path):
    try:
        return regular_file(os.stat(path))
    except OSError:
        return None


def identity_of_output(path):
    """The file a WAV file named path (bytes) replaces or makes: a file not
    made yet is told by its folder and its name there."""
    try:
        target = file_behind(path)
    except OSError:
        return None
    if target is None:
        return identity_of_path(path)  # written directly: the file it stands for when it is one
    try:
        return regular_file(os.stat(target))
    except OSError:
        pass
    folder = folder_of(target)
    name = target[len(folder):]
    try:
        status = os.stat(folder or b".")
    except OSError:
        return None
    if name in (b"", b".", b"..") or not stat.S_ISDIR(status.st_mode):
        return None
    return (status.st_dev, status.st_ino, name)


def identity_of_text(argument):
    """The file a TEXT argument is read from: "@FILE", or the standard
    input ("-") when that is a file."""
    if argument == "-":
        try:
            return regular_file(os.fstat(0))
        except OSError:
            return None
    return identity_of_path(os.fsencode(argument[1:])) if argument.startswith("@") else None


def identity_of_program(name):
    """The program the engine is run from: name, or the first program of
    that name on PATH when it has no '/'."""
    import shutil
    found = name if "/" in name else shutil.which(name, path=os.environ.get("PATH", "/bin:/usr/bin"))
    return identity_of_path(found) if found else None


def same_file_refusal(engine, outputs, texts):
    """The line that refuses a run when one of its WAV files is the program
    engine, a text of the run or the WAV file of an earlier text, and the
    index of that file in outputs; None when none is."""
    text_files = [identity_of_text(t) for t in texts]
    output_files = [identity_of_output(os.fsencode(o)) for o in outputs]
    engine_file = identity_of_program(engine)
    for index, (name, identity) in enumerate(zip(outputs, output_files)):
        if identity is None:
            continue
        if identity == engine_file:
            return "cannot write %s: the engine %s is run from the same file" % (name, engine), index
        if identity in text_files:
            text = texts[text_files.index(identity)]
            return "cannot write %s: the text %s%s is read from the same file" % (
                name, text, " (the standard input)" if text == "-" else ""), index
        if identity in output_files[:index]:
            return "cannot write %s: the same file as %s, the WAV file of an earlier text" % (
                name, outputs[output_files.index(identity)]), index
    return None


def is_standard_output(path, stream=1):
    """True when the WAV file path (bytes) is the client's own standard
    output, or error with stream 2 (by any name: /dev/stdout,
    /proc/self/fd/1, the file or pipe it is sent to): the WAV must then be
    all it carries."""
    try:
        status, standard = os.stat(file_behind(path) or path), os.fstat(stream)
    except OSError:
        return False
    return (status.st_dev, status.st_ino) == (standard.st_dev, standard.st_ino)


def write_open_denied(path, appends):
    """Whether the regular file path could be opened for writing as it will
    be (appended to when appends), without changing it: a file marked
    append-only or immutable is refused so, as the shell's "> file" is. 0,
    or the system's reason."""
    flags = os.O_WRONLY | os.O_NONBLOCK | os.O_NOCTTY | os.O_CLOEXEC
    try:
        try:
            os.close(os.open(path, flags))
        except PermissionError as error:
            if error.errno != errno.EPERM or not appends:
                raise
            # Nothing appended to an append-only file can be taken back: its
            # room must be reserved before the first byte.
            fd = os.open(path, flags | os.O_APPEND)
            try:
                return append_only_room_denied(fd)
            finally:
                os.close(fd)
    except OSError as error:
        return error.errno
    return 0


def unnamed_file_denied(place, flags):
    """Why a new file cannot be made in place, a folder with file system
    flags that takes no renames: it is made unnamed there, which the
    folder's file system may not allow. 0 when it can be."""
    if flags & IMMUTABLE:
        return errno.EPERM
    try:
        os.close(os.open(place, os.O_TMPFILE | os.O_WRONLY | os.O_CLOEXEC, 0o600))
    except OSError as error:
        return error.errno
    return 0


def output_refusal(path):
    """Why the WAV file path (a str) cannot be written, as far as it is known
    before the speech (as run_files.h's OutputRefusal); None when none is."""
    def refused(number, why=""):
        return "cannot write %s: %s%s" % (path, os.strerror(number), why)
    name = os.fsencode(path)
    try:
        target = file_behind(name)
    except OSError as error:
        return refused(error.errno)
    if target is None:  # written directly: a device, a pipe, a folder
        try:
            status = os.stat(name)
        except OSError as error:
            return None if error.errno == errno.ENOENT else refused(error.errno)
        if stat.S_ISDIR(status.st_mode):
            return refused(errno.EISDIR)
        denied = write_denied(name) or (write_open_denied(name, stream_appends(status))
                                        if stat.S_ISREG(status.st_mode) else 0)
        if denied in (errno.EOPNOTSUPP, errno.ENOSYS, errno.ENODEV):
            return refused(denied, " (an append-only file whose room cannot be reserved)")
        return refused(denied) if denied else None
    try:
        status = os.stat(target)
    except OSError as error:
        if error.errno != errno.ENOENT:
            return refused(error.errno)
        status = None
    if status is not None and stat.S_ISDIR(status.st_mode):
        return refused(errno.EISDIR)
    denied = write_denied(target) if status is not None else 0
    if not denied and status is not None and stat.S_ISREG(status.st_mode):
        denied = write_open_denied(target, False)
    if denied:
        return refused(denied)
    place = folder_of(target) or b"."
    try:
        folder = os.stat(place)
    except OSError as error:
        return refused(error.errno)
    if not stat.S_ISDIR(folder.st_mode):
        return refused(errno.ENOTDIR)
    # A folder that takes no renames, or a file that is a mount point: the
    # file is written in place, as the shell's "> file" would, or made there
    # unnamed.
    flags = folder_flags(folder_of(target))
    if status is not None and (takes_no_renames(flags) or is_mount_point(target)):
        return None
    denied = write_denied(place, os.W_OK | os.X_OK)
    if denied:
        return refused(denied, " (no new file can be made in its folder)"
                       if status is not None and denied == errno.EACCES else "")
    denied = unnamed_file_denied(place, flags) if takes_no_renames(flags) else 0
    if denied:
        return refused(denied, " (a folder that takes new files but no renames)")
    user = os.geteuid()
    if (status is not None and folder.st_mode & stat.S_ISVTX and user != 0 and status.st_uid != user and
            folder.st_uid != user):
        return refused(errno.EPERM, " (another user's file in a sticky folder)")
    if len(target) - len(folder_of(target)) > name_limit(place):
        return refused(errno.ENAMETOOLONG)
    return None


def engine_root(tts):
    """The engine's root, two folders above its real program (bin/tts), when
    it has a channel folder; None otherwise."""
    if "/" not in tts:
        return None
    try:
        root = os.path.dirname(os.path.dirname(os.path.realpath(tts)))
    except OSError:
        return None  # a relative path in a working folder that is gone
    return root if os.path.isdir(os.path.join(root, "data", "channels")) else None


def lies_in(path, folder):
    """True when the file path (bytes) names (or would make) lies in folder
    (a real path) or below it."""
    try:
        target = file_behind(path)
    except OSError:
        return False
    if target is None:
        return False
    try:
        real = os.path.realpath(folder_of(target) or b".") + b"/"
    except OSError:
        return False  # a relative path in a working folder that is gone
    return real.startswith(os.fsencode(folder) + b"/")


def setup_path(tts, setup_dir, setup_file, rate):
    """The set-up file the engine opens for the run: setup_file in
    setup_dir (or the one it chooses, in the channel folder of its root)."""
    root = engine_root(tts)
    folder = os.path.join(root, "data", "channels") if not setup_dir and root else setup_dir
    # The engine's default for the open request this client sends.
    name = setup_file or "xengusg.%02dm.chn" % ((rate if 8000 <= rate <= 48000 else 11025) // 1000)
    return name if name.startswith("/") or not folder else folder + "/" + name


# The pitch lines (Hz) and gender code of the open request's voice: a man's,
# and a woman's for a channel whose front end speaks with one.
MAN_LINES = (160.0, 105.0, 90.0, 2)
WOMAN_LINES = (300.0, 220.0, 185.0, 1)


def speaks_with_a_womans_voice(setup):
    """True when the set-up text's (bytes) front end speaks with a woman's
    voice: the last voice option on its "frontend" lines."""
    female = False
    for line in setup.split(b"\n"):
        words = line.split(b"#", 1)[0].split()
        if words[:1] == [b"frontend"]:
            for word in words[1:]:
                if word in (b"-femalevoice", b"-malevoice"):
                    female = word == b"-femalevoice"
    return female


def voice_lines(path):
    """The voice lines for the channel the set-up file path opens: a man's
    when it cannot be read (the engine then says why at the open)."""
    try:
        fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK | os.O_CLOEXEC)
    except (OSError, ValueError):
        return MAN_LINES
    try:
        if not stat.S_ISREG(os.fstat(fd).st_mode):
            return MAN_LINES  # a pipe's lines are the engine's to read
        text = b""
        while len(text) < 1 << 20:
            data = os.read(fd, 1 << 14)
            if not data:
                break
            text += data
    except OSError:
        return MAN_LINES
    finally:
        os.close(fd)
    return WOMAN_LINES if speaks_with_a_womans_voice(text) else MAN_LINES


def read_file_refusal(tts, setup_dir, setup_file, rate, outputs):
    """The line that refuses a run when one of its WAV files is a file the
    engine reads for it: the set-up file (setup_file in setup_dir, or the
    one the engine chooses, in its channel folder), or a file of the data
    folder of the engine's root, and the index of that file in outputs;
    None when none is."""
    root = engine_root(tts)
    setup = setup_path(tts, setup_dir, setup_file, rate)
    read = identity_of_path(os.fsencode(setup))
    data = os.path.realpath(os.path.join(root, "data")) if root else None
    for index, path in enumerate(outputs):
        if read is not None and identity_of_output(os.fsencode(path)) == read:
            return "cannot write %s: the set-up file %s is read from the same file" % (path, setup), index
        if data and lies_in(os.fsencode(path), data):
            return "cannot write %s: the engine reads its data from the folder %s" % (path, data), index
    return None
