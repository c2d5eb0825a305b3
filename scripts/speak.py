#!/usr/bin/env python3
"""A small client of the engine: turns texts into RIFF WAV files.

    speak.py TTS SETUP_DIR SETUP_FILE RATE OUT.wav TEXT [OUT2.wav TEXT ...]

A TEXT is the text itself (UTF-8), "-" for the standard input or "@FILE"
for the contents of FILE. For each file it runs the engine, sends it an
open request and the text on its standard input, reads the packages it
sends back until the speech has ended, then sends the exit command; the
samples of the wave packages go into the WAV file, written beside it (beside
the file a symbolic link names) under a temporary name and renamed into
place when whole, with the protections of the file it replaces
(speak_files.py). A WAV file that is a text of the run, the engine's
program, a file the engine reads for the run or the WAV file of an earlier
text is refused before anything is read, and so is one that cannot be
written; a WAV file that is the standard output sends the client's own
lines to standard error. Each file's duration and the time taken are printed; any
failure is one line on standard error and status 1, with a line naming the
texts a failure left unspoken (a signal that ends a process ends the client
by that signal, leaving no file).

An empty SETUP_DIR gives the engine no "-dir" (an installed bin/tts then
uses its own channel folder); an empty SETUP_FILE lets the engine choose the
default set-up file for American English, male, at RATE.

Run as a program, it hands over to the native client tts_speak beside TTS
(the build tree's and the installed bin folders have it), which does the
same with less start-up; this file's own code serves where there is none
(or it cannot be run) and for scripts that import it. Both print the same lines and end with the
same statuses.
"""
# A signal ends the program by that signal from here on: the interpreter's
# own SIGINT handler (a traceback) and its ignored SIGXFSZ give way to the
# defaults until the run has something to undo (the handlers at the end).
import signal  # noqa: E402,I100
if __name__ == "__main__":
    if signal.getsignal(signal.SIGINT) is signal.default_int_handler:
        signal.signal(signal.SIGINT, signal.SIG_DFL)
    signal.signal(signal.SIGXFSZ, signal.SIG_DFL)

# errno, os and sys come with the interpreter: importing them opens no file.
import errno  # noqa: E402
import os  # noqa: E402
import sys  # noqa: E402

if __name__ == "__main__":
    def _out_of_memory(kind, error, trace, default=sys.excepthook):
        """Whatever runs out of address space where nothing catches it (an
        allocation, the loader mapping an extension module's segments) ends
        in the client's one line, as anywhere else."""
        if issubclass(kind, MemoryError) or (issubclass(kind, ImportError) and
                                             "failed to map segment" in str(error)):
            os.write(2, b"out of memory: " + os.strerror(errno.ENOMEM).encode() + b"\n")
            os._exit(1)
        default(kind, error, trace)
    sys.excepthook = _out_of_memory


def _open_standard_descriptors():
    """A standard descriptor the program was started without is opened on
    /dev/null before anything else is opened (an import included): a file
    or a pipe of its own that took its number would get the lines meant for
    the closed stream, or the engine's input its output."""
    for number, name, mode in ((0, "stdin", "r"), (1, "stdout", "w"), (2, "stderr", "w")):
        try:
            os.fstat(number)
            continue
        except OSError as error:
            if error.errno != errno.EBADF:
                continue
        os.open("/dev/null", os.O_RDWR)  # the lower ones are open: it takes this number
        setattr(sys, name, open(number, mode, closefd=False))


if __name__ == "__main__":
    try:
        _open_standard_descriptors()
    except OSError as _error:
        if sys.stderr is not None:
            sys.stderr.write("cannot open /dev/null: %s\n" % os.strerror(_error.errno))
        sys.exit(1)

if __name__ == "__main__" and len(sys.argv) > 1:
    _folder = os.path.dirname(sys.argv[1])
    if not _folder:
        import shutil
        _folder = os.path.dirname(shutil.which(sys.argv[1]) or "")
    _native = os.path.join(_folder, "tts_speak")
    if _folder and os.access(_native, os.X_OK):
        try:
            os.execv(_native, [_native] + sys.argv[1:])
        except OSError:
            pass  # not runnable after all (too little memory, a bad file): this file's own code serves

try:
    import codecs  # noqa: E402
    import re  # noqa: E402
    import resource  # noqa: E402
    import struct  # noqa: E402
    import subprocess  # noqa: E402
    import time  # noqa: E402
    from speak_files import (ENDING_SIGNALS, MAN_LINES, Failure, InterruptsHeld, OutputFailure,  # noqa: E402
                             RunState, WaveFile, is_standard_output, output_refusal, read_file_refusal,
                             same_file_refusal, setup_path, stop_at, stop_engine, undo, voice_lines)
except (MemoryError, SystemError) as error:
    # The interpreter's compiler, out of room while it compiles a module,
    # may fail without saying why ("returned NULL without setting an
    # exception"): out of memory too.
    if __name__ != "__main__" or (isinstance(error, SystemError) and "without setting an exception" not in str(error)):
        raise
    # Nothing is made yet: the line alone, written with what is at hand.
    os.write(2, b"out of memory: " + os.strerror(errno.ENOMEM).encode() + b"\n")
    os._exit(1)

USAGE = """usage: tts_speak TTS SETUP_DIR SETUP_FILE RATE OUT.wav TEXT [OUT2.wav TEXT ...]
A TEXT is the text itself (UTF-8), "-" for the standard input or "@FILE" for the contents of FILE.
An empty SETUP_DIR gives the engine no "-dir"; an empty SETUP_FILE lets the engine choose the
default set-up file for American English, male, at RATE.
"""

MAGIC = 0x56000101
BODY_SIZE = {1: 48, 2: 64, 3: 12, 4: 12, 5: 8, 6: 72, 7: 16, 8: 12, 9: 4, 10: 4,
             11: 68, 12: 32, 13: 12, 15: 16, 16: 32}
DATA_LENGTH_AT = {1: 44, 3: 8, 4: 8, 8: 8, 13: 8, 6: 68, 7: 12, 9: 0, 11: 64, 16: 28}
# The longest data the engine reads: texts, wave packets, file names,
# notifications, short texts.
DATA_LIMIT = {3: 16 << 20, 4: 16 << 20, 7: 64 << 20, 8: 16 << 20, 1: 4096, 13: 8}
SHORT_DATA_LIMIT = 64 << 10
TEXT_LIMIT = 16 << 20
EXIT_COMMAND = 13
LINEAR16 = 0x12100000  # 16-bit linear samples; the rate is added
END_OF_SPEECH = 4
class Interrupted(Exception):
    """A signal that ends the run once its files are removed."""

    def __init__(self, number):
        super().__init__(number)
        self.number = number


# The characters beyond Latin-1 that have a plain spelling in it, as the
# engine spells them in 16-bit text (genlibs/cppbase/src/utf8_text.cpp).
PLAIN_SPELLING = {
    0x0192: "f", 0x02BB: "'", 0x02BC: "'", 0x02C6: "^", 0x02DC: "~",
    0x037E: ";", 0x0387: "\xb7",  # the Greek question mark and raised dot, as they are written
    0x2002: " ", 0x2003: " ", 0x2004: " ", 0x2005: " ", 0x2006: " ",
    0x2007: " ", 0x2008: " ", 0x2009: " ", 0x200A: " ", 0x200B: "",
    0x200C: "", 0x200D: "", 0x200E: "", 0x200F: "", 0x2010: "-",
    0x2011: "-", 0x2012: "-", 0x2013: "-", 0x2014: "-", 0x2015: "-",
    0x2018: "'", 0x2019: "'", 0x201A: "'", 0x201B: "'", 0x201C: "\"",
    0x201D: "\"", 0x201E: "\"", 0x201F: "\"", 0x2022: ", ", 0x2026: "...",
    0x202F: " ", 0x2032: "'", 0x2033: "\"", 0x2039: "\xAB", 0x203A: "\xBB",
    0x2060: "", 0x20AC: " EUR ", 0x20B9: " INR ", 0x2122: "(TM)", 0x2126: " Omega ", 0x2212: "-",
    0x221A: " sqrt ", 0x2248: " ~= ", 0xFEFF: "",
}
# Every letter of the Greek and Coptic block by its name from U+0370 ("-":
# no letter), as formulas use them; the capital omega "Omega", which the
# reading rules take for the unit after a number ("10 \u03a9" ten ohms).
GREEK_LETTERS = (
    "heta heta sampi sampi - - digamma digamma - - - sigma sigma sigma - yot "
    "- - - - - - alpha - epsilon eta iota - omicron - upsilon omega "
    "iota alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron "
    "pi rho - sigma tau upsilon phi chi psi Omega iota upsilon alpha epsilon eta iota "
    "upsilon alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron "
    "pi rho sigma sigma tau upsilon phi chi psi omega iota upsilon omicron upsilon omega kai "
    "beta theta upsilon upsilon upsilon phi pi kai koppa koppa stigma stigma digamma digamma koppa koppa "
    "sampi sampi shei shei fei fei khei khei hori hori gangia gangia shima shima dei dei "
    "kappa rho sigma yot theta epsilon epsilon sho sho sigma san san rho sigma sigma sigma")
PLAIN_SPELLING.update((0x370 + i, " %s " % name) for i, name in enumerate(GREEK_LETTERS.split()) if name != "-")
# The Latin letters with marks from U+0100 to U+017F as the nearest Latin-1
# letter ("?": two letters or none, in NEAREST_LETTERS).
LATIN_EXTENDED = ("AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi??JjKkkLlLlLlLlLlNnNnNn?NnOoOo"
                  "\xD6\xF6??RrRrRrSsSsSsSsTtTtTtUuUuUuUu\xDC\xFCUuWwYyYZzZzZzs")
# The micro sign and the Greek mu as a reader says them: before a unit the
# engine reads after the micro sign a unit's prefix ("\u00B5s", "\u03BCmol":
# the micro sign, read as "micro"), else the letter by name ("\u03BCk" mu k).
MICRO_OR_MU = "\u00b5\u03bc"
MICRO_UNITS = ("m", "g", "s", "l", "L", "W", "V", "A", "J", "mol", "sec", "M")
MICRO_OR_MU_LETTERS = re.compile("[%s]([A-Za-z]{0,4})" % MICRO_OR_MU)
# A sign whose letters are still to come: no unit after it has four.
MICRO_OR_MU_HELD = re.compile("[%s][A-Za-z]{0,3}$" % MICRO_OR_MU)
NEAREST_LETTERS = {0x132: "IJ", 0x133: "ij", 0x149: "n", 0x152: "OE", 0x153: "oe",
                   0x218: "S", 0x219: "s", 0x21A: "T", 0x21B: "t"}


def one_line(text):
    """Text for one line whatever names it holds: a control character (a
    newline in a file's name) is shown as its escape, "\\n" or "\\x1b"."""
    return re.sub("[\x00-\x1f\x7f]", lambda m: {"\n": "\\n", "\t": "\\t", "\r": "\\r"}.get(
        m.group(), "\\x%02x" % ord(m.group())), text)


def say(line):
    """One line on the stream failures go to (standard error unless that is
    an OUT; none when both are), its bytes as the command line gave them."""
    if RunState.failures is None:
        return
    stream = sys.stderr if RunState.failures == 2 else sys.stdout
    stream.flush()
    stream.buffer.write(os.fsencode(one_line(line)) + b"\n")
    stream.buffer.flush()


def latin1_spelling(character):
    """The Latin-1 spelling of one character; None when it has none."""
    code = ord(character)
    if code < 0x100:
        return character
    if code in PLAIN_SPELLING:
        return PLAIN_SPELLING[code]
    if 0x100 <= code < 0x180 and LATIN_EXTENDED[code - 0x100] != "?":
        return LATIN_EXTENDED[code - 0x100]
    return NEAREST_LETTERS.get(code)


class Latin1Text:
    """UTF-8 bytes made into the engine's Latin-1 as they come: typographic
    characters spelled in Latin-1, what has no Latin-1 form left out with a
    note. A text is refused as soon as it passes the engine's limit, so that
    what is held stays bounded whatever the input."""

    def __init__(self):
        self.decoder = codecs.getincrementaldecoder("utf-8")()
        self.text = bytearray()
        self.dropped = 0
        self.held = ""  # a micro sign or mu whose reading the next character decides

    def add(self, data, final=False):
        try:
            characters = self.held + self.decoder.decode(data, final)
        except UnicodeDecodeError:
            raise Failure("the text is not UTF-8") from None
        held = None if final else MICRO_OR_MU_HELD.search(characters)
        self.held = held.group() if held else ""
        characters = MICRO_OR_MU_LETTERS.sub(
            lambda m: ("\xb5" if m.group(1) in MICRO_UNITS else " mu ") + m.group(1),
            characters[:len(characters) - len(self.held)])
        try:
            self.text += characters.encode("latin-1")
        except UnicodeEncodeError:
            spelled = [latin1_spelling(c) for c in characters]
            self.dropped += spelled.count(None)
            self.text += "".join(s for s in spelled if s is not None).encode("latin-1")
        if len(self.text) > TEXT_LIMIT:
            raise Failure("the text is longer than %d bytes" % TEXT_LIMIT)

    def finish(self):
        self.add(b"", True)
        if self.dropped and not RunState.error_is_an_output:
            say("characters with no Latin-1 form left out of the text: %d" % self.dropped)
        return bytes(self.text)


def latin1_text(data):
    """UTF-8 bytes as the engine's Latin-1 (Latin1Text)."""
    text = Latin1Text()
    text.add(data)
    return text.finish()


def text_of(argument):
    """The Latin-1 text of a TEXT argument: the argument itself, the standard
    input ("-") or a file ("@FILE")."""
    if argument != "-" and not argument.startswith("@"):
        return latin1_text(os.fsencode(argument))
    name = "the standard input" if argument == "-" else argument[1:]
    text = Latin1Text()
    try:
        source = sys.stdin.buffer if argument == "-" else open(argument[1:], "rb")
        try:
            while True:
                data = source.read(1 << 16)
                if not data:
                    break
                text.add(data)
        finally:
            if source is not sys.stdin.buffer:
                source.close()
    except OSError as error:
        raise Failure("cannot read %s: %s" % (name, os.strerror(error.errno))) from None
    return text.finish()


def package(kind, channel, packet_id, body, data=b""):
    return struct.pack("<IHHHH", MAGIC, channel, 0, packet_id, kind) + body + data


def open_request(packet_id, setup_file, rate, voice=MAN_LINES):
    """An open request for the set-up file at rate, with voice's pitch lines
    (a man's, or a woman's: speak_files.voice_lines)."""
    name = setup_file if isinstance(setup_file, bytes) else setup_file.encode("latin-1")
    top, reference, base, gender = voice
    speaker = struct.pack("<ffffff f HH", top, reference, base, 0.0, 1.0, 1.0, 1.0, gender, 0)
    body = (struct.pack("<I", LINEAR16 + rate) + speaker +
            struct.pack("<HBBII", 4, 1, 2, 1, len(name)))
    return package(1, 0, packet_id, body, name)


def text_request(channel, packet_id, text):
    """A text package of Latin-1 bytes (or of a str, encoded in Latin-1)."""
    data = text if isinstance(text, bytes) else text.encode("latin-1")
    return package(3, channel, packet_id, struct.pack("<HHII", 2, 0, 0, len(data)), data)


def command(channel, packet_id, number):
    return package(10, channel, packet_id, struct.pack("<HH", number, 0))


def read_package(stream):
    """One package from the engine's output, or None at its end."""
    header = stream.read(12)
    if len(header) < 12:
        return None
    magic, _, _, _, kind = struct.unpack("<IHHHH", header)
    if magic != MAGIC or kind not in BODY_SIZE:
        raise Failure("unreadable reply of type %d" % kind)
    body = stream.read(BODY_SIZE[kind])
    if len(body) < BODY_SIZE[kind]:
        return None
    if kind == 15:
        length = struct.unpack_from("<I", body, 4)[0] if struct.unpack_from("<I", body, 0)[0] == 2 else 0
    else:
        length = struct.unpack_from("<I", body, DATA_LENGTH_AT[kind])[0] if kind in DATA_LENGTH_AT else 0
    if length > DATA_LIMIT.get(kind, SHORT_DATA_LIMIT):
        raise Failure("a reply of type %d too long to read" % kind)
    data = stream.read(length)
    return (kind, body, data) if len(data) == length else None


def ending(returncode):
    """How the engine ended, for a message."""
    if returncode < 0:
        return "killed by signal %d" % -returncode
    return "exit status %d" % returncode


def descriptors_beyond_standard():
    """The descriptors above the standard three this process may hold: those
    open, or, when they cannot be listed (too few descriptors left for the
    listing), every number below the limit."""
    try:
        return [int(n) for n in os.listdir("/proc/self/fd") if int(n) > 2]
    except OSError:
        return range(3, min(resource.getrlimit(resource.RLIMIT_NOFILE)[0], 1 << 16))


# Room for what is mapped beside a program's loadable segments before it
# runs: the libraries it links, the first stack pages, the vDSO.
LIBRARY_ROOM = 8 << 20


def segment_span(path):
    """The span of the ELF file path's loadable segments, pages whole, and
    its interpreter's path (None when none); (0, None) for a file that is
    not a 64-bit ELF file."""
    try:
        with open(path, "rb") as program:
            head = program.read(64)
            if len(head) < 64 or head[:5] != b"\x7fELF\x02":
                return 0, None
            table, size, count = struct.unpack_from("<Q", head, 32)[0], *struct.unpack_from("<HH", head, 54)
            program.seek(table)
            entries = program.read(size * count)
            low, high, interpreter = None, 0, None
            for at in range(0, len(entries) - 55, size):
                kind, _, offset, address, _, file_size, memory_size = struct.unpack_from("<IIQQQQQ", entries, at)
                if kind == 3:  # PT_INTERP
                    program.seek(offset)
                    interpreter = program.read(file_size).rstrip(b"\0")
                elif kind == 1:  # PT_LOAD
                    start, end = address & ~4095, (address + memory_size + 4095) & ~4095
                    low, high = start if low is None else min(low, start), max(high, end)
            return (high - low if low is not None else 0), interpreter
    except (OSError, struct.error):
        return 0, None


def fits_address_space(path):
    """False when the address-space limit (ulimit -v) leaves the program path
    too little room to start: the kernel maps it only after exec has
    dropped this process's memory, and then kills it by SIGSEGV."""
    limit = resource.getrlimit(resource.RLIMIT_AS)[0]
    if limit == resource.RLIM_INFINITY or "/" not in path:
        return True
    span, interpreter = segment_span(path)
    loader = segment_span(interpreter)[0] if interpreter else 0
    return span == 0 or span + loader + LIBRARY_ROOM <= limit


class Engine:
    """The engine's process, started by posix_spawn on the descriptors
    given: unlike subprocess.Popen it takes no pipe of its own to learn of a
    failed start, so it runs with as few descriptors as the native client.
    It gets the standard streams alone: a descriptor this process was given
    (a pipe's write end, a user's file) is closed in it before it runs.
    messages: None (this process's standard error), a descriptor, a file or
    subprocess.DEVNULL."""

    def __init__(self, command_line, stdin, stdout, messages):
        actions = [(os.POSIX_SPAWN_DUP2, stdin, 0), (os.POSIX_SPAWN_DUP2, stdout, 1)]
        if messages == subprocess.DEVNULL:
            actions.append((os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0))
        elif messages is not None:
            actions.append((os.POSIX_SPAWN_DUP2, messages if isinstance(messages, int) else messages.fileno(), 2))
        if hasattr(os, "POSIX_SPAWN_CLOSEFROM"):
            actions.append((os.POSIX_SPAWN_CLOSEFROM, 3))
        else:
            actions += [(os.POSIX_SPAWN_CLOSE, fd) for fd in descriptors_beyond_standard()]
        # The signals this interpreter ignores go back to their defaults, as
        # Popen has them. Known to the run state as soon as it runs, so that
        # a signal ends it too; it starts with the signals held before.
        held = InterruptsHeld()
        with held:
            self.pid = RunState.engine = os.posix_spawnp(command_line[0], command_line, os.environ,
                                                         file_actions=actions, setsigmask=held.before,
                                                         setsigdef=(signal.SIGPIPE, signal.SIGXFSZ))
        self.returncode = None
        self.stdin = self.stdout = None

    def wait(self):
        """Its end waited for, then reaped with the signals held: a signal's
        clean-up never stops a process id that is no longer the engine's."""
        if self.returncode is None:
            os.waitid(os.P_PID, self.pid, os.WEXITED | os.WNOWAIT)
            with InterruptsHeld():
                self.returncode = os.waitstatus_to_exitcode(os.waitpid(self.pid, 0)[1])
                RunState.engine = None
        return self.returncode

    def stop(self):
        """Ended and waited for, however it is running."""
        if self.returncode is None:
            status = stop_engine(self.pid)
            self.returncode = os.waitstatus_to_exitcode(status) if status is not None else -signal.SIGTERM


def speak(tts, setup_dir, setup_file, rate, text, messages=None, out=None, voice=None):
    """Speaks one text on a channel of its own: its samples go to out's
    append (None: they are returned; a callable: called once the engine
    runs, so that the engine's pipes are made with no descriptor of a file
    of its open, it gives what takes them). The text is Latin-1 bytes, or a str
    spelled in Latin-1 here; the engine's message stream goes to messages
    (None: this process's); voice: the pitch lines (None: those of the
    set-up file's voice). Raises Failure unless the speech ended."""
    if voice is None:
        voice = voice_lines(setup_path(tts, setup_dir, os.fsdecode(setup_file), rate))
    if isinstance(text, str):
        text = latin1_text(text.encode("utf-8"))
    samples = bytearray()
    try:
        command_line = [tts] + (["-dir", os.path.abspath(setup_dir)] if setup_dir else [])
    except OSError as error:  # a relative folder in a working folder that is gone
        raise Failure("cannot find the set-up folder %s: %s" % (setup_dir, os.strerror(error.errno))) from None
    if not fits_address_space(tts):
        raise MemoryError
    made = []
    try:
        made += os.pipe()
        made += os.pipe()
    except OSError as error:
        for fd in made:
            os.close(fd)
        raise Failure("cannot make pipes: %s" % os.strerror(error.errno)) from None
    try:
        engine = Engine(command_line, made[0], made[3], messages)
    except OSError as error:
        for fd in made:
            os.close(fd)
        raise Failure("cannot run %s: %s" % (tts, os.strerror(error.errno))) from None
    os.close(made[0])
    os.close(made[3])
    engine.stdin, engine.stdout = os.fdopen(made[1], "wb"), os.fdopen(made[2], "rb")
    try:
        append = samples.extend if out is None else out().append if callable(out) else out.append
        stop_at("opened")
        try:
            # The open request is answered with channel 1, the first channel
            # of a fresh engine; the text goes once it is open, so that a
            # refused OPEN is its one message, no text dropped after it.
            engine.stdin.write(open_request(1, setup_file, rate, voice))
            engine.stdin.flush()
        except BrokenPipeError:
            pass  # the engine has ended: seen at the read
        opened = None
        ended = False
        while opened is not False and not ended:
            reply = read_package(engine.stdout)
            if reply is None:
                break
            kind, body, payload = reply
            if kind == 5:
                opened = struct.unpack_from("<H", body, 2)[0] == 0
                try:
                    if opened:
                        engine.stdin.write(text_request(1, 2, text))
                        engine.stdin.flush()
                except BrokenPipeError:
                    pass  # the engine has ended: seen at the next read
            elif kind == 7:
                if payload and struct.unpack_from("<I", body, 4)[0] != LINEAR16 + rate:
                    raise Failure("wave packets in another format than 16-bit linear at %d Hz" % rate)
                append(bytes(payload))
                ended = bool(struct.unpack_from("<H", body, 8)[0] & END_OF_SPEECH)
        try:
            engine.stdin.write(command(0, 100, EXIT_COMMAND))
            engine.stdin.close()
        except BrokenPipeError:
            pass  # the engine has ended already
        engine.stdout.read()
        engine.wait()
    finally:
        engine.stop()
    if opened is False:
        raise Failure("the channel did not open")
    if not ended:
        raise Failure("the engine ended before the end of speech (%s)" % ending(engine.returncode))
    return bytes(samples)


def main(argv):
    """Runs the command line; raises Failure, or Interrupted (and
    KeyboardInterrupt) with no temporary file left."""
    if len(argv) < 7 or (len(argv) - 5) % 2:
        sys.stderr.write(USAGE)
        return 1
    tts, setup_dir, setup_file, rate = argv[1], argv[2], argv[3], argv[4]
    outputs = argv[5::2]
    # A WAV file sent to a standard stream must be all it carries: the report
    # lines and a failure's lines go to the other one, or nowhere when both
    # are its file (`> f.wav 2>&1`); the engine's messages then go nowhere
    # either.
    to_output = any(is_standard_output(os.fsencode(o)) for o in outputs)
    RunState.error_is_an_output = any(is_standard_output(os.fsencode(o), 2) for o in outputs)
    report = sys.stdout if not to_output else None if RunState.error_is_an_output else sys.stderr
    RunState.failures = 2 if not RunState.error_is_an_output else None if to_output else 1
    if not re.fullmatch("[0-9]+", rate) or not 0 < int(rate) <= 0xFFFFF:
        raise Failure("not a rate: " + rate)
    rate = int(rate)
    try:
        name = os.fsencode(setup_file).decode("utf-8").encode("latin-1")
    except UnicodeError:
        raise Failure("the set-up file name is not Latin-1: " + setup_file) from None
    # A refusal names its WAV file; the line after it, the others.
    refusal = (same_file_refusal(tts, outputs, argv[6::2]) or
               read_file_refusal(tts, setup_dir, setup_file, rate, outputs) or
               next(((line, index) for index, line in enumerate(map(output_refusal, outputs)) if line), None))
    if refusal:
        raise Failure(refusal[0], *unspoken(outputs[:refusal[1]] + outputs[refusal[1] + 1:]))
    # Every text is read before anything is spoken: a bad one stops the run
    # before any file is written, and every text is left unspoken.
    try:
        texts = [text_of(argument) for argument in argv[6::2]]
    except Failure as failure:
        raise Failure(*failure.args, *unspoken(outputs)) from None
    # A woman's channel is opened with a woman's pitch lines.
    voice = voice_lines(setup_path(tts, setup_dir, setup_file, rate))
    spoken = True
    for index, (path, text) in enumerate(zip(outputs, texts)):
        try:
            if not speak_into(tts, setup_dir, name, rate, path, text, report, voice):
                spoken = False
        except Failure as failure:
            raise Failure(*failure.args, *unspoken(outputs[index + 1:])) from None
    return 0 if spoken else 1


def unspoken(outputs):
    """The line that names the texts of outputs a failure leaves unspoken;
    none when there are none."""
    if not outputs:
        return []
    line = "the texts for %s were not spoken" if len(outputs) > 1 else "the text for %s was not spoken"
    return [line % ", ".join(outputs)]


def speak_into(tts, setup_dir, setup_file, rate, path, text, report=sys.stdout, voice=None):
    """Speaks one text into the WAV file path; False when it was blank (no
    file then). A text of marks alone ("...", "_") is a silent speech, a
    file of no samples."""
    # Found before the engine is asked, which would warn of it.
    if not text.strip(b" \t\n\v\f\r"):
        say("%s: no speech in the text" % path)
        return False
    started = time.monotonic()
    made = []

    def opened():
        made.append(WaveFile(path, rate))
        return made[0]

    try:
        try:
            speak(tts, setup_dir, setup_file, rate, text,
                  messages=subprocess.DEVNULL if RunState.error_is_an_output else None, out=opened, voice=voice)
        except OutputFailure:
            raise
        except Failure as failure:  # named by its WAV file
            raise Failure("%s: %s" % (path, failure.args[0])) from None
        out = made[0]
        taken = time.monotonic() - started
        out.finish()
    finally:
        if made and made[0].temporary:
            made[0].discard()
    if report is None:
        return True
    # A report that cannot be written (a full disk, a reader gone) fails the
    # run as any other write does.
    try:
        report.flush()
        report.buffer.write(os.fsencode("%s: %.2f s of audio in %.2f s\n" % (one_line(path), out.total / 2 / rate,
                                                                             taken)))
        report.flush()
    except OSError as error:
        _drop_standard_stream(report.fileno())
        raise Failure("cannot write the standard %s: %s" % ("output" if report is sys.stdout else "error",
                                                           os.strerror(error.errno))) from None
    return True


def _drop_standard_stream(number):
    """A standard stream sent to /dev/null, so that the bytes it could not
    take are not tried again, and failed again, at exit."""
    null = os.open(os.devnull, os.O_WRONLY)
    os.dup2(null, number)
    os.close(null)


def _interrupted(number, _frame):
    # The first signal ends the run: later ones must not cut its clean-up short.
    for ending_signal in ENDING_SIGNALS:
        signal.signal(ending_signal, signal.SIG_IGN)
    raise Interrupted(number)


def _end_by(number):
    """Ends the program by the signal number, as the native client is."""
    for ending_signal in ENDING_SIGNALS:
        signal.signal(ending_signal, signal.SIG_DFL)
    signal.pthread_sigmask(signal.SIG_UNBLOCK, [number])
    os.kill(os.getpid(), number)


def _run():
    """main, its failures one line; every ending signal caught while the run
    has something to undo, also when ignored from the start (a shell starts
    a background job with SIGINT and SIGQUIT ignored); a SIGHUP ignored
    from the start (nohup) stays ignored."""
    try:
        try:
            for ending_signal in ENDING_SIGNALS:
                if ending_signal != signal.SIGHUP or signal.getsignal(ending_signal) != signal.SIG_IGN:
                    signal.signal(ending_signal, _interrupted)
            status = main(sys.argv)
        except Failure as failure:
            undo()
            for line in failure.args:
                say(line)
            status = 1
        except MemoryError:
            undo()
            say("out of memory: %s" % os.strerror(errno.ENOMEM))
            status = 1
        except OSError as error:
            # A failure no line above names: still one line, with the system's reason.
            undo()
            reason = os.strerror(error.errno) if error.errno else str(error)
            say("%s: %s" % (os.fsdecode(error.filename), reason) if error.filename is not None else reason)
            status = 1
        # Nothing is left to undo: a signal now ends the program at once.
        for ending_signal in ENDING_SIGNALS:
            if signal.getsignal(ending_signal) == _interrupted:
                signal.signal(ending_signal, signal.SIG_DFL)
        return status
    except (KeyboardInterrupt, Interrupted) as interrupt:
        undo()
        try:
            sys.stdout.flush()
        except OSError:
            pass  # the lines it held are lost with the run
        _end_by(interrupt.number if isinstance(interrupt, Interrupted) else signal.SIGINT)
        return 1


if __name__ == "__main__":
    sys.exit(_run())
