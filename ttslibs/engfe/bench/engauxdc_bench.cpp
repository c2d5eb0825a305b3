// Look-ups in a merged auxiliary dictionary of 100,000 generated entries.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "chanpack/information_packet.h"
#include "cppbase/message_list.h"
#include "engfe/engfe_module.h"
#include "engfe/english_front_end.h"

namespace {

constexpr int entryCount = 100000;

// The i-th generated word: letters only, all distinct.
std::string Word(int i) {
  std::string word = "w";
  for (int n = i; n > 0 || word.size() == 1; n /= 26) word += static_cast<char>('a' + n % 26);
  return word;
}

class aDictionaryFrontEnd {
 public:
  aDictionaryFrontEnd() {
    folderField = std::filesystem::temp_directory_path() / ("engfe_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folderField);
    std::ofstream(folderField / "xengusg.phondef")
        << "LANG \"AmericanEnglish\"\nNONPHON # BOUNDARY\nNONPHON ' PRIMSTRESS\n"
           "NONPHON . SYLLEND\nPHON * SILENCE, \"\", 3.0, 0.0\nPHON a VOWEL|LOW, \"\", 1.0, 0.0\n"
           "PHON p CONSONANT|STOP|LABIAL, \"\", 1.0, 0.0\n";
    std::ofstream(folderField / "lengusg.speak.m", std::ios::binary).write("\0\0\0\0", 4);
    std::ofstream dictionary(folderField / "xengusg.cache");
    for (int i = 0; i < entryCount; ++i) {
      dictionary << Word(i) << "  pap\n";
      if (i % 10 == 0) dictionary << Word(i) << "$v  pa\n";
    }
    dictionary.close();
    std::string folder = folderField.string();
    char argv0[] = "argv0";
    char dd[] = "-dd";
    char* arguments[] = {argv0, dd, folder.data(), nullptr, nullptr};
    anInformationPacket information(0, 0, 0, &messagesField);
    anInformationPacket* packet = &information;
    blockField.reset(EnglishFrontEndSetup(3, arguments, &packet));
  }
  ~aDictionaryFrontEnd() { std::filesystem::remove_all(folderField); }

  anEnglishFrontEnd& frontEnd() { return *dynamic_cast<anEnglishFrontEnd*>(blockField.get()); }

 private:
  std::filesystem::path folderField;
  aMessageList messagesField{true};
  std::unique_ptr<aModuleParameterBlock> blockField;
};

aDictionaryFrontEnd& Dictionary() {
  static aDictionaryFrontEnd dictionary;
  return dictionary;
}

void BM_AuxiliaryDictionaryHas(benchmark::State& state) {
  engauxdc& dictionaries = Dictionary().frontEnd().auxiliaryDictionaries;
  std::vector<std::string> words;
  for (int i = 0; i < 1024; ++i) words.push_back(Word((i * 7919) % entryCount));
  words.push_back("absent");
  std::string pronunciation;
  std::size_t next = 0;
  const char tags[] = {'v', NoLLCTag, 'n'};
  for (auto _ : state) {
    const std::string& word = words[next % words.size()];
    benchmark::DoNotOptimize(dictionaries.has(word, tags[next % 3], pronunciation));
    ++next;
  }
}
BENCHMARK(BM_AuxiliaryDictionaryHas);

}  // namespace
