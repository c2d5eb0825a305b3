"""What speak_outputs_test.py records of the files about a run: every file
and folder of a tree (its top folder too) with its content, mode, owner,
group, extended attributes (ACLs among them) and inode flags; /tmp outside
the tree; and the file systems a row mounts (a full one, one that keeps
append-only and immutable flags). As root the test runs in a mount
namespace of its own with a fresh tmpfs on /tmp, so that a file any
process of the run leaves there is seen, and no other process's is.
"""
import fcntl
import os
import re
import shutil
import stat
import struct
import subprocess
import sys
import tempfile

ACL = "system.posix_acl_access"
GET_FLAGS = 0x80086601  # FS_IOC_GETFLAGS
APPEND_ONLY, IMMUTABLE = 0x20, 0x10
NAMESPACE_MARK = "SPEAK_OUTPUTS_NAMESPACE"


def private_tmp():
    """Runs this test again in a mount namespace of its own with a tmpfs on
    /tmp (root only; the mounts end with it). None when /tmp is the test's
    own; else why not."""
    if os.geteuid() != 0:
        return "not root"
    if os.environ.get(NAMESPACE_MARK) is None:
        if shutil.which("unshare") and subprocess.run(["unshare", "-m", "true"], capture_output=True).returncode == 0:
            os.environ[NAMESPACE_MARK] = os.readlink("/proc/self/ns/mnt")
            sys.stdout.flush()
            os.execvp("unshare", ["unshare", "-m", "--propagation", "private", sys.executable] + sys.argv)
        return "no mount namespaces (unshare -m)"
    # Never over the machine's own /tmp: only in the namespace made for the
    # test, apart from the one it was started in.
    if os.environ[NAMESPACE_MARK] in (os.readlink("/proc/self/ns/mnt"), "own /tmp"):
        return "not in a mount namespace of its own"
    done = subprocess.run(["mount", "-t", "tmpfs", "-o", "mode=1777,size=512m", "tmpfs", "/tmp"],
                          capture_output=True)
    if done.returncode != 0:
        return "no tmpfs on /tmp: %s" % done.stderr.decode(errors="replace").strip()
    os.environ[NAMESPACE_MARK] = "own /tmp"
    return None


def flags_of(fd):
    """The inode flags (chattr's), None where the file system has none."""
    try:
        return struct.unpack("<i", fcntl.ioctl(fd, GET_FLAGS, b"\0" * 4))[0] & (APPEND_ONLY | IMMUTABLE)
    except OSError:
        return None


def attributes_of(fd):
    """Every extended attribute: {name: value}."""
    try:
        names = os.listxattr(fd)
    except OSError:
        return {}
    out = {}
    for name in names:
        try:
            out[name] = os.getxattr(fd, name)
        except OSError as error:
            out[name] = os.strerror(error.errno)
    return out


def entry(name, at, contents=True):
    """One file's record: (content, mode, owner, group, attributes, flags);
    the content of a folder, FIFO or device is its kind; with contents
    False, a regular file's is its size, inode and times of change (any
    write or change of its inode moves the last)."""
    status = os.lstat(name, dir_fd=at)
    if stat.S_ISLNK(status.st_mode):
        return (("->", os.readlink(name, dir_fd=at)), stat.S_IMODE(status.st_mode), status.st_uid, status.st_gid,
                {}, None)
    content, attributes, flags = stat.S_IFMT(status.st_mode), {}, None
    try:
        fd = os.open(name, os.O_RDONLY | os.O_NONBLOCK | os.O_NOFOLLOW, dir_fd=at)
    except OSError:
        fd = None
    if fd is not None:
        try:
            attributes, flags = attributes_of(fd), flags_of(fd)
            if stat.S_ISREG(status.st_mode) and not contents:
                content = (status.st_size, status.st_ino, status.st_mtime_ns, status.st_ctime_ns)
            elif stat.S_ISREG(status.st_mode):
                content = b"".join(iter(lambda: os.read(fd, 1 << 20), b""))
        finally:
            os.close(fd)
    return content, stat.S_IMODE(status.st_mode), status.st_uid, status.st_gid, attributes, flags


def snapshot(top, skip=(), contents=True):
    """Every file and folder from top down, keyed by its path from top ("."
    for top), folders whose real path is in skip left out (contents: as
    entry's)."""
    parent = os.open(os.path.dirname(top.rstrip("/")) or "/", os.O_RDONLY | os.O_DIRECTORY)
    try:
        out = {".": entry(os.path.basename(top.rstrip("/")) or "/", parent)}
    finally:
        os.close(parent)
    # Through folders' descriptors: a path may be as long as the system
    # takes below top.
    for folder, folders, files, at in os.fwalk(top):
        folders[:] = [f for f in folders if os.path.join(folder, f) not in skip]
        for name in folders + files:
            out[os.path.relpath(os.path.join(folder, name), top)] = entry(name, at, contents)
    return out


# Names a client could give a file of its own in /tmp (when /tmp is shared
# with other processes): a temporary WAV, a script's or a library's.
CLIENT_NAMES = re.compile(r".*\.part|tmp.*|tts.*|speak(?!-outputs-|-clients-).*|.*\.wav")


def outside(work, own):
    """/tmp outside work and own: every file, keyed "/tmp/..." (the test's
    own /tmp); else the names of /tmp a client could have made."""
    if os.environ.get(NAMESPACE_MARK) != "own /tmp":
        return {"/tmp/" + n: None for n in os.listdir("/tmp") if CLIENT_NAMES.fullmatch(n)}
    return {"/tmp/" + k: v for k, v in snapshot("/tmp", skip=(work, own)).items()}


def access(record):
    """Who may do what to a file, from its mode and ACL: {(kind, id): bits}
    for the owner, the owning group, named users and groups (under the
    mask) and others."""
    _, mode, owner, group, attributes, _ = record
    grants = {("user", owner): mode >> 6 & 7, ("group", group): mode >> 3 & 7, ("other", 0): mode & 7}
    acl = attributes.get(ACL)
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


def protection(record):
    """A record less its content: what a new file's making decides."""
    return record[1:5]


def mount(kind, folder, own, size):
    """A file system of size bytes on folder: "tmpfs", or "ext2" (an image in
    own, by loop) for the chattr flags. None when mounted; else why not."""
    if os.environ.get(NAMESPACE_MARK) != "own /tmp":
        return "not root in a mount namespace of the test's own"
    if kind == "tmpfs":
        command = ["mount", "-t", "tmpfs", "-o", "size=%d,mode=755" % size, "tmpfs", folder]
    else:
        if not shutil.which("mkfs.ext2"):
            return "no mkfs.ext2 (e2fsprogs)"
        image = tempfile.mkstemp(dir=own, suffix=".ext2")
        os.ftruncate(image[0], size)
        os.close(image[0])
        made = subprocess.run(["mkfs.ext2", "-q", "-F", "-m", "0", image[1]], capture_output=True)
        if made.returncode != 0:
            return "mkfs.ext2 failed: %s" % made.stderr.decode(errors="replace").strip()
        command = ["mount", "-o", "loop", image[1], folder]
    done = subprocess.run(command, capture_output=True)
    return None if done.returncode == 0 else "cannot mount %s: %s" % (kind, done.stderr.decode(errors="replace"))


def chattr(path, flags):
    """chattr FLAGS path: None when set; else why not (a tmpfs has none)."""
    if not shutil.which("chattr"):
        return "no chattr (e2fsprogs)"
    done = subprocess.run(["chattr", flags, path], capture_output=True)
    return None if done.returncode == 0 else "chattr %s: %s" % (flags, done.stderr.decode(errors="replace").strip())


def release(work):
    """Clears the chattr flags below work and unmounts what is mounted
    there, so that the tree can be removed."""
    for folder, folders, files, at in os.fwalk(work):
        for name in [folder] + [os.path.join(folder, n) for n in folders + files]:
            if not os.path.islink(name) and os.path.exists(name):
                try:
                    fd = os.open(name, os.O_RDONLY | os.O_NONBLOCK)
                except OSError:
                    continue
                flags = flags_of(fd)
                os.close(fd)
                if flags:
                    subprocess.run(["chattr", "-a", "-i", name], capture_output=True)
    with open("/proc/self/mounts") as f:
        points = [line.split()[1] for line in f]
    for point in reversed(points):
        point = point.encode().decode("unicode_escape")
        if point.startswith(work + "/"):
            subprocess.run(["umount", "-l", point], capture_output=True)
