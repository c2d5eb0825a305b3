// A 20-word sentence appended to a cleared tree, in each form a front end
// uses: from stores through call-backs (with and without the word's own
// scalings) and from transcriptions.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/tts_tree.h"
#include "cppbase/message_list.h"

namespace {

// Times the appending of whole sentences to a tree that is cleared at the start of each round. In
// the stored form appendWord gets the data of a word through the call-backs Phoneme, Syllable and
// Accent, which share the store that currentStore points to; in the transcribed form it gets a
// string instead. The tree and its inventory are built before the timed loop, so only clearing and
// appending are measured.
constexpr int sentenceLength = 20;

aPhonemeInventory* Inventory() {
  aPhonemeDefinitionFileResult result;
  const auto add = [&](char symbol, bool isPhone, aPhonemeFeatureSet set) {
    // The table is indexed by the symbol itself. The cast keeps the index from going negative
    // where char is signed, and the count below has to grow with each entry.
    result.definitions[static_cast<unsigned char>(symbol)] = std::make_unique<aPhonemeDefinition>(
        0, 1.0f, 60, set, isPhone, "", symbol, nullptr, nullptr);
    ++result.phonemeDefinitions;
  };
  add('a', true, aPhonemeFeatureSet(isVowel));
  add('t', true, aPhonemeFeatureSet(isStop));
  add('n', true, aPhonemeFeatureSet(isSonorant));
  // The stress mark and the syllable end are not phones, but the transcribed sentence uses both
  // symbols.
  add('\'', false, aPhonemeFeatureSet(isPrimaryStress, isStressed));
  add('.', false, aPhonemeFeatureSet(isSyllableEnd));
  result.language = "bench";
  return new aPhonemeInventory(aString("bench.phondef"), result);
}

// Every stored word is "tan.ta": five phonemes, two syllables, one accent.
struct aStore {
  uint16_t phonemeIds[5] = {};
  // 0 means that no accent has been placed for this word yet.
  uint16_t accentId = 0;
  char symbols[5] = {'t', 'a', 'n', 't', 'a'};
};

// The store of the word being appended: the syllable records name its phonemes.
aStore* currentStore = nullptr;

void* Phoneme(void* cursor, aPhonemeInventory* inventory, uint16_t next,
              const aPhonemeDefinition*& definition, const aPhonemeDefinition*& original,
              aStressLevel& stress, bool& syllableEnd, aSegment& segment, bool& initial,
              bool& final, uint32_t& start, uint32_t& end, uint32_t& duration, uint32_t& closure,
              uint32_t& burst, void*& accent) {
  // The cursor is a slot of phonemeIds. The new id is stored there, and the slot's distance from
  // the array start picks the symbol: slot 2 gives 'n'. This holds only while currentStore is the
  // store whose array was passed to appendWord.
  auto* slot = static_cast<uint16_t*>(cursor);
  *slot = next;
  definition = original = inventory->definition(currentStore->symbols[slot - currentStore->phonemeIds]);
  stress = unstressed;
  syllableEnd = false;
  segment = nucleusSegment;
  initial = final = true;
  start = end = duration = closure = burst = UndefinedTiming;
  accent = nullptr;
  return slot + 1;
}

void* Syllable(void* cursor, uint16_t& first, uint16_t& last, uint16_t& onsetStart,
               uint16_t& onsetEnd, uint16_t& nucleusStart, uint16_t& nucleusEnd,
               uint16_t& codaStart, uint16_t& codaEnd, uint16_t& vowel, uint16_t& sonorantStart,
               uint16_t& sonorantEnd, aStressLevel& stress, void*& accent) {
  const int index = *static_cast<int*>(cursor);
  // These ids are the ones Phoneme wrote, so a syllable gets useful values only after its phonemes
  // have been placed.
  const uint16_t* ids = currentStore->phonemeIds;
  // Syllable 0 is "tan", slots 0 to 2, and syllable 1 is "ta", slots 3 and 4.
  const int from = index == 0 ? 0 : 3, to = index == 0 ? 2 : 4;
  first = last = vowel = sonorantStart = sonorantEnd = 0;
  onsetStart = onsetEnd = ids[from];
  nucleusStart = nucleusEnd = ids[from + 1];
  // Only "tan" has a coda: 2 > 1 selects slot 2, while for "ta" 4 > 4 fails and 0 stands for none.
  codaStart = codaEnd = to > from + 1 ? ids[to] : 0;
  stress = index == 0 ? primaryStress : unstressed;
  // The store doubles as the accent cursor, which Accent casts back. The unstressed syllable
  // passes null.
  accent = index == 0 ? currentStore : nullptr;
  return static_cast<int*>(cursor) + 1;
}

void Accent(void* cursor, uint16_t next, uint16_t& identifier, anAccentProfile& profile,
            uint16_t& prominence) {
  auto* store = static_cast<aStore*>(cursor);
  // The old id is handed out before the new one is kept: a first call reports 0 and stores next, a
  // later call for the same store would report the stored id.
  identifier = store->accentId;
  if (identifier == 0) store->accentId = next;
  profile = accentHStar;
  prominence = 1024;
}

struct aBenchTree {
  aBenchTree() : tree(sentenceLength, Inventory(), femaleVoice) { tree.setMessageHandler(&messages); }
  // Declared before the tree, so the handler is built first and still exists while the tree is
  // destroyed.
  aMessageList messages{true};
  aTTSTree tree;
};

void BM_AppendStoredSentence(benchmark::State& state, bool ownScalings) {
  aBenchTree b;
  const aString orthography("tanta"), empty;
  int syllableIndexes[2] = {0, 1};
  for (auto _ : state) {
    b.tree.clear(true, false);
    for (int w = 0; w < sentenceLength; ++w) {
      // A fresh store for each word resets accentId to 0; a reused one would report the accent of
      // the word before. The pointer must be set before appendWord, since the call-backs read it.
      aStore store;
      currentStore = &store;
      // The two calls differ only in the values 1024 and 819, passed after the store.
      if (ownScalings)
        b.tree.appendWord(orthography, w, aWordFeatureSet(), aWordFateSet(), aWordSyntaxSet(),
                          empty, store.phonemeIds, 5, 2, syllableIndexes, &store, 1024, 819,
                          nounPartOfSpeech, empty, 0, 0, 0, Accent, Phoneme, Syllable);
      else
        b.tree.appendWord(orthography, w, aWordFeatureSet(), aWordFateSet(), aWordSyntaxSet(),
                          empty, store.phonemeIds, 5, 2, syllableIndexes, &store,
                          nounPartOfSpeech, empty, 0, 0, 0, Accent, Phoneme, Syllable);
    }
    // Using the node count keeps the compiler from dropping the result as unused.
    benchmark::DoNotOptimize(b.tree.nodeCount());
  }
  // Counts words and not sentences, so the reported rate is 20 times the number of rounds.
  state.SetItemsProcessed(state.iterations() * sentenceLength);
}

void BM_AppendTranscribedSentence(benchmark::State& state) {
  aBenchTree b;
  // The string spells the same two syllables as the store, with the stress mark in front and '.'
  // between them.
  const aString orthography("tanta"), empty, transcription("'tan.ta[80]");
  for (auto _ : state) {
    b.tree.clear(true, false);
    for (int w = 0; w < sentenceLength; ++w)
      b.tree.appendWord(orthography, w, empty, transcription, empty, aWordFeatureSet(),
                        aWordFateSet());
    benchmark::DoNotOptimize(b.tree.nodeCount());
  }
  state.SetItemsProcessed(state.iterations() * sentenceLength);
}

}  // namespace

// The captured name becomes part of the reported benchmark name, and the value after it is passed
// as ownScalings.
BENCHMARK_CAPTURE(BM_AppendStoredSentence, treeScalings, false);
BENCHMARK_CAPTURE(BM_AppendStoredSentence, ownScalings, true);
BENCHMARK(BM_AppendTranscribedSentence);
