"""The file table's witness of itself, run first in the sealed machine: a
file is planted at the top of every writable place of the mount table as
the sealed machine itself lists it (/proc/self/mountinfo, not the seal's
own list of places), and one file's times alone are changed (utime). The
record must name exactly those (and the folders the files were planted
in, whose times change): a place it misses would hide a client's stray
file, a comparison blind to times a file a client rewrote as it was."""
import os
import stat

import outputs_seal

NAME = ".speak-outputs-witness"


def key_of(path, found):
    """The record's name for path: a fresh place's file by its path, an
    overlay's change by its path and "(changed)"; None when it has none."""
    return next((k for k in (path, path + " (changed)") if k in found), None)


def witness(work, recorded, changed):
    """The failures of the witness: recorded(work) records the machine,
    changed(before, after, outs) names what differs but outs."""
    failures = []
    places = sorted(p for p, (_, options) in outputs_seal.mount_table().items() if "ro" not in options)
    timed = os.path.join(work, "times")
    with open(timed, "wb") as f:
        f.write(b"times changed alone")
    before = recorded(work)
    planted = []
    for place in places:
        path = os.path.join(place, NAME)
        try:
            if not stat.S_ISDIR(os.stat(place).st_mode):
                raise OSError("a writable file, no place for a new one")
            os.close(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_CLOEXEC, 0o600))
            planted.append(path)
        except OSError as error:
            failures.append("the witness cannot plant a file in the writable place %s: %s" % (place, error))
    status = os.stat(timed)
    os.utime(timed, ns=(status.st_atime_ns, status.st_mtime_ns - 10 ** 9))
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
    for name in sorted(set(found) - expected):
        failures.append("the witness changed %s, yet the record names it" % name)
    return failures
