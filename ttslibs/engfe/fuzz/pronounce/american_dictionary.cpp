// Fuzz target: any bytes as an American main dictionary, its index table
// and rhyming lists filled from the same bytes, searched for a few words in
// every mode.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cppbase/message_list.h"
#include "engfe/endings/endings_table.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "engfe/pronounce/american_dictionaries.h"

namespace {

// Reads four bytes, lowest first, wrapping round at the end of the input, so any position is valid
// and empty input gives 0. For the bytes 1, 2, 3 and position 2 it takes 3, 1, 2, 3 and returns
// 0x03020103.
uint32_t Word(const uint8_t* data, size_t size, size_t at) {
  uint32_t value = 0;
  for (size_t b = 0; b < 4; ++b) value |= static_cast<uint32_t>(size > 0 ? data[(at + b) % size] : 0) << (8 * b);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  std::vector<uint16_t> index(AmericanDictionaryFiles::indexWords);
  for (size_t i = 0; i < index.size(); ++i) index[i] = static_cast<uint16_t>(Word(Data, Size, i * 7) % 40);
  // Offsets anywhere, past the end included; each part closed by two zeros.
  auto part = [&](int count, size_t salt) {
    std::vector<uint32_t> words(static_cast<size_t>(count) + 2, 0);
    // Entry 0 and the two closing entries stay zero, as does everything from 4096 on in a longer
    // part. The modulus lets an offset pass the end by up to 7: with 10 bytes of text, offsets run
    // from 0 to 17.
    for (int i = 1; i < count && i < 4096; ++i) words[i] = Word(Data, Size, i * 3 + salt) % (Size + 8);
    return words;
  };
  // The salt shifts the starting byte, so the three parts are not plain copies of one another.
  const std::vector<uint32_t> first = part(AmericanDictionaryFiles::rhymingFirst, 1);
  const std::vector<uint32_t> second = part(AmericanDictionaryFiles::rhymingSecond, 2);
  const std::vector<uint32_t> third = part(AmericanDictionaryFiles::rhymingThird, 3);
  std::vector<uint16_t> rhymes(aRhymeStartTables::rhymeCount);
  for (size_t i = 0; i < rhymes.size(); ++i) rhymes[i] = static_cast<uint16_t>(Word(Data, Size, i) % 4096);
  uint16_t pairs[5][26] = {};
  for (int v = 0; v < 5; ++v)
    for (int l = 0; l < 26; ++l) pairs[v][l] = static_cast<uint16_t>(Word(Data, Size, v * 26 + l) % 620);
  const uint16_t vowels[5] = {1, 0, 1, 0, 1};
  const aRhymeStartTables starts{rhymes.data(), pairs, vowels};

  const anAmericanDictionaries d =
      AmericanDictionariesOver(text, index.data(), first.data(), second.data(), third.data());

  const uint32_t debugFlags = 0;
  aMessageList messages(true);
  aMessageList* list = &messages;
  // Made anew for each input, because its dictionaries are built over that input's bytes.
  aMorphologicalPronouncer local(debugFlags, list, d);
  local.useRhymeStarts(starts);
  for (const char* word : {"making", "cities", "theatrical", "rabinowitz", "quiet", "strongest", "a", "zz"})
    for (int mode = 0; mode < 4; ++mode) {
      aPronouncerWord& w = local.word;
      // Assigning a fresh word drops what the preceding mode left, so it has to come before the
      // letters and flags are filled in.
      w = aPronouncerWord();
      std::strcpy(w.letters, word);
      w.length = w.stemLength = static_cast<int>(std::strlen(word));
      // The two bits of mode run through all four combinations of capitalisation and rhyme mode.
      w.capitalised = (mode & 1) != 0;
      w.rhymeMode = (mode & 2) != 0;
      // Set by a final s, which of these words only "cities" has.
      w.pluralBit = w.letters[w.length - 1] == 's' ? 0x200 : 0;
      // The plural s is left out of the ending search, so pluralBit must be known first: "cities"
      // is searched over 5 letters, while stemLength stays 6.
      w.ownEnding = FindWordEnding(w.letters, w.length - (w.pluralBit != 0 ? 1 : 0), w.pluralBit);
      local.findWord(w.letters, w.stemLength);
      // Takes no arguments and works from the state of the pronouncer, so the word must be filled
      // in and findWord run before it.
      local.fends2();
      // The compound step's exact look-ups of a tagged part and of a first
      // part's reading in compounds.
      (void)local.compoundPartTagged(word, "<>");
      // The readings are written here and not examined, since arbitrary bytes have no known right
      // answer; running the look-ups is the test.
      char reading[pronouncer::candidateTextSize + 2];
      (void)local.compoundPartReading(word, ">>", reading);
      (void)local.compoundPartReading(word, "<<", reading);
    }
  return 0;
}
