// One statement line at a time, after a prefix that makes an otherwise
// complete file (language, '#', '*', stress and syllable symbols), so that
// each case shows exactly the messages of its own line (line 6).


#include "phonemes/phoneme_definition_file_support.h"

namespace {

// Each case appends one line to a five-line prefix, reads the whole from a scratch file and checks
// the messages, whether the symbol got a definition, and the counters for rejected and repaired
// definitions. The prefix supplies what the reader would otherwise report as missing at the end of
// the file, so a correct last line gives an empty message list. LineCases holds the table, and the
// parameterized test turns each row into a test of its own that bears the row's name.
const char* const completePrefix =
    "LANG \"T\"\nNONPHON # BOUNDARY\nNONPHON ' PRIMSTRESS\nNONPHON . SYLLEND\n"
    "PHON * SILENCE, \"\", 3, 0\n";

// One row of the table. The trailing defaults let a row leave out what it does not check: with
// insert index 0 no insert is compared, and with symbol 0 neither the definition nor the repair
// count is looked at.
struct aLineCase {
  aLineCase(const char* name, std::string line, std::vector<uint16_t> numbers,
            unsigned insertIndex = 0, std::string insert = std::string(), char symbol = 0,
            bool defined = false)
      : name(name), line(std::move(line)), numbers(std::move(numbers)), insertIndex(insertIndex),
        insert(std::move(insert)), symbol(symbol), defined(defined) {}
  // Becomes part of the test name, so it must be unique in the table and consist of letters,
  // digits or underscores.
  const char* name;
  // A std::string rather than a C string, because one row holds a NUL byte in the middle of its
  // line.
  std::string line;
  // The complete list in order of appearance, so messages given only after the end of the file
  // would have to be listed as well.
  std::vector<uint16_t> numbers;
  // One insert of the first message worth checking: index and text.
  unsigned insertIndex;
  // Compared with the first message only, even where a row expects two.
  std::string insert;
  // Whether the line's symbol ends up defined (symbol 0: not checked).
  char symbol;
  // Read only when the symbol is set. True also brings in the check of the repair count.
  bool defined;
};

// The table is built at the first call, so it does not depend on the order in which static objects
// are set up. Its rows show a pattern: a superfluous sign, such as a second bar or comma, costs a
// message but the definition is kept, whereas text in place of a field, such as x for the
// amplitude, drops the definition.
const std::vector<aLineCase>& LineCases() {
  // Several rows sit at a limit. 63.9990234375 is 65535/1024 and is kept; 64 would be 65536, too
  // much for 16 bits, and is rejected. An amplitude of 400 nines is too large for a double, while
  // 1 with 50 zeros fits a double but not a float; both give 25339 and keep the definition. A
  // transcription takes four hex quads, so 25325 points to column 33, where the fifth begins. The
  // NUL row passes the length 13 and adds the byte separately, because a plain literal would be
  // cut off there.
  static const std::vector<aLineCase> cases = {
      // Lines that are no statement.
      {"LangAtLineEnd", "LANG\n", {}},
      {"LowerCaseKeyword", "phon a VOWEL, \"\", 1, 0\n", {}, 0, "", 'a', false},
      {"KeywordBeforeBar", "PHON|a VOWEL, \"\", 1, 0\n", {}, 0, "", 'a', false},
      {"ControlCharacterInComment", "comment \x02 here\n", {25303}, 3, "0x02"},
      {"NulByteIsAControlCharacter", std::string("PHON a VOWEL,", 13) + '\0' + " \"\", 1, 0\n",
       {25303}, 3, "0x00", 'a', true},
      // Symbols.
      {"TwoCharacterSymbol", "PHON ab VOWEL\n", {25311}, 1, "6", 'a', false},
      {"BarSymbolBeforeBlank", "PHON | VOWEL, \"\", 1, 0\n", {25310}, 1, "6", '|', true},
      {"BarSymbolBeforeEquals", "PHON | = {W=\"b\"} VOWEL, \"\", 1, 0\n", {25309}, 0, "", '|', true},
      {"RejectionThenControlCharacter", "PHON ab VOWEL \x01 PHON\n", {25311, 25303}},
      // Feature lists.
      {"BlankInsteadOfBar", "PHON a VOWEL HIGH, \"\", 1, 0\n", {25301}, 2, "HIGH", 'a', true},
      {"FeatureTwice", "PHON a VOWEL|VOWEL, \"\", 1, 0\n", {25302}, 2, "VOWEL", 'a', true},
      {"KeywordWithTail", "PHON a VOWELS, \"\", 1, 0\n", {25316}, 3, "S", 'a', false},
      {"EqualsAfterFeature", "PHON a VOWEL=, \"\", 1, 0\n", {25312}, 0, "", 'a', true},
      {"BarBeforeFeatures", "PHON a |VOWEL, \"\", 1, 0\n", {25313}, 0, "", 'a', true},
      {"TwoBars", "PHON a VOWEL||HIGH, \"\", 1, 0\n", {25314}, 0, "", 'a', true},
      {"BarBeforeComma", "PHON a VOWEL|, \"\", 1, 0\n", {25315}, 0, "", 'a', true},
      // Transcriptions.
      {"FiveHexQuads", "PHON a = {U=0061,0062,0063,0064,0065} VOWEL, \"\", 1, 0\n", {25325}, 1,
       "33", 'a', true},
      {"CommaBeforeBrace", "PHON a = {U=0061,} VOWEL, \"\", 1, 0\n", {25318}, 0, "", 'a', true},
      {"QuadsWithoutComma", "PHON a = {U=00610062} VOWEL, \"\", 1, 0\n", {25326}, 0, "", 'a', true},
      {"FifthQuadWithoutComma", "PHON a = {U=0061,0062,0063,00640065} VOWEL, \"\", 1, 0\n",
       {25326, 25327}, 0, "", 'a', true},
      {"LongWorldbet", "PHON a = {W=\"abcdef\"} VOWEL, \"\", 1, 0\n", {25329}, 3, "4", 'a', true},
      {"SecondLeftBrace", "PHON a = {{U=0061} VOWEL, \"\", 1, 0\n", {25317}, 0, "", 'a', true},
      {"StrayU", "PHON a = {U=0061 U} VOWEL, \"\", 1, 0\n", {25320}, 0, "", 'a', true},
      {"StrayW", "PHON a = {U=0061 W} VOWEL, \"\", 1, 0\n", {25321}, 0, "", 'a', true},
      {"SecondEquals", "PHON a = {U==0061} VOWEL, \"\", 1, 0\n", {25322}, 0, "", 'a', true},
      {"SecondComma", "PHON a = {U=0061,,0062} VOWEL, \"\", 1, 0\n", {25323}, 0, "", 'a', true},
      {"LeadingSemicolon", "PHON a = {;U=0061} VOWEL, \"\", 1, 0\n", {25324}, 0, "", 'a', true},
      {"QuadAfterWorldbet", "PHON a = {W=\"a\" 0061} VOWEL, \"\", 1, 0\n", {25328}, 0, "", 'a',
       true},
      {"SecondWorldbetString", "PHON a = {W=\"a\"\"b\"} VOWEL, \"\", 1, 0\n", {25330}, 0, "", 'a',
       true},
      {"EmptyBraces", "PHON a = {} VOWEL, \"\", 1, 0\n", {25319}, 3, "a", 'a', false},
      {"LetterInTranscription", "PHON a = {x} VOWEL, \"\", 1, 0\n", {25331}, 3, "x", 'a', false},
      // Insertion string, amplitude, aspiration.
      {"NineCharacterInsertion", "PHON a VOWEL|PSEUDO, \"aaaaaaaaa\", 1, 0\n", {25333}, 3, "8",
       'a', true},
      {"NoInsertionString", "PHON a VOWEL, , 1, 0\n", {25332}, 0, "", 'a', true},
      {"SecondInsertionString", "PHON a VOWEL, \"\" \"\", 1, 0\n", {25334}, 0, "", 'a', true},
      {"NoStringAfterComma", "PHON a VOWEL, x\n", {25335}, 3, "x", 'a', false},
      {"TextAfterInsertion", "PHON a VOWEL, \"\" x\n", {25336}, 0, "", 'a', false},
      {"NoAmplitude", "PHON a VOWEL, \"\", , 0\n", {25337}, 0, "", 'a', true},
      {"TwoPointAmplitude", "PHON a VOWEL, \"\", 1.2.3, 0\n", {25341}, 0, "", 'a', true},
      {"LetterAsAmplitude", "PHON a VOWEL, \"\", x, 0\n", {25342}, 3, "x", 'a', false},
      {"TextAfterAmplitude", "PHON a VOWEL, \"\", 1 x, 0\n", {25343}, 0, "", 'a', false},
      {"HugeAmplitude", "PHON a VOWEL, \"\", " + std::string(400, '9') + ", 0\n", {25339}, 0, "",
       'a', true},
      {"AmplitudeBeyondSinglePrecision", "PHON a VOWEL, \"\", 1" + std::string(50, '0') + ", 0\n",
       {25339}, 0, "", 'a', true},
      {"TinyAmplitude", "PHON a VOWEL, \"\", ." + std::string(400, '0') + "1, 0\n", {25340}, 0, "",
       'a', true},
      {"HugeAspiration", "PHON a VOWEL, \"\", 1, " + std::string(400, '9') + "\n", {25345}, 0, "",
       'a', true},
      {"TinyAspiration", "PHON a VOWEL, \"\", 1, ." + std::string(400, '0') + "1\n", {25346}, 0,
       "", 'a', true},
      {"LetterAsAspiration", "PHON a VOWEL, \"\", 1, x\n", {25347}, 3, "x", 'a', false},
      {"TextAfterAspiration", "PHON a VOWEL, \"\", 1, 0 x\n", {25348}, 0, "", 'a', false},
      {"LargestAspiration", "PHON a VOWEL, \"\", 1, 63.9990234375\n", {}, 0, "", 'a', true},
      {"AspirationTooLarge", "PHON a VOWEL, \"\", 1, 64\n", {25390}, 2, "64.0000", 'a', false},
      {"MissingAspiration", "PHON a VOWEL, \"\", 1\n", {25372}, 3,
       "PHON symbol featureset , insertionstring , amplitude", 'a', false},
      // NONPHON and TONE endings.
      {"NonphonTrailingBar", "NONPHON n SECSTRESS|\n", {25373}, 0, "", 'n', true},
      {"NonphonTrailingComma", "NONPHON n SECSTRESS,\n", {25374}, 0, "", 'n', true},
      {"NonphonWithPhonFields", "NONPHON n SECSTRESS, \"a\", 1\n", {25375}, 3,
       "NONPHON symbol featureset , insertionstring , amplitude", 'n', true},
      {"NonphonWithoutSymbol", "NONPHON \n", {25375}, 3, "NONPHON"},
      {"ToneTrailingBar", "TONE t FALLING|\n", {25376}, 0, "", 't', true},
      {"ToneTrailingComma", "TONE t FALLING,\n", {25377}, 0, "", 't', true},
      {"ToneWithoutFeatures", "TONE t\n", {25378, 25381}, 3, "TONE symbol", 't', false},
      // Feature conflicts and categories.
      {"ToneWithStress", "TONE t HIGH_TONE|STRESS\n", {25356}, 1, "6", 't', true},
      {"NonphonWithVoiced", "NONPHON n SECSTRESS|VOICED\n", {25353}, 2, "isVoiced", 'n', true},
      {"ConsonantByEvidence", "PHON k STOP|VOICED|ALVEOLAR, \"\", 1, 0\n", {25382}, 0, "", 'k',
       true},
      {"VowelByEvidence", "PHON i FRONT|HIGH|TENSE, \"\", 1, 0\n", {25383}, 0, "", 'i', true},
      {"EvidenceTie", "PHON m VOICED|NASAL|LABIAL, \"\", 1, 0\n", {25384}, 2, "6", 'm', false},
      {"TwoCategoriesConsonantWins", "PHON k CONSONANT|VOWEL|STOP, \"\", 1, 0\n", {25385}, 0, "",
       'k', true},
      {"TwoCategoriesVowelWins", "PHON e CONSONANT|VOWEL|DIPHTHONG, \"\", 1, 0\n", {25386}, 0, "",
       'e', true},
      {"TwoCategoriesTie", "PHON e CONSONANT|VOWEL, \"\", 1, 0\n", {25387}, 0, "", 'e', false},
      {"VowelWithStop", "PHON a VOWEL|STOP, \"\", 1, 0\n", {25357}, 2, "isStop", 'a', true},
      {"ConsonantWithDiphthong", "PHON k CONSONANT|DIPHTHONG, \"\", 1, 0\n", {25352}, 2,
       "isDiphthong", 'k', true},
      {"SilenceWithVoiced", "PHON _ SILENCE|VOICED, \"\", 1, 0\n", {25355}, 2, "isVoiced", '_',
       true},
      {"PhonWithBoundary", "PHON a VOWEL|BOUNDARY, \"\", 1, 0\n", {25354}, 2, "isBoundary", 'a',
       true},
      {"PseudoWithoutInsertion", "PHON a VOWEL|PSEUDO, \"\", 1, 0\n", {25388}, 2, "a", 'a', true},
      {"EmptyFeatureSet", "PHON a , \"\", 1, 0\n", {25381}, 2, "6", 'a', false},
      {"SecondDefinition", "PHON * SILENCE, \"\", 1, 0\n", {25389}, 2, "6"},
      // LANG statements.
      {"EmptyLang", "LANG  \n", {25395}},
      {"SecondLang", "LANG \"U\"\n", {25398}, 1, "9"},
      {"MisplacedVar", "LANG VAR \"x\"\n", {25304}},
      {"TwoLangStrings", "LANG \"a\" \"b\"\n", {25306}},
      {"UnterminatedLanguage", "LANG \"abc\n", {25307, 25398}},
      {"UnterminatedMisplacedString", "LANG \"a\" VAR \"b\" \"c\n", {25307, 25308}},
  };
  return cases;
}

// Adds nothing of its own; it exists to carry a row of the table as the test parameter.
class PhonemeDefinitionLine : public testing::TestWithParam<aLineCase> {};

TEST_P(PhonemeDefinitionLine, GivesItsMessagesAndKeepsOrDropsTheDefinition) {
  const aLineCase& c = GetParam();
  aDefinitionReading r;
  // The scratch file is named after the running test, row name included, so each row writes a file
  // of its own.
  ReadText(std::string(completePrefix) + c.line, r);
  // After a throw the result would say nothing about the row, so the test ends here.
  ASSERT_FALSE(r.thrown) << r.thrownNumber;
  EXPECT_EQ(r.numbers(), c.numbers);
  // The comparison of the numbers does not end the test when it fails, so the first message may be
  // missing and must be checked before its insert is read.
  if (c.insertIndex != 0 && r.messages.firstMessage() != nullptr) {
    EXPECT_EQ(r.messages.firstMessage()->insertImage(c.insertIndex), c.insert);
  }
  // Checked in both directions: a row with defined false fails if the dropped symbol still has a
  // definition.
  if (c.symbol != 0) {
    EXPECT_EQ(r.definition(c.symbol) != nullptr, c.defined);
  }

  // A rejected line counts once, whichever check rejected it; a definition
  // made from a line with any message counts as repaired.
  uint32_t rejections = 0;
  // The expected count is derived from the messages. Error severity stands for a rejected line,
  // except with 25388, after which the definition is kept. ToneWithoutFeatures gives two messages
  // but one rejection, because 25378 is only a warning.
  for (const aMessage* m = r.messages.firstMessage(); m != nullptr; m = m->next()) {
    // 25375 normally goes with a kept definition. With an empty fourth insert there was no symbol
    // to define, so the line counts as rejected whatever the severity of the message.
    const bool symbolless = m->messageNumber() == 25375 && m->insertImage(4).empty();
    if ((m->severity() == errorSeverity && m->messageNumber() != 25388) || symbolless)
      ++rejections;
  }
  EXPECT_EQ(r.result.rejectedDefinitions, rejections);
  if (c.symbol != 0 && c.defined) {
    // One definition counts once, however many messages its line gave: FifthQuadWithoutComma
    // brings 25326 and 25327 and still one repair.
    EXPECT_EQ(r.result.repairedDefinitions, c.numbers.empty() ? 0u : 1u);
  }
}

// The name generator replaces the running number that would otherwise end the test name, so a
// failure shows its row, for example TwoBars, and a single row can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Cases, PhonemeDefinitionLine, testing::ValuesIn(LineCases()),
                         [](const testing::TestParamInfo<aLineCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
