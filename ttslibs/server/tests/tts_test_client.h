#pragma once
// A client of the engine for process-level tests: builds the packages a
// client sends, runs the tts executable on pipes, and decodes what comes
// back on its standard output.
//
//   aTTSProcess engine({"-log", path});
//   engine.send(CommandStringPackage(0, "CHANNELS"));
//   engine.send(CommandPackage(0, exitCommandId));
//   aTTSRunResult result = engine.finish();
//   auto replies = DecodePackages(result.output);

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <sstream>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "chanpack/channel_open_packet.h"
#include "cppbase/message_list.h"
#include "chanpack/package.h"
#include "chanpack/package_layout.h"

extern char **environ;

#ifndef TTS_EXE
#error "TTS_EXE must name the tts executable"
#endif

// ---------------------------------------------------------------------------
// Building client packages

using aPackageBytes = std::vector<uint8_t>;

inline void PutU16(uint8_t *at, uint16_t value) { std::memcpy(at, &value, 2); }
inline void PutU32(uint8_t *at, uint32_t value) { std::memcpy(at, &value, 4); }
inline uint16_t GetU16(const uint8_t *at) {
  uint16_t value;
  std::memcpy(&value, at, 2);
  return value;
}
inline uint32_t GetU32(const uint8_t *at) {
  uint32_t value;
  std::memcpy(&value, at, 4);
  return value;
}

// One package in the machine's own order, or byte-reversed (big-endian on
// this little-endian machine) when asked.
inline aPackageBytes EncodePackage(uint16_t type, uint16_t channelId, uint16_t packetId, std::vector<uint8_t> body,
                                   const std::string &data, bool otherByteOrder = false) {
  aPackageHeader header;
  header.channelId = channelId;
  header.packetId = packetId;
  header.type = type;
  body.resize(packageBodySize(type));
  if (otherByteOrder) {
    swapPackageBody(type, body.data());
    swapPackageHeader(header);
  }
  aPackageBytes bytes(packageHeaderSize + body.size() + data.size());
  std::memcpy(bytes.data(), &header, packageHeaderSize);
  std::copy(body.begin(), body.end(), bytes.begin() + packageHeaderSize);
  std::copy(data.begin(), data.end(), bytes.begin() + packageHeaderSize + body.size());
  return bytes;
}

// Numeric command ids a client sends.
constexpr uint16_t closeCommandId = 2, pauseCommandId = 3, resumeCommandId = 4, discardSpeechCommandId = 5,
                   exitCommandId = 13;

inline aPackageBytes CommandPackage(uint16_t channelId, uint16_t commandId, uint16_t packetId = 1,
                                    bool otherByteOrder = false) {
  std::vector<uint8_t> body(4);
  PutU16(body.data(), commandId);
  return EncodePackage(channelCommandPacketType, channelId, packetId, body, std::string(), otherByteOrder);
}

inline aPackageBytes CommandStringPackage(uint16_t channelId, const std::string &line, uint16_t packetId = 1,
                                          bool otherByteOrder = false) {
  std::vector<uint8_t> body(4);
  PutU32(body.data(), static_cast<uint32_t>(line.size()));
  return EncodePackage(channelCommandStringPacketType, channelId, packetId, body, line, otherByteOrder);
}

inline aPackageBytes OpenRequestPackage(const aChannelOpenPacket &request, bool otherByteOrder = false) {
  std::vector<uint8_t> body(aChannelOpenPacket::fixedPartSize);
  request.storeFixedPart(body.data());
  return EncodePackage(channelOpenPacketType, request.getChannelId(), request.getPacketId(), body,
                       request.fileName().text(), otherByteOrder);
}

inline aPackageBytes OpenPackage(uint16_t packetId, const std::string &setupFile, uint8_t threadingModel = 1,
                                 bool otherByteOrder = false) {
  return OpenRequestPackage(aChannelOpenPacket(0, 0, packetId, 4, defaultAudioFormat, threadingModel, 2, 1,
                                               aSpeakerParameterBlock(), setupFile.c_str()),
                            otherByteOrder);
}

inline aPackageBytes TextPackage(uint16_t channelId, const std::string &text, uint16_t packetId = 1) {
  std::vector<uint8_t> body(12);
  PutU16(body.data(), 2);
  PutU32(body.data() + 8, static_cast<uint32_t>(text.size()));
  return EncodePackage(channelTextPacketType, channelId, packetId, body, text);
}

inline aPackageBytes GetValuePackage(uint16_t channelId, uint16_t packetId, const std::string &name) {
  std::vector<uint8_t> body(64);
  std::memcpy(body.data(), name.data(), std::min<size_t>(name.size(), 63));
  return EncodePackage(channelGetValuePacketType, channelId, packetId, body, std::string());
}

inline aPackageBytes SetValuePackage(uint16_t channelId, uint16_t packetId, const std::string &name,
                                     const std::string &value) {
  std::vector<uint8_t> body(68);
  std::memcpy(body.data(), name.data(), std::min<size_t>(name.size(), 63));
  PutU32(body.data() + 64, static_cast<uint32_t>(value.size()));
  return EncodePackage(channelSetValuePacketType, channelId, packetId, body, value);
}

// A transcription in a character encoding (1 one-byte symbols, 3 Worldbet)
// with the marks of the mask, of an 8-bit text.
inline aPackageBytes GetTranscriptionPackage(uint16_t channelId, uint16_t packetId, const std::string &text,
                                             uint16_t characterEncoding, uint32_t transcribeMask) {
  std::vector<uint8_t> body(12);
  PutU16(body.data(), characterEncoding);
  PutU16(body.data() + 2, 2);
  PutU32(body.data() + 4, transcribeMask);
  PutU32(body.data() + 8, static_cast<uint32_t>(text.size()));
  return EncodePackage(channelGetTranscriptionPacketType, channelId, packetId, body, text);
}

// One-byte symbols (encoding 1), 8-bit text, no marks.
inline aPackageBytes GetTranscriptionPackage(uint16_t channelId, uint16_t packetId, const std::string &text) {
  return GetTranscriptionPackage(channelId, packetId, text, 1, 0);
}

inline aPackageBytes SpeakerParametersPackage(uint16_t channelId, uint16_t packetId, const aSpeakerParameterBlock &voice) {
  std::vector<uint8_t> body(sizeof voice);
  std::memcpy(body.data(), &voice, sizeof voice);
  return EncodePackage(speakerParametersPacketType, channelId, packetId, body, std::string());
}

// Appends the packages to the bytes (no copy of what is there already).
inline void Append(aPackageBytes &bytes, const aPackageBytes &more) { bytes.insert(bytes.end(), more.begin(), more.end()); }

inline aPackageBytes Concatenate(std::initializer_list<aPackageBytes> parts) {
  aPackageBytes all;
  for (const aPackageBytes &part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

// ---------------------------------------------------------------------------
// Decoding what the engine writes

struct aDecodedPackage {
  aPackageHeader header;
  std::vector<uint8_t> body;
  std::vector<uint8_t> data;

  uint16_t type() const { return header.type; }
  uint16_t referenceId() const { return packageReferenceId(header.type, body.data()); }
  uint16_t resultCode() const { return body.size() >= 4 ? GetU16(body.data() + 2) : 0; }
  // The open-notify packet's channel id.
  uint16_t openChannelId() const { return body.size() >= 6 ? GetU16(body.data() + 4) : 0; }
};

// The package at the reader's position; throws when it does not decode.
inline aDecodedPackage ReadDecodedPackage(aMemoryPackageReader &reader) {
  aTTSPackage package;
  package.readFrom(reader);
  aDecodedPackage decoded;
  decoded.header = package.header();
  decoded.body.assign(package.body(), package.body() + package.bodySize());
  if (package.dataLength() > 0)
    decoded.data.assign(package.data(), package.data() + package.dataLength());
  return decoded;
}

// Every whole package of the bytes; throws when they do not decode.
inline std::vector<aDecodedPackage> DecodePackages(const std::vector<uint8_t> &bytes) {
  std::vector<aDecodedPackage> packages;
  aMemoryPackageReader reader(bytes.data(), bytes.size());
  while (reader.position() < bytes.size())
    packages.push_back(ReadDecodedPackage(reader));
  return packages;
}

// The package that begins at byte At of the bytes; At moves past it.
inline aDecodedPackage DecodePackageAt(const std::vector<uint8_t> &bytes, size_t &At) {
  aMemoryPackageReader reader(bytes.data() + At, bytes.size() - At);
  aDecodedPackage decoded = ReadDecodedPackage(reader);
  At += reader.position();
  return decoded;
}

// How many whole packages the bytes begin with (native byte order), and
// how many bytes they take.
inline std::pair<size_t, size_t> WholePackages(const std::vector<uint8_t> &bytes) {
  size_t count = 0, at = 0;
  while (at + packageHeaderSize <= bytes.size()) {
    aPackageHeader header;
    std::memcpy(&header, bytes.data() + at, packageHeaderSize);
    uint32_t bodySize = packageBodySize(header.type);
    if (at + packageHeaderSize + bodySize > bytes.size())
      break;
    uint32_t dataSize = packageDataSize(header.type, bytes.data() + at + packageHeaderSize);
    if (at + packageHeaderSize + bodySize + dataSize > bytes.size())
      break;
    at += packageHeaderSize + bodySize + dataSize;
    ++count;
  }
  return {count, at};
}

inline size_t WholePackageCount(const std::vector<uint8_t> &bytes) { return WholePackages(bytes).first; }

// ---------------------------------------------------------------------------
// Running the engine

struct aTTSRunResult {
  int exitCode = -1;     // -1 when it did not exit normally
  bool timedOut = false; // killed by the harness after the time limit
  std::vector<uint8_t> output;
  std::string errors;    // standard error: the message stream
};

// Writes all the bytes to the descriptor; false once it takes no more.
inline bool WriteAll(int descriptor, const aPackageBytes &bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

// The sanitizers' shadow memory hides what the engine itself holds.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool engineMemoryIsMeasurable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool engineMemoryIsMeasurable = false;
#else
constexpr bool engineMemoryIsMeasurable = true;
#endif
#else
constexpr bool engineMemoryIsMeasurable = true;
#endif

// The engine's command line as posix_spawn takes it: the pointers name the
// words' own text, so it is neither copied nor moved.
class anEngineCommandLine {
public:
  explicit anEngineCommandLine(const std::vector<std::string> &arguments) : wordsField{TTS_EXE} {
    wordsField.insert(wordsField.end(), arguments.begin(), arguments.end());
    for (std::string &word : wordsField)
      pointersField.push_back(word.data());
    pointersField.push_back(nullptr);
  }
  anEngineCommandLine(const anEngineCommandLine &) = delete;
  anEngineCommandLine &operator=(const anEngineCommandLine &) = delete;
  char *const *argv() const { return pointersField.data(); }

private:
  std::vector<std::string> wordsField;
  std::vector<char *> pointersField;
};

// The tts executable on three pipes. Standard input stays open until
// closeInput() or finish().
class aTTSProcess {
public:
  explicit aTTSProcess(const std::vector<std::string> &arguments,
                       const std::map<std::string, std::string> &environment = {}) {
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    const anEngineCommandLine commandLine(arguments);
    std::vector<std::string> environmentTexts;
    for (char **entry = environ; *entry != nullptr; ++entry) {
      std::string text = *entry;
      std::string name = text.substr(0, text.find('='));
      if (environment.count(name) == 0)
        environmentTexts.push_back(text);
    }
    for (const auto &[name, value] : environment)
      environmentTexts.push_back(name + "=" + value);
    std::vector<char *> envp;
    for (std::string &text : environmentTexts)
      envp.push_back(text.data());
    envp.push_back(nullptr);
    int failed = posix_spawn(&processField, TTS_EXE, &actions, nullptr, commandLine.argv(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    inputField = in[1];
    outputField = out[0];
    errorsField = err[0];
    if (failed != 0)
      throw std::runtime_error("cannot start " TTS_EXE);
    std::signal(SIGPIPE, SIG_IGN);
  }

  ~aTTSProcess() {
    if (processField > 0 && !reapedField) {
      ::kill(processField, SIGKILL);
      int status;
      ::waitpid(processField, &status, 0);
    }
    for (int fd : {inputField, outputField, errorsField})
      if (fd >= 0)
        ::close(fd);
  }

  aTTSProcess(const aTTSProcess &) = delete;
  aTTSProcess &operator=(const aTTSProcess &) = delete;

  // Writes the bytes to the engine's standard input; false when it is closed.
  bool send(const aPackageBytes &bytes) { return WriteAll(inputField, bytes); }

  // Stops reading the engine's standard output: its writes then fail.
  void closeOutput() {
    if (outputField >= 0)
      ::close(outputField);
    outputField = -1;
  }

  void closeInput() {
    if (inputField >= 0)
      ::close(inputField);
    inputField = -1;
  }

  // Collects output until the standard error text from offset From on
  // contains the needle or the time runs out; true when it appeared.
  bool waitForErrorText(const std::string &needle, std::chrono::milliseconds limit = std::chrono::seconds(20),
                        size_t From = 0) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (resultField.errors.find(needle, From) == std::string::npos) {
      if (!collect(deadline))
        return resultField.errors.find(needle, From) != std::string::npos;
    }
    return true;
  }

  // The same, reading the standard error alone: the engine's output is
  // left unread, as a client that takes none leaves it.
  bool waitForErrorTextUnread(const std::string &needle, std::chrono::milliseconds limit, size_t From = 0) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (resultField.errors.find(needle, From) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (errorsField < 0 || left.count() <= 0)
        return false;
      pollfd entry{errorsField, POLLIN, 0};
      if (::poll(&entry, 1, static_cast<int>(left.count())) > 0)
        drain(entry, errorsField, [this](const char *bytes, size_t n) { resultField.errors.append(bytes, n); });
    }
    return true;
  }

  // Collects output until at least count whole packages have arrived.
  bool waitForPackages(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (wholePackageCount() < count) {
      if (!collect(deadline))
        return wholePackageCount() >= count;
    }
    return true;
  }

  // Collects everything until the engine exits, closing its input first
  // unless asked to leave it open; kills it after the limit.
  aTTSRunResult finish(bool closeInputFirst = true, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    if (closeInputFirst)
      closeInput();
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (collect(deadline)) {
    }
    return reap(outputField >= 0 || errorsField >= 0);
  }

  // Closes the input and collects the standard error alone until the
  // engine exits, its output left unread; kills it after the limit.
  aTTSRunResult finishUnread(std::chrono::milliseconds limit) {
    closeInput();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (errorsField < 0 || left.count() <= 0)
        break;
      pollfd entry{errorsField, POLLIN, 0};
      if (::poll(&entry, 1, static_cast<int>(left.count())) > 0)
        drain(entry, errorsField, [this](const char *bytes, size_t n) { resultField.errors.append(bytes, n); });
    }
    // Its standard error closes as it exits.
    return reap(errorsField >= 0);
  }

  // Kills the engine if it is still running after the limit, then waits for it.
  aTTSRunResult reap(bool stillRunning) {
    if (stillRunning) {
      resultField.timedOut = true;
      ::kill(processField, SIGKILL);
    }
    int status = 0;
    ::waitpid(processField, &status, 0);
    reapedField = true;
    resultField.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return resultField;
  }

  const aTTSRunResult &soFar() const { return resultField; }

  // Collects output for the time given, or until both pipes close.
  void collectFor(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (collect(deadline)) {
    }
  }

  // The whole packages collected so far, taken out (a package still
  // arriving stays): a long-running client need not keep all it heard.
  std::vector<uint8_t> takeWholePackages() {
    std::vector<uint8_t> &bytes = resultField.output;
    const size_t used = WholePackages(bytes).second;
    std::vector<uint8_t> taken(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(used));
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(used));
    return taken;
  }

  pid_t processId() const { return processField; }

  // A field of the running engine's /proc status in kB ("VmRSS", "VmHWM");
  // -1 when it cannot be read.
  long statusKilobytes(const std::string &field) const {
    std::ifstream status("/proc/" + std::to_string(processField) + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind(field + ":", 0) == 0)
        return std::stol(line.substr(field.size() + 1));
    return -1;
  }

private:
  size_t wholePackageCount() const { return WholePackageCount(resultField.output); }

  // One poll round over the two output pipes; false once both are closed
  // or the deadline passed.
  bool collect(std::chrono::steady_clock::time_point deadline) {
    if (outputField < 0 && errorsField < 0)
      return false;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      return false;
    pollfd entries[2] = {{outputField, POLLIN, 0}, {errorsField, POLLIN, 0}};
    int ready = ::poll(entries, 2, static_cast<int>(left.count()));
    if (ready < 0)
      return errno == EINTR;
    if (ready == 0)
      return false;
    drain(entries[0], outputField, [this](const char *bytes, size_t n) {
      resultField.output.insert(resultField.output.end(), bytes, bytes + n);
    });
    drain(entries[1], errorsField, [this](const char *bytes, size_t n) { resultField.errors.append(bytes, n); });
    return true;
  }

  template <class aSink> static void drain(const pollfd &entry, int &fd, aSink sink) {
    if (fd < 0 || entry.revents == 0)
      return;
    char buffer[65536];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      sink(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      ::close(fd);
      fd = -1;
    }
  }

  pid_t processField = -1;
  bool reapedField = false;
  int inputField = -1;
  int outputField = -1;
  int errorsField = -1;
  aTTSRunResult resultField;
};

// Runs the engine on the input bytes; with closeInput its input then ends,
// else it stays open until the engine exits by itself.
inline aTTSRunResult RunTTS(const std::vector<std::string> &arguments, const aPackageBytes &input = {},
                            const std::map<std::string, std::string> &environment = {}, bool closeInput = true) {
  aTTSProcess engine(arguments, environment);
  engine.send(input);
  return engine.finish(closeInput);
}

// A set-up folder of a test's own, holding x.chn (one source module);
// removed with everything in it at the end.
class aSetupFolder {
public:
  explicit aSetupFolder(const std::string &prefix) : pathField("/tmp/" + prefix + std::to_string(getpid())) {
    std::filesystem::create_directories(pathField);
    std::ofstream(pathField + "/x.chn") << "source source\n";
  }
  ~aSetupFolder() { std::filesystem::remove_all(pathField); }
  aSetupFolder(const aSetupFolder &) = delete;
  aSetupFolder &operator=(const aSetupFolder &) = delete;
  const std::string &path() const { return pathField; }

private:
  std::string pathField;
};

// What an open request for a set-up file that does not exist writes: the
// engine's word and its reason, as the message stream writes them.
inline std::string MissingSetupFileMessages(const std::string &name) {
  aMessageList list(true);
  std::ostringstream out;
  for (const aMessage &message :
       {aMessage(46507, errorSeverity, "aModuleSequence::loadChannelInitializationFile: %(1)", "", 0, name),
        aMessage(46519, errorSeverity, "The set-up file %(1) cannot be read: %(2)", "", 0, name, "it does not exist")})
    PrintMessageBanner(out, message, list.formatMessage(message, true));
  return out.str();
}

// Caps the engine's address space when the build lets it be measured;
// false when the cap could not be set.
inline bool CapEngineAddressSpace(const aTTSProcess &engine, rlim_t bytes) {
  if (!engineMemoryIsMeasurable)
    return true;
  const rlimit cap{bytes, bytes};
  return prlimit(engine.processId(), RLIMIT_AS, &cap, nullptr) == 0;
}

// How many times the text occurs.
inline size_t CountOccurrences(const std::string &text, const std::string &needle) {
  size_t count = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
    ++count;
  return count;
}

// The message stream with its wrapped lines made one: every run of white
// space one blank.
inline std::string OneLineMessages(const std::string &errors) {
  std::string all;
  for (const char character : errors)
    if (!std::isspace(static_cast<unsigned char>(character)) || (!all.empty() && all.back() != ' '))
      all += std::isspace(static_cast<unsigned char>(character)) ? ' ' : character;
  return all;
}

// How many messages of the number name what is given ("text 101": no digit
// may follow), their wrapped lines made one.
inline size_t MessagesNaming(const std::string &errors, const std::string &number, const std::string &what) {
  const std::string all = OneLineMessages(errors);
  size_t count = 0;
  const std::string banner = "[TTS" + number + "]";
  for (size_t at = all.find(banner); at != std::string::npos; at = all.find(banner, at + 1)) {
    const std::string message = all.substr(at, all.find("[TTS", at + 1) - at);
    for (size_t found = message.find(what); found != std::string::npos; found = message.find(what, found + 1))
      if (found + what.size() == message.size() ||
          !std::isdigit(static_cast<unsigned char>(message[found + what.size()]))) {
        ++count;
        break;
      }
  }
  return count;
}
