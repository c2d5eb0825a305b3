#include "engdata/english_kit.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <map>
#include <set>
#include <memory>

#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "engfe/pronounce/auxiliary_dictionary_image.h"
#include "engdata/american_dictionary_files.h"
#include "engdata/cmu_lexicon.h"
#include "engdata/contraction_entries.h"
#include "engdata/kit_front_end.h"
#include "engdata/letter_rules.h"
#include "engdata/pattern_rules.h"
#include "engdata/spelling_table.h"
#include "engdata/stub_files.h"
#include "engdata/supplemental_dictionary.h"
#include "engdata/tagger_kit.h"
#include "engfe/module/engfe_module.h"
#include "engfe/module/english_front_end.h"
#include "engfe/module/text_stamp.h"
#include "engfe/endings/endings_table.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "engfe/pronounce/engartic.h"
#include "engfe/pronounce/speakm_table.h"
#include "engfe/tagging/tagger_data.h"
#include "engfe/tagging/tagger_images.h"

namespace {

bool WriteFile(const std::filesystem::path &Path, const std::string &Bytes, std::string &Failure) {
  std::ofstream out(Path, std::ios::binary | std::ios::trunc);
  out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  out.close();
  if (out) return true;
  Failure = "cannot write " + Path.string();
  return false;
}

// Every binary and tagger file through its reader: no exception and no warning.
bool CheckTaggerFiles(const std::filesystem::path &Folder, std::string &Failure) {
  try {
    aMessageList messages;
    ReadCompactedDisambiguationFile(aString((Folder / "lengusg.disamb.com").string()));
    ReadCompactedNGramFile(aString((Folder / "lengusg.comngram").string()));
    ReadUncompactedDisambiguationFile(aString((Folder / "xengusg.disamb.unc").string()), messages);
    ReadEndingsFile(aString((Folder / "xengusg.endings").string()), messages);
    ReadSpeakMFile((Folder / "lengusg.speak.m").string());
    if (messages.messageCount() == 0) return true;
    Failure = "the engine's readers warned about " + std::to_string(messages.messageCount()) + " lines";
  } catch (const anException &) {
    Failure = "the engine's reader refused a written file";
  }
  return false;
}

// The tagger's count of a word with the tags of a dictionary tag letter.
aReadingFrequency ReadingFrequency(const aTaggerCounts &Counts) {
  auto byLetter = std::make_shared<std::map<std::string, std::map<char, double>>>();
  for (const aWordTagCounts &word : Counts.words)
    for (const auto &[tag, count] : word.counts) (*byLetter)[word.word][PartOfSpeechTagClass(tag)] += count;
  return [byLetter](const std::string &Word, char Tag) {
    const auto word = byLetter->find(Word);
    if (word == byLetter->end()) return 0.0;
    const auto letter = word->second.find(Tag);
    return letter == word->second.end() ? 0.0 : letter->second;
  };
}

// The table's first entry is never taken as a rule; this one sorts first.
constexpr const char *FirstEntryKey = "%";

} // namespace

std::vector<std::pair<std::string, std::string>> SpeakMEntries(const std::vector<aCmuEntry> &Lexicon,
                                                               std::vector<aLetterSoundWord> &HeldOut,
                                                               std::optional<size_t> HeldOutTenth,
                                                               std::string &Notes) {
  std::map<std::string, std::string> table;
  for (auto &[key, value] : SpellingTableEntries(Lexicon)) table[key] = value;
  table[FirstEntryKey] = "";
  std::vector<aLetterSoundWord> training;
  const std::vector<aLetterSoundWord> words = LetterSoundWords(Lexicon);
  for (size_t i = 0; i < words.size(); ++i) (i % 10 == HeldOutTenth ? HeldOut : training).push_back(words[i]);
  const std::vector<aLetterSoundWord> &sample = training;
  // The learner gives every letter of its words a rule of its own; those
  // replace the fixed ones and take no room twice.
  for (const aLetterSoundWord &word : training)
    for (char letter : word.letters) table.erase(std::string("%") + letter);
  size_t bytes = 0;
  for (const auto &[key, value] : table) bytes += key.size() + value.size() + 2;
  const aLetterRuleBudget budget{speakMMaximumEntries - table.size(), speakMMaximumStringTableSize - bytes};
  const auto rules = LearnLetterRules(sample, budget);
  aHeldOutScore score;
  std::vector<std::string> stressed;
  const auto sounds = ApplyLetterRules(rules, HeldOut, &stressed);
  for (size_t i = 0; i < HeldOut.size(); ++i)
    score.add(sounds[i].value_or(""), HeldOut[i].phonemes, stressed[i], HeldOut[i].stressed);
  for (const auto &[key, value] : rules) {
    const size_t push = value.find('\x80');
    const auto codes = LetterToSoundCodes(value.substr(0, push));
    if (codes) table[key] = *codes + (push == std::string::npos ? std::string() : value.substr(push));
  }
  if (!HeldOut.empty())
    Notes += "letter-to-sound rules: " + std::to_string(rules.size()) + " learned from " +
             std::to_string(sample.size()) + " words, " +
             std::to_string(std::count_if(rules.begin(), rules.end(),
                                          [](const auto &Rule) { return Rule.second.find('"') != std::string::npos; })) +
             " of them marking the stress; " + score.image() + "\n";
  return {table.begin(), table.end()};
}

namespace {

// Per ending of the endings table, and per kind of compound: the held-out
// words the pronouncer built with it, how many of those it got right, and
// how many of the same words the letter rules alone got right (an ending
// helps where it beats them). A compound counts as such, not by its
// second part's endings.
struct anEndingTally {
  size_t built = 0, right = 0, rulesRight = 0;
};

// Compounds are tallied under these numbers, past the table's.
constexpr uint16_t compoundOfAPrefix = EndingsTable::count + 1;
constexpr uint16_t compoundOfAWord = EndingsTable::count + 2;
constexpr uint16_t compoundOfAForm = EndingsTable::count + 3;

std::string EndingLines(const std::map<uint16_t, anEndingTally> &Tallies) {
  std::vector<std::pair<uint16_t, anEndingTally>> rows(Tallies.begin(), Tallies.end());
  std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.second.built > b.second.built; });
  std::string lines;
  char line[160];
  for (const auto &[number, tally] : rows) {
    const std::string name = number == compoundOfAPrefix ? "compound: a prefix, then a built part"
                             : number == compoundOfAWord ? "compound: a dictionary word, then a built part"
                             : number == compoundOfAForm ? "compound: a combining form, then a built part"
                                                         : "ending " + std::to_string(number) + " \"" +
                                                               std::string(EndingsTable::Entry(number).spelling) + "\"";
    std::snprintf(line, sizeof line, "  %s: built %zu, right %zu, letter rules right %zu\n", name.c_str(), tally.built,
                  tally.right, tally.rulesRight);
    lines += line;
  }
  return lines;
}

// The held-out words the morphological pronouncer builds from the stems,
// how many of those it gets right, and how many the cascade gets right:
// the pronouncer's word where it builds one, else the letter rules'; then
// the same per ending.
std::string PronouncerReport(engartic &Pronunciation, const std::vector<aLetterSoundWord> &HeldOut) {
  aHeldOutScore rules, score, cascade, names;
  std::map<uint16_t, anEndingTally> endings;
  for (const aLetterSoundWord &word : HeldOut) {
    // A text's word the front end takes for a name (most unknown words).
    const anUnlistedWord name = PronounceUnlisted(Pronunciation, word.word, true);
    names.add(PlainPhonemes(name.said()), word.phonemes, StressedPhonemes(name.said()), word.stressed);
    const anUnlistedWord said = PronounceUnlisted(Pronunciation, word.word);
    const std::string plainRules = PlainPhonemes(said.rules);
    rules.add(plainRules, word.phonemes, StressedPhonemes(said.rules), word.stressed);
    const std::string plain = PlainPhonemes(said.said());
    cascade.add(plain, word.phonemes, StressedPhonemes(said.said()), word.stressed);
    if (said.built.empty()) continue;
    score.add(plain, word.phonemes, StressedPhonemes(said.built), word.stressed);
    std::vector<uint16_t> kinds = said.endings;
    if (!said.compoundFirst.empty()) {
      char reading[pronouncer::candidateTextSize + 2];
      aMorphologicalPronouncer &pronouncer = Pronunciation.morphologicalPronouncer();
      kinds = {pronouncer.prefixReading(said.compoundFirst.c_str(), reading) > 0           ? compoundOfAPrefix
               : pronouncer.combiningFormReading(said.compoundFirst.c_str(), reading) > 0 ? compoundOfAForm
                                                                                         : compoundOfAWord};
    }
    for (uint16_t number : kinds) {
      anEndingTally &tally = endings[number];
      ++tally.built;
      tally.right += plain == word.phonemes;
      tally.rulesRight += plainRules == word.phonemes;
    }
  }
  char line[200];
  std::snprintf(line, sizeof line, "morphological pronouncer: builds %zu of %zu held-out words (%.1f%%); ", score.words,
                HeldOut.size(), 100.0 * static_cast<double>(score.words) / static_cast<double>(HeldOut.size()));
  return "letter-to-sound rules of the engine: " + rules.image() + "\n" + line + score.image() +
         "\npronouncer, then letter rules: " + cascade.image() + "\nthe same, said as names: " + names.image() +
         "\nheld-out words by the ending joined or the compound:\n" +
         EndingLines(endings);
}

// An English front end set up on the folder, as a channel would; the first
// message of severity Error or above fails. The held-out words then go
// through its own letter-to-sound rules and pronouncer.
bool CheckFrontEndSetsUp(const std::filesystem::path &Folder, const std::vector<aLetterSoundWord> &HeldOut,
                         std::string &Notes, std::string &Failure) {
  const std::unique_ptr<aKitFrontEnd> kit = aKitFrontEnd::SetUp(Folder.string(), Failure);
  if (kit == nullptr) return false;
  anEnglishFrontEnd *english = &kit->english();
  // The supplemental dictionary's image, for the front end's syntax, so
  // that channels map it instead of editing and sorting the text.
  std::string problem;
  if (!WriteAuxiliaryDictionaryImage((Folder / "xengusg.cache").string(), english->auxiliaryDictionaries.syntax(),
                                     problem)) {
    Failure = "the supplemental dictionary's image: " + problem;
    return false;
  }
  // The tagger's endings table and lexicon images, so that channels map
  // them instead of checking and hashing the texts.
  if (!WriteEndingsImage((Folder / "xengusg.endings").string(), problem) ||
      !WriteUncompactedImage((Folder / "xengusg.disamb.unc").string(), problem)) {
    Failure = "the tagger's images: " + problem;
    return false;
  }
  if (!HeldOut.empty()) Notes += PronouncerReport(english->pronunciation, HeldOut);
  return true;
}

} // namespace

bool WriteEnglishKit(const anEnglishKitSources &Sources, const std::string &Folder, aLineProblems &Problems,
                     std::string &Failure, std::string *Notes) {
  std::string notes;
  if (Notes == nullptr) Notes = &notes;
  const std::filesystem::path folder(Folder);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  auto lexicon = ParseCmuLexicon(Sources.lexicon, Sources.lexiconName, Problems);
  // The contractions with their apostrophes, as the text writes them and the
  // lexicon says them.
  for (aCmuEntry &entry : KitContractions(Sources.lexiconAddenda)) lexicon.push_back(std::move(entry));
  const auto taggerLexicon = ParseTaggerLexicon(Sources.taggerLexicon, Sources.taggerLexiconName, Problems);
  const auto trigrams = ParseTrigramCounts(Sources.trigrams, Sources.trigramsName, Problems);
  if (lexicon.empty() || taggerLexicon.empty() || !trigrams) {
    Failure = "a source holds no usable data";
    return false;
  }
  std::string rules = RuleFileStub();
  if (!Sources.patternRules.empty()) {
    aLineProblem problem;
    rules = CompilePatternRules(Sources.patternRules, Sources.patternRulesName, problem);
    if (rules.empty()) {
      Failure = LineProblemImage(problem);
      return false;
    }
  }
  const std::string converted = "Converted by the build from public data; the sources' notices follow.\n";
  aTaggerCounts counts = TaggerCounts(taggerLexicon, *trigrams);
  RepairCaseFoldedCounts(counts, lexicon);
  AddHeteronymReadings(counts, lexicon);
  const aTaggerFiles tagger = TaggerFiles(counts);
  *Notes += NGramClampsImage(tagger.nGramClamps);
  std::vector<aLetterSoundWord> heldOut;
  const auto speakM = SpeakMEntries(lexicon, heldOut, Sources.heldOutTenth, *Notes);
  // The pronouncer's stems leave any held-out words out too, so that its
  // figures on them are honest; the supplemental dictionary has them all.
  std::set<std::string> heldOutWords;
  for (const aLetterSoundWord &word : heldOut) heldOutWords.insert(word.word);
  std::vector<aCmuEntry> stems;
  for (const aCmuEntry &entry : lexicon)
    if (heldOutWords.count(entry.word) == 0) stems.push_back(entry);
  const anAmericanDictionaryFiles dictionaries = AmericanDictionaryKit(stems);
  const std::pair<const char *, std::string> files[] = {
      {"xengusg.cache", SupplementalDictionaryText(lexicon, converted + Sources.notice, ReadingFrequency(counts))},
      {"lengusg.speak.m", EncodeSpeakMFile(speakM)},
      {"yengusg.dict_ci", dictionaries.main},
      {"lengusg.dict_ci.tab", dictionaries.index},
      {"lengusg.dict_ci.rym", dictionaries.rhyming},
      {"lengusg.ftspec.b", rules},
      {"xengusg.disamb.unc", tagger.uncompacted},
      {"lengusg.disamb.com", tagger.compacted},
      {"lengusg.comngram", tagger.nGrams},
      {"xengusg.endings", tagger.endings},
      {"engusg.NOTICE",
       "lengusg.speak.m, yengusg.dict_ci, lengusg.dict_ci.tab, lengusg.dict_ci.rym, xengusg.disamb.unc, "
       "lengusg.disamb.com, lengusg.comngram, xengusg.endings:\n" + converted +
           Sources.notice},
  };
  for (const auto &[name, bytes] : files)
    if (!WriteFile(folder / name, bytes, Failure)) return false;
  // Their block indexes are then read in place, not built at each start.
  MarkAsWritten((folder / "lengusg.comngram").string(), tagger.nGrams);
  MarkAsWritten((folder / "lengusg.disamb.com").string(), tagger.compacted);
  if (!CheckTaggerFiles(folder, Failure)) return false;
  if (Sources.phonemeDefinitions.empty()) return true;
  return WriteFile(folder / "xengusg.phondef", Sources.phonemeDefinitions, Failure) &&
         CheckFrontEndSetsUp(folder, heldOut, *Notes, Failure);
}
