#include "server/command_line.h"

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "cppbase/data_file.h"
#include "cppbase/arguments_processor.h"
#include "cppbase/exception.h"
#include "cppbase/program_option.h"
#include "oslayer/process.h"
#include "server/log_file.h"
#include "server/server.h"
#include "server/standard_descriptors.h"

const char *const engineUsageText =
    "Usage: tts [-d] [-dir  <channel setup directory>] [-file <input file>][-help][-log <log file>][-nonproduction]"
    "[-output <output file>][-production][-setup <channel setup file>][-version]";
const char *const engineBuildBanner = "Vornical Phonivex 4.0 Build 010309";

namespace {

// The engine's options, in the order of their keywords.
struct anEngineOptions {
  aProgramOptionWithValue<bool> debug{false};
  aProgramOptionWithPathArgument setupDirectory;
  aProgramOptionWithPathArgument inputFile;
  aProgramOptionWithValue<bool> help{false};
  aProgramOptionWithPathArgument logFile;
  aProgramOptionWithValue<bool> production{true};
  aProgramOptionWithPathArgument outputFile;
  aProgramOptionWithPathArgument setupFile;
  aProgramOptionWithValue<bool> version{false};

  const aProgramArgumentsDescriptor table[11] = {
      {"-d", 1, &debug},           {"-dir", 0, &setupDirectory},   {"-file", 0, &inputFile},
      {"-help", 1, &help},         {"-log", 0, &logFile},          {"-nonproduction", 0, &production},
      {"-output", 0, &outputFile}, {"-production", 1, &production}, {"-setup", 0, &setupFile},
      {"-version", 1, &version},   {"", 0, nullptr}};
};

// The regular file a path names: the file itself when it exists, else the
// folder it would be made in and its name there (a dangling symbolic link
// followed to the file it would make). Not known for anything else.
struct aFileIdentity {
  bool known = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string name; // empty for a file that exists
  bool operator==(const aFileIdentity &other) const {
    return known && other.known && device == other.device && inode == other.inode && name == other.name;
  }
};

aFileIdentity identityOf(const struct stat &status, std::string name = {}) {
  if (!S_ISREG(status.st_mode) && !(S_ISDIR(status.st_mode) && !name.empty()))
    return {};
  return {true, status.st_dev, status.st_ino, std::move(name)};
}

aFileIdentity identityOfPath(std::string path) {
  struct stat status;
  for (int links = 0; links < 40; ++links) {
    if (::stat(path.c_str(), &status) == 0)
      return identityOf(status);
    char target[PATH_MAX];
    const ssize_t length = errno == ENOENT ? ::readlink(path.c_str(), target, sizeof target - 1) : -1;
    if (length <= 0)
      break;
    // A relative link names a file beside the link.
    const size_t slash = path.rfind('/');
    const std::string folder = target[0] == '/' || slash == std::string::npos ? "" : path.substr(0, slash + 1);
    path = folder + std::string(target, size_t(length));
  }
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  if (::stat(folder.c_str(), &status) != 0)
    return {};
  return identityOf(status, slash == std::string::npos ? path : path.substr(slash + 1));
}

aFileIdentity identityOfStream(int descriptor) {
  struct stat status;
  return ::fstat(descriptor, &status) == 0 ? identityOf(status) : aFileIdentity();
}

// The real folder a file named Path is in (or would be made in); empty
// when it cannot be told.
std::string realFolderOf(const std::string &path) {
  char real[PATH_MAX];
  if (::realpath(path.c_str(), real) == nullptr) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    return ::realpath(folder.c_str(), real) == nullptr ? std::string() : std::string(real);
  }
  std::string file(real);
  return file.substr(0, std::max<size_t>(file.rfind('/'), 1));
}

// True when the real path Inner is Folder or lies below it.
bool liesIn(const std::string &inner, const std::string &folder) {
  return inner.compare(0, folder.size(), folder) == 0 && (inner.size() == folder.size() || inner[folder.size()] == '/');
}

// An output or a log in the "-dir" folder would be a file that an open
// request may choose as its set-up file (the default one too, chosen with
// no "-setup" given): refused before either is made (46810). With no
// "-dir", the set-up files are found in the engine's folder: a set-up
// file's name there (".chn") is refused. Nor may either be made in the data
// folder of the engine's root (in production, "../../data" from the
// engine's folder), whose language and voice files channels read (46812).
bool writesFilesChannelsRead(aServer &server, const anEngineOptions &options) {
  const std::string given = options.setupDirectory.value().text(), folder = given.empty() ? "." : given;
  char real[PATH_MAX], data[PATH_MAX];
  const bool hasFolder = ::realpath(folder.c_str(), real) != nullptr;
  const bool hasData = options.production.value() && ::realpath("../../data", data) != nullptr;
  const std::pair<const char *, std::string> written[] = {{"-output", options.outputFile.value().text()},
                                                         {"-log", options.logFile.value().text()}};
  for (const auto &[option, path] : written) {
    if (path.empty() || path == "stdout" || path == "stderr")
      continue;
    const std::string in = realFolderOf(path);
    const bool setupName = path.size() > 4 && path.compare(path.size() - 4, 4, ".chn") == 0;
    if (hasFolder && in == real && (!given.empty() || setupName)) {
      server.report(aMessage(46810, errorSeverity,
                             "tts_main failed : %(1) %(2) is in the set-up folder %(3), whose files channels read",
                             TTS_HERE, option, path, folder));
      return true;
    }
    if (hasData && !in.empty() && liesIn(in, data)) {
      server.report(aMessage(46812, errorSeverity,
                             "tts_main failed : %(1) %(2) is in the data folder %(3), whose files channels read",
                             TTS_HERE, option, path, std::string(data)));
      return true;
    }
  }
  return false;
}

// The programs that run this engine: its own, and the launcher that started
// it (bin/tts names itself in QVOX_LAUNCHER; an engine started without one
// takes its root's bin/tts, "../../bin/tts" from its own folder). An output
// or a log that is one of them would overwrite a program with packets:
// refused before either is made (46813, 46814).
bool writesItsPrograms(aServer &server, const anEngineOptions &options) {
  const char *launcher = std::getenv("QVOX_LAUNCHER");
  const aFileIdentity program = identityOfPath("/proc/self/exe"),
                      starter = identityOfPath(launcher != nullptr && *launcher != '\0' ? launcher : "../../bin/tts");
  const std::pair<const char *, std::string> written[] = {{"-output", options.outputFile.value().text()},
                                                         {"-log", options.logFile.value().text()}};
  for (const auto &[option, path] : written) {
    if (path.empty() || path == "stdout" || path == "stderr")
      continue;
    const aFileIdentity file = identityOfPath(path);
    if (file == program) {
      server.report(aMessage(46813, errorSeverity, "tts_main failed : %(1) %(2) is the engine's own program", TTS_HERE,
                             option, path));
      return true;
    }
    if (file == starter) {
      server.report(aMessage(46814, errorSeverity, "tts_main failed : %(1) %(2) is the launcher that runs the engine",
                             TTS_HERE, option, path));
      return true;
    }
  }
  return false;
}

// An input, output or log file named twice (by the option or through the
// standard streams) would be emptied or overwritten when the output or the
// log is made: refused before either is, and so is an output or a log that
// is the "-setup" file (as the server will name it: in "-dir" when
// relative). Files only read may be one. The first such pair is reported.
bool namesOneFileTwice(aServer &server, const anEngineOptions &options) {
  struct aStream {
    const char *name;
    std::string path; // empty: a standard stream
    aFileIdentity identity;
    bool written = false;
  };
  const std::string input = options.inputFile.value().text(), output = options.outputFile.value().text(),
                    log = options.logFile.value().text(), folder = options.setupDirectory.value().text();
  std::string setup = options.setupFile.value().text();
  if (!setup.empty() && setup[0] != '/' && !folder.empty())
    setup = folder + "/" + setup;
  aStream streams[4];
  if (input.empty() || input == "stdin")
    streams[0] = {"the standard input", "", identityOfStream(0)};
  else
    streams[0] = {"-file", input, identityOfPath(input)};
  if (output.empty() || output == "stdout")
    streams[1] = {"the standard output", "", identityOfStream(1), true};
  else if (output != "stderr")
    streams[1] = {"-output", output, identityOfPath(output), true};
  if (!log.empty())
    streams[2] = {"-log", log, identityOfPath(log), true};
  if (!setup.empty())
    streams[3] = {"-setup", setup, identityOfPath(setup)};
  for (int first = 0; first < 4; ++first)
    for (int second = first + 1; second < 4; ++second) {
      const aStream &a = streams[first], &b = streams[second];
      if ((a.path.empty() && b.path.empty()) || !(a.written || b.written) || !(a.identity == b.identity))
        continue;
      server.report(aMessage(46807, errorSeverity, "tts_main failed : %(1) and %(2) name the same file %(3)",
                             TTS_HERE, a.name, b.name, b.path.empty() ? a.path : b.path));
      return true;
    }
  return false;
}

// The packet input stream; null for the standard input.
FILE *openInput(aServer &server, const std::string &path, bool &startAllowed) {
  if (path.empty() || path == "stdin")
    return nullptr;
  // Opened once: a named pipe opened, closed and opened again would lose
  // what its writer sends in between.
  int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    server.report(aMessage(46802, errorSeverity, "*** Command Line Error:  specified input file not found", TTS_HERE));
    startAllowed = false;
    return nullptr;
  }
  // The packet input is no module's output file.
  NoteFileTheEngineReads(descriptor);
  FILE *input = ::fdopen(descriptor, "r");
  if (input == nullptr) {
    ::close(descriptor);
    server.report(aMessage(46803, errorSeverity,
                           "tts_main failed : Could not open input file %(1).  Using stdin instead", TTS_HERE, path));
  }
  return input;
}

// The packet output stream; null for the standard output. An output file
// that cannot be made stops the start: packets meant for a file must not
// go to the standard output, nor a client be told all went well. With a
// log, standard error is the log.
FILE *openOutput(aServer &server, const std::string &path, bool logged, bool &startAllowed) {
  // A standard stream the engine was started without is /dev/null now:
  // packets sent there would be lost while the run looked well.
  const bool toOutput = path.empty() || path == "stdout";
  if (toOutput ? StandardDescriptorWasClosed(1) : path == "stderr" && !logged && StandardDescriptorWasClosed(2)) {
    server.report(aMessage(46808, errorSeverity, "tts_main failed : Could not write output to %(1): it is closed",
                           TTS_HERE, toOutput ? "the standard output" : "the standard error"));
    startAllowed = false;
    return nullptr;
  }
  if (toOutput)
    return nullptr;
  if (path == "stderr")
    return stderr;
  FILE *output = std::fopen(path.c_str(), "wbe");
  // The packet stream is no module's output file.
  if (output != nullptr)
    NoteFileTheEngineWrites(::fileno(output));
  if (output == nullptr) {
    // The reason tells a bad name from a lack of descriptors or memory.
    const int reason = errno;
    server.report(aMessage(46804, errorSeverity, "tts_main failed : Could not create output file %(1): %(2)", TTS_HERE,
                           path, SystemErrorText(reason)));
    startAllowed = false;
  }
  return output;
}

void closeStream(FILE *stream) {
  if (stream != nullptr && stream != stdin && stream != stdout && stream != stderr)
    std::fclose(stream);
}

} // namespace

namespace {

// The run itself: its exit code once the server and its messages are gone.
int runEngine(int argumentCount, const char *const *argumentVector, aLogFile &log) {
  anEngineOptions options;
  aServer server;
  aProgramArgumentsProcessor processor("TTS main module", options.table);
  processor.processProgramArguments(static_cast<uint32_t>(argumentCount), argumentVector, nullptr, nullptr,
                                    server.messageHandler());
  bool startAllowed = server.messageHandler().maximumSeverity() <= warningSeverity;
  // Checked before the log or the output is made: neither may empty the
  // other or the input.
  const bool namedTwice = namesOneFileTwice(server, options) || writesItsPrograms(server, options) ||
                          writesFilesChannelsRead(server, options);
  startAllowed = startAllowed && !namedTwice;

  // The log is made first, so a log that cannot be made leaves standard
  // error as it was (to say so).
  const std::string logFile = options.logFile.value().text();
  if (!logFile.empty() && !namedTwice && !log.open(logFile)) {
    const int reason = errno;
    server.report(aMessage(46806, errorSeverity, "tts_main failed : Could not create log file %(1): %(2)", TTS_HERE,
                           logFile, SystemErrorText(reason)));
    startAllowed = false;
  }
  server.setMessageStream(&std::cerr);

  if (options.version.value())
    server.report(aMessage(46801, informationSeverity, engineBuildBanner, TTS_HERE));
  FILE *input = openInput(server, options.inputFile.value().text(), startAllowed);
  if (options.help.value()) {
    server.report(aMessage(46805, usageSeverity, engineUsageText, TTS_HERE));
    startAllowed = false;
  }
  // A run that will not start leaves an existing output file as it was.
  FILE *output = startAllowed ? openOutput(server, options.outputFile.value().text(), !logFile.empty(), startAllowed) : nullptr;
  server.setProductionFlag(options.production.value());

  if (!startAllowed) {
    closeStream(input);
    closeStream(output);
    return 1;
  }
  std::vector<std::string> written;
  const std::string outputFile = options.outputFile.value().text();
  written.push_back(outputFile.empty() || outputFile == "stdout" ? "/dev/stdout"
                    : outputFile == "stderr"                     ? "/dev/stderr"
                                                                 : outputFile);
  if (!logFile.empty())
    written.push_back(logFile);
  server.setWrittenFiles(std::move(written));
  try {
    server.start(input, output, options.setupDirectory.value().text(), options.setupFile.value().text());
    // The pipe closes the streams it was given.
    if (server.pipe() == nullptr) {
      closeStream(input);
      closeStream(output);
    }
    // Channels close while the pipe can still write what they leave.
    server.shutDown();
  } catch (const std::bad_alloc &) {
    // Not left to end the engine by SIGABRT.
    server.outOfMemory();
  }
  return server.exitStatus();
}

} // namespace

int tts_main(int argumentCount, const char *const *argumentVector) {
  aLogFile log;
  const int status = runEngine(argumentCount, argumentVector, log);
  // The server has written its last messages: a log that lost any of them
  // fails the run.
  return log.close() || status != 0 ? status : 1;
}
