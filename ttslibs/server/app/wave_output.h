// The client's WAV output. A file is written under a temporary name beside
// its target and renamed into place only when it is whole, so that a failed
// or interrupted run leaves no partial file and two writers of one path each
// leave a whole one (the last one wins). A target that exists and is not a
// regular file (a terminal, a pipe, a symbolic link such as /dev/stdout) is
// written directly.
//
// Run ends: Fail ends the client with one line and status 1; an interrupt
// (SIGINT, SIGTERM, SIGHUP) ends it by that signal. Both remove the
// temporary file and stop the engine first.
#pragma once

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace wave_output {

inline void Put16(std::string& Out, uint16_t V) { Out.append({char(V & 0xFF), char(V >> 8)}); }
inline void Put32(std::string& Out, uint32_t V) {
  for (int i = 0; i < 4; ++i) Out += char((V >> (8 * i)) & 0xFF);
}

// What an ending run must undo, kept where a signal handler can reach it.
struct aRunState {
  char temporary[PATH_MAX + 64] = "";  // empty: none
  volatile sig_atomic_t engine = 0;    // the engine's process id; 0: none
};
inline aRunState runState;

inline void Undo() {
  if (runState.engine > 0) ::kill(pid_t(runState.engine), SIGTERM);
  if (runState.temporary[0] != '\0') ::unlink(runState.temporary);
}

[[noreturn]] inline void Fail(const std::string& Why) {
  Undo();
  std::fprintf(stderr, "%s\n", Why.c_str());
  std::exit(1);
}

inline void Interrupted(int Signal) {
  Undo();
  ::signal(Signal, SIG_DFL);
  ::raise(Signal);
}

// SIGINT too when a shell started the client in the background with it
// ignored: a client told to stop must not leave a partial file. A SIGHUP
// ignored from the start (nohup) stays ignored.
inline void CatchInterrupts() {
  for (int s : {SIGINT, SIGTERM, SIGHUP})
    if (::signal(s, Interrupted) == SIG_IGN && s == SIGHUP) ::signal(s, SIG_IGN);
}

// The interrupts held back while the run state changes.
class anInterruptsHeld {
 public:
  anInterruptsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, s);
    ::sigprocmask(SIG_BLOCK, &held, &before);
  }
  ~anInterruptsHeld() { ::sigprocmask(SIG_SETMASK, &before, nullptr); }

 private:
  sigset_t before;
};

// A RIFF WAV file of 16-bit mono samples, written as they come; the sizes
// in its header are filled in at the end (a file that cannot seek gets
// them at once, from samples held back until then).
class aWaveFile {
 public:
  static constexpr size_t MaximumData = 0xFFFFFFFFu - 36;

  // Opens the file (the temporary one for a regular target); Fail when it
  // cannot be made.
  aWaveFile(const char* Path, uint32_t Rate) : path(Path), rate(Rate) {
    struct stat target;
    direct = ::lstat(Path, &target) == 0 && !S_ISREG(target.st_mode);
    int fd = -1;
    if (direct) {
      fd = ::open(Path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } else {
      const std::string name(Path);
      const size_t slash = name.rfind('/');
      const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
      const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
      anInterruptsHeld quiet;
      for (unsigned n = 0; fd < 0 && n < 100; ++n) {
        const std::string temporary =
            folder + "." + base + "." + std::to_string(::getpid()) + "." + std::to_string(n) + ".part";
        if (temporary.size() >= sizeof runState.temporary) {
          errno = ENAMETOOLONG;
          break;
        }
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) std::memcpy(runState.temporary, temporary.c_str(), temporary.size() + 1);
        if (fd < 0 && errno != EEXIST) break;
      }
    }
    if (fd < 0) Fail("cannot write " + std::string(Path) + ": " + std::strerror(errno));
    file = ::fdopen(fd, "wb");
    struct stat status;
    seekable = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    std::setvbuf(file, nullptr, _IOFBF, 1 << 16);
    // Room for the header, written again with its sizes at the end.
    if (seekable && !writeHeader()) fail();
  }
  ~aWaveFile() {
    if (file != nullptr) std::fclose(file);
  }
  aWaveFile(const aWaveFile&) = delete;
  aWaveFile& operator=(const aWaveFile&) = delete;

  void append(const unsigned char* Samples, size_t Count) {
    // The header's sizes are 32-bit.
    if (total + Count > MaximumData)
      Fail("cannot write " + std::string(path) + ": the audio is longer than a WAV file holds");
    total += Count;
    if (!seekable) {
      held.insert(held.end(), Samples, Samples + Count);
    } else if (std::fwrite(Samples, 1, Count, file) != Count) {
      fail();
    }
  }
  // The header's sizes, then the file in place.
  void finish() {
    const bool written = seekable ? std::fseek(file, 0, SEEK_SET) == 0 && writeHeader()
                                  : writeHeader() && std::fwrite(held.data(), 1, held.size(), file) == held.size();
    if (!written || std::fflush(file) != 0) fail();
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    if (!closed) fail();
    if (direct) return;
    anInterruptsHeld quiet;
    if (::rename(runState.temporary, path) != 0) fail();
    runState.temporary[0] = '\0';
  }
  // Dropped unwritten (no speech): the temporary file goes.
  void discard() {
    anInterruptsHeld quiet;
    if (runState.temporary[0] != '\0') ::unlink(runState.temporary);
    runState.temporary[0] = '\0';
  }
  size_t bytes() const { return total; }

 private:
  [[noreturn]] void fail() { Fail("cannot write " + std::string(path) + ": " + std::strerror(errno)); }
  bool writeHeader() {
    std::string head = "RIFF";
    Put32(head, uint32_t(36 + total));
    head += "WAVEfmt ";
    Put32(head, 16);
    Put16(head, 1);  // PCM
    Put16(head, 1);  // mono
    Put32(head, rate);
    Put32(head, rate * 2);
    Put16(head, 2);
    Put16(head, 16);
    head += "data";
    Put32(head, uint32_t(total));
    return std::fwrite(head.data(), 1, head.size(), file) == head.size();
  }
  const char* path;
  uint32_t rate;
  std::FILE* file = nullptr;
  bool seekable = false, direct = false;
  size_t total = 0;
  std::vector<unsigned char> held;
};

}  // namespace wave_output
