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
import signal
import stat
import struct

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
    file (its folder and its name there); and whether a WAV file goes to the
    standard error, which then carries no note or message."""
    engine = None
    folder = b""
    temporary = None
    error_is_an_output = False


def open_folder():
    """The temporary file's folder, opened for a call that names the file in
    it; not kept open meanwhile, so that a run needs no more descriptors
    than it did."""
    return os.open(RunState.folder or b".", os.O_PATH | os.O_DIRECTORY | os.O_CLOEXEC)


def remove_temporary():
    if RunState.temporary is not None:
        folder = open_folder()
        try:
            os.unlink(RunState.temporary, dir_fd=folder)
        finally:
            os.close(folder)
        RunState.temporary = None


def undo():
    """Stops the engine and removes the temporary file."""
    if RunState.engine is not None:
        try:
            os.kill(RunState.engine, signal.SIGTERM)
        except OSError:
            pass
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


def wave_header(rate, size):
    return (b"RIFF" + struct.pack("<I", 36 + size) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16) + b"data" + struct.pack("<I", size))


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


def acl_of(path):
    """The access ACL of a file as the system keeps it (None: none, or a
    file system without ACLs)."""
    try:
        return bytearray(os.getxattr(path, ACCESS_ACL)) or None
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


def keep_owner(fd, target, replaced, acl):
    """The owner and group of the file replaced (target) given to the file
    fd that replaces it; returns the permission bits it is to get, its ACL
    acl (a bytearray or None) narrowed alike. Only root may give a file
    away and a user may give it only a group of the user's own: an id that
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
                  if os.access(target, test, effective_ids=True))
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


class WaveFile:
    """A RIFF WAV file of 16-bit mono samples, written under a temporary
    name beside the file it replaces (a symbolic link's file) and renamed
    onto it when whole, with that file's protections (keep_owner); a
    file the user may not write is refused. A path that is not a regular
    file (a pipe, a device, /dev/stdout) is written directly, its samples
    held until the end."""

    def __init__(self, path, rate):
        self.path, self.rate, self.total, self.temporary, self.acl = path, rate, 0, None, None
        try:
            self.target = file_behind(os.fsencode(path))
        except OSError as error:
            self.fail(error.errno)
        self.direct = self.target is None
        replaced = None if self.direct else status_or_none(self.target)
        if replaced is not None:
            denied = write_denied(self.target)
            if denied:
                self.fail(denied)
        if self.direct:
            try:
                # Emptied only when the audio is whole: a failed run leaves it as it was.
                fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_CLOEXEC, 0o666)
            except OSError as error:
                self.fail(error.errno)
        else:
            fd = self.make_temporary(replaced is not None)
        if replaced is not None:
            self.acl = acl_of(self.target)
        self.kept_mode = None if replaced is None else keep_owner(fd, self.target, replaced, self.acl)
        self.file = os.fdopen(fd, "wb")
        # A file written directly (/dev/stdout sent to a file) is held as a
        # stream is, its old content kept until the audio is whole.
        self.emptied = self.direct and stat.S_ISREG(os.fstat(fd).st_mode)
        self.seekable = not self.direct
        self.held = bytearray()
        if self.seekable:
            self.write(wave_header(rate, 0))

    def make_temporary(self, replacing):
        """The temporary file beside the target, open; private when it
        replaces a file, until it has that file's protections. It is made
        through a descriptor of its folder, so that its name is never longer
        than a path the system takes."""
        RunState.folder = folder_of(self.target)
        try:
            folder = open_folder()
        except OSError as error:
            self.fail(error.errno)
        try:
            with InterruptsHeld():
                return self.new_temporary(folder, replacing)
        finally:
            os.close(folder)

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
        raise Failure("cannot write %s: %s%s" % (self.path, os.strerror(number), why)) from None

    def write(self, data):
        try:
            self.file.write(data)
        except OSError as error:
            raise Failure("cannot write %s: %s" % (self.path, os.strerror(error.errno))) from None

    def append(self, samples):
        if self.total + len(samples) > MAXIMUM_WAVE_DATA:  # the header's sizes are 32-bit
            raise Failure("cannot write %s: the audio is longer than a WAV file holds" % self.path)
        self.total += len(samples)
        if self.seekable:
            self.write(samples)
        else:
            self.held.extend(samples)

    def finish(self):
        """The header's sizes, then the file in place."""
        try:
            if self.seekable:
                self.file.seek(0)
                self.file.write(wave_header(self.rate, self.total))
            else:
                if self.emptied:
                    os.ftruncate(self.file.fileno(), 0)
                self.file.write(wave_header(self.rate, self.total) + self.held)
            self.file.flush()
            if self.kept_mode is not None:
                self.keep_access()
            self.file.close()
            with InterruptsHeld():
                self.rename()
        except OSError as error:
            raise Failure("cannot write %s: %s" % (self.path, os.strerror(error.errno))) from None

    def rename(self):
        if self.temporary:
            folder = open_folder()
            try:
                os.rename(self.temporary, self.target[len(RunState.folder):], src_dir_fd=folder, dst_dir_fd=folder)
            finally:
                os.close(folder)
            self.temporary = RunState.temporary = None

    def keep_access(self):
        """The replaced file's ACL, or none (a new file may have taken its
        folder's default one), then its bits: narrowed when its ACL cannot
        be set."""
        fd, mode = self.file.fileno(), self.kept_mode
        try:
            if self.acl:
                os.setxattr(fd, ACCESS_ACL, self.acl)
            else:
                os.removexattr(fd, ACCESS_ACL)
        except OSError as error:
            if self.acl:
                mode = narrowed_to_acl(mode, self.acl)
            elif error.errno not in (errno.ENODATA, errno.EOPNOTSUPP):
                raise
        os.fchmod(fd, mode)

    def discard(self):
        """Dropped unwritten: the temporary file goes."""
        try:
            self.file.close()
        except OSError:
            pass  # a write that failed already said so
        self.discard_temporary()

    def discard_temporary(self):
        if self.temporary:
            remove_temporary()
            self.temporary = None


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
    engine, a text of the run or the WAV file of an earlier text; None when
    none is."""
    text_files = [identity_of_text(t) for t in texts]
    output_files = [identity_of_output(os.fsencode(o)) for o in outputs]
    engine_file = identity_of_program(engine)
    for index, (name, identity) in enumerate(zip(outputs, output_files)):
        if identity is None:
            continue
        if identity == engine_file:
            return "cannot write %s: the engine %s is run from the same file" % (name, engine)
        if identity in text_files:
            text = texts[text_files.index(identity)]
            return "cannot write %s: the text %s%s is read from the same file" % (
                name, text, " (the standard input)" if text == "-" else "")
        if identity in output_files[:index]:
            return "cannot write %s: the same file as %s, the WAV file of an earlier text" % (
                name, outputs[output_files.index(identity)])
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
        denied = write_denied(name)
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
    if denied:
        return refused(denied)
    place = folder_of(target) or b"."
    try:
        folder = os.stat(place)
    except OSError as error:
        return refused(error.errno)
    if not stat.S_ISDIR(folder.st_mode):
        return refused(errno.ENOTDIR)
    denied = write_denied(place, os.W_OK | os.X_OK)
    if denied:
        return refused(denied, " (no new file can be made in its folder)"
                       if status is not None and denied == errno.EACCES else "")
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
    root = os.path.dirname(os.path.dirname(os.path.realpath(tts)))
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
    real = os.path.realpath(folder_of(target) or b".") + b"/"
    return real.startswith(os.fsencode(folder) + b"/")


def read_file_refusal(tts, setup_dir, setup_file, rate, outputs):
    """The line that refuses a run when one of its WAV files is a file the
    engine reads for it: the set-up file (setup_file in setup_dir, or the
    one the engine chooses, in its channel folder), or a file of the data
    folder of the engine's root; None when none is."""
    root = engine_root(tts)
    folder = os.path.join(root, "data", "channels") if not setup_dir and root else setup_dir
    # The engine's default for the open request this client sends.
    name = setup_file or "xengusg.%02dm.chn" % ((rate if 8000 <= rate <= 48000 else 11025) // 1000)
    setup = name if name.startswith("/") or not folder else folder + "/" + name
    read = identity_of_path(os.fsencode(setup))
    data = os.path.realpath(os.path.join(root, "data")) if root else None
    for path in outputs:
        if read is not None and identity_of_output(os.fsencode(path)) == read:
            return "cannot write %s: the set-up file %s is read from the same file" % (path, setup)
        if data and lies_in(os.fsencode(path), data):
            return "cannot write %s: the engine reads its data from the folder %s" % (path, data)
    return None
