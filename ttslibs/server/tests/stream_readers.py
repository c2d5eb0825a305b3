"""Readers of the streams the clients' tests are given, each bounded in
time: a stream a reader cannot read (a wrong header, cut short, garbage)
or a client that stops writing is a failure within seconds, never a wait
on a writer nobody drains."""
import os
import signal
import subprocess
import sys
import threading
import time
import wave

# What a reader of data already made may take; a client still speaking
# has the test's own bound (WAIT).
READ = 20
WAIT = 120


def sox_samples(stream):
    """The samples a standard reader, sox, reads from a WAV stream; None
    when it reads none."""
    try:
        done = subprocess.run(["sox", "-t", "wav", "-", "-t", "raw", "-"], input=stream, capture_output=True,
                              timeout=READ)
    except subprocess.TimeoutExpired:
        return None
    return done.stdout if done.returncode == 0 else None


def wave_samples(stream):
    """The samples Python's wave module reads from a WAV stream (read
    through a pipe, as a player reads it); None when it reads none. The
    read end is closed whatever the reader made of the stream, so that the
    feeder never waits on it."""
    reading, writing = os.pipe()

    def feed():
        try:
            with os.fdopen(writing, "wb") as out:
                out.write(stream)
        except BrokenPipeError:
            pass  # the reader stopped early

    feeder = threading.Thread(target=feed, daemon=True)
    feeder.start()
    try:
        with os.fdopen(reading, "rb") as source:
            try:
                with wave.open(source) as reader:
                    return reader.readframes(1 << 40)
            except Exception:  # noqa: BLE001 (whatever the module makes of a stream it cannot read)
                return None
    finally:
        feeder.join(READ)


class Reader(threading.Thread):
    """Reads a stream to its end, piece by piece (pause: seconds between
    reads of at most piece bytes, a slow player); how much had come is
    asked meanwhile. With head and repeated given, each byte is compared
    with the head then repeated over and over, nothing kept."""

    def __init__(self, stream, head=None, repeated=None, piece=1 << 20, pause=0.0):
        super().__init__(daemon=True)
        self.stream, self.head, self.repeated, self.piece, self.pause = stream, head, repeated, piece, pause
        self.data, self.count, self.same = bytearray(), 0, True
        self.start()

    def run(self):
        while True:
            data = self.stream.read1(self.piece)
            if not data:
                return
            if self.repeated is None:
                self.data += data
            else:
                take = max(0, min(len(self.head) - self.count, len(data)))
                self.same = self.same and data[:take] == self.head[self.count:self.count + take]
                at = (self.count + take - len(self.head)) % len(self.repeated)
                rest = data[take:]
                self.same = self.same and rest == (self.repeated * (2 + len(rest) // len(self.repeated)))[
                    at:at + len(rest)]
            self.count += len(data)
            time.sleep(self.pause)

    def finish(self, seconds=READ):
        """True when the stream ended within seconds."""
        self.join(seconds)
        return not self.is_alive()


def waited(process, seconds=WAIT):
    """The exit status and resource use of process once it ends; killed
    when still running after seconds (its status then -9)."""
    deadline = time.monotonic() + seconds
    while True:
        pid, status, usage = os.wait4(process.pid, os.WNOHANG)
        if pid:
            process.returncode = os.waitstatus_to_exitcode(status)
            return process.returncode, usage
        if time.monotonic() > deadline:
            process.kill()
            deadline = float("inf")
        time.sleep(0.01)


def finish(process, seconds=WAIT):
    """A process's standard output and error, and whether it ended within
    seconds; past them it is killed with its process group (started with
    start_new_session: its engine, which holds its streams, too)."""
    try:
        return process.communicate(timeout=seconds) + (True,)
    except subprocess.TimeoutExpired:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except OSError:
            process.kill()
        return process.communicate() + (False,)


def read_fifo(path, seconds=WAIT):
    """What a reader of the FIFO path reads, None when no writer came or
    the stream did not end within seconds (the wait for a writer then
    released by a writer of its own)."""
    read = {}

    def reader():
        with open(path, "rb") as fifo:
            read["data"] = b""
            read["data"] = fifo.read()

    thread = threading.Thread(target=reader, daemon=True)
    thread.start()
    thread.join(seconds)
    if "data" not in read:
        os.close(os.open(path, os.O_WRONLY | os.O_NONBLOCK))
        thread.join(READ)
        return None
    return read["data"] if not thread.is_alive() else None


# Runs a command as a child of a small process of its own and writes the
# child's peak memory (with its engine's) to a descriptor: a child forked
# straight from the test would count the test's own pages, which fork
# copies, as its peak.
_PEAK = """import os, sys
pid = os.fork()
if pid == 0:
    os.execvp(sys.argv[2], sys.argv[2:])
_, status, usage = os.wait4(pid, 0)
os.write(int(sys.argv[1]), b"%d" % usage.ru_maxrss)
if os.WIFSIGNALED(status):
    os.kill(os.getpid(), os.WTERMSIG(status))
sys.exit(os.waitstatus_to_exitcode(status))
"""


class Peak:
    """The peak memory of a command in bytes, its own alone: Popen
    self.command with pass_fds=self.fds, then read() once it has ended."""

    def __init__(self, command):
        self.reading, writing = os.pipe()
        self.fds = (writing,)
        self.command = [sys.executable, "-S", "-c", _PEAK, str(writing)] + command

    def read(self):
        os.close(self.fds[0])
        with os.fdopen(self.reading, "rb") as report:
            told = report.read()
        return int(told) * 1024 if told else None
