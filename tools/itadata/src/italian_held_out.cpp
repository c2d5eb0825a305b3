/*
 * Measures how well a pronunciation model does on lexicon words set aside by position. Each word
 * is pronounced by the model and compared with its lexicon transcription, once in full and once
 * without stress and syllable marks. The same lexicon and counts pick the same words again, so
 * scores of different models can be compared.
 */
#include "itadata/italian_held_out.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>
#include <unordered_set>

#include "itadata/italian_kit.h"
#include "itadata/italian_lexicon.h"
#include "itadata/italian_phones.h"
#include "itadata/italian_pronounce.h"

namespace {
std::string PhonesOnly(const std::string &Transcription) {
  std::string phones;
  for (const char c : Transcription)
    if (c != italianStressMark && c != italianSyllableMark) phones += c;
  return phones;
}

// The held-out entries alone, picked as the converter picks them, without
// keeping the whole lexicon's entries (cheap enough for a test).
std::vector<anItalianEntry> HeldOutEntries(const std::string &LexiconPath, std::size_t Count) {
  std::ifstream in(LexiconPath, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // These views, like those in seen, point into text, which must stay unchanged while they are
  // used.
  std::vector<std::string_view> lines;  // the first well-formed one of each spelling
  std::unordered_set<std::string_view> seen;
  seen.reserve(1U << 19);
  anItalianEntry entry;
  for (std::size_t at = 0; at < text.size();) {
    // A last line without a line feed gives npos, which is cut to the text's size.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line(text.data() + at, end - at);
    at = end + 1;
    // The spelling starts at 2, after the parenthesis and the quote. Repeats must be dropped here
    // as ReadItalianLexicon drops them, or the indices would fall on other words.
    if (ParseItalianEntry(line, entry) && seen.insert(line.substr(2, entry.word.size())).second) lines.push_back(line);
  }
  std::vector<anItalianEntry> heldOut;
  for (const std::size_t i : HeldOutIndices(lines.size(), Count)) {
    ParseItalianEntry(lines[i], entry);
    JoinSyllablesWithoutVowel(entry);
    heldOut.push_back(entry);
  }
  return heldOut;
}

}  // namespace

aHeldOutScore ScoreHeldOutWords(const std::string &LexiconPath, anFSM &Model, std::size_t Count,
                                std::size_t Development, bool Test) {
  std::vector<anItalianEntry> heldOut;
  if (Development == 0) heldOut = HeldOutEntries(LexiconPath, Count);
  else {
    // The later sets depend on what the earlier ones removed, so the whole lexicon is needed. Each
    // call clears heldOut, so just the last set taken is scored: the second without Test, the
    // third with it.
    std::ifstream lexicon(LexiconPath, std::ios::binary);
    std::size_t rejected = 0;
    std::vector<anItalianEntry> entries = ReadItalianLexicon(lexicon, rejected);
    HoldOutItalianWords(entries, Count, heldOut);
    HoldOutItalianWords(entries, Development, heldOut);
    if (Test) HoldOutItalianWords(entries, Development, heldOut);
  }
  aHeldOutScore score;
  for (const anItalianEntry &entry : heldOut) {
    const std::string expected = ItalianTranscription(entry);
    const std::string got = PronounceItalianWord(Model, entry.word);
    ++score.words;
    score.equal += got == expected ? 1 : 0;
    score.phonesEqual += PhonesOnly(got) == PhonesOnly(expected) ? 1 : 0;
    if (got != expected) score.misses.push_back(entry.word + "\t" + expected + "\t" + got);
  }
  return score;
}
