// The kit the build made from the installed public data, when it did: the
// tagger tells a verb from a noun by context. Skipped without the kit.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <set>
#include <algorithm>
#include <cctype>
#include <cstring>

#include "common/tree/tts_tree.h"
#include "engdata/american_pronunciation.h"
#include "engdata/cmu_lexicon.h"
#include "testdata/test_data.h"
#include "engdata/contraction_entries.h"
#include "engdata/kit_front_end.h"
#include "engdata/letter_rules.h"
#include "engfe/tagging/part_of_speech_tag.h"
#include "kit_words.h"
#include "module/engfe_test_support.h"
#include "tagging/tagger_fixture.h"

namespace {

struct aKitSentence : aTestTagger {
  aKitSentence()
      : aTestTagger({theGeneratedKit + "/lengusg.disamb.com", theGeneratedKit + "/xengusg.disamb.unc",
                     theGeneratedKit + "/lengusg.comngram", theGeneratedKit + "/xengusg.endings"}) {
    loadAll();
  }
  // "word/TAG ..." of the words as the tagger chose.
  std::string tag(const std::vector<const char *> &Orthographies) {
    std::vector<aCDSWord *> words;
    for (const char *orthography : Orthographies) {
      aCDSWord *word = stores->newVedorWord();
      word->orthography = engctree::newString(*stores, orthography, 0);
      if (!words.empty()) {
        words.back()->next = words.back()->rnext = word;
        word->last = word->rlast = words.back();
      }
      words.push_back(word);
    }
    tagger->determinePartsOfSpeech(words.front());
    std::string image;
    for (const aCDSWord *word : words)
      image += std::string(image.empty() ? "" : " ") + word->orthography + "/" + PartOfSpeechTagImage(word->fpart);
    return image;
  }
};

TEST(GeneratedKitTest, TaggerTellsTheVerbFromTheNoun) {
  if (!HasTestData(theGeneratedKit + "/xengusg.disamb.unc")) GTEST_SKIP() << "no generated kit";
  aKitSentence sentence;
  EXPECT_EQ(sentence.tag({"They", "lead", "the", "way", "."}), "They/PPSS lead/VB the/AT way/NN ./.");
  // The corpus has "burst" as a noun most often; the point is the metal.
  EXPECT_EQ(sentence.tag({"The", "lead", "pipe", "burst", "."}).substr(0, 26), "The/AT lead/NN pipe/NN bur");
  EXPECT_EQ(sentence.messageNumbers(), std::vector<uint16_t>{});
}

TEST(GeneratedKitTest, SupplementalDictionaryHoldsTheCommonWords) {
  const std::string path = theGeneratedKit + "/xengusg.cache";
  if (!HasTestData(path)) GTEST_SKIP() << "no generated kit";
  std::ifstream in(path, std::ios::binary);
  std::map<std::string, std::string> untagged;
  size_t entries = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("//")) continue;
    ++entries;
    const size_t blank = line.find(' ');
    if (line.find('$') == std::string::npos) untagged[line.substr(0, blank)] = line.substr(blank + 1);
  }
  EXPECT_GE(entries, 100000u);
  EXPECT_EQ(untagged["smith"], "\"smiT");
  for (const char *word : {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "they", "way", "pipe"})
    EXPECT_EQ(untagged.count(word), 1u) << word;
  for (const char *word : {"lead", "read", "bass"}) EXPECT_EQ(untagged.count(word), 0u) << word;
}

// A channel's front end on the kit: it sets up without an error, its
// sentences are tagged, and the common words come from the supplemental
// dictionary.
TEST(GeneratedKitTest, FrontEndReadsCommonWordsFromTheDictionary) {
  if (!HasTestData(theGeneratedKit + "/xengusg.phondef")) GTEST_SKIP() << "no generated kit";
  anEnglishSetupRun run({"-dd", theGeneratedKit, "-dfl", "0x4800000"});
  ASSERT_FALSE(run.failed()) << ::testing::PrintToString(run.numbers());
  EXPECT_LT(run.messages.highestSeverity(), errorSeverity) << ::testing::PrintToString(run.numbers());
  anEnglishFrontEnd &frontEnd = *run.frontEnd();
  run.messages.clear();
  frontEnd.messageListField = &run.messages;
  const std::string text =
      "The quick brown fox jumps over the lazy dog. Smith spoke blorfingly. They lead the way. The lead pipe burst.";
  std::string trace = PronunciationTrace(frontEnd, text, 8);
  frontEnd.messageListField = nullptr;
  EXPECT_NE(trace.find("/sm\"iT/ for \"Smith\""), std::string::npos) << trace;
  // Lower-case common words are not proper nouns, whatever the case-folded
  // corpus lexicon counted.
  EXPECT_NE(trace.find("for \"brown\""), std::string::npos);
  // The sentences reach pronunciation tagged: lead the verb, then the noun.
  const size_t verb = trace.find("\"lead\"; tag K_VB;");
  EXPECT_NE(verb, std::string::npos) << trace;
  EXPECT_NE(trace.find("\"lead\"; tag K_NN;", verb), std::string::npos) << trace;
  // A word no dictionary holds goes through the learned rules.
  EXPECT_NE(trace.find("for \"blorfingly\" came from Tadrin's letter-to-sound rules."), std::string::npos) << trace;
  std::transform(trace.begin(), trace.end(), trace.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char *word : {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog"})
    EXPECT_NE(trace.find(std::string("for \"") + word + "\" came from the (merged) auxiliary dictionary."),
              std::string::npos)
        << word << "\n" << trace;
  EXPECT_NE(trace.find("/sm\"it/ for \"smith\" came from the (merged) auxiliary dictionary."), std::string::npos);
  EXPECT_LT(run.messages.highestSeverity(), errorSeverity) << ::testing::PrintToString(run.numbers());
}

// The learned rules through the engine: a consonant followed by "h" is one
// sound (or "gh" none), never an "h" of its own.
TEST(GeneratedKitTest, LetterRulesSayTheDigraphs) {
  if (!HasTestData(theGeneratedKit + "/xengusg.phondef")) GTEST_SKIP() << "no generated kit";
  anEnglishSetupRun run({"-dd", theGeneratedKit});
  ASSERT_FALSE(run.failed()) << ::testing::PrintToString(run.numbers());
  const struct {
    const char *word;
    const char *begins;  // the phonemes the word begins with, stress aside
    const char *holds;   // phonemes somewhere in it
  } cases[] = {
      {"thickset", "Ti", ""},     {"thither", "Ti", "D"},      {"ethnic", "e", "T"},       {"athletic", "a", "T"},
      {"phantasm", "fa", ""},     {"orphanage", ">r", "f"},    {"sophistry", "s", "f"},    {"philtre", "fi", ""},
      {"sheepish", "SE", "S"},    {"marshmallow", "mo", "S"},  {"shrewdly", "Sr", ""},     {"shabbily", "Sa", ""},
      {"cherrystone", "Ce", ""},  {"chinchilla", "Ci", "nC"},  {"pinching", "pi", "C"},    {"chubby", "C^", ""},
      {"ghostly", "go", ""},      {"ghastly", "ga", ""},       {"naughty", "n>tE", ""},
      {"whimsy", "wi", ""},       {"whetstone", "we", ""},     {"wheelie", "wE", ""},      {"whisking", "wi", ""},
  };
  for (const auto &c : cases) {
    std::string sounds;
    ASSERT_TRUE(run.frontEnd()->pronunciation.applyLetterToSoundRules(c.word, sounds, false)) << c.word;
    const std::string plain = PlainPhonemes(sounds);
    EXPECT_EQ(plain.rfind(c.begins, 0), 0u) << c.word << " /" << plain << "/";
    EXPECT_NE(plain.find(c.holds), std::string::npos) << c.word << " /" << plain << "/";
    EXPECT_EQ(plain.find('h'), std::string::npos) << c.word << " /" << plain << "/";
  }
}

// Words written with inner capitals, each a text of its own: said by their
// parts where the whole lower-cased word would read a sound across a
// capital ("bereal" b-er-, "zothub" with "th"); a word the dictionary holds
// as written stays whole.
TEST(GeneratedKitTest, InnerCapitalsPartAWordTheDictionaryLacks) {
  if (!HasTestData(theGeneratedKit + "/xengusg.phondef")) GTEST_SKIP() << "no generated kit";
  anEnglishSetupRun run({"-dd", theGeneratedKit, "-dfl", "0x4000000"});
  ASSERT_FALSE(run.failed()) << ::testing::PrintToString(run.numbers());
  anEnglishFrontEnd &frontEnd = *run.frontEnd();
  const auto said = [&](const std::string &Word) {
    const std::string trace = PronunciationTrace(frontEnd, Word + ".", 2);
    const size_t end = trace.find("/ for \"" + Word);
    const size_t start = trace.rfind('/', end == std::string::npos || end == 0 ? 0 : end - 1);
    return end == std::string::npos || start == std::string::npos ? "?" + trace
                                                                    : PlainPhonemes(trace.substr(start + 1, end - start - 1));
  };
  const struct {
    const char *written;
    const char *heard;  // stress aside
  } cases[] = {
      {"BeReal", "bErEl"},       {"PostHog", "pOsthog"},    {"CatHealth", "kathelT"},
      {"ZotHub", "zoth^b"},      {"McDonald", ""},          {"iPhone", ""},
      {"YouTube", ""},           {"MacBook", "makbuk"},
      // A word, then an initialism.
      {"ChatGPT", "CatJEpEtE"},  {"NordVPNs", "n>rdvEpEenz"},
      // A spelt capital's plural after a mixed-case word.
      {"PhDs", "pEACdEz"},
  };
  for (const auto &c : cases) {
    std::string lower = c.written;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char l) { return std::tolower(l); });
    // "": as the dictionary says the word in lower case.
    EXPECT_EQ(said(c.written), *c.heard != '\0' ? std::string(c.heard) : said(lower)) << c.written;
  }
}

// A doubled x is said once, the second x read with what follows it.
TEST(GeneratedKitTest, LetterRulesSayADoubledXOnce) {
  if (!HasTestData(theGeneratedKit + "/xengusg.phondef")) GTEST_SKIP() << "no generated kit";
  anEnglishSetupRun run({"-dd", theGeneratedKit});
  ASSERT_FALSE(run.failed()) << ::testing::PrintToString(run.numbers());
  const struct {
    const char *word;
    const char *says;  // stress aside
  } cases[] = {{"vaxx", "vaks"}, {"vaxxed", "vakst"}, {"doxxing", "doksiN"}, {"vaxxer", "vaksR"}};
  for (const auto &c : cases) {
    std::string sounds;
    ASSERT_TRUE(run.frontEnd()->pronunciation.applyLetterToSoundRules(c.word, sounds, false)) << c.word;
    EXPECT_EQ(PlainPhonemes(sounds), c.says) << c.word;
  }
}

// The kit that ships has every lexicon word among the pronouncer's stems;
// the build's measuring kit leaves tenth 9 out (these words are of it).
TEST(GeneratedKitTest, ShippedStemsHoldTheMeasuredTenth) {
  const std::string measuringKit = TTS_BINARY_DIR "/tools/engdata/measuring_kit";
  if (!HasTestData(theGeneratedKit + "/yengusg.dict_ci")) GTEST_SKIP() << "no generated kit";
  const auto stemsOf = [](const std::string &Kit) {
    std::ifstream in(Kit + "/yengusg.dict_ci", std::ios::binary);
    std::set<std::string> stems;
    for (std::string line; std::getline(in, line);) stems.insert(line.substr(0, line.find(' ')));
    return stems;
  };
  const std::set<std::string> shipped = stemsOf(theGeneratedKit);
  const bool measured = std::filesystem::exists(measuringKit + "/yengusg.dict_ci");
  const std::set<std::string> measuring = measured ? stemsOf(measuringKit) : std::set<std::string>{};
  for (const char *word : {"recovered", "fictional", "anyway", "buoyancy"}) {
    EXPECT_EQ(shipped.count(word), 1u) << word;
    EXPECT_EQ(measuring.count(word), 0u) << word;
  }
  if (measured) {
    EXPECT_TRUE(std::includes(shipped.begin(), shipped.end(), measuring.begin(), measuring.end()));
    EXPECT_NEAR(static_cast<double>(shipped.size() - measuring.size()), static_cast<double>(shipped.size()) / 10.0,
                static_cast<double>(shipped.size()) / 100.0);
  }
}

// A plural the lexicon lacks, of a stem the pronouncer's dictionary has:
// the cascade asks the pronouncer before the letter rules.
TEST(GeneratedKitTest, PronouncerBuildsAPluralTheDictionaryLacks) {
  if (!HasTestData(theGeneratedKit + "/xengusg.phondef")) GTEST_SKIP() << "no generated kit";
  anEnglishSetupRun run({"-dd", theGeneratedKit, "-dfl", "0x800000"});
  ASSERT_FALSE(run.failed()) << ::testing::PrintToString(run.numbers());
  anEnglishFrontEnd &frontEnd = *run.frontEnd();
  std::string pronunciation;
  EXPECT_FALSE(frontEnd.auxiliaryDictionaries.has("harpsichords", NoLLCTag, pronunciation));
  EXPECT_FALSE(frontEnd.auxiliaryDictionaries.has("doorknobs", NoLLCTag, pronunciation));
  const std::string text = "Two harpsichords and doorknobs.";
  const std::string trace = PronunciationTrace(frontEnd, text);
  EXPECT_NE(trace.find("/h\"@rp-s&-k.>rdz/ for \"harpsichords\" came from Talvo's code."), std::string::npos) << trace;
  EXPECT_NE(trace.find("/d\"Urk-n.obz/ for \"doorknobs\" came from Talvo's code."), std::string::npos) << trace;
}

// Compounds of short parts that the kit learnt from the lexicon's own
// compounds ("run" + "time", a letter by its name before "book" and
// "box"), each stressed on its first part.
TEST(GeneratedKitTest, PronouncerJoinsShortCompoundPartsTheLexiconShows) {
  if (!HasTestData(theGeneratedKit + "/xengusg.phondef")) GTEST_SKIP() << "no generated kit";
  anEnglishSetupRun run({"-dd", theGeneratedKit, "-dfl", "0x800000"});
  ASSERT_FALSE(run.failed()) << ::testing::PrintToString(run.numbers());
  const std::string trace = PronunciationTrace(*run.frontEnd(), "Runtime, ebooks and an xbox.");
  for (const char *said : {"/r\"^n-t.Im/ for \"runtime\" came from Talvo's code.",
                           "/\"E-b.uks/ for \"ebooks\" came from Talvo's code.",
                           "/\"eks-b.oks/ for \"xbox\" came from Talvo's code."})
    EXPECT_NE(trace.find(said), std::string::npos) << said << '\n' << trace;
}

// A name of a text (as the front end hands most unknown words to the
// pronouncer) that the first pass does not build is said as the bare word
// is, not rebuilt on a rhyming dictionary word that loses its letters'
// sounds ("Panettone" as "p'Antw^n").
TEST(GeneratedKitTest, ANameThePronouncerCannotBuildIsSaidAsTheBareWord) {
  if (!HasTestData(theGeneratedKit + "/xengusg.phondef")) GTEST_SKIP() << "no generated kit";
  std::string failure;
  const auto kit = aKitFrontEnd::SetUp(theGeneratedKit, failure);
  ASSERT_NE(kit, nullptr) << failure;
  engartic &pronunciation = kit->english().pronunciation;
  for (const char *word : {"doja", "ruto", "panettone", "kharkiv"}) {
    const std::string bare = PronounceUnlisted(pronunciation, word).said();
    EXPECT_EQ(PronounceUnlisted(pronunciation, word, true).said(), bare) << word;
  }
}

// A name's ending meets its stem as the lexicon's words do: a plural "s"
// after "o" is "z" (122 lexicon words to 28), "-es" after "x" a syllable,
// "-ed" after a stem's "s" made voiceless "t", and a stem's "er" keeps its
// vowel before "-y". Said bare and as names alike: a name the first pass
// builds only with a name's penalties is tried as an ordinary word, and
// that pass's better rating of a derivation counts ("traced" from "trace").
TEST(GeneratedKitTest, ANamesEndingMeetsItsStemAsAWordsDoes) {
  struct aCase {
    const char *word, *said;
  };
  const auto check = [](const std::string &Kit, std::initializer_list<aCase> Cases) {
    std::string failure;
    const auto kit = aKitFrontEnd::SetUp(Kit, failure);
    ASSERT_NE(kit, nullptr) << failure;
    engartic &pronunciation = kit->english().pronunciation;
    // The sounds, without stress and syllable marks.
    const auto sounds = [&pronunciation](const char *Word, bool AsName) {
      std::string said = PronounceUnlisted(pronunciation, Word, AsName).said();
      std::erase_if(said, [](char c) { return std::strchr("\"'.-,", c) != nullptr; });
      return said;
    };
    for (const aCase &c : Cases) {
      EXPECT_EQ(sounds(c.word, true), c.said) << c.word;
      EXPECT_EQ(sounds(c.word, false), c.said) << c.word;
    }
  };
  const std::string measuringKit = TTS_BINARY_DIR "/tools/engdata/measuring_kit";
  if (!HasTestData(theGeneratedKit + "/xengusg.phondef")) GTEST_SKIP() << "no generated kit";
  check(theGeneratedKit, {{"espressos", "espresOz"}, {"jukeboxes", "JUkboksiz"}, {"goosed", "gUst"}});
  // Words of the measuring kit's held-out tenth.
  if (std::filesystem::exists(measuringKit + "/xengusg.phondef"))
    check(measuringKit, {{"papery", "pApRE"}, {"choosy", "CUzE"}, {"lynxes", "liNksiz"}, {"altos", "altOz"},
                         {"traced", "trAst"}, {"ranged", "rAnJd"}, {"loathed", "lODd"}});
}

// A word is said alike whatever word came before it: a break-up that
// counted a revised tag group with no ending after it left the count to
// the next word, whose join then parsed its stem as changed ("diastolic"
// said "dIastelik" after "diario"). The measuring kit lacks the words of
// its tenth, so the pronouncer builds them.
TEST(GeneratedKitTest, AWordIsSaidAlikeWhateverTheWordBefore) {
#ifdef TTS_SANITIZED
  // Its conversion would take minutes there; the Release pass runs this.
  GTEST_SKIP() << "the sanitizers' build makes no measuring kit";
#endif
  const std::string measuringKit = TTS_BINARY_DIR "/tools/engdata/measuring_kit";
  if (!HasTestData(measuringKit + "/xengusg.phondef")) GTEST_SKIP() << "no measuring kit";
  std::string failure;
  const auto kit = aKitFrontEnd::SetUp(measuringKit, failure);
  ASSERT_NE(kit, nullptr) << failure;
  engartic &pronunciation = kit->english().pronunciation;
  const struct {
    const char *before, *word;
  } pairs[] = {{"diario", "diastolic"}, {"tetreault", "remarkably"}, {"reintroduce", "wahlers"}};
  for (const auto &pair : pairs) {
    const std::string first = PronounceUnlisted(pronunciation, pair.word).said();
    PronounceUnlisted(pronunciation, pair.before);
    EXPECT_EQ(PronounceUnlisted(pronunciation, pair.word).said(), first) << pair.before << ", " << pair.word;
  }
}

// Endings beyond the plural, from the rows the build derived from the
// lexicon's word pairs: "-ness" and "-less" forms the lexicon lacks.
TEST(GeneratedKitTest, PronouncerBuildsDerivedFormsTheDictionaryLacks) {
  if (!HasTestData(theGeneratedKit + "/xengusg.phondef")) GTEST_SKIP() << "no generated kit";
  anEnglishSetupRun run({"-dd", theGeneratedKit, "-dfl", "0x800000"});
  ASSERT_FALSE(run.failed()) << ::testing::PrintToString(run.numbers());
  anEnglishFrontEnd &frontEnd = *run.frontEnd();
  const std::string text = "Sheepishness and wirelessness.";
  const std::string trace = PronunciationTrace(frontEnd, text);
  for (const char *word : {"\"sheepishness\"", "\"wirelessness\""}) {
    const size_t at = trace.find(std::string(" for ") + word + " came from ");
    ASSERT_NE(at, std::string::npos) << word << "\n" << trace;
    EXPECT_EQ(trace.compare(at + std::strlen(word) + 16, 13, "Talvo's code."), 0) << trace.substr(at, 80);
    const size_t start = trace.rfind('/', trace.rfind('/', at) - 1);
    EXPECT_NE(trace.substr(start, at - start).find("n&s/"), std::string::npos) << trace.substr(start, at - start);
  }
}

} // namespace

namespace {

// Heteronyms in ordinary sentences: the tagger's reading, or the homograph
// rules', reaches the pronunciation.
TEST(GeneratedKitTest, HeteronymsFollowTheirReading) {
  if (!HasTestData(theGeneratedKit + "/xengusg.phondef")) GTEST_SKIP() << "no generated kit";
  anEnglishSetupRun run({"-dd", theGeneratedKit, "-dfl", "0x800000"});
  ASSERT_FALSE(run.failed()) << ::testing::PrintToString(run.numbers());
  anEnglishFrontEnd &frontEnd = *run.frontEnd();
  const struct {
    const char *sentence;
    const char *word;
    const char *sounds;  // the word's pronunciation, stress aside
  } cases[] = {
      {"Please close the door.", "close", "klOz"},    {"Come close to me.", "close", "klOs"},
      {"The house is close.", "close", "klOs"},      {"The wound healed slowly.", "wound", "wUnd"},
      {"He wound the clock.", "wound", "wWnd"},      {"She read it yesterday.", "read", "red"},
      {"I will read it tomorrow.", "read", "rEd"},   {"They lead the way.", "lead", "lEd"},
      {"The lead pipe burst.", "lead", "led"},       {"We saw live music.", "live", "lIv"},
      {"They live here.", "live", "liv"},            {"Cats have nine lives.", "lives", "lIvz"},
      {"She lives here.", "lives", "livz"},          {"The wind blew hard.", "wind", "wind"},
      {"Wind the clock now.", "wind", "wInd"},       {"I use it daily.", "use", "yUz"},
      {"The use of force is wrong.", "use", "yUs"},  {"Record the show now.", "record", "r&k>rd"},
      {"It was a new record.", "record", "rekRd"},   {"He was present today.", "present", "prez&nt"},
      {"We present the award.", "present", "prEzent"}, {"He plays the bass guitar.", "bass", "bAs"},
      {"We caught a bass.", "bass", "bas"},          {"A tear fell down.", "tear", "tir"},
      {"Do not tear the paper.", "tear", "ter"},
      // Readings the corpus never gave the word, the adjective "minute",
      // a past told by the sentence, a name before the verb, a command.
      {"It is an odd object.", "object", "obJekt"},  {"Do not desert him.", "desert", "dizRt"},
      {"Take out the refuse.", "refuse", "refyUs"},   {"A minute detail.", "minute", "mInUt"},
      {"I read it yesterday.", "read", "red"},       {"We read it when we were young.", "read", "red"},
      {"Read it now.", "read", "rEd"},               {"Doctor Patel lives here.", "lives", "livz"},
      {"Close the door.", "close", "klOz"},          {"It is close to home.", "close", "klOs"},
      // A word an abbreviation puts in is said as the dictionary says it.
      {"Give 5 mg/kg daily.", "per", "pR"},
      // Capitals joined by "&" are letters.
      {"Call AT&T now.", "A", "A"},                  {"A Q&A followed.", "Q", "kyU"},
      // A given name first in its sentence stays a name.
      {"George V reigned.", "fifth", "fifT"},
      // A measure after a number: one before the noun it describes after a
      // determiner, less than one after a fraction below one, a quantity
      // before an adverb, "of" or a mass noun.
      {"A 20 kg bag.", "kilogram", "kil&gram"},       {"A 12 oz can.", "ounce", "Wns"},
      {"The 500 sq ft office.", "foot", "fut"},       {"A 5 min walk.", "minute", "min&t"},
      {"The 5 kg of rice.", "kilograms", "kil&gramz"}, {"He lost 5 lbs today.", "pounds", "pWndz"},
      {"It costs 5 dollars today.", "dollars", "dolRz"}, {"Add 2 tbsp butter.", "tablespoons", "tAb&lspUnz"},
      {"Add 1/2 tsp of salt.", "teaspoon", "tEspUn"}, {"Use 3/4 tsp of sugar.", "teaspoon", "tEspUn"},
      {"Add 2 1/2 tsp of salt.", "teaspoons", "tEspUnz"},
      // A decimal's point among the number's words; meters alone.
      {"A 2.5 kg block.", "kilogram", "kil&gram"},    {"It is 2.5 kg now.", "kilograms", "kil&gramz"},
      {"Use the 3 m rope.", "meter", "mEtR"},         {"It is 3 m long.", "meters", "mEtRz"},
      // The same for a unit with a prefix, a common noun though the
      // tagger's lexicon lacks it.
      {"A 3 MW plant.", "megawatt", "meg&wot"},       {"The 10 mmol dose.", "millimole", "mil&mOl"},
      {"Give 10 mmol now.", "millimoles", "mil&mOlz"},
  };
  for (const auto &c : cases) {
    const std::string trace = PronunciationTrace(frontEnd, c.sentence);
    const std::string tail = std::string("/ for \"") + c.word + "\"";
    const size_t end = trace.find(tail);
    ASSERT_NE(end, std::string::npos) << c.sentence << "\n" << trace;
    const size_t start = trace.rfind('/', end - 1);
    EXPECT_EQ(PlainPhonemes(trace.substr(start + 1, end - start - 1)), PlainPhonemes(c.sounds)) << c.sentence;
  }
}

} // namespace


namespace {

// The phonemes the front end says for a word alone in "Then WORD.", stress
// aside; "?" when the trace does not show it.
std::string SaidAlone(anEnglishFrontEnd &FrontEnd, const std::string &Word) {
  const std::string trace = PronunciationTrace(FrontEnd, "Then " + Word + ".");
  const size_t end = trace.find("/ for \"" + Word + "\"");
  const size_t start = end == std::string::npos ? end : trace.rfind('/', end - 1);
  return start == std::string::npos ? "?" : PlainPhonemes(trace.substr(start + 1, end - start - 1));
}

// The phonemes, stress aside, of each reading of a lexicon entry's phones
// ("K AE N T|K AA N T").
std::set<std::string> LexiconReadings(std::string_view Readings) {
  std::set<std::string> plain;
  for (size_t from = 0; from <= Readings.size();) {
    const size_t to = std::min(Readings.find('|', from), Readings.size());
    const std::string_view phones = Readings.substr(from, to - from);
    std::string symbols;
    for (size_t at = 0; at < phones.size();) {
      const size_t end = std::min(phones.find(' ', at), phones.size());
      std::string phone(phones.substr(at, end - at));
      for (char &c : phone) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      symbols += AmericanSymbolOfCmuPhone(phone);
      at = end + 1;
    }
    plain.insert(PlainPhonemes(symbols));
    from = to + 1;
  }
  return plain;
}

// A word and the phones the public lexicon gives it ("|" between readings).
struct aLexiconWord {
  const char *word;
  const char *phones;
};

// The words said alone otherwise than the lexicon says them, with what was said.
template <size_t N>
std::string SaidOtherwiseThanTheLexicon(anEnglishFrontEnd &FrontEnd, const aLexiconWord (&Cases)[N]) {
  std::string misses;
  for (const aLexiconWord &c : Cases) {
    const std::string said = SaidAlone(FrontEnd, c.word);
    if (!LexiconReadings(c.phones).contains(said)) misses += std::string(" ") + c.word + " /" + said + "/;";
  }
  return misses;
}

// Every contraction of the kit (the addenda's, mended and completed) is said
// as its entry says, stress aside; the misses are listed.
TEST(GeneratedKitTest, ContractionsReadAsTheirEntriesSay) {
  if (!HasTestData(theGeneratedKit + "/xengusg.phondef")) GTEST_SKIP() << "no generated kit";
  if (!HasTestData(TTS_CMU_ADDENDA)) GTEST_SKIP() << "no lexicon addenda";
  std::ifstream in(TTS_CMU_ADDENDA, std::ios::binary);
  const std::string addenda((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<aCmuEntry> contractions = KitContractions(addenda);
  EXPECT_GE(contractions.size(), 50u);
  anEnglishSetupRun run({"-dd", theGeneratedKit, "-dfl", "0x4000000"});
  ASSERT_FALSE(run.failed()) << ::testing::PrintToString(run.numbers());
  std::string misses;
  for (const aCmuEntry &entry : contractions) {
    const std::string said = SaidAlone(*run.frontEnd(), entry.word);
    const std::string wanted = PlainPhonemes(AmericanPronunciation(entry).value_or(""));
    if (said != wanted) misses += " " + entry.word + " /" + said + "/ not /" + wanted + "/;";
  }
  EXPECT_EQ(misses, "");
}

// The common contractions as the public lexicon's current release says them
// (its phones, stress aside, "|" between the readings it allows): a syllable
// for the n of "n't" after a consonant, the full vowel of "they're".
TEST(GeneratedKitTest, CommonContractionsAreSaidAsTheLexiconSays) {
  if (!HasTestData(theGeneratedKit + "/xengusg.phondef")) GTEST_SKIP() << "no generated kit";
  if (!HasTestData(TTS_CMU_ADDENDA)) GTEST_SKIP() << "no lexicon addenda";
  const aLexiconWord cases[] = {
      {"i'm", "AY M"}, {"i've", "AY V"}, {"i'll", "AY L"}, {"i'd", "AY D"}, {"you're", "Y UH R|Y UW R"},
      {"you've", "Y UW V"}, {"you'll", "Y UW L"}, {"you'd", "Y UW D"}, {"he's", "HH IY Z"}, {"he'll", "HH IY L"},
      {"she'd", "SH IY D"}, {"it's", "IH T S"}, {"it'll", "IH T AH L"}, {"it'd", "IH T AH D"},
      {"we're", "W IY R|W IH R|W ER"}, {"we've", "W IY V"}, {"we'll", "W IY L"}, {"they're", "DH EH R"},
      {"they've", "DH EY V"}, {"they'll", "DH EY L"}, {"they'd", "DH EY D"}, {"that's", "DH AE T S"},
      {"that'll", "DH AE T AH L"}, {"that'd", "DH AE T IH D"}, {"there's", "DH EH R Z"},
      {"there'll", "DH EH R AH L"}, {"there'd", "DH EH R D"}, {"what'd", "W AH T IH D"}, {"where'd", "W EH R D"},
      {"who's", "HH UW Z"}, {"who'd", "HH UW D"}, {"who're", "HH UW ER"}, {"how'd", "HH AW D"},
      {"let's", "L EH T S"}, {"isn't", "IH Z AH N T"}, {"aren't", "AA R AH N T|AA R N T"},
      {"wasn't", "W AA Z AH N T|W AH Z AH N T"}, {"weren't", "W ER AH N T|W ER N T"}, {"don't", "D OW N T"},
      {"doesn't", "D AH Z AH N T"}, {"didn't", "D IH D AH N T|D IH D N T"}, {"haven't", "HH AE V AH N T"},
      {"hasn't", "HH AE Z AH N T"}, {"hadn't", "HH AE D AH N T"}, {"won't", "W OW N T"},
      {"wouldn't", "W UH D AH N T"}, {"can't", "K AE N T"}, {"couldn't", "K UH D AH N T"},
      {"shouldn't", "SH UH D AH N T"}, {"mustn't", "M AH S AH N T"}, {"needn't", "N IY D AH N T"},
      {"mightn't", "M AY T AH N T"}, {"oughtn't", "AO T AH N T"}, {"ain't", "EY N T"},
      {"would've", "W UH D AH V"}, {"could've", "K UH D AH V"}, {"should've", "SH UH D AH V"},
      {"might've", "M AY T AH V"}, {"must've", "M AH S T IH V"}, {"o'clock", "AH K L AA K"}, {"ma'am", "M AE M"},
  };
  anEnglishSetupRun run({"-dd", theGeneratedKit, "-dfl", "0x4000000"});
  ASSERT_FALSE(run.failed()) << ::testing::PrintToString(run.numbers());
  EXPECT_EQ(SaidOtherwiseThanTheLexicon(*run.frontEnd(), cases), "");
}

// The elisions the public lexicon writes with a leading apostrophe are said
// as it says them, in a sentence too; a word in single quotes stays the word.
TEST(GeneratedKitTest, ElisionsWithALeadingApostropheAreSaidAsTheLexiconSays) {
  if (!HasTestData(theGeneratedKit + "/xengusg.phondef")) GTEST_SKIP() << "no generated kit";
  if (!HasTestData(TTS_CMU_ADDENDA)) GTEST_SKIP() << "no lexicon addenda";
  const aLexiconWord cases[] = {
      {"'bout", "B AW T"}, {"'cause", "K AH Z"}, {"'course", "K AO R S"}, {"'em", "AH M"},   {"'gain", "G EH N"},
      {"'kay", "K EY"},    {"'round", "R AW N D"}, {"'til", "T IH L"},  {"'tis", "T IH Z"}, {"'twas", "T W AH Z"},
  };
  anEnglishSetupRun run({"-dd", theGeneratedKit, "-dfl", "0x4000000"});
  ASSERT_FALSE(run.failed()) << ::testing::PrintToString(run.numbers());
  EXPECT_EQ(SaidOtherwiseThanTheLexicon(*run.frontEnd(), cases), "");
  const std::pair<const char *, const char *> sentences[] = {
      {"'Cause I said so.", "'Cause I said so"},
      {"I love 'em all.", "I love 'em all"},
      {"He said 'like this' twice.", "he said like this twice"},
      {"The word 'cause' is a noun.", "the word cause is a noun"},
      {"'Tis true,' he said.", "Tis true he said"},
  };
  for (const auto &[text, words] : sentences) EXPECT_EQ(SaidWords(*run.frontEnd(), text), words) << text;
}

} // namespace
