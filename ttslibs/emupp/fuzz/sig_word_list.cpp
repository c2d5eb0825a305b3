// Word-list files through the signature word-list reader and its look-up:
// the first line of the input is the text looked up, the rest the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../tests/sig_toys.h"
#include "cppbase/message_list.h"
#include "emupp/signature.h"
#include "tokenize/tokenize_data_block.h"

namespace {

std::filesystem::path folder;
aString base;
aLanguage language = AmericanEnglish;
uint32_t thread = 0;
bool cache = true, never = false;
aMessageList messages;
aTokenizeDataBlock* work = nullptr;
aSigBlockMatcher* matcher = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = std::filesystem::temp_directory_path() / ("emupp_words_fuzz_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  sigtoys::WriteSignatureRules(folder);
  base = aString(folder.string().c_str());
  work = new aTokenizeDataBlock;
  matcher = new aSigBlockMatcher(&base, &language, &thread, &cache, &never, &never, &messages, work);
  std::atexit([] { std::filesystem::remove_all(folder); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t end = input.find('\n');
  const std::string text = input.substr(0, end);
  const std::filesystem::path file = folder / "words.dat";
  std::ofstream(file, std::ios::binary) << (end == std::string::npos ? std::string() : input.substr(end + 1));
  // Read directly: the shared copy would keep the first input's list.
  aSigWordList list(aString(file.string().c_str()), *matcher, &messages);
  for (const auto& word : list.words)
    if (word && word->size() > aSigWordList::lineLimit) std::abort();
  HasWholeEntry(list.words, text);
  messages.clear();
  return 0;
}
