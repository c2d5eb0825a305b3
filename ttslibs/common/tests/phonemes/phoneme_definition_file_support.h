/*
 * A test passes a path to ReadDefinitions, or a text to ReadText, which first writes it to an
 * aScratchFile. Both run the reader and leave its result, its messages and the number and kind of
 * an anException in an aDefinitionReading. The exception is recorded and not passed on, so a test
 * must look at thrown before it relies on the result.
 */
#pragma once
// Helpers of the phoneme definition file tests: read a fixture or a text
// written to a scratch file, and look at the messages that came out.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/phonemes/phoneme_definition_file.h"
#include "cppbase/message_list.h"

struct aDefinitionReading {
  aMessageList messages{true};
  aPhonemeDefinitionFileResult result;
  // Set on failure and not reset by a later read, so a reused object keeps an earlier throw.
  bool thrown = false;
  uint16_t thrownNumber = 0;
  anExceptionKind thrownKind = noException;

  std::vector<uint16_t> numbers() const {
    std::vector<uint16_t> out;
    for (const aMessage* m = messages.firstMessage(); m != nullptr; m = m->next())
      out.push_back(m->messageNumber());
    return out;
  }
  const aMessage* message(uint16_t number) const {
    for (const aMessage* m = messages.firstMessage(); m != nullptr; m = m->next())
      if (m->messageNumber() == number) return m;
    return nullptr;
  }
  // The cast keeps symbols above 127, which are negative where char is signed, from becoming
  // negative indexes.
  const aPhonemeDefinition* definition(char symbol) const {
    return result.definitions[static_cast<unsigned char>(symbol)].get();
  }
};

inline std::string FixturePath(const std::string& name) {
  return std::string(TTS_TEST_DATA_DIR) + "/phondef/" + name;
}

inline void ReadDefinitions(const std::string& path, aDefinitionReading& reading,
                            bool lexerDebug = false) {
  try {
    PDFLexer(aString(path), lexerDebug, false, reading.result, reading.messages);
  } catch (const anException& failure) {
    reading.thrown = true;
    reading.thrownNumber = failure.message().messageNumber();
    reading.thrownKind = failure.kind();
  }
}

// `bytes` in a scratch file of this test, removed again with the object.
class aScratchFile {
 public:
  explicit aScratchFile(const std::string& bytes) {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // Two objects alive in one test would share this file. Names of parameterized tests contain
    // slashes, which would be taken for folders.
    std::string stem = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : stem)
      if (c == '/') c = '_';
    path_ = (std::filesystem::path(testing::TempDir()) / stem).string();
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  ~aScratchFile() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  aScratchFile(const aScratchFile&) = delete;
  aScratchFile& operator=(const aScratchFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline void ReadText(const std::string& text, aDefinitionReading& reading) {
  const aScratchFile file(text);
  ReadDefinitions(file.path(), reading);
}
