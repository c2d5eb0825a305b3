#include "engdata/english_kit.h"

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <memory>
#include <sstream>

#include "chanpack/information_packet.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "engdata/cmu_lexicon.h"
#include "engdata/letter_rules.h"
#include "engdata/spelling_table.h"
#include "engdata/stub_files.h"
#include "engdata/supplemental_dictionary.h"
#include "engdata/tagger_kit.h"
#include "engfe/module/engfe_module.h"
#include "engfe/module/english_front_end.h"
#include "engfe/pronounce/speakm_table.h"
#include "engfe/tagging/tagger_data.h"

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

// Spelling entries, then the letter rules learned from nine words in ten
// (the tenth are held out) within what the table leaves.
std::vector<std::pair<std::string, std::string>> SpeakMEntries(const std::vector<aCmuEntry> &Lexicon,
                                                               std::vector<aLetterSoundWord> &HeldOut,
                                                               std::string &Notes) {
  std::map<std::string, std::string> table;
  for (auto &[key, value] : SpellingTableEntries(Lexicon)) table[key] = value;
  table[FirstEntryKey] = "";
  std::vector<aLetterSoundWord> training;
  const std::vector<aLetterSoundWord> words = LetterSoundWords(Lexicon);
  for (size_t i = 0; i < words.size(); ++i) (i % 10 == 9 ? HeldOut : training).push_back(words[i]);
  // Every third training word keeps the learner within the build's time.
  std::vector<aLetterSoundWord> sample;
  for (size_t i = 0; i < training.size(); i += training.size() > 30000 ? 3 : 1) sample.push_back(training[i]);
  size_t bytes = 0;
  for (const auto &[key, value] : table) bytes += key.size() + value.size() + 2;
  const aLetterRuleBudget budget{speakMMaximumEntries - table.size(), speakMMaximumStringTableSize - bytes};
  const auto rules = LearnLetterRules(sample, budget);
  size_t right = 0;
  const auto sounds = ApplyLetterRules(rules, HeldOut);
  for (size_t i = 0; i < HeldOut.size(); ++i) right += sounds[i] == HeldOut[i].phonemes;
  for (const auto &[key, value] : rules) {
    const size_t push = value.find('\x80');
    const auto codes = LetterToSoundCodes(value.substr(0, push));
    if (codes) table[key] = *codes + (push == std::string::npos ? std::string() : value.substr(push));
  }
  if (!HeldOut.empty())
    Notes += "letter-to-sound rules: " + std::to_string(rules.size()) + " learned from " +
             std::to_string(sample.size()) + " words; " + std::to_string(right) + " of " +
             std::to_string(HeldOut.size()) + " held-out words right by longest match\n";
  return {table.begin(), table.end()};
}

// An English front end set up on the folder, as a channel would; the first
// message of severity Error or above fails. The held-out words then go
// through its own letter-to-sound rules.
bool CheckFrontEndSetsUp(const std::filesystem::path &Folder, const std::vector<aLetterSoundWord> &HeldOut,
                         std::string &Notes, std::string &Failure) {
  aMessageList messages(true);
  anInformationPacket information(0, 0, 0, &messages);
  anInformationPacket *packet = &information;
  std::string words[] = {"engdata", "-dd", Folder.string()};
  char *arguments[] = {words[0].data(), words[1].data(), words[2].data(), nullptr, nullptr};
  std::unique_ptr<aModuleParameterBlock> frontEnd(EnglishFrontEndSetup(3, arguments, &packet));
  for (const aMessage *m = messages.firstMessage(); m != nullptr; m = m->next())
    if (m->severity() >= errorSeverity) {
      Failure = "the front end's set-up on the kit said: " + messages.formatMessage(*m, false);
      return false;
    }
  auto *english = dynamic_cast<anEnglishFrontEnd *>(frontEnd.get());
  if (english == nullptr) {
    Failure = "the front end did not set up on the kit";
    return false;
  }
  if (HeldOut.empty()) return true;
  size_t right = 0;
  std::string sounds;
  for (const aLetterSoundWord &word : HeldOut)
    right += english->pronunciation.applyLetterToSoundRules(word.word, sounds, false) &&
             PlainPhonemes(sounds) == word.phonemes;
  std::ostringstream line;
  line << "letter-to-sound rules of the engine: " << right << " of " << HeldOut.size() << " held-out words right ("
       << std::fixed << std::setprecision(1) << 100.0 * static_cast<double>(right) / static_cast<double>(HeldOut.size())
       << "%, stress aside)\n";
  Notes += line.str();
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
  const auto lexicon = ParseCmuLexicon(Sources.lexicon, Sources.lexiconName, Problems);
  const auto taggerLexicon = ParseTaggerLexicon(Sources.taggerLexicon, Sources.taggerLexiconName, Problems);
  const auto trigrams = ParseTrigramCounts(Sources.trigrams, Sources.trigramsName, Problems);
  if (lexicon.empty() || taggerLexicon.empty() || !trigrams) {
    Failure = "a source holds no usable data";
    return false;
  }
  const std::string converted = "Converted by the build from public data; the sources' notices follow.\n";
  aTaggerCounts counts = TaggerCounts(taggerLexicon, *trigrams);
  RepairCaseFoldedCounts(counts, lexicon);
  const aTaggerFiles tagger = TaggerFiles(counts);
  std::vector<aLetterSoundWord> heldOut;
  const auto speakM = SpeakMEntries(lexicon, heldOut, *Notes);
  const std::pair<const char *, std::string> files[] = {
      {"xengusg.cache", SupplementalDictionaryText(lexicon, converted + Sources.notice, ReadingFrequency(counts))},
      {"lengusg.speak.m", EncodeSpeakMFile(speakM)},
      {"yengusg.dict_ci", MainDictionaryStub()},
      {"lengusg.dict_ci.tab", DictionaryIndexStub()},
      {"lengusg.dict_ci.rym", RhymingDictionaryStub()},
      {"lengusg.ftspec.b", RuleFileStub()},
      {"xengusg.disamb.unc", tagger.uncompacted},
      {"lengusg.disamb.com", tagger.compacted},
      {"lengusg.comngram", tagger.nGrams},
      {"xengusg.endings", tagger.endings},
      {"engusg.NOTICE",
       "lengusg.speak.m, xengusg.disamb.unc, lengusg.disamb.com, lengusg.comngram, xengusg.endings:\n" + converted +
           Sources.notice},
  };
  for (const auto &[name, bytes] : files)
    if (!WriteFile(folder / name, bytes, Failure)) return false;
  if (!CheckTaggerFiles(folder, Failure)) return false;
  if (Sources.phonemeDefinitions.empty()) return true;
  return WriteFile(folder / "xengusg.phondef", Sources.phonemeDefinitions, Failure) &&
         CheckFrontEndSetsUp(folder, heldOut, *Notes, Failure);
}
