"""A process (and what it starts) refused every unnamed file, as on a
file system that makes none: a seccomp filter failing open and openat
with O_TMPFILE by EOPNOTSUPP. It binds static programs too, which no
preloaded library reaches."""
import ctypes
import errno
import platform
import struct

# (audit architecture, open's number or None, openat's number)
_CALLS = {"x86_64": (0xC000003E, 2, 257), "aarch64": (0xC00000B7, None, 56)}
_O_TMPFILE = 0o20000000 | 0o200000  # __O_TMPFILE | O_DIRECTORY
_LOAD, _JUMP_IF, _JUMP, _AND, _RETURN = 0x20, 0x15, 0x05, 0x54, 0x06
_ALLOW, _REFUSE = 0x7FFF0000, 0x00050000 | errno.EOPNOTSUPP


def supported():
    return platform.machine() in _CALLS


def _program():
    arch, open_call, openat_call = _CALLS[platform.machine()]
    never = 0xFFFFFFFF  # a call number none has
    steps = [
        (_LOAD, 0, 0, 4),                       # 0: the architecture
        (_JUMP_IF, 0, 8, arch),                 # 1: another: allowed
        (_LOAD, 0, 0, 0),                       # 2: the call's number
        (_JUMP_IF, 3, 0, openat_call),          # 3: openat: its flags at 7
        (_JUMP_IF, 0, 5, open_call if open_call is not None else never),
        (_LOAD, 0, 0, 16 + 8 * 1),              # 5: open's flags
        (_JUMP, 0, 0, 1),
        (_LOAD, 0, 0, 16 + 8 * 2),              # 7: openat's flags
        (_AND, 0, 0, _O_TMPFILE),               # 8
        (_JUMP_IF, 1, 0, _O_TMPFILE),           # 9: an unnamed file: refused
        (_RETURN, 0, 0, _ALLOW),                # 10
        (_RETURN, 0, 0, _REFUSE),               # 11
    ]
    return b"".join(struct.pack("<HBBI", *step) for step in steps), len(steps)


def refuse_unnamed_files():
    """Installs the filter in this process (a preexec_fn): for good."""
    code, count = _program()
    buffer = ctypes.create_string_buffer(code, len(code))
    program = struct.pack("<HxxxxxxQ", count, ctypes.addressof(buffer))
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(38, 1, 0, 0, 0) != 0:  # PR_SET_NO_NEW_PRIVS
        raise OSError(ctypes.get_errno(), "PR_SET_NO_NEW_PRIVS")
    if libc.prctl(22, 2, ctypes.c_char_p(program), 0, 0) != 0:  # PR_SET_SECCOMP, SECCOMP_MODE_FILTER
        raise OSError(ctypes.get_errno(), "PR_SET_SECCOMP")
