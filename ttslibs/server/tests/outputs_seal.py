"""How speak_outputs_test.py seals the machine: it runs again, as root, in
mount and IPC namespaces of its own, chrooted into a copy of the machine's
mounts in which every place a process may write is one the test records
whole and that goes with the namespace:

- a memory file system (/tmp, /dev/shm, /run ..., a message queue one) is
  a fresh, empty one of its kind, seen at its path; /tmp is one always;
- /dev (devtmpfs) and a disk's file system (/, /var/tmp, the home folders,
  the build ...) are an overlay whose upper layer, in the test's own
  memory, takes every change made below it, the devices kept;
- the kernel's own file systems (proc, sysfs and all below them, devpts,
  cgroup ...) and every file mounted alone are bound read-only, as are the
  read-only mounts.

The test's own trees (its source, build and interpreter) are overlaid back
where a fresh file system hides them, so that it runs wherever they live.
Every mount is reached through a descriptor opened before any is made, so
that none hides another's source (a build on its own mount below /tmp).
"""
import ctypes
import os
import re
import shutil
import stat
import subprocess
import sys

MARK = "SPEAK_OUTPUTS_NAMESPACE"
# The kernel's own file systems, where no file of a run's is kept: bound
# read-only so that nothing is left there.
KERNEL = {"proc", "sysfs", "devpts", "cgroup", "cgroup2", "securityfs", "debugfs", "tracefs", "pstore", "bpf",
          "configfs", "fusectl", "binfmt_misc", "autofs", "efivarfs", "nsfs", "rpc_pipefs", "selinuxfs"}
# Memory file systems: a fresh instance of the same kind (the message
# queues are the new IPC namespace's).
FRESH = {"tmpfs", "ramfs", "hugetlbfs", "mqueue"}
MS_RDONLY, MS_NOSUID, MS_NODEV, MS_NOEXEC, MS_REMOUNT, MS_BIND = 1, 2, 4, 8, 32, 4096
KEPT = {"nosuid": MS_NOSUID, "nodev": MS_NODEV, "noexec": MS_NOEXEC}
STAGE = "/tmp"  # the namespace's own: the sealed root and the upper layers, outside that root
# The places recorded whole: {path in the sealed root: descriptor of the
# upper layer that holds its changes, or None for a fresh file system}.
PLACES = {}
# The test's own trees overlaid inside a fresh file system (left out of
# its walk: their changes are their upper layers').
OWN = []


def mount_table():
    """The top mount of each point of /proc/self/mountinfo: {point: (file
    system type, its options)}."""
    out = {}
    with open("/proc/self/mountinfo") as f:
        for line in f:
            fields = line.split()
            kind = fields[fields.index("-") + 1]
            point = re.sub(r"\\([0-7]{3})", lambda m: chr(int(m.group(1), 8)), fields[4])
            out[point] = (kind, fields[5].split(","))
    return out


def _mount(source, target, kind=None, flags=0, data=None):
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.mount(os.fsencode(source), os.fsencode(target), kind and kind.encode(), ctypes.c_ulong(flags),
                  data and data.encode()) != 0:
        raise OSError(ctypes.get_errno(), "mount %s on %s: %s" % (source, target, os.strerror(ctypes.get_errno())))


def below(path, point):
    return point == "/" or path == point or path.startswith(point.rstrip("/") + "/")


def sealed():
    return os.environ.get(MARK) == "sealed"


def seal(own):
    """Runs this program again in namespaces of its own, sealed as the
    module's docstring says (root only; the mounts end with it); own: the
    test's trees. None when sealed; else why not."""
    if sealed():
        return None
    if os.geteuid() != 0:
        return "not root"
    if os.environ.get(MARK) is None:
        if shutil.which("unshare") and subprocess.run(["unshare", "-m", "-i", "true"],
                                                      capture_output=True).returncode == 0:
            os.environ[MARK] = os.readlink("/proc/self/ns/mnt")
            sys.stdout.flush()
            os.execvp("unshare", ["unshare", "-m", "-i", "--propagation", "private", sys.executable] + sys.argv)
        return "no mount or IPC namespaces (unshare -m -i)"
    # Never over the machine's own mounts: only in the namespace made for
    # the test, apart from the one it was started in.
    if os.environ[MARK] == os.readlink("/proc/self/ns/mnt"):
        return "not in a mount namespace of its own"
    table = mount_table()
    table["/tmp"] = ("tmpfs", ["rw"])  # fresh whatever it is: the scratch trees go there
    points = sorted(table, key=lambda p: (p.count("/") if p != "/" else 0, p))
    fds = {}
    try:
        for path in points + sorted(set(own)):
            if path not in fds and os.path.exists(path):
                fds[path] = os.open(path, os.O_PATH)
        _stage(table, points, fds, own)
    except OSError as error:
        # The namespace goes with the test: nothing of the machine changed.
        return "cannot seal the machine: %s" % error
    finally:
        for fd in fds.values():
            os.close(fd)
    os.environ[MARK] = "sealed"
    return None


def _stage(table, points, fds, own):
    """The sealed root made on the stage and entered."""
    _mount("tmpfs", STAGE, "tmpfs", 0, "mode=700,size=1g")
    root = os.path.join(STAGE, "root")
    os.mkdir(root)
    uppers = {}

    def overlay(point, target):
        upper, work = (os.path.join(STAGE, "%s%d" % (n, len(uppers))) for n in ("upper", "work"))
        os.mkdir(upper)
        os.mkdir(work)
        _mount("overlay", target, "overlay", 0, "lowerdir=/proc/self/fd/%d,upperdir=%s,workdir=%s" % (
            fds[point], upper, work))
        uppers[point] = upper

    def bind_read_only(point, target, options):
        source = "/proc/self/fd/%d" % fds[point]
        flags = sum(bit for name, bit in KEPT.items() if name in options)
        _mount(source, target, None, MS_BIND)
        _mount(source, target, None, MS_BIND | MS_REMOUNT | MS_RDONLY | flags)

    fresh = []
    overlay("/", root)
    for point in points[1:]:
        kind, options = table[point]
        target = root + point
        if point not in fds or any(below(point, f) for f in fresh):
            continue  # hidden by a fresh file system
        if not stat.S_ISDIR(os.stat(fds[point]).st_mode) or kind in KERNEL or "ro" in options or \
                any(below(point, k) for k in ("/proc", "/sys")):
            bind_read_only(point, target, options)
        elif kind in FRESH and point != "/dev":
            status = os.stat(fds[point])
            _mount(kind, target, kind, 0, "size=512m" if kind == "tmpfs" else None)
            os.chown(target, status.st_uid, status.st_gid)
            os.chmod(target, stat.S_IMODE(status.st_mode))
            fresh.append(point)
        else:
            overlay(point, target)
    # The test's own trees where a fresh file system hides them (one below
    # another on its own file system too).
    for path in sorted(set(own)):
        if path in fds and stat.S_ISDIR(os.stat(fds[path]).st_mode) and any(below(path, f) for f in fresh) and \
                not any(below(path, t) and os.stat(fds[path]).st_dev == os.stat(fds[t]).st_dev for t in OWN):
            os.makedirs(root + path, exist_ok=True)
            overlay(path, root + path)
            OWN.append(path)
    PLACES.update({point: os.open(upper, os.O_RDONLY | os.O_DIRECTORY) for point, upper in uppers.items()})
    PLACES.update({point: None for point in fresh})
    here = os.getcwd()
    os.chroot(root)
    os.chdir(here if os.path.isdir(here) else "/")
