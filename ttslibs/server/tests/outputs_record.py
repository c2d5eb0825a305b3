"""What speak_outputs_test.py records of the files about a run: every file
and folder of a tree (its top folder too) with its content, mode, owner,
group, extended attributes (ACLs among them), inode flags, link count and
times of modification and change; every place of the sealed machine a
process may write (outputs_seal.py); and the file systems a row mounts (a
full one, one that keeps append-only and immutable flags).
"""
import fcntl
import os
import shutil
import stat
import struct
import subprocess
import tempfile

import outputs_seal

ACL = "system.posix_acl_access"
GET_FLAGS = 0x80086601  # FS_IOC_GETFLAGS
APPEND_ONLY, IMMUTABLE = 0x20, 0x10


def flags_of(fd):
    """The inode flags (chattr's), None where the file system has none."""
    try:
        return struct.unpack("<i", fcntl.ioctl(fd, GET_FLAGS, b"\0" * 4))[0] & (APPEND_ONLY | IMMUTABLE)
    except OSError:
        return None


def attributes_of(fd):
    """Every extended attribute of a descriptor (or a path, not followed):
    {name: value}."""
    follow = not isinstance(fd, str)
    try:
        names = os.listxattr(fd, follow_symlinks=follow)
    except OSError:
        return {}
    out = {}
    for name in names:
        try:
            out[name] = os.getxattr(fd, name, follow_symlinks=follow)
        except OSError as error:
            out[name] = os.strerror(error.errno)
    return out


def entry(name, at, contents=True):
    """One file's record: (content, mode, owner, group, attributes, flags,
    link count, time of modification, time of change); the content of a
    folder, FIFO or socket is its kind, a device's its kind and number (a
    device is never opened); with contents False, a regular file's is its
    size and inode."""
    status = os.lstat(name, dir_fd=at)
    ids = (stat.S_IMODE(status.st_mode), status.st_uid, status.st_gid)
    times = (status.st_nlink, status.st_mtime_ns, status.st_ctime_ns)
    if stat.S_ISLNK(status.st_mode):
        attributes = attributes_of("/proc/self/fd/%d/%s" % (at, name))
        return (("->", os.readlink(name, dir_fd=at)),) + ids + (attributes, None) + times
    content, attributes, flags = stat.S_IFMT(status.st_mode), {}, None
    if stat.S_ISREG(status.st_mode) or stat.S_ISDIR(status.st_mode):
        try:
            fd = os.open(name, os.O_RDONLY | os.O_NONBLOCK | os.O_NOFOLLOW, dir_fd=at)
        except OSError:
            fd = None
        if fd is not None:
            try:
                attributes, flags = attributes_of(fd), flags_of(fd)
                if stat.S_ISREG(status.st_mode) and not contents:
                    content = (status.st_size, status.st_ino)
                elif stat.S_ISREG(status.st_mode):
                    content = b"".join(iter(lambda: os.read(fd, 1 << 20), b""))
            finally:
                os.close(fd)
    else:
        if stat.S_ISCHR(status.st_mode) or stat.S_ISBLK(status.st_mode):
            content = (content, status.st_rdev)
        attributes = attributes_of("/proc/self/fd/%d/%s" % (at, name))
    return (content,) + ids + (attributes, flags) + times


def kept(record):
    """What a file replaced keeps: mode, owner, group, attributes, flags."""
    return record[1:6]


def untimed(record):
    """A record less its link count and times (a folder an OUT is made or
    a folder removed in changes them)."""
    return record and record[:6]


def snapshot(top, skip=(), contents=True, top_fd=None):
    """Every file and folder from top down (top_fd: the folder open, top
    then its name for the keys), keyed by its path from top ("." for top),
    folders whose real path is in skip left out (contents: as entry's)."""
    if top_fd is not None:
        out = {".": entry(".", top_fd, contents)}
        walk = os.fwalk(".", dir_fd=top_fd)
    else:
        parent = os.open(os.path.dirname(top.rstrip("/")) or "/", os.O_RDONLY | os.O_DIRECTORY)
        try:
            out = {".": entry(os.path.basename(top.rstrip("/")) or "/", parent)}
        finally:
            os.close(parent)
        walk = os.fwalk(top)
    # Through folders' descriptors: a path may be as long as the system
    # takes below top.
    for folder, folders, files, at in walk:
        folders[:] = [f for f in folders if os.path.join(folder, f) not in skip]
        for name in folders + files:
            try:
                out[os.path.relpath(os.path.join(folder, name), top if top_fd is None else ".")] = entry(name, at,
                                                                                                           contents)
            except FileNotFoundError:
                pass  # gone meanwhile: a client still at work while the engine waits
    return out


def outside(work, own):
    """Every place of the sealed machine a process may write, outside work
    and own: every file of each fresh file system, keyed by its path, and
    every change below each overlay, keyed by its path and "(changed)"."""
    out = {}
    for point, fd in outputs_seal.PLACES.items():
        if fd is None:
            found = snapshot(point, skip=(work, own) + tuple(outputs_seal.OWN))
        else:
            found = snapshot(point, top_fd=fd)
        out.update({os.path.normpath(os.path.join(point, k)) + ("" if fd is None else " (changed)"): v
                    for k, v in found.items()})
    return out


def access(record):
    """Who may do what to a file, from its mode and ACL: {(kind, id): bits}
    for the owner, the owning group, named users and groups (under the
    mask) and others."""
    mode, owner, group, attributes = record[1:5]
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
    """A file system of size bytes on folder: "tmpfs", or a disk's ("ext2"
    for the chattr flags, "ext4" for its own times: an image in own, by
    loop). None when mounted; else why not."""
    if not outputs_seal.sealed():
        return "not root in a sealed machine"
    if kind == "tmpfs":
        command = ["mount", "-t", "tmpfs", "-o", "size=%d,mode=755" % size, "tmpfs", folder]
    else:
        maker = "mkfs." + kind
        if not shutil.which(maker):
            return "no %s (e2fsprogs)" % maker
        image = tempfile.mkstemp(dir=own, suffix="." + kind)
        os.ftruncate(image[0], size)
        os.close(image[0])
        made = subprocess.run([maker, "-q", "-F", "-m", "0", image[1]], capture_output=True)
        if made.returncode != 0:
            return "%s failed: %s" % (maker, made.stderr.decode(errors="replace").strip())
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
