// The tagger's lexicon lookup of a sentence: 50 words against a compacted
// lexicon of 100 000 entries and an uncompacted one of 5 000 lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cppbase/message_list.h"
#include "engfe/sentence_store.h"
#include "engfe/tagger.h"
#include "engfe/tagger_data.h"
#include "engfe/tagger_file_writers.h"

namespace {

std::string Word(int I) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz";
  std::string word;
  for (int n = I + 1; n > 0; n /= 26) word += letters[n % 26];
  return word + "ed";
}

void Write(const std::string &Path, const std::string &Bytes) {
  std::ofstream(Path, std::ios::binary).write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

struct aBenchTagger {
  aBenchTagger() {
    folder = (std::filesystem::temp_directory_path() / ("engfe-bench-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(folder);
    std::vector<std::pair<std::string, std::string>> compacted;
    for (int i = 0; i < 100000; ++i) compacted.emplace_back(Word(i), i % 3 == 0 ? "NN/5\tVB/2" : "JJ/4");
    std::vector<std::string> lines;
    for (int i = 0; i < 5000; ++i) lines.push_back(Word(i * 7) + "\tNN/3\tVBD/1\n");
    std::sort(lines.begin(), lines.end(), [](const std::string &A, const std::string &B) {
      return CompareDisambiguationWords(A.c_str(), B.c_str()) < 0;
    });
    std::string unc;
    for (const std::string &line : lines) unc += line;
    Write(folder + "/l.disamb.com", CompactedDisambiguationBytesOfWords(compacted));
    Write(folder + "/x.disamb.unc", unc);
    Write(folder + "/l.comngram", CompactedNGramBytes({}));
    Write(folder + "/x.endings", "ed\tVBD/10\tVBN/5\n");
    tagger = std::make_unique<engparts>(*stores, messages, flags, aString((folder + "/l.disamb.com").c_str()),
                                        aString((folder + "/l.comngram").c_str()), aString((folder + "/x.endings").c_str()),
                                        aString((folder + "/x.disamb.unc").c_str()));
    tagger->initializeCompactedDisambiguationFile(aString((folder + "/l.disamb.com").c_str()));
    tagger->initializeEndingsHashTable(aString((folder + "/x.endings").c_str()));
    tagger->initializeHashedTags();
    tagger->initializeCompactedNGramTables(aString((folder + "/l.comngram").c_str()));
    tagger->initializeUncompactedDisambiguationFile(aString((folder + "/x.disamb.unc").c_str()));
    for (int i = 0; i < 50; ++i) {
      aCDSWord *word = stores->newVedorWord();
      const std::string text = i % 5 == 4 ? "Unknownish" : Word(i * 1999);
      word->orthography = engctree::newString(*stores, text.c_str(), 0);
      if (!words.empty()) words.back()->rnext = word;
      words.push_back(word);
    }
  }
  ~aBenchTagger() { std::filesystem::remove_all(folder); }
  std::string folder;
  std::unique_ptr<engfecds> stores = std::make_unique<engfecds>();
  aMessageList messages{true};
  uint32_t flags = 0;
  std::unique_ptr<engparts> tagger;
  std::vector<aCDSWord *> words;
};

void BM_LookUpSentence(benchmark::State &State) {
  static aBenchTagger bench;
  for (auto _ : State) {
    for (aCDSWord *word : bench.words) word->parts[0] = K_ILLEGAL;
    bench.tagger->lookUp(bench.words.front());
    benchmark::DoNotOptimize(bench.words.back()->parts[0]);
  }
}
BENCHMARK(BM_LookUpSentence);

} // namespace
