// Where each language's data files and machines are found.

#include <gtest/gtest.h>

#include "fslmlfe_test_support.h"

namespace {

// ResolvePaths is run on one set of names and lists, which are both its input and its result: what
// is filled in beforehand counts as given, and what is empty takes the language's default. A test
// therefore sets any given names first, calls resolve() once and then reads the same fields. The
// directory "D" is never opened here, as only the spelling of the paths is compared. Refusals are
// checked by the number of the exception thrown.
struct aResolved {
  aString abbreviations, label, parts, phonemes;
  aPathList normalizers{6}, languageModels{15}, lexicalModels{4}, phoneticModels{60};

  void resolve(aLanguage language, const char* directory = "D") {
    ResolvePaths(language, aString(directory), abbreviations, normalizers, label, languageModels, lexicalModels,
                 parts, phonemes, phoneticModels);
  }
};

// One row of expected defaults. The four counts are list lengths, and only the first normalizer
// and last phonetic machine are compared by name. A null firstNormalizer means that the list must
// be empty.
struct aLanguageCase {
  aLanguage language;
  const char* label;
  const char* abbreviations;
  const char* firstNormalizer;
  uint32_t normalizers, lexical, languageModels, phonetic;
  const char* lastPhonetic;
};

TEST(ResolvePathsTest, EveryLanguageTakesItsDefaults) {
  // Mandarin is the odd row: its stem has no version part, and it has neither an abbreviations
  // file nor input normalizers.
  const aLanguageCase cases[] = {
      {CanadianFrench, "D/xfracaq.v001.lab", "D/xfracaq.v001.abbrev", "D/lfracaq.inputnorm-fr0.fsm", 3, 2, 4, 47,
       "D/lfracaq.lex2pron.fsm"},
      {CastilianSpanish, "D/xesless.v002.lab", "D/xesless.v002.abbrev", "D/lesless.normalize.fsm", 1, 1, 1, 1,
       "D/lesless.m2p.fsm"},
      {ContinentalFrench, "D/xfrafrs.v002.lab", "D/xfrafrs.v002.abbrev", "D/lfrafrs.inputnorm-fr0.fsm", 3, 2, 5, 45,
       "D/lfrafrs.lex2pron.fsm"},
      {German, "D/xdeudes.v001.lab", "D/xdeudes.v001.abbrev", "D/ldeudes.normalize.fsm", 1, 1, 7, 32,
       "D/ldeudes.syllabify.fsm"},
      {Italian, "D/xitaits.v001.lab", "D/xitaits.v001.abbrev", "D/litaits.inputnorm.fsm", 2, 2, 9, 1,
       "D/litaits.l2p.fsm"},
      {Mandarin, "D/xchixxm.lab", "", nullptr, 0, 1, 3, 1, "D/lchixxm.m2p.fsm"},
      {MexicanSpanish, "D/xeslmxm.v002.lab", "D/xeslmxm.v002.abbrev", "D/leslmxm.normalize.fsm", 1, 1, 1, 1,
       "D/leslmxm.m2p.fsm"},
  };
  for (const aLanguageCase& c : cases) {
    // A new object for each language is essential, since paths left from the previous one would
    // count as given names.
    aResolved r;
    r.resolve(c.language);
    const std::string name = LanguageName(c.language);
    EXPECT_EQ(std::string(r.label.text()), c.label) << name;
    EXPECT_EQ(std::string(r.abbreviations.text()), c.abbreviations) << name;
    // The count must hold before element 0 is read below, so a mismatch ends the test here.
    ASSERT_EQ(r.normalizers.count(), c.normalizers) << name;
    if (c.firstNormalizer != nullptr) {
      EXPECT_EQ(std::string(r.normalizers[0].text()), c.firstNormalizer) << name;
    }
    EXPECT_EQ(r.lexicalModels.count(), c.lexical) << name;
    EXPECT_EQ(r.languageModels.count(), c.languageModels) << name;
    // This also guards an index: the last machine is read at phonetic - 1, for German at 31.
    ASSERT_EQ(r.phoneticModels.count(), c.phonetic) << name;
    EXPECT_EQ(std::string(r.phoneticModels[c.phonetic - 1].text()), c.lastPhonetic) << name;
    // Taking the four characters of ".lab" off "D/xdeudes.v001.lab" leaves "D/xdeudes.v001", so
    // the parts file must be "D/xdeudes.v001.parts".
    const std::string stem = std::string(c.label).substr(0, std::string(c.label).size() - 4);
    EXPECT_EQ(std::string(r.parts.text()), stem + ".parts") << name;
    EXPECT_EQ(std::string(r.phonemes.text()), stem + ".phondef") << name;
  }
}

TEST(ResolvePathsTest, FrenchListsAAndBDifferByTwoMachines) {
  aResolved canadian, continental;
  canadian.resolve(CanadianFrench);
  continental.resolve(ContinentalFrench);
  // The directory and language prefix are cut from each path, so that only the machine names and
  // their order are compared.
  std::vector<std::string> a, b;
  for (uint32_t i = 0; i < canadian.phoneticModels.count(); ++i)
    a.push_back(std::string(canadian.phoneticModels[i].text()).substr(std::string("D/lfracaq.").size()));
  for (uint32_t i = 0; i < continental.phoneticModels.count(); ++i)
    b.push_back(std::string(continental.phoneticModels[i].text()).substr(std::string("D/lfrafrs.").size()));
  // Canadian French has 47 phonetic machines and Continental French 45. Without these two, both
  // lists must agree name by name in the same order.
  std::erase(a, "del-fwcw.fsm");
  std::erase(a, "pron_special2.fsm");
  EXPECT_EQ(a, b);
  EXPECT_EQ(b.front(), "agreement.fsm");
  EXPECT_EQ(std::string(continental.lexicalModels[0].text()), "D/lfrafrs.signs.fsm");
  EXPECT_EQ(std::string(continental.languageModels[4].text()), "D/lfrafrs.langmod5.fsm");
}

TEST(ResolvePathsTest, GivenNamesWinOverDefaults) {
  aResolved r;
  // A single given path replaces the whole default list: German has seven default language models,
  // but only the two given here remain.
  r.lexicalModels.addPath("mylex.fsm");
  r.languageModels.addPath("/models/x.fsm");
  r.languageModels.addPath("sub/lm.fsm");
  // A name with a slash is kept as written, relative or not, while a bare name such as "my.parts"
  // gets the directory in front.
  r.label = "sub/lab";
  r.parts = "my.parts";
  r.resolve(German);
  ASSERT_EQ(r.lexicalModels.count(), 1u);
  EXPECT_EQ(std::string(r.lexicalModels[0].text()), "D/mylex.fsm");
  ASSERT_EQ(r.languageModels.count(), 2u);
  EXPECT_EQ(std::string(r.languageModels[0].text()), "/models/x.fsm");
  EXPECT_EQ(std::string(r.languageModels[1].text()), "sub/lm.fsm");
  EXPECT_EQ(std::string(r.label.text()), "sub/lab");
  EXPECT_EQ(std::string(r.parts.text()), "D/my.parts");
}

TEST(ResolvePathsTest, RefusalsAreNumbered) {
  aMessageList messages;
  try {
    aResolved().resolve(UnspecifiedLanguage);
    FAIL() << "no exception";
  } catch (const anException& e) {
    EXPECT_EQ(e.message().messageNumber(), 49502);
    // Reporting the exception into a list makes its full text available for the check below.
    e.report(messages);
  }
  EXPECT_NE(MessageText(messages, 49502).find(
                "[ResolvePaths] Language is UnspecifiedLanguage, but this is not one of the supported languages "
                "(CanadianFrench, CastilianSpanish, ContinentalFrench, German, Italian, Mandarin, MexicanSpanish)."),
            std::string::npos)
      << MessageText(messages, 49502);
  // Dutch is a known language value without data files here, and gets the same refusal as no
  // language at all.
  EXPECT_EQ(ThrownNumber([] { aResolved().resolve(Dutch); }), 49502u);
  EXPECT_EQ(ThrownNumber([] { aResolved().resolve(German, ""); }), 49503u);
  aPathList empty(4);
  const std::vector<const char*> none;
  // With no given path, a null default list and an empty one are refused alike.
  EXPECT_EQ(ThrownNumber([&] { Resolve(empty, aString("D"), 'l', "deudes", nullptr); }), 49501u);
  EXPECT_EQ(ThrownNumber([&] { Resolve(empty, aString("D"), 'l', "deudes", &none); }), 49501u);
}

}  // namespace
