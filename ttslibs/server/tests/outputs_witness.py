"""The file table's witness of itself, run first in the sealed machine: a
file is planted at the top of every writable place of the mount table as
the sealed machine itself lists it (/proc/self/mountinfo, not the seal's
own list of places), as many places as that table has writable entries;
one file's times alone are changed (utime); and a mode, an owner and an
extended attribute are changed, each on a file of its own, of a regular
file, a folder, a symbolic link (no mode: a link has none to change) and
a FIFO. The record must name exactly those (and the folders the files
were planted in, whose times change), each by the part of its record
that changed: a place it misses would hide a client's stray file, a
comparison blind to times, modes, owners or attributes a file a client
rewrote as it was, or gave another protection."""
import os
import re
import stat

import outputs_seal

NAME = ".speak-outputs-witness"
ATTRIBUTE = "trusted.speak-outputs-witness"  # root may set it on any kind of file
MODE, OWNER, ATTRIBUTES = 1, 2, 4  # the parts of a record (outputs_record.entry)
KINDS = ("file", "folder", "link", "fifo")


def key_of(path, found):
    """The record's name for path: a fresh place's file by its path, an
    overlay's change by its path and "(changed)"; None when it has none."""
    return next((k for k in (path, path + " (changed)") if k in found), None)


def writable_points():
    """The mount points whose top mount is writable, read from the kernel's
    table here and not through the seal's reading of it."""
    top = {}
    with open("/proc/self/mountinfo") as f:
        for line in f:
            fields = line.split()
            point = re.sub(r"\\([0-7]{3})", lambda m: chr(int(m.group(1), 8)), fields[4])
            top[point] = "ro" not in fields[5].split(",")
    return sorted(point for point, writable in top.items() if writable)


def make_kind(path, kind):
    if kind == "file":
        with open(path, "wb") as f:
            f.write(b"a file")
    elif kind == "folder":
        os.mkdir(path, 0o755)
    elif kind == "link":
        os.symlink("nowhere", path)
    else:
        os.mkfifo(path, 0o644)


def protection_changes(work):
    """One file of each kind for each change the witness makes: {its name
    in work: the part of its record the change must show}."""
    out = {}
    for kind in KINDS:
        for change, part in (("mode", MODE), ("owner", OWNER), ("attribute", ATTRIBUTES)):
            if change == "mode" and kind == "link":
                continue
            name = "%s-of-a-%s" % (change, kind)
            make_kind(os.path.join(work, name), kind)
            out[name] = part
    return out


def change(path, part):
    if part == MODE:
        os.chmod(path, 0o700)
    elif part == OWNER:
        os.chown(path, 1, 1, follow_symlinks=False)
    else:
        os.setxattr(path, ATTRIBUTE, b"changed", follow_symlinks=False)


def witness(work, recorded, changed):
    """The failures of the witness: recorded(work) records the machine,
    changed(before, after, outs) names what differs but outs."""
    failures = []
    places = sorted(p for p, (_, options) in outputs_seal.mount_table().items() if "ro" not in options)
    timed = os.path.join(work, "times")
    with open(timed, "wb") as f:
        f.write(b"times changed alone")
    protected = protection_changes(work)
    before = recorded(work)
    planted, tried = [], 0
    for place in places:
        tried += 1
        path = os.path.join(place, NAME)
        try:
            if not stat.S_ISDIR(os.stat(place).st_mode):
                raise OSError("a writable file, no place for a new one")
            os.close(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_CLOEXEC, 0o600))
            planted.append(path)
        except OSError as error:
            failures.append("the witness cannot plant a file in the writable place %s: %s" % (place, error))
    writable = writable_points()
    if tried != len(writable):
        failures.append("the witness planted in %d places, the mount table has %d writable: %r" %
                        (tried, len(writable), sorted(set(writable) - set(places))))
    status = os.stat(timed)
    os.utime(timed, ns=(status.st_atime_ns, status.st_mtime_ns - 10 ** 9))
    for name, part in protected.items():
        change(os.path.join(work, name), part)
    after = recorded(work)
    for path in planted:  # gone from the machine, even from a place the seal missed
        os.unlink(path)
    found = changed(before, after, [])
    expected = set()
    for path in planted:
        name, folder = key_of(path, after), key_of(os.path.dirname(path), after)
        if name is None or name not in found:
            failures.append("the record misses the file planted in %s: a place the table does not see" %
                            os.path.dirname(path))
        expected |= {name, folder}
    timed_name = os.path.relpath(timed, work)
    if timed_name not in found:
        failures.append("the record misses the change of times of %s: a comparison blind to times" % timed)
    expected.add(timed_name)
    for name, part in protected.items():
        old, new = before.get(name), after.get(name)
        if name not in found or old is None or new is None or old[part] == new[part]:
            failures.append("the record misses the change of %s: %r, then %r" % (name, old and old[part],
                                                                                 new and new[part]))
        expected.add(name)
    for name in sorted(set(found) - expected):
        failures.append("the witness changed %s, yet the record names it" % name)
    return failures
