#pragma once
// The engine (or the launcher) run to its end on files: its standard
// descriptors opened on files or left closed, its open descriptors limited,
// as a shell's redirections and "ulimit -n" leave them.

#include <array>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tts_test_client.h"

// How a run on files ended.
struct aFinishedRun {
  int exitCode = -1; // -1 when it did not exit normally
  bool timedOut = false;
};

// The program (the engine or the launcher) with its standard descriptors on
// the files named (the input read, the output and errors made), an empty
// name leaving that descriptor closed; with at most descriptorLimit open
// descriptors when a limit is given. Killed after 30 s.
inline aFinishedRun RunTTSOnStreams(const std::vector<std::string> &arguments, const std::array<std::string, 3> &streams,
                             rlim_t descriptorLimit = 0, const char *program = TTS_EXE) {
  const anEngineCommandLine commandLine(arguments);
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (int fd = 0; fd < 3; ++fd) {
      ::close(fd);
      if (streams[fd].empty())
        continue;
      const int opened = ::open(streams[fd].c_str(), fd == 0 ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (opened != fd && (opened < 0 || ::dup2(opened, fd) != fd))
        ::_exit(126);
      if (opened != fd)
        ::close(opened);
    }
    const rlimit limit{descriptorLimit, descriptorLimit};
    if (descriptorLimit != 0 && ::setrlimit(RLIMIT_NOFILE, &limit) != 0)
      ::_exit(126);
    ::execv(program, commandLine.argv());
    ::_exit(127);
  }
  aFinishedRun run;
  if (pid < 0)
    return run;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      run.timedOut = true;
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}
