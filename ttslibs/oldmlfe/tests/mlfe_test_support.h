/*
 * Gives the front end's tests three helpers that build on each other. aDataFolder fills a
 * temporary directory with tiny models and text files, WriteIdentityModels can then replace the
 * models with label-copying ones, and aSetupRun passes set-up words naming that folder to
 * MultiLingualFrontEndSetup. The resulting block belongs to the aSetupRun, while the folder
 * removes its files when it is destroyed. Messages from the set-up go into the run's own list,
 * which the search functions at the top read by message number.
 */
#pragma once
// What the front end's tests share: a data folder of small files in the
// formats the front end reads, a set-up run over set-up line words, and the
// numbers and texts of the messages a list received.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "chanpack/information_packet.h"
#include "common/phonemes/phoneme_inventory.h"
#include "cppbase/message_list.h"
#include "oldmlfe/mlfe_data_files.h"
#include "oldmlfe/mlfetop.h"
#include "oldmlfe/multilingual_front_end.h"
#include "rifsm_writer.h"

// Keeps list order and duplicates, so a test can compare the exact sequence of messages and not
// just which ones occurred.
inline std::vector<uint16_t> MessageNumbers(const aMessageList& messages) {
  std::vector<uint16_t> numbers;
  for (const aMessage* m = messages.firstMessage(); m != nullptr; m = m->next()) numbers.push_back(m->messageNumber());
  return numbers;
}

inline bool HasMessage(const aMessageList& messages, uint16_t number) {
  for (const aMessage* m = messages.firstMessage(); m != nullptr; m = m->next())
    if (m->messageNumber() == number) return true;
  return false;
}

// Returns the image of insert 1 from the first message with that number. An empty result can mean
// either that no such message exists or that its insert is empty.
inline std::string InsertOf(const aMessageList& messages, uint16_t number) {
  for (const aMessage* m = messages.firstMessage(); m != nullptr; m = m->next())
    if (m->messageNumber() == number) return m->insertImage(1);
  return std::string();
}

// The formatted text of the first message with that number; empty when none.
inline std::string MessageText(aMessageList& messages, uint16_t number) {
  for (const aMessage* m = messages.firstMessage(); m != nullptr; m = m->next())
    if (m->messageNumber() == number) {
      std::string text = messages.formatMessage(*m, false);
      // The formatted text can hold 0x1F characters; they are dropped so that tests can compare
      // against plain text.
      std::erase(text, '\x1F');
      return text;
    }
  return std::string();
}

// The stream is a temporary, so it is flushed and closed before the function returns and the file
// can be read at once. Binary mode keeps "\r\n" as written, and an existing file is replaced.
inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A one-state row-indexed transducer that accepts the empty string.
inline std::string TinyMachine() {
  aRiFsmFile machine;
  machine.type = 1;
  // The single row stays without arcs and state 0 is final, which is why nothing but the empty
  // string is accepted.
  machine.rows.resize(1);
  machine.finals = {0};
  const std::vector<unsigned char> bytes = machine.bytes();
  return std::string(bytes.begin(), bytes.end());
}

// A phoneme definition of the given features for a toy inventory.
inline std::unique_ptr<aPhonemeDefinition> TestPhonemeDefinition(char symbol,
                                                               std::initializer_list<aPhonemeFeature> features,
                                                               bool isPhone = true) {
  aPhonemeFeatureSet set;
  for (aPhonemeFeature f : features) set.insert(f);
  return std::make_unique<aPhonemeDefinition>(0, 1.0f, 80, set, isPhone, "", symbol, nullptr, nullptr);
}

// One state copying the labels 1 to `labels`.
inline std::string IdentityMachine(uint32_t labels) {
  aRiFsmFile machine;
  machine.type = 1;
  machine.rows.resize(1);
  // Labels start at 1, and each arc has equal input and output and leads back to state 0. With
  // `labels` 2 the row holds {1, 1, 0} and {2, 2, 0}; with 0 it stays empty, as in TinyMachine.
  for (uint32_t label = 1; label <= labels; ++label) machine.rows[0].push_back({label, label, 0});
  machine.finals = {0};
  const std::vector<unsigned char> bytes = machine.bytes();
  return std::string(bytes.begin(), bytes.end());
}

// A temporary data folder holding every built-in file of the German front
// end; removed with the object.
class aDataFolder {
 public:
  // Process id and object address are both in the directory name, so folders that exist at the
  // same time do not share a directory, even across test processes.
  explicit aDataFolder(const std::string& name)
      : pathField(std::filesystem::temp_directory_path() /
                  (name + "_" + std::to_string(::getpid()) + "_" + std::to_string(reinterpret_cast<uintptr_t>(this)))) {
    std::filesystem::create_directories(pathField);
    const std::string machine = TinyMachine();
    // Each list is an array of file names ended by a null pointer. `list` is a copy of the
    // pointer, so advancing it leaves the built-in table alone.
    for (auto list : {BuiltInInputNormalizationFiles(German), BuiltInLexicalModels(German),
                      BuiltInLanguageModels(German), BuiltInPhoneticModels(German)})
      for (; *list != nullptr; ++list) write(*list, machine);
    write("xdeudes.lab", "## 1\na 2\nb 3\n");
    write("xdeudes.parts", "");
    write("xdeudes.abbrev", "etc\r\nDr.\r\n");
    write("xdeudes.phondef",
          "LANG \"German\"\nNONPHON # BOUNDARY\nPHON * SILENCE, \"\", 3.00, 0.0\nPHON a VOWEL|LOW|BACK, \"\", 1.0, "
          "0.0\n");
  }
  ~aDataFolder() {
    // The error_code overload reports a failed removal through its argument, so no filesystem
    // error is thrown out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(pathField, ignored);
  }
  aDataFolder(const aDataFolder&) = delete;
  aDataFolder& operator=(const aDataFolder&) = delete;

  void write(const std::string& name, const std::string& bytes) const { WriteFile(file(name), bytes); }
  std::string file(const std::string& name) const { return (pathField / name).string(); }
  std::string path() const { return pathField.string(); }

 private:
  std::filesystem::path pathField;
};

// Every model of the German front end copies the labels 1 to `labels`
// unchanged; `labelFile` names them.
inline void WriteIdentityModels(const aDataFolder& folder, uint32_t labels, const std::string& labelFile) {
  // Overwrites the machines the folder's constructor wrote, so it has to run before a set-up reads
  // the folder. `labelFile` should name the same numbers 1 to `labels` that the machines copy.
  const std::string identity = IdentityMachine(labels);
  for (auto list : {BuiltInInputNormalizationFiles(German), BuiltInLexicalModels(German),
                    BuiltInLanguageModels(German), BuiltInPhoneticModels(German)})
    for (; *list != nullptr; ++list) folder.write(*list, identity);
  folder.write("xdeudes.lab", labelFile);
}

// Runs the set-up in its constructor and owns the result; a refused set-up shows as failed(), with
// the reasons in `messages`.
class aSetupRun {
 public:
  explicit aSetupRun(std::vector<std::string> words) : wordsField(std::move(words)) {
    // Stands in the program name's place, so the caller's words start at index 1 as in a normal
    // argv.
    wordsField.insert(wordsField.begin(), "argv0");
    // Pointers are taken only after the insertion, which may move the strings. wordsField must not
    // change afterwards, or they would dangle.
    for (std::string& word : wordsField) pointersField.push_back(word.data());
    // The closing null is not part of the count: three caller words give a count of 4 and five
    // pointers.
    pointersField.push_back(nullptr);
    anInformationPacket* information = &informationField;
    blockField.reset(
        MultiLingualFrontEndSetup(static_cast<int32_t>(wordsField.size()), pointersField.data(), &information));
  }

  // Null when the set-up failed or the block is of another type.
  aMultiLingualFrontEnd* frontEnd() const { return dynamic_cast<aMultiLingualFrontEnd*>(blockField.get()); }
  aModuleParameterBlock* block() const { return blockField.get(); }
  bool failed() const { return blockField == nullptr; }
  std::vector<uint16_t> numbers() const { return MessageNumbers(messages); }
  std::string text(uint16_t number) { return MessageText(messages, number); }

  // Declared ahead of informationField, which stores its address, so the list is destroyed after
  // the packet.
  aMessageList messages{true};

 private:
  std::vector<std::string> wordsField;
  std::vector<char*> pointersField;
  anInformationPacket informationField{0, 0, 0, &messages};
  // Declared last and so destroyed first, while the words, pointers and information packet still
  // exist.
  std::unique_ptr<aModuleParameterBlock> blockField;
};
