// Reading whole phoneme definition files: good files, files with one bad
// statement of each kind, files that cannot be used, and the completion
// steps after the scan (defaults, insertion strings, special symbols).

#include <iostream>
#include <sstream>
#include <thread>

#include "phonemes/phoneme_definition_file_support.h"

namespace {

// The tests read fixture files or short texts and check what comes out: message numbers with their
// inserts, definitions, special symbols and counters. Inserts and FilledSlots turn a message or a
// result into a value that can be compared at once. Messages of the scan come first, in the order
// of the file, followed by those of the completion steps, so the expected lists also pin down the
// order of these steps. The last tests switch on the traces, which go to the standard error
// stream, and read one file from several threads.
std::vector<std::string> Inserts(const aMessage& m) {
  std::vector<std::string> out;
  // Stops at the first empty insert or after five, so an empty insert in the middle would hide
  // those behind it.
  for (unsigned i = 1; i <= 5 && !m.insertImage(i).empty(); ++i) out.push_back(m.insertImage(i));
  return out;
}

// Counts the slots that hold a definition without using the reader's own counter. Comparing the
// two shows a definition that was lost or counted twice.
unsigned FilledSlots(const aPhonemeDefinitionFileResult& result) {
  unsigned count = 0;
  for (const auto& slot : result.definitions) count += slot ? 1 : 0;
  return count;
}

TEST(PhonemeDefinitionFile, CompleteFileIsReadWithoutMessages) {
  aDefinitionReading r;
  ReadDefinitions(FixturePath("complete.phondef"), r);
  ASSERT_FALSE(r.thrown) << r.thrownNumber;
  EXPECT_EQ(r.messages.messageCount(), 0u);

  const auto& res = r.result;
  EXPECT_STREQ(res.language.text(), "\"AmericanEnglish\"");
  EXPECT_STREQ(res.languageVariant.text(), "\"General \"\"US\"\"\"");  // kept as written
  EXPECT_EQ(res.phonemeDefinitions, 13);
  EXPECT_EQ(FilledSlots(res), 13u);
  EXPECT_EQ(res.definitionsWithUnicodeTranscriptions, 2);
  EXPECT_EQ(res.definitionsWithWorldbetTranscriptions, 2);
  EXPECT_EQ(res.primaryStressSymbol, '\'');
  EXPECT_EQ(res.secondaryStressSymbol, '"');
  EXPECT_EQ(res.tertiaryStressSymbol, 0);
  EXPECT_EQ(res.syllabificationSymbol, '.');
  // The counters are unsigned and cannot cancel each other out, so one sum of zero checks them
  // all.
  EXPECT_EQ(res.repairedDefinitions + res.rejectedDefinitions + res.lexicalErrors +
                res.languageStatementErrors + res.missingRequiredDefinitions,
            0u);

  const aPhonemeDefinition* a = r.definition('a');
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->isPhone());
  EXPECT_EQ(a->unicode()[0], 0x0251);
  EXPECT_EQ(a->unicode()[1], 0);
  EXPECT_STREQ(a->worldbet(), "A");
  EXPECT_TRUE(a->hasFeature(isVowel) && a->hasFeature(isLowVowel) && a->hasFeature(isBackVowel));
  EXPECT_EQ(a->defaultDuration(), 80u);
  EXPECT_FLOAT_EQ(a->amplitude(), 1.0f);

  // Aspiration in 1/1024 units, rounded; the largest value fits exactly.
  EXPECT_EQ(r.definition('p')->additionalAspiration(), 512);
  // 1024 units are an aspiration of 1.0 and the 512 above is 0.5. The 65535 below is the largest
  // value 16 bits hold, just under 64.
  EXPECT_EQ(r.definition('b')->additionalAspiration(), 1024);
  EXPECT_FLOAT_EQ(r.definition('b')->amplitude(), 0.9f);
  EXPECT_EQ(r.definition('t')->additionalAspiration(), 65535);
  EXPECT_STREQ(r.definition('t')->worldbet(), "t");
  EXPECT_FLOAT_EQ(r.definition('t')->amplitude(), 12.0f);
  EXPECT_STREQ(r.definition('X')->insertionString(), "pa");
  EXPECT_TRUE(r.definition('X')->hasFeature(isPseudo));
  ASSERT_NE(r.definition('i'), nullptr);  // statement after leading blanks
  const aPhonemeDefinition* h = r.definition('H');
  ASSERT_NE(h, nullptr);
  EXPECT_FALSE(h->isPhone());
  EXPECT_TRUE(h->hasFeature(isHighTone) && h->hasFeature(isToneBearingUnit));
  EXPECT_TRUE(r.definition('\'')->hasFeature(isStressed));
  EXPECT_FALSE(r.definition('#')->isPhone());
  EXPECT_TRUE(r.definition('*')->isPhone());
}

TEST(PhonemeDefinitionFile, OneBadStatementOfEachKindGivesItsMessagesInOrder) {
  aDefinitionReading r;
  ReadDefinitions(FixturePath("one_bad_each.phondef"), r);
  ASSERT_FALSE(r.thrown) << r.thrownNumber;

  struct anExpected {
    uint16_t number;
    aMessageSeverity severity;
    std::vector<std::string> inserts;
  };
  // Where two numbers come first, they are column and line: {"6", "10"} is the sixth column of the
  // tenth line, where bb begins. Messages about a finished definition give the line alone, as
  // 25390 does with 12, followed by the value, the limit and the symbol. The line for '!' gives
  // three messages: its trailing bar, a feature it may not have, and a role that ' already holds.
  const std::vector<anExpected> expected = {
      {25305, warningSeverity, {"12", "3"}},  // LANG "Bad" VAR<line end>
      {25373, warningSeverity, {"29", "7"}},  // NONPHON ! ... trailing bar
      {25353, warningSeverity, {"7", "isVoiced"}},
      {25391, warningSeverity, {"7", "'", "!"}},
      {25311, errorSeverity, {"6", "10"}},  // PHON bb
      {25318, warningSeverity, {"18", "11"}},  // U=0063,}
      {25390, errorSeverity, {"12", "64.0000", "63.9990", "d"}},
      {25378, warningSeverity, {"22", "13", "TONE symbol featureset , insertionstring", "1"}},
  };
  std::vector<anExpected> actual;
  for (const aMessage* m = r.messages.firstMessage(); m != nullptr; m = m->next())
    actual.push_back({m->messageNumber(), m->severity(), Inserts(*m)});
  // Ends the test when the counts differ, because the loop below uses one index for both lists.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].number);
    EXPECT_EQ(actual[i].number, expected[i].number);
    EXPECT_EQ(actual[i].severity, expected[i].severity);
    EXPECT_EQ(actual[i].inserts, expected[i].inserts);
  }

  // The good and the repaired lines are kept; the rejected ones are not.
  const auto& res = r.result;
  EXPECT_STREQ(res.language.text(), "\"Good\"");
  EXPECT_EQ(res.phonemeDefinitions, 9);
  // Nine symbols, as many as the definitions counted above, so no other symbol can be defined.
  for (char s : std::string("#'.!*ac12")) EXPECT_NE(r.definition(s), nullptr) << s;
  EXPECT_EQ(r.definition('b'), nullptr);
  EXPECT_EQ(r.definition('d'), nullptr);
  EXPECT_FALSE(r.definition('!')->hasFeature(isVoiced));
  EXPECT_EQ(r.definition('c')->unicode()[0], 0x0063);
  EXPECT_STREQ(r.definition('1')->insertionString(), "");  // cleared by the repair
  EXPECT_STREQ(r.definition('2')->worldbet(), "two");
  EXPECT_EQ(res.primaryStressSymbol, '\'');
  EXPECT_EQ(res.rejectedDefinitions, 2u);
  // Counted by definition and not by message: !, c and 1 make three, although ! alone received
  // three messages. The bad LANG line has no part in this count.
  EXPECT_EQ(res.repairedDefinitions, 3u);
  EXPECT_EQ(res.additionalSpecialSymbols, 1u);
  EXPECT_EQ(res.languageStatementErrors, 0u);
}

TEST(PhonemeDefinitionFile, UnopenableFileThrows25363) {
  // A folder is refused where every data file is opened, before the reader.
  const struct {
    std::string path;
    uint16_t number;
  } cases[] = {{FixturePath("no_such_file.phondef"), 25363}, {std::string(), 25363},
               {std::string(TTS_TEST_DATA_DIR), 15106}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    aDefinitionReading r;
    ReadDefinitions(c.path, r);
    EXPECT_TRUE(r.thrown);
    EXPECT_EQ(r.thrownNumber, c.number);
    EXPECT_EQ(r.thrownKind, pathOpenError);
    // The failure is told through the exception alone; nothing is put in the message list.
    EXPECT_EQ(r.messages.messageCount(), 0u);
  }
}

// A file without a single definition is fatal, unlike one that only lacks # or *. The exception is
// raised after the scan, so the messages collected until then stay available to the caller.
TEST(PhonemeDefinitionFile, CommentsOnlyThrows25364AfterReadingTheWholeFile) {
  aDefinitionReading r;
  ReadDefinitions(FixturePath("comments_only.phondef"), r);
  EXPECT_TRUE(r.thrown);
  EXPECT_EQ(r.thrownNumber, 25364);
  EXPECT_EQ(r.thrownKind, dataError);
  // The bell on the last line was still reported.
  EXPECT_EQ(r.numbers(), std::vector<uint16_t>{25303});
  EXPECT_EQ(r.message(25303)->insertImage(2), "6");
}

TEST(PhonemeDefinitionFile, LoneDefinitionGetsDefaultsAndEndMessages) {
  aDefinitionReading r;
  ReadText("PHON a VOWEL, \"\", 1.0, 0.0\n", r);
  ASSERT_FALSE(r.thrown);
  // The end messages have a set order: the missing language, the defaults for # and *, the missing
  // primary stress symbol and the missing syllabification symbol.
  EXPECT_EQ(r.numbers(), (std::vector<uint16_t>{25366, 25367, 25368, 25369, 25370}));
  EXPECT_EQ(r.message(25369)->severity(), errorSeverity);
  EXPECT_EQ(r.message(25367)->insertImage(1), "#");
  EXPECT_EQ(r.message(25368)->insertImage(1), "*");
  const auto& res = r.result;
  // The definition of a and the two defaults. Each default counts both as repaired and as a
  // missing required definition.
  EXPECT_EQ(res.phonemeDefinitions, 3);
  EXPECT_EQ(res.repairedDefinitions, 2u);
  EXPECT_EQ(res.missingRequiredDefinitions, 2u);
  EXPECT_EQ(res.languageStatementErrors, 1u);

  const aPhonemeDefinition* boundary = r.definition('#');
  ASSERT_NE(boundary, nullptr);
  EXPECT_FALSE(boundary->isPhone());
  EXPECT_TRUE(boundary->hasFeature(isBoundary));
  EXPECT_EQ(boundary->defaultDuration(), 80u);
  const aPhonemeDefinition* silence = r.definition('*');
  ASSERT_NE(silence, nullptr);
  EXPECT_TRUE(silence->isPhone());
  EXPECT_TRUE(silence->hasFeature(isSilence));
  EXPECT_FLOAT_EQ(silence->amplitude(), 3.0f);
}

TEST(PhonemeDefinitionFile, LineEndsOfEveryKindAndNoFinalLineEnd) {
  aDefinitionReading r;
  ReadDefinitions(FixturePath("crlf_no_final_line_end.phondef"), r);
  ASSERT_FALSE(r.thrown);
  // Only the missing syllabification symbol: the lone CR ended line 3 and
  // the last line, without a line end, still defined 'a'.
  EXPECT_EQ(r.numbers(), std::vector<uint16_t>{25370});
  EXPECT_EQ(r.result.phonemeDefinitions, 4);
  EXPECT_NE(r.definition('a'), nullptr);
  EXPECT_EQ(r.result.primaryStressSymbol, '\'');
}

TEST(PhonemeDefinitionFile, SpecialSymbolRolesAndSecondClaims) {
  aDefinitionReading r;
  // x claims the stress and the syllable role but gets only the first, hence 25370 at the end
  // although SYLLEND occurs in the text. z asks for a role that is already taken, which costs a
  // message but not its definition.
  ReadText("NONPHON x PRIMSTRESS|SYLLEND\nNONPHON y TERSTRESS\nNONPHON z TERSTRESS\n"
           "PHON a VOWEL, \"\", 1, 0\n",
           r);
  ASSERT_FALSE(r.thrown);
  // x takes only its first role; z is accepted but y stays the symbol.
  EXPECT_EQ(r.result.primaryStressSymbol, 'x');
  EXPECT_EQ(r.result.tertiaryStressSymbol, 'y');
  EXPECT_EQ(r.result.syllabificationSymbol, 0);
  EXPECT_NE(r.definition('z'), nullptr);
  EXPECT_EQ(r.result.additionalSpecialSymbols, 1u);
  EXPECT_EQ(r.numbers(), (std::vector<uint16_t>{25393, 25366, 25367, 25368, 25370}));
  const aMessage* m = r.message(25393);
  // The line of the second claim, the symbol that holds the role and the one that came too late.
  EXPECT_EQ(Inserts(*m), (std::vector<std::string>{"3", "y", "z"}));
}

TEST(PhonemeDefinitionFile, LangStatementEndingInVarTakesNoLanguage) {
  // VAR directly before the line end and VAR followed by blanks differ only in the message number.
  // In both cases the "x" before it is given up too, so 25366 about the missing language follows
  // at the end.
  const struct {
    const char* line;
    uint16_t number;
  } cases[] = {{"LANG \"x\" VAR\n", 25305}, {"LANG \"x\" VAR  \n", 25396}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    aDefinitionReading r;
    ReadText(std::string(c.line) + "NONPHON # BOUNDARY\nNONPHON ' PRIMSTRESS\nNONPHON . SYLLEND\n"
                                   "PHON * SILENCE, \"\", 3, 0\n",
             r);
    ASSERT_FALSE(r.thrown);
    EXPECT_EQ(r.numbers(), (std::vector<uint16_t>{c.number, 25366}));
    EXPECT_TRUE(r.result.language.isEmpty());
  }
}

TEST(PhonemeDefinitionFile, InsertionStringLosesCharactersWithoutDefinition) {
  aDefinitionReading r;
  // Both b and # are taken out of the insertion string, with one 25365 each, which leaves "a". The
  // defaults for # and * are made only afterwards, hence 25367 and 25368 come last. Making them
  // earlier would change this result, since # would then be defined.
  ReadText("PHON a VOWEL|HIGH, \"ab#\", 1.5, 2\nNONPHON ' PRIMSTRESS\nNONPHON . SYLLEND\n"
           "LANG \"L\"\n",
           r);
  ASSERT_FALSE(r.thrown);
  // '#' has no definition yet when insertion strings are checked.
  EXPECT_EQ(r.numbers(), (std::vector<uint16_t>{25365, 25365, 25367, 25368}));
  EXPECT_EQ(Inserts(*r.message(25365)), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(r.message(25365)->severity(), errorSeverity);
  const aPhonemeDefinition* a = r.definition('a');
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a->insertionString(), "a");
  EXPECT_TRUE(a->hasFeature(isHighVowel));
  EXPECT_FLOAT_EQ(a->amplitude(), 1.5f);
  // An aspiration of 2 in units of 1/1024.
  EXPECT_EQ(a->additionalAspiration(), 2048);
  EXPECT_EQ(r.result.repairedDefinitions, 3u);  // once for 'a', once per default
}

TEST(PhonemeDefinitionFile, CanonicalSymbolsInTheWrongStatements) {
  aDefinitionReading r;
  // The first four statements misuse # or * and are all rejected. The first loses BOUNDARY, which
  // a PHON may not have, and is then refused with 25381 for its empty feature set. The second
  // loses SILENCE in a NONPHON but is refused with 25361 instead. The third and fourth use the
  // right keyword with the wrong feature. Neither symbol is defined by the text, so both defaults
  // are made at the end.
  ReadText("PHON # BOUNDARY, \"\", 1, 0\nNONPHON * SILENCE\nNONPHON # STRESS\nPHON * VOWEL, \"\", "
           "1, 0\nLANG \"L\"\nNONPHON ' PRIMSTRESS\nNONPHON . SYLLEND\nPHON a VOWEL, \"\", 1, 0\n",
           r);
  ASSERT_FALSE(r.thrown);
  EXPECT_EQ(r.numbers(), (std::vector<uint16_t>{25354, 25381, 25353, 25361, 25360, 25362, 25367,
                                                25368}));
  // Column 18 of the second line is its end, just behind SILENCE: the symbol is judged when the
  // statement is complete, not where it stands.
  EXPECT_EQ(Inserts(*r.message(25361)), (std::vector<std::string>{"18", "2", "*", "*"}));
  EXPECT_EQ(r.result.rejectedDefinitions, 4u);
  EXPECT_TRUE(r.definition('#')->hasFeature(isBoundary));  // the default
}

TEST(PhonemeDefinitionFile, ResultIsClearedBeforeReading) {
  aDefinitionReading r;
  ReadDefinitions(FixturePath("one_bad_each.phondef"), r);
  // Reads into the same object again. The second file does not define !, so a definition left over
  // from the first would show in the slot count and in the last check.
  ReadDefinitions(FixturePath("complete.phondef"), r);
  ASSERT_FALSE(r.thrown);
  EXPECT_EQ(r.result.phonemeDefinitions, 13);
  EXPECT_EQ(FilledSlots(r.result), 13u);
  EXPECT_EQ(r.result.rejectedDefinitions, 0u);
  EXPECT_EQ(r.definition('!'), nullptr);
}

TEST(PhonemeDefinitionFile, TraceShowsTokensAndStates) {
  std::ostringstream trace;
  std::streambuf* const saved = std::cerr.rdbuf(trace.rdbuf());
  aDefinitionReading r;
  // ReadText has no parameter for the trace, so the scratch file is made here and its path passed
  // on.
  const aScratchFile file("PHON a VOWEL, \"\", 1, 0\n");
  ReadDefinitions(file.path(), r, true);
  // The old buffer is put back before the first ASSERT, which may return: the error stream must
  // not go on pointing to a local object.
  std::cerr.rdbuf(saved);
  ASSERT_FALSE(r.thrown);
  const std::string text = trace.str();
  EXPECT_NE(text.find("[MAKE_TOKEN    1]   1. 1 = 59:  PHON\n"), std::string::npos) << text;
  // The brackets hold the running number of the token, followed by line and column. VOWEL is the
  // third token, after PHON and a, and starts at column 8 of the first line.
  EXPECT_NE(text.find("[MAKE_TOKEN    3]   1. 8 = 3:  VOWEL\n"), std::string::npos) << text;
  EXPECT_NE(text.find("= 56:  -- end of statement --\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Entered afterAdditionalAspirationState\n"), std::string::npos) << text;
}

TEST(PhonemeDefinitionFile, ScannerDebugSwitchesFlexTraceOnAndOff) {
  const aScratchFile file("PHON a VOWEL, \"\", 1, 0\n");
  // On first, then off: the second round shows that the switch does not carry over from one reader
  // to the next.
  for (const bool scannerDebug : {true, false}) {
    std::ostringstream trace;
    std::streambuf* const saved = std::cerr.rdbuf(trace.rdbuf());
    aDefinitionReading r;
    // Called directly because ReadDefinitions passes false for the scanner's switch.
    PDFLexer(aString(file.path()), false, scannerDebug, r.result, r.messages);
    std::cerr.rdbuf(saved);
    EXPECT_EQ(trace.str().find("--accepting rule") != std::string::npos, scannerDebug)
        << trace.str();
  }
}

TEST(PhonemeDefinitionFile, ConcurrentReadersGetTheSameResult) {
  constexpr int readers = 4;
  bool ok[readers] = {};
  std::vector<std::thread> threads;
  // Each thread reads into objects of its own and writes one element of ok, so no lock is needed;
  // t is captured by value because the loop goes on changing it. The threads share a fixture,
  // since scratch files are named after the test and would collide.
  for (int t = 0; t < readers; ++t)
    threads.emplace_back([&ok, t] {
      bool all = true;
      for (int i = 0; i < 10; ++i) {
        aDefinitionReading r;
        ReadDefinitions(FixturePath("complete.phondef"), r);
        all = all && !r.thrown && r.messages.messageCount() == 0 &&
              r.result.phonemeDefinitions == 13;
      }
      ok[t] = all;
    });
  // The flags are read only after all threads have ended, and the checks run in the main thread.
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < readers; ++t) EXPECT_TRUE(ok[t]) << t;
}

}  // namespace
