// Where the data files of each language are found.

#include <gtest/gtest.h>

#include "cppbase/exception.h"
#include "oldmlfe/mlfe_data_files.h"

namespace {

// Checks how the data file names of a channel are completed from a data directory and a language.
// The struct holds the names that ResolveDataFiles reads and fills in place: a test presets some
// members, calls run and reads all of them back. Members left empty receive the built-in names of
// the language, if it has any. Paths turns a list into plain strings for comparison, and Thrown
// turns an exception into its message number.
struct aResolution {
  aString abbreviations, label, parts, phondef, punctuation;
  aPathList normalization{maximumInputNormalizationFiles}, language{maximumLanguageModels},
      lexical{maximumLexicalModels}, phonetic{maximumPhoneticModels};
  void run(const char* directory, aLanguage which) {
    ResolveDataFiles(aString(directory), which, abbreviations, normalization, label, language, lexical, parts,
                     phondef, phonetic, punctuation);
  }
};

std::vector<std::string> Paths(const aPathList& list) {
  std::vector<std::string> paths;
  for (uint32_t index = 0; index < list.count(); ++index) paths.push_back(list[index].text());
  return paths;
}

// The number of the message a call throws, or 0.
template <typename Call> uint16_t Thrown(Call call, std::string* insert = nullptr) {
  try {
    call();
  } catch (const anException& failure) {
    // The insert is written only when something is thrown, so after a call that succeeds it still
    // holds the text of an earlier one.
    if (insert != nullptr) *insert = failure.message().insertImage(1);
    return failure.message().messageNumber();
  }
  return 0;
}

TEST(DataFiles, GivenListsReplaceBuiltInOnesAndOthersStayBuiltIn) {
  aResolution r;
  r.lexical.addPath(aString("a.rfs"));
  r.lexical.addPath(aString("/m/b.rfs"));
  r.run("D", Italian);
  // The given names keep their order. The simple name goes into the directory, and the one with a
  // path is left as it is.
  EXPECT_EQ(Paths(r.lexical), (std::vector<std::string>{"D/a.rfs", "/m/b.rfs"}));
  EXPECT_EQ(Paths(r.normalization), (std::vector<std::string>{"D/litaits.normalize.rfs", "D/litaits.ed.rfs"}));
  EXPECT_EQ(Paths(r.phonetic), (std::vector<std::string>{"D/litaits.l2p.rfs"}));
  EXPECT_EQ(r.language.count(), 9u);
  EXPECT_STREQ(r.abbreviations.text(), "D/xitaits.abbrev");
  EXPECT_STREQ(r.label.text(), "D/xitaits.lab");
  // Italian has no built-in punctuation file. The name stays empty, which is no failure.
  EXPECT_TRUE(r.punctuation.isEmpty());
}

TEST(DataFiles, BuiltInNamesPerLanguage) {
  // An empty string means that the language has no such file, and the four numbers are the
  // expected lengths of the lists. The two kinds of French differ only in the phonetic models, 46
  // against 47.
  const struct {
    aLanguage language;
    const char* abbreviations;
    const char* label;
    const char* punctuation;
    uint32_t normalization, lexical, language_, phonetic;
    const char* secondPhonetic;
  } cases[] = {
      {Mandarin, "", "D/xchixxm.big5.lab", "D/xchixxm.big5.punct", 0, 1, 3, 1, nullptr},
      {German, "D/xdeudes.abbrev", "D/xdeudes.lab", "", 1, 1, 7, 32, "D/ldeudes.syllstress.rfs"},
      {ContinentalFrench, "D/xfrafrs.abbrev", "D/xfrafrs.lab", "", 3, 2, 4, 46, "D/lfrafrs.pron_special1.rfs"},
      {CanadianFrench, "D/xfracaq.abbrev", "D/xfracaq.lab", "", 3, 2, 4, 47, "D/lfracaq.del-fwcw.rfs"},
      {MexicanSpanish, "D/xeslmxm.abbrev", "D/xeslmxm.lab", "", 1, 1, 1, 1, nullptr},
      {CastilianSpanish, "D/xesless.abbrev", "D/xesless.lab", "", 1, 1, 1, 1, nullptr},
  };
  for (const auto& c : cases) {
    aResolution r;
    r.run("D", c.language);
    SCOPED_TRACE(LanguageName(c.language));
    EXPECT_STREQ(r.abbreviations.text(), c.abbreviations);
    EXPECT_STREQ(r.label.text(), c.label);
    EXPECT_STREQ(r.punctuation.text(), c.punctuation);
    EXPECT_EQ(r.normalization.count(), c.normalization);
    EXPECT_EQ(r.lexical.count(), c.lexical);
    EXPECT_EQ(r.language.count(), c.language_);
    EXPECT_EQ(r.phonetic.count(), c.phonetic);
    // A null marks languages with a single phonetic model, where there is no second entry to read.
    if (c.secondPhonetic != nullptr) {
      EXPECT_STREQ(r.phonetic[1].text(), c.secondPhonetic);
    }
  }
}

TEST(DataFiles, FailuresNameTheOptionBeingResolved) {
  std::string insert;
  // Abbreviations are resolved first, so a missing directory shows up under that option for
  // German.
  EXPECT_EQ(Thrown([] { aResolution().run("", German); }, &insert), 43405);
  EXPECT_EQ(insert, "-abbreviationsfile");
  aResolution simpleLabel;
  simpleLabel.label = aString("x.lab");
  // A simple name given without a directory has its own number, 43404, apart from the 43405 of a
  // built-in name without one. The language is unspecified, so no built-in abbreviations name
  // fails before the label is reached.
  EXPECT_EQ(Thrown([&] { simpleLabel.run("", UnspecifiedLanguage); }, &insert), 43404);
  EXPECT_EQ(insert, "-labelfile");
  // Here the directory is present and the language has no built-in files, so the insert names the
  // language and not an option.
  EXPECT_EQ(Thrown([] { aResolution().run("D", Japanese); }, &insert), 43402);
  EXPECT_EQ(insert, "Japanese");
  aPathList empty(3);
  EXPECT_EQ(Thrown([&] { ResolvePathNameList(empty, aString("D"), nullptr); }), 43401);
  // A list of built-in names ends with a null, so this one is empty and must fail just like no
  // list at all.
  const char* const none[] = {nullptr};
  EXPECT_EQ(Thrown([&] { ResolvePathNameList(empty, aString("D"), none); }), 43401);
}

TEST(DataFiles, OnlySimpleNamesGoIntoTheDataDirectory) {
  // Either kind of slash makes a name more than simple, and the two dot names are left alone too.
  // Only an empty name takes the default, which then goes into the directory.
  const struct {
    const char* given;
    const char* resolved;
  } cases[] = {{"x.lab", "D/x.lab"}, {"sub/x.lab", "sub/x.lab"}, {"sub\\x.lab", "sub\\x.lab"},
               {".", "."},           {"..", ".."},               {"", "D/default.lab"}};
  for (const auto& c : cases) {
    aString path(c.given);
    ResolvePathName(path, aString("D"), aString("default.lab"));
    EXPECT_STREQ(path.text(), c.resolved) << c.given;
    aPathList list(2);
    // The list form gets no built-in names here, so the empty case applies to the single path
    // alone.
    if (*c.given != '\0') {
      list.addPath(aString(c.given));
      ResolvePathNameList(list, aString("D"), nullptr);
      EXPECT_STREQ(list[0].text(), c.resolved) << c.given;
    }
  }
}

}  // namespace
