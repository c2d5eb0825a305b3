// Every reader of a data file, given what is not a regular file in the
// file's place: a pipe no one writes, a folder, a device, or a regular file
// that becomes a pipe as soon as its name is looked at. Each must refuse it
// with a numbered message at once; a reader that waited on the pipe would
// hold the whole engine. Each reader runs in a child process, so that one
// that waits fails the test, naming it, instead of hanging it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "cataie/inventory.h"
#include "reslpccs/inventory.h"
#include "common/phonemes/phoneme_definition_file.h"
#include "common/tree/tts_tree.h"
#include "common/treefile/tree_file.h"
#include "cppbase/data_file.h"
#include "cppbase/message_handler.h"
#include "cppbase/message_list.h"
#include "cppbase/paths.h"
#include "engfe/module/read_map.h"
#include "engfe/pronounce/american_dictionaries.h"
#include "engfe/pronounce/speakm_table.h"
#include "engfe/tagging/tagger_data.h"
#include "engfe/text/pars_file.h"
#include "fsm/cfsmrind.h"
#include "fsm/fsmlabels.h"
#include "fsm/fsmload.h"
#include "fslmlfe/abbreviations_table.h"
#include "getaie/index_table_resource.h"
#include "mldur/duration_information.h"
#include "oldmlfe/mlparts.h"
#include "oldmlfe/mlpunct.h"
#include "ovfsl/fsm_read.h"
#include "ovfsl/symbol_map.h"
#include "qinton/intonation_model.h"
#include "qinton/intonation_module.h"
#include "reslpccs/inventory.h"
#include "server/module.h"
#include "test_modules.h"

namespace {

// The file a reader is about to be given, as the last part of its path,
// and the pipe put in its place the first time its name is looked at by a
// stat. Set only in a reader's child process.
struct aNameSwap {
  std::string name;
  std::string pipe;
  bool done = false;
} theNameSwap;

void SwapOnFirstLook(const char *Path) {
  aNameSwap &swap = theNameSwap;
  if (swap.name.empty() || swap.done || Path == nullptr) return;
  const std::string_view path(Path);
  if (path != swap.name && !path.ends_with("/" + swap.name)) return;
  swap.done = true;
  if (::rename(swap.pipe.c_str(), Path) != 0) std::abort();
}

} // namespace

// A look at a name before the open is where a pipe can come in between:
// these stand in for the C library's, in the test program only.
extern "C" int stat(const char *Path, struct stat *Status) noexcept {
  const int result = ::fstatat(AT_FDCWD, Path, Status, 0);
  SwapOnFirstLook(Path);
  return result;
}
extern "C" int lstat(const char *Path, struct stat *Status) noexcept {
  const int result = ::fstatat(AT_FDCWD, Path, Status, AT_SYMLINK_NOFOLLOW);
  SwapOnFirstLook(Path);
  return result;
}

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class aQuietHandler : public aMessageHandler {
public:
  aMessageSeverity maximumSeverity() const override { return highest; }
  void handleMessage(const aMessage &Message) override { highest = std::max(highest, Message.severity()); }

private:
  aMessageSeverity highest = informationSeverity;
};

struct aReader {
  const char *name;
  std::function<void(const aString &Path)> read;
};

// Every reader of a data file the engine's modules have, and the siphon file
// a client names, each run on Path with what else it needs at its simplest.
const std::vector<aReader> &Readers() {
  static const std::vector<aReader> readers = {
      {"file size", [](const aString &P) { FileSize(P); }},
      {"whole data file", [](const aString &P) { ReadDataFile(P); }},
      {"symbol file",
       [](const aString &P) {
         aQuietHandler handler;
         anFSMSymbolMap map(P.text(), handler);
       }},
      {"machine file",
       [](const aString &P) {
         aQuietHandler handler;
         FSMRead(handler, P.text(), nullptr, nullptr, false, "reader");
       }},
      {"procedural machine",
       [](const aString &P) {
         FSMStatus status{};
         FSMLoad(P, &status);
       }},
      {"row-indexed machine",
       [](const aString &P) {
         FSMStatus status{};
         unsigned char rowIndexed = 0;
         FSMSuperLoad(P, 0, 0, &rowIndexed, &status);
       }},
      {"label file",
       [](const aString &P) {
         FSMStatus status{};
         FSMLabelSet *set = nullptr;
         uint32_t lines = 0;
         aMessageList messages;
         LoadLabelFiles(P, &set, "reader", &status, 0, &lines, messages);
       }},
      {"parts file",
       [](const aString &P) {
         FSMStatus status{};
         FSMLabelSet *set = nullptr;
         BuildLabelSet(&set, "reader", &status);
         aMessageList messages;
         ReadPartsFile(P, set, 0, messages);
       }},
      {"punctuation file",
       [](const aString &P) {
         mlpunct punctuation;
         aMessageList messages;
         punctuation.read(P, messages);
       }},
      {"abbreviations table",
       [](const aString &P) {
         aMessageList messages;
         anFSLMLFEAbbreviationsTable table(P, &messages, false);
       }},
      {"PARS file", [](const aString &P) { ReadPARSFile(P, false); }},
      {"mapped block",
       [](const aString &P) {
         char *address = nullptr;
         int32_t size = 0;
         if (read_map::MapFile(P, address, size)) read_map::UnmapFile(address, size);
       }},
      {"compacted disambiguation", [](const aString &P) { ReadCompactedDisambiguationFile(P); }},
      {"compacted n-grams", [](const aString &P) { ReadCompactedNGramFile(P); }},
      {"dictionary table", [](const aString &P) { ReadDictionaryTable(P.text()); }},
      {"rhyming dictionary", [](const aString &P) { ReadRhymingDictionary(P.text()); }},
      {"speak-m table", [](const aString &P) { ReadSpeakMFile(P.text()); }},
      {"intonation targets",
       [](const aString &P) {
         aTTSTree tree(10, nullptr, maleVoice);
         ReadTargetsFile(P, tree);
       }},
      {"contour points", [](const aString &P) { anIntonationModel::ReadContourPointFile(P); }},
      {"intonation dependencies", [](const aString &P) { anIntonationModel::ReadDependencyFile(P); }},
      {"duration tree",
       [](const aString &P) {
         anMLDurationInformation information;
         information.load(P);
       }},
      {"phoneme definitions",
       [](const aString &P) {
         aPhonemeDefinitionFileResult result;
         aMessageList messages;
         PDFLexer(P, false, false, result, messages);
       }},
      {"tree file",
       [](const aString &P) {
         aTTSTree tree(10, nullptr, maleVoice);
         ReadTTSTree(tree, P, false);
       }},
      {"voice inventory", [](const aString &P) { anAIEInventoryTable table(P); }},
      // Shared under a key of the file's identity: the name is looked at first.
      {"shared voice inventory",
       [](const aString &P) {
         aResLPCInventoryBinding binding;
         binding.bind(anInventoryFileNames(P, aString()));
       }},
      {"code book", [](const aString &P) { aCodeTable table(P); }},
      {"voice file check", [](const aString &P) { isReadableFile(P); }},
      {"residual code table", [](const aString &P) { aResLPCCodeTable table(P); }},
      {"unit index", [](const aString &P) { anIndexTablePair::create(anIndexTableFileNames(aString(), P)); }},
      {"siphon file",
       [](const aString &P) {
         aTestModuleRegistration modules;
         aMessageList list;
         aMessageList *listPointer = &list;
         anInternalModule module(&listPointer, "frontend", "testpass", "");
         // The channel's answer to a siphon the module refuses.
         if (!module.openSiphonFile(P.text()))
           anException(pathOpenError, aMessage(46108, fatalErrorSeverity, "siphon refused", TTS_HERE)).raise();
       }},
  };
  return readers;
}

enum aKind { pipeKind, folderKind, deviceKind, swappedKind };
const char *const kindNames[] = {"a pipe", "a folder", "a device", "a file that becomes a pipe"};

// What a reader's child process said.
struct anOutcome {
  bool finished = false; // within the time allowed
  std::string ending;    // "", or how the child ended without a word
  int number = 0;        // the message number it raised, 0 when none
  bool named = false;    // the message names the file
  bool swapped = false;  // the file became a pipe while it was read
};

struct aReport {
  int number;
  int named;
  int swapped;
};

// Far more than any reader takes, even under the sanitizers.
constexpr int waitMilliseconds = 5000;

anOutcome RunReader(const aReader &Reader, const std::string &Path, const std::string &Pipe, aKind Kind) {
  int channel[2];
  if (::pipe2(channel, O_CLOEXEC) != 0) return {false, "no pipe"};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
#ifndef TTS_SANITIZED
    // A reader that reads a device without end grows until it is stopped
    // (a sanitizer needs more address space than this for itself).
    const rlimit room{1u << 30, 1u << 30};
    ::setrlimit(RLIMIT_AS, &room);
#endif
    if (Kind == swappedKind) {
      theNameSwap.name = fs::path(Path).filename().string();
      theNameSwap.pipe = Pipe;
    }
    aReport report{0, 0, 0};
    try {
      Reader.read(aString(Path.c_str()));
    } catch (const anException &failure) {
      report.number = static_cast<int>(failure.message().messageNumber());
      for (unsigned i = 1; i <= 5; ++i) report.named |= failure.message().insertImage(i).find(Path) != std::string::npos;
    } catch (...) {
      report.number = -1;
    }
    report.swapped = theNameSwap.done ? 1 : 0;
    const bool written = ::write(channel[1], &report, sizeof report) == ssize_t(sizeof report);
    ::_exit(written ? 0 : 1);
  }
  ::close(channel[1]);
  anOutcome outcome;
  pollfd wait{channel[0], POLLIN, 0};
  if (child > 0 && ::poll(&wait, 1, waitMilliseconds) == 1) {
    aReport report{};
    if (::read(channel[0], &report, sizeof report) == ssize_t(sizeof report)) {
      outcome = {true, "", report.number, report.named != 0, report.swapped != 0};
    }
  }
  ::close(channel[0]);
  if (child > 0) {
    if (!outcome.finished) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!outcome.finished)
      outcome.ending = WIFSIGNALED(status) && WTERMSIG(status) != SIGKILL
                           ? "ended by signal " + std::to_string(WTERMSIG(status))
                       : WIFEXITED(status) ? "ended with status " + std::to_string(WEXITSTATUS(status)) + ", no report"
                                           : "still reading after " + std::to_string(waitMilliseconds) + " ms";
  }
  return outcome;
}

// A file name drawn from what names may hold: letters, digits, blanks, a
// Latin-1 letter, dots, and a data file's extensions.
std::string DrawnName(std::mt19937 &Random, size_t Case) {
  static const char letters[] = "abcXYZ019 _-#.\xE9";
  static const char *const extensions[] = {".dat", ".inv", ".ctx", ".fsm", ".txt", ".phondef", ""};
  std::string name = "r" + std::to_string(Case);
  for (size_t n = std::uniform_int_distribution<size_t>(0, 8)(Random); n > 0; --n)
    name += letters[std::uniform_int_distribution<size_t>(0, sizeof letters - 2)(Random)];
  return name + extensions[std::uniform_int_distribution<size_t>(0, std::size(extensions) - 1)(Random)];
}

TEST(DataFileReaders, WhatIsNotARegularFileIsRefusedWithANumberAtOnce) {
  const char *seedText = std::getenv("TTS_TEST_SEED");
  // A fixed seed, CI's; TTS_TEST_SEED draws others.
  const unsigned seed = seedText != nullptr ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 146;
  std::mt19937 random(seed);
  const fs::path folder = fs::temp_directory_path() / ("tts-readers-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  struct aRemover {
    fs::path path;
    ~aRemover() { fs::remove_all(path); }
  } remover{folder};
  struct aCase {
    size_t reader;
    aKind kind;
  };
  std::vector<aCase> cases;
  for (size_t r = 0; r < Readers().size(); ++r)
    for (aKind kind : {pipeKind, folderKind, deviceKind, swappedKind}) cases.push_back({r, kind});
  std::shuffle(cases.begin(), cases.end(), random);
  size_t swaps = 0;
  for (size_t c = 0; c < cases.size(); ++c) {
    const aReader &reader = Readers()[cases[c].reader];
    const aKind kind = cases[c].kind;
    const std::string path = (folder / DrawnName(random, c)).string();
    const std::string pipe = path + ".pipe";
    const std::string what = std::string(reader.name) + " given " + kindNames[kind] + " (\"" + path + "\", seed " +
                             std::to_string(seed) + ")";
    switch (kind) {
    case pipeKind: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << what; break;
    case folderKind: ASSERT_TRUE(fs::create_directory(path)) << what; break;
    case deviceKind: fs::create_symlink("/dev/zero", path); break;
    case swappedKind:
      ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << what;
      std::ofstream(path, std::ios::binary) << "a 1\n";
      break;
    }
    const anOutcome outcome = RunReader(reader, path, pipe, kind);
    EXPECT_TRUE(outcome.finished) << what << ": " << outcome.ending;
    swaps += outcome.swapped;
    if (outcome.finished && (kind != swappedKind || outcome.swapped)) {
      EXPECT_GT(outcome.number, 0) << what << ": not refused with a numbered message";
      if (outcome.number == 15106) {
        EXPECT_TRUE(outcome.named) << what << ": the refusal does not name the file";
      }
    }
    fs::remove_all(path);
    fs::remove(pipe);
  }
  // The readers that look at a name at all (shared data keyed by the file)
  // make the swap happen: the test sees the window it is about.
  EXPECT_GT(swaps, 0u) << "no reader looked at its file's name: the swap was never tried";
}

} // namespace
