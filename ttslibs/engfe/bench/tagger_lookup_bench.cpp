// The tagger on fixture tables: the lexicon lookup of a sentence (50 words
// against a compacted lexicon of 100 000 entries and an uncompacted one of
// 5 000 lines), the whole sentence step on 40 ambiguous words, and lemmas.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cppbase/message_list.h"
#include "engfe/tagging/lemmatizer.h"
#include "engfe/tagging/sentence_store.h"
#include "engfe/tagging/tagger.h"
#include "engfe/tagging/tagger_data.h"
#include "engfe/tagging/tagger_file_writers.h"

namespace {

// Spells I + 1 in base 26, lowest digit first, so different non-negative numbers give different
// words: 0 gives "bed", and 25 gives "abed" (26 has the digits 0 and 1). The shared "ed" matches
// the one line of the endings file written below.
std::string Word(int I) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz";
  std::string word;
  for (int n = I + 1; n > 0; n /= 26) word += letters[n % 26];
  return word + "ed";
}

void Write(const std::string &Path, const std::string &Bytes) {
  // The stream is a temporary, so it is flushed and closed when this statement ends, and the file
  // can be read straight after.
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
    // Word puts the lowest digit first, so rising numbers do not come out in alphabetical order.
    // Whole lines are compared, tab and tags included, with the tagger's own comparison.
    std::sort(lines.begin(), lines.end(), [](const std::string &A, const std::string &B) {
      return CompareDisambiguationWords(A.c_str(), B.c_str()) < 0;
    });
    std::string unc;
    for (const std::string &line : lines) unc += line;
    Write(folder + "/l.disamb.com", CompactedDisambiguationBytesOfWords(compacted));
    Write(folder + "/x.disamb.unc", unc);
    aCompactedNGramContents tables;
    for (int t = 0; t < 80; ++t) tables.unigrams[static_cast<size_t>(t)] = static_cast<uint16_t>(20 + t % 7);
    for (size_t b = 0; b < tables.bigrams.size(); ++b) tables.bigrams[b] = static_cast<uint8_t>(30 + b % 11);
    // 512000 is 80 cubed, one key for each triple of the 80 unigram entries; every 37th key gets a
    // value from 10 to 22.
    for (int key = 0; key < 512000; key += 37) tables.trigrams[key] = static_cast<uint8_t>(10 + key % 13);
    // The loop above stops at 511969, so the last key needs its own entry for the table to reach
    // the end of the key range.
    tables.trigrams[511999] = 0;
    Write(folder + "/l.comngram", CompactedNGramBytes(tables));
    Write(folder + "/x.endings", "ed\tVBD/10\tVBN/5\n");
    tagger = std::make_unique<engparts>(*stores, messageSink, flags, aString((folder + "/l.disamb.com").c_str()),
                                        aString((folder + "/l.comngram").c_str()), aString((folder + "/x.endings").c_str()),
                                        aString((folder + "/x.disamb.unc").c_str()));
    tagger->initializeCompactedDisambiguationFile(aString((folder + "/l.disamb.com").c_str()));
    tagger->initializeEndingsHashTable(aString((folder + "/x.endings").c_str()));
    tagger->initializeHashedTags();
    tagger->initializeCompactedNGramTables(aString((folder + "/l.comngram").c_str()));
    tagger->initializeUncompactedDisambiguationFile(aString((folder + "/x.disamb.unc").c_str()));
    for (int i = 0; i < 50; ++i) {
      aCDSWord *word = stores->newVedorWord();
      // Ten of the fifty words are "Unknownish", which is in neither lexicon and lacks the "ed" of
      // the endings file. The other forty use numbers up to 48 * 1999 = 95952, below 100000, and
      // so are in the compacted lexicon.
      const std::string text = i % 5 == 4 ? "Unknownish" : Word(i * 1999);
      word->orthography = engctree::newString(*stores, text.c_str(), 0);
      if (!words.empty()) words.back()->rnext = word;
      words.push_back(word);
    }
  }
  ~aBenchTagger() { std::filesystem::remove_all(folder); }
  std::string folder;
  // Declared before tagger and so destroyed after it: the tagger is built over these stores, and
  // the words come from them too.
  std::unique_ptr<engfecds> stores = std::make_unique<engfecds>();
  aMessageList messages{true};
  aMessageList *messageSink = &messages;
  uint32_t flags = 0;
  std::unique_ptr<engparts> tagger;
  std::vector<aCDSWord *> words;
};

void BM_LookUpSentence(benchmark::State &State) {
  // Built on the first call and kept, since the library may call this function several times to
  // settle the iteration count. The set-up stays outside the timed loop.
  static aBenchTagger bench;
  for (auto _ : State) {
    // Wipes the tag left by the previous pass, so that every pass starts alike; the reset is part
    // of the measured time.
    for (aCDSWord *word : bench.words) word->parts[0] = K_ILLEGAL;
    bench.tagger->lookUp(bench.words.front());
    benchmark::DoNotOptimize(bench.words.back()->parts[0]);
  }
}
BENCHMARK(BM_LookUpSentence);

void BM_DeterminePartsOfSpeech(benchmark::State &State) {
  static aBenchTagger bench;
  const std::vector<aCDSWord *> sentence(bench.words.begin(), bench.words.begin() + 40);
  for (size_t i = 0; i < sentence.size(); ++i) {
    const std::string text = Word(static_cast<int>(i) * 7);  // lines of the uncompacted lexicon: NN or VBD
    sentence[i]->orthography = engctree::newString(*bench.stores, text.c_str(), 0);
  }
  for (auto _ : State) {
    for (size_t i = 0; i < sentence.size(); ++i) {
      sentence[i]->parts[0] = 0;
      // Relinks the chain for each pass and ends it at the fortieth word, which the fixture had
      // linked to the forty-first.
      sentence[i]->rnext = i + 1 < sentence.size() ? sentence[i + 1] : nullptr;
    }
    bench.tagger->determinePartsOfSpeech(sentence.front());
    benchmark::DoNotOptimize(sentence.back()->fpart);
  }
}
BENCHMARK(BM_DeterminePartsOfSpeech);

void BM_Lemmatize(benchmark::State &State) {
  static const char *const Words[] = {"running", "studies", "better", "fastest", "mice", "knives", "walked",
                                      "cats", "children", "fathers-in-law", "happier", "goes", "table", "stopped"};
  static const aPartOfSpeechTag Tags[] = {K_VBG, K_VBZ, K_JJR, K_JJ, K_NNS, K_NNS, K_VBD,
                                          K_NNS, K_NNS, K_NNS, K_JJR, K_VBZ, K_NN, K_VBD};
  char text[32];
  for (auto _ : State) {
    for (size_t i = 0; i < std::size(Words); ++i) {
      // The lemmatizer gets a writable buffer and a tag variable, so both are set afresh for each
      // word. The longest word, "fathers-in-law", takes 15 of the 32 bytes.
      std::strcpy(text, Words[i]);
      aPartOfSpeechTag tag = Tags[i];
      benchmark::DoNotOptimize(anEnglishLemmatizer::lemmatize(text, tag));
    }
  }
}
BENCHMARK(BM_Lemmatize);

} // namespace
