// A small client of the engine: turns texts into RIFF WAV files.
//
//     tts_speak TTS SETUP_DIR SETUP_FILE RATE OUT.wav TEXT [OUT2.wav TEXT ...]
//
// A TEXT is the text itself, "-" for the standard input or "@FILE" for the
// contents of FILE. For each file it runs the engine, sends it an open
// request and the text, reads the packages it sends back until the speech
// has ended, then sends the exit command; the samples of the wave packages
// go into the WAV file (wave_output.h). Each file's duration and the time
// taken are printed. Any failure is one line on standard error and status
// 1: an engine that ends before the end of speech, a text with no speech in
// it; a failure that stops the run adds a line naming the texts left
// unspoken. A WAV file that is a text of the run, the engine's program, a
// file the engine reads for the run or the WAV file of an earlier text is
// refused before anything is read, and so is one that cannot be written
// (run_files.h); a WAV file that is the standard output sends the client's
// own lines to standard error. Out of memory is one line, as any failure.
// scripts/speak.py does the same with the same command line
// and hands over to this one; it is native because the client's own
// start-up is paid on every text.
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "chanpack/channel_open_packet.h"
#include "chanpack/package_layout.h"
#include "cppbase/utf8_text.h"
#include "image_room.h"
#include "run_files.h"
#include "setup_voice.h"
#include "wave_output.h"
#ifdef TTS_LAUNCHER_ENGINE
#include "engine_words.h"
#endif

extern char** environ;

namespace {

using wave_output::aWaveFile;
using wave_output::Fail;
using wave_output::FailForMemory;
using wave_output::Put16;
using wave_output::Put32;
using wave_output::runState;

constexpr uint32_t Linear16 = 0x12100000;  // 16-bit linear samples; the rate is added
constexpr uint16_t ExitCommand = 13;
constexpr uint16_t EndOfSpeech = 4;

const char Usage[] =
    "usage: tts_speak TTS SETUP_DIR SETUP_FILE RATE OUT.wav TEXT [OUT2.wav TEXT ...]\n"
    "A TEXT is the text itself (UTF-8), \"-\" for the standard input or \"@FILE\" for the contents of FILE.\n"
    "An empty SETUP_DIR gives the engine no \"-dir\"; an empty SETUP_FILE lets the engine choose the\n"
    "default set-up file for American English, male, at RATE.\n";

void PutFloat(std::string& Out, float V) {
  uint32_t bits;
  std::memcpy(&bits, &V, 4);
  Put32(Out, bits);
}
uint16_t Get16(const unsigned char* P) { return uint16_t(P[0] | P[1] << 8); }
uint32_t Get32(const unsigned char* P) { return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24; }

std::string Header(uint16_t Kind, uint16_t Channel, uint16_t Id) {
  std::string out;
  Put32(out, packageMagicNumber);
  Put16(out, Channel);
  Put16(out, 0);
  Put16(out, Id);
  Put16(out, Kind);
  return out;
}

// Command-line text is UTF-8; the engine reads 8-bit text as Latin-1. A
// set-up file's name must come through unchanged.
std::string Latin1Name(const char* Name) {
  std::string out;
  if (!Utf8ToLatin1Exactly(Name, out)) Fail(std::string("the set-up file name is not Latin-1: ") + Name);
  return out;
}

// A WAV file goes to the standard error (named so, or the file the standard
// output and error are both sent to, `> f.wav 2>&1`): then neither the
// client's notes nor the engine's messages are written there, only a
// failure's line.
bool ErrorIsAnOutput = false;

// UTF-8 text made into the engine's Latin-1 as it comes: typographic
// characters (curly quotes, dashes, the euro sign ...) take their plain
// Latin-1 spelling; what has none is left out, with a note. A text is
// refused as soon as it passes the engine's limit, so that what is held
// stays bounded whatever the input.
class aLatin1Text {
 public:
  void add(const char* Bytes, size_t Count) {
    pending.append(Bytes, Count);
    take(WholeCharacters());
  }
  std::string finish() {
    take(pending.size());
    if (dropped != 0 && !ErrorIsAnOutput)
      std::fprintf(stderr, "characters with no Latin-1 form left out of the text: %zu\n", dropped);
    return std::move(text);
  }

 private:
  // The length of pending up to a character its end may still be cut
  // from, or a micro sign or mu whose reading the letters after it decide.
  size_t WholeCharacters() const {
    size_t whole = pending.size();
    for (size_t back = 1; back <= 4 && back <= pending.size(); ++back) {
      const auto byte = static_cast<unsigned char>(pending[pending.size() - back]);
      if ((byte & 0xC0) == 0x80) continue;
      const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
      whole = length > back ? pending.size() - back : pending.size();
      break;
    }
    const std::string_view last = std::string_view(pending).substr(0, whole);
    size_t letters = 0;
    while (letters < last.size() && letters <= microLettersDecide && IsAsciiLetter(last[last.size() - 1 - letters]))
      ++letters;
    const std::string_view before = last.substr(0, last.size() - letters);
    return letters <= microLettersDecide && (before.ends_with("\xC2\xB5") || before.ends_with("\xCE\xBC"))
               ? before.size() - 2
               : whole;
  }
  void take(size_t Count) {
    const std::string piece = pending.substr(0, Count);
    pending.erase(0, Count);
    if (!IsUtf8(piece)) Fail("the text is not UTF-8");
    text += Utf8ToLatin1(piece, dropped);
    if (text.size() > maximumTextDataLength)
      Fail("the text is longer than " + std::to_string(maximumTextDataLength) + " bytes");
  }
  std::string text, pending;
  size_t dropped = 0;
};

// The Latin-1 text of a TEXT argument: the argument itself, the standard
// input ("-") or a file ("@FILE").
std::string TextOf(const char* Argument) {
  aLatin1Text text;
  if (std::strcmp(Argument, "-") != 0 && Argument[0] != '@') {
    text.add(Argument, std::strlen(Argument));
    return text.finish();
  }
  const bool standardInput = Argument[0] == '-';
  const std::string name = standardInput ? "the standard input" : Argument + 1;
  const int fd = standardInput ? 0 : ::open(Argument + 1, O_RDONLY | O_CLOEXEC);
  char buffer[1 << 16];
  ssize_t n = fd < 0 ? -1 : 0;
  while (fd >= 0 && ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)))
    if (n > 0) text.add(buffer, size_t(n));
  if (n < 0) Fail("cannot read " + name + ": " + std::strerror(errno));
  if (!standardInput) ::close(fd);
  return text.finish();
}

std::string OpenPackage(const std::string& SetupFile, uint32_t Rate, const setup_voice::aVoiceLines& Voice) {
  std::string out = Header(channelOpenPacketType, 0, 1);
  Put32(out, Linear16 + Rate);
  for (float v : {Voice.topLine, Voice.referenceLine, Voice.baseLine, 0.0f, 1.0f, 1.0f, 1.0f}) PutFloat(out, v);
  Put16(out, Voice.genderCode);
  Put16(out, 0);
  Put16(out, 4);
  out += char(1);
  out += char(2);
  Put32(out, 1);
  Put32(out, uint32_t(SetupFile.size()));
  return out + SetupFile;
}

std::string TextPackage(const std::string& Text) {
  // The open request is answered with channel 1, the first of a fresh engine.
  std::string out = Header(channelTextPacketType, 1, 2);
  Put16(out, 2);
  Put16(out, 0);
  Put32(out, 0);
  Put32(out, uint32_t(Text.size()));
  return out + Text;
}

std::string ExitPackage() {
  std::string out = Header(channelCommandPacketType, 0, 100);
  Put16(out, ExitCommand);
  Put16(out, 0);
  return out;
}

bool WriteAll(int Fd, const std::string& Bytes) {
  for (size_t done = 0; done < Bytes.size();) {
    const ssize_t n = ::write(Fd, Bytes.data() + done, Bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

class aReader {
 public:
  explicit aReader(int Fd) : fd(Fd) {}
  // Count bytes into Out; false at the stream's end before them.
  bool read(size_t Count, std::vector<unsigned char>& Out) {
    Out.clear();
    while (Out.size() < Count) {
      if (at == filled && !fill()) return false;
      const size_t take = std::min(Count - Out.size(), filled - at);
      Out.insert(Out.end(), buffer + at, buffer + at + take);
      at += take;
    }
    return true;
  }
  void drain() {
    while (fill()) at = filled;
  }

 private:
  bool fill() {
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      at = 0;
      filled = n > 0 ? size_t(n) : 0;
      return n > 0;
    }
  }
  int fd;
  unsigned char buffer[1 << 16];
  size_t at = 0, filled = 0;
};

// The engine the launcher Tts runs when Tts is the launcher beside this
// client (built for the same layout): run directly, it spares a program
// start per text. Empty otherwise (a program found on PATH included).
std::string EngineBehind(const char* Tts) {
#ifdef TTS_LAUNCHER_ENGINE
  // The same file as the tts beside this program (a link to it too).
  char self[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (std::strchr(Tts, '/') == nullptr || length <= 0) return {};
  self[length] = '\0';
  *std::strrchr(self, '/') = '\0';
  const std::string folder(self);
  struct stat given, beside;
  if (::stat(Tts, &given) != 0 || ::stat((folder + "/tts").c_str(), &beside) != 0 || given.st_dev != beside.st_dev ||
      given.st_ino != beside.st_ino)
    return {};
  std::string engine = folder + "/" TTS_LAUNCHER_ENGINE;
  return ::access(engine.c_str(), X_OK) == 0 ? engine : std::string();
#else
  (void)Tts;
  return {};
#endif
}

// How the engine ended, for a message.
std::string EndOf(int Status) {
  if (WIFSIGNALED(Status)) return "killed by signal " + std::to_string(WTERMSIG(Status));
  return "exit status " + std::to_string(WEXITSTATUS(Status));
}

// A failure while the text for the WAV file Path is spoken.
[[noreturn]] void FailSpeaking(const char* Path, const std::string& Why) { Fail(std::string(Path) + ": " + Why); }

// Speaks one text on a channel of its own into the WAV file Path, opened as
// Out once the engine runs (so that the engine's pipes are made with no
// descriptor of the file's open: the client needs no more than the file,
// its folder and two pipes); Engine, when not empty, is run in place of the
// launcher Tts. Fails unless the speech ended, the line naming Path.
void Speak(const char* Tts, const std::string& Engine, const char* SetupDir, const std::string& SetupFile,
           const setup_voice::aVoiceLines& Voice, uint32_t Rate, const std::string& Text, const char* Path,
           std::optional<aWaveFile>& Out) {
  std::vector<std::string> words{Engine.empty() ? Tts : Engine};
  if (*SetupDir != '\0') {
    words.emplace_back("-dir");
    std::error_code failed;  // a relative folder in a working folder that is gone
    const std::filesystem::path folder = std::filesystem::absolute(SetupDir, failed);
    if (failed) FailSpeaking(Path, std::string("cannot find the set-up folder ") + SetupDir + ": " + failed.message());
    words.push_back(folder.lexically_normal().string());
  }
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // The words the engine's command line allocated, freed once it is spawned.
  std::vector<char*> made{nullptr};
#ifdef TTS_LAUNCHER_ENGINE
  std::vector<char*> launched;
  if (!Engine.empty()) {
    const int given = int(argv.size()) - 2;
    launched.resize(engine_words::EngineWordsRoom(given));
    made.resize(launched.size());
    char** first = engine_words::EngineWords(argv[0], given, argv.data() + 1, launched.data(), made.data());
    argv.assign(first, std::find(first, launched.data() + launched.size(), nullptr) + 1);
  }
#endif
  // An engine that cannot be mapped would be killed by SIGSEGV inside exec.
  unsigned long long need = 0, limit = 0;
  if (std::strchr(argv[0], '/') != nullptr && !image_room::Fits(argv[0], need, limit)) FailForMemory();
  int in[2] = {-1, -1}, out[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
    const int reason = errno;
    for (int fd : in)
      if (fd >= 0) ::close(fd);
    FailSpeaking(Path, std::string("cannot make pipes: ") + std::strerror(reason));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  if (ErrorIsAnOutput) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The engine gets the standard streams alone: a descriptor the client
  // was given (a pipe's write end, a user's file) is not held open by it.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = 0;
  int spawned = 0;
  {
    // Known to the run state as soon as it runs, so that a signal ends it
    // too; it starts with the signals the client had held before.
    wave_output::anInterruptsHeld quiet;
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, &quiet.held());
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    spawned = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (spawned == 0) runState.engine = pid;
  }
  posix_spawn_file_actions_destroy(&actions);
  for (char** word = made.data(); *word != nullptr; ++word) free(*word);
  if (spawned != 0) FailSpeaking(Path, std::string("cannot run ") + Tts + ": " + std::strerror(spawned));
  ::close(in[0]);
  ::close(out[1]);
  Out.emplace(Path, Rate);
  wave_output::StopAt("opened");
  // The text goes once the channel is open: a refused OPEN is its one
  // message, no text dropped after it.
  WriteAll(in[1], OpenPackage(SetupFile, Rate, Voice));
  aReader reader(out[0]);
  std::vector<unsigned char> header, body, data;
  int opened = -1;  // unknown, yes, no
  bool ended = false;
  while (opened != 0 && !ended && reader.read(12, header)) {
    const uint16_t kind = Get16(header.data() + 10);
    const uint32_t bodySize = packageBodySize(kind);
    if (Get32(header.data()) != packageMagicNumber || bodySize == 0)
      FailSpeaking(Path, "unreadable reply of type " + std::to_string(kind));
    if (!reader.read(bodySize, body)) break;
    const uint32_t length = packageDataSize(kind, body.data());
    if (length > packageDataLimit(kind))
      FailSpeaking(Path, "a reply of type " + std::to_string(kind) + " too long to read");
    if (!reader.read(length, data)) break;
    if (kind == channelOpenNotifyPacketType) {
      opened = Get16(body.data() + 2) == 0 ? 1 : 0;
      if (opened == 1) WriteAll(in[1], TextPackage(Text));
    } else if (kind == waveSyntPacketType) {
      if (!data.empty() && Get32(body.data() + 4) != Linear16 + Rate)
        FailSpeaking(Path, "wave packets in another format than 16-bit linear at " + std::to_string(Rate) + " Hz");
      Out->append(data.data(), data.size());
      ended = (Get16(body.data() + 8) & EndOfSpeech) != 0;
    }
  }
  WriteAll(in[1], ExitPackage());  // fails harmlessly when the engine has ended
  ::close(in[1]);
  reader.drain();
  ::close(out[0]);
  // Its end waited for, then reaped with the signals held: a signal's
  // handler never stops a process id that is no longer the engine's.
  siginfo_t end{};
  while (::waitid(P_PID, id_t(pid), &end, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
  int status = 0;
  {
    wave_output::anInterruptsHeld quiet;
    ::waitpid(pid, &status, 0);
    runState.engine = 0;
  }
  if (opened == 0) FailSpeaking(Path, "the channel did not open");
  if (!ended) FailSpeaking(Path, "the engine ended before the end of speech (" + EndOf(status) + ")");
}

// The line that names the texts a failure leaves unspoken, those of the
// WAV files from the index First on but Skip (the one it names); empty
// when there are none.
std::string Unspoken(int Count, char** Words, int First, int Skip = 0) {
  std::string names;
  int unspoken = 0;
  for (int i = First; i + 1 < Count; i += 2)
    if (i != Skip) names += std::string(unspoken++ == 0 ? "" : ", ") + Words[i];
  if (names.empty()) return names;
  const bool several = unspoken > 1;
  return (several ? "the texts for " : "the text for ") + names + (several ? " were not spoken" : " was not spoken");
}

// A standard descriptor the client was started without is opened on
// /dev/null before anything else is opened: a file or a pipe of its own
// that took its number would get the lines meant for the closed stream (or
// the engine's input, its output). False when one could not be opened.
bool StandardDescriptorsOpen() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened != fd) return false;  // the lower ones are open: it takes fd when it opens
  }
  return true;
}
// White space alone.
bool IsBlank(const std::string& Text) { return Text.find_first_not_of(" \t\n\v\f\r") == std::string::npos; }

// The set-up file the engine chooses for an open request naming none.
std::string DefaultSetupName(uint32_t Rate) {
  aString name;
  return aChannelOpenPacket::buildDefaultInitFileName(name, "", 4, 2, Rate, 2) ? name.text() : std::string();
}

int Run(int argc, char** argv);

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    FailForMemory();
  } catch (const std::exception& error) {
    Fail(error.what());
  }
}

namespace {

int Run(int argc, char** argv) {
  if (!StandardDescriptorsOpen()) {
    std::fprintf(stderr, "cannot open /dev/null: %s\n", std::strerror(errno));
    return 1;
  }
  if (argc < 7 || (argc - 5) % 2 != 0) {
    std::fputs(Usage, stderr);
    return 1;
  }
  // A WAV file sent to a standard stream must be all it carries: the report
  // lines and a failure's lines go to the other one, or nowhere when both
  // are its file.
  bool toOutput = false;
  for (int i = 5; i + 1 < argc; i += 2) {
    toOutput = toOutput || run_files::IsStandardStream(argv[i], 1);
    ErrorIsAnOutput = ErrorIsAnOutput || run_files::IsStandardStream(argv[i], 2);
  }
  FILE* report = !toOutput ? stdout : ErrorIsAnOutput ? nullptr : stderr;
  runState.failures = !ErrorIsAnOutput ? stderr : toOutput ? nullptr : stdout;
  const std::string_view digits(argv[4]);
  // Digits only: no sign, no blanks (a value past the range saturates).
  const long rate =
      digits.find_first_not_of("0123456789") == std::string_view::npos ? std::strtol(argv[4], nullptr, 10) : 0;
  if (rate <= 0 || rate > 0xFFFFF) Fail(std::string("not a rate: ") + argv[4]);
  ::signal(SIGPIPE, SIG_IGN);  // an engine that has ended is seen at the read
  wave_output::CatchInterrupts();
  const std::string setupFile = Latin1Name(argv[3]);
  const std::string defaultSetup = DefaultSetupName(uint32_t(rate));
  // A refusal names its WAV file; the line after it, the others.
  int refused = 0;
  std::string refusal = run_files::SameFileRefusal(argv[1], argc, argv, 5, refused);
  if (refusal.empty())
    refusal = run_files::ReadFileRefusal(argv[1], argv[2], argv[3], defaultSetup, argc, argv, 5, refused);
  for (int i = 5; refusal.empty() && i + 1 < argc; i += 2) refusal = run_files::OutputRefusal(argv[refused = i]);
  runState.unspoken = Unspoken(argc, argv, 5, refused);
  if (!refusal.empty()) Fail(refusal);
  // Every text is read before anything is spoken: a bad one stops the run
  // before any file is written, and every text is left unspoken.
  runState.unspoken = Unspoken(argc, argv, 5);
  std::vector<std::string> texts;
  for (int i = 6; i < argc; i += 2) texts.push_back(TextOf(argv[i]));
  const std::string engine = EngineBehind(argv[1]);
  // A woman's channel is opened with a woman's pitch lines.
  const setup_voice::aVoiceLines& voice =
      setup_voice::VoiceLinesOf(run_files::SetupPath(argv[1], argv[2], argv[3], defaultSetup));
  bool spoken = true;
  for (int i = 5; i + 1 < argc; i += 2) {
    runState.unspoken = Unspoken(argc, argv, i + 2);
    // A blank text has no speech: found before the engine is asked (which
    // would warn of it), its file not touched; the other files are still
    // made, and the status tells. A text of marks alone ("...", "_") is a
    // silent speech, written as a file of no samples.
    if (IsBlank(texts[size_t(i - 5) / 2])) {
      wave_output::SayFailure(std::string(argv[i]) + ": no speech in the text");
      spoken = false;
      continue;
    }
    const auto started = std::chrono::steady_clock::now();
    std::optional<aWaveFile> made;
    Speak(argv[1], engine, argv[2], setupFile, voice, uint32_t(rate), texts[size_t(i - 5) / 2], argv[i], made);
    aWaveFile& wave = *made;
    const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    wave.finish();
    // A report that cannot be written (a full disk, a reader gone) fails the
    // run as any other write does.
    if (report == nullptr) continue;
    std::fprintf(report, "%s: %.2f s of audio in %.2f s\n", wave_output::OneLine(argv[i]).c_str(),
                 double(wave.bytes()) / 2 / double(rate), taken);
    if (std::fflush(report) != 0 || std::ferror(report))
      Fail(std::string("cannot write the standard ") + (report == stdout ? "output: " : "error: ") +
           std::strerror(errno));
  }
  return spoken ? 0 : 1;
}

}  // namespace
