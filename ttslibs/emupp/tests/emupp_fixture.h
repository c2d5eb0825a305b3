// Shared test helpers: a temporary folder holding one language's rule
// machines and a parameters file, set-up runs and message numbers.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "chanpack/information_packet.h"
#include "cppbase/message_list.h"
#include "emupp/emupp_module.h"
#include "emupp/vav_data_block.h"
#include "rule_machines.h"

// Gives the driver and set-up tests a working environment and a way to read what was posted. The
// fixture writes loadable rule files and a parameters file into a temporary folder, then runs the
// real set-up entry on command-line words and hands the resulting data block to the test. Messages
// go to the fixture's list, which the free functions search by number or turn into text. SetUp
// must have run before a block is made, since the options point into the folder.
inline std::vector<uint16_t> NumbersOf(aMessageList& list) {
  std::vector<uint16_t> numbers;
  list.forEachMessage(false, [&](const aMessage& m, const std::string&) {
    numbers.push_back(m.messageNumber());
    return true;
  });
  return numbers;
}

inline bool Has(aMessageList& list, uint16_t number) {
  for (uint16_t n : NumbersOf(list))
    if (n == number) return true;
  return false;
}

// The formatted text of the first message with this number, or "".
inline std::string TextOf(aMessageList& list, uint16_t number) {
  // Matches are copied during the walk and the first one is formatted after it has ended.
  std::vector<aMessage> kept;
  list.forEachMessage(false, [&](const aMessage& m, const std::string&) {
    if (m.messageNumber() == number) kept.push_back(m);
    return true;
  });
  return kept.empty() ? std::string() : list.formatMessage(kept.front(), false);
}

// Every message's formatted text, one after the other.
inline std::string AllText(aMessageList& list) {
  std::string all;
  list.forEachMessage(true, [&](const aMessage&, const std::string& text) {
    all += text;
    return true;
  });
  return all;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // next step reads it. Binary mode keeps the machine's bytes unchanged.
  std::ofstream(path, std::ios::binary) << bytes;
}

// A one-state row-indexed machine: enough for a rule file to load.
inline std::string OneStateMachine() { return LoopMachine(1, 1); }

// A test holds its block as a local variable, so the block is gone before TearDown removes the
// folder.
class anEmuppFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id, suite and test name together keep tests that run at the same time in separate
    // folders.
    folder = std::filesystem::temp_directory_path() /
             ("emupp_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    // Clears what an aborted run with the same process id may have left behind.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "rules");
    std::filesystem::create_directories(folder / "dict");
    WriteRules(folder / "rules", AmericanEnglish);
    // The doubled backslash is C++ spelling; the file holds \!sil50.
    WriteFile(folder / "params.txt", "short_silence \\!sil50\nreturntext back\nspeaker one\ngender female\n");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  static void WriteRules(const std::filesystem::path& dir, aLanguage language) {
    for (const char* rule : dataBlockRuleNames)
      WriteFile(dir / RuleFileName(language, rule), OneStateMachine());
    for (const char* rule : signatureRuleNames)
      WriteFile(dir / RuleFileName(language, rule), OneStateMachine());
  }

  std::string path(const char* name) const { return (folder / name).string(); }

  // Runs the set-up entry over "emupp" and the words given.
  aModuleParameterBlock* RunSetup(std::vector<std::string> words) {
    // Takes the place of the program name. It goes in before the pointers are taken, because
    // inserting moves the strings.
    words.insert(words.begin(), "emupp");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    // Null entries close the array but are not counted: the required options alone give seven
    // words and nine entries.
    argv.push_back(nullptr);
    argv.push_back(nullptr);
    anInformationPacket* packet = &information;
    return EMUPPSetup(static_cast<int32_t>(words.size()), argv.data(), &packet);
  }
  // The three required options over the fixture's folder, then more words.
  std::vector<std::string> Required(std::vector<std::string> more = {}) const {
    std::vector<std::string> words = {"-fsmbase", path("rules"), "-dictdir", path("dict"),
                                      "-params", path("params.txt")};
    words.insert(words.end(), more.begin(), more.end());
    return words;
  }
  std::unique_ptr<anVAVPreProcessorDataBlock> Block(std::vector<std::string> more = {}) {
    // Null when the set-up returned nothing or a block of another type, so tests assert on the
    // result before using it.
    auto* block = dynamic_cast<anVAVPreProcessorDataBlock*>(RunSetup(Required(std::move(more))));
    return std::unique_ptr<anVAVPreProcessorDataBlock>(block);
  }

  std::filesystem::path folder;
  aMessageList messages;
  // Points at the list above, which is declared first and therefore destroyed later.
  anInformationPacket information{0, 0, 0, &messages};
};
