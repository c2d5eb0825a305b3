/*
 * Exercises the step that turns the words, syllables, phonemes and phrases of the stores into a
 * tree, first through its small mapping functions and then through whole sentences. A sentence
 * test fills the stores with sentence(), groups the words with phrases(), usually lets phonology
 * complete the phrases, calls transmute() and then reads the tree, the messages or the stores.
 * These belong to the fixture for the length of one test, so a test that loops over cases has to
 * empty what the previous case left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <sstream>
#include <string>
#include <vector>

#include "common/tree/accent.h"
#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/syllable.h"
#include "common/tree/word.h"
#include "cppbase/exception.h"
#include "engfe/phrasing/accent_profile_form.h"
#include "engfe/phrasing/tree_transfer.h"
#include "tagging/stored_sentence_fixture.h"

namespace {

TEST(TransferMappings, StoreValuesBecomeTreeValues) {
  // Levels 1 to 3 have a stress of their own; the values on either side, 0 and 4, fall back to
  // unstressed instead of raising an error.
  EXPECT_EQ(convertStressLevel(1), primaryStress);
  EXPECT_EQ(convertStressLevel(2), secondaryStress);
  EXPECT_EQ(convertStressLevel(3), tertiaryStress);
  EXPECT_EQ(convertStressLevel(0), unstressed);
  EXPECT_EQ(convertStressLevel(4), unstressed);

  // A tag maps to a coarse part of speech and, separately, to its text: K_PS is unassigned yet
  // still reads "$". K_UNSET and the bare number 85 behave like K_NONE, so an odd tag costs a word
  // its class but does not stop the transfer.
  struct aTagCase {
    int32_t tag;
    aPartOfSpeech part;
    const char *text;
  } tags[] = {
      {K_NN_PS, nounPartOfSpeech, "NN$"},          {K_PART, verbPartOfSpeech, "PART"},
      {K_AST, adverbPartOfSpeech, "*"},            {K_NP_PS, properNounPartOfSpeech, "NP$"},
      {K_WP_PS, pronounPartOfSpeech, "WP$"},       {K_DTX, determinerPartOfSpeech, "DTX"},
      {K_CLOSQ, punctuationPartOfSpeech, "''"},    {K_FORIN, prepositionPartOfSpeech, "FORIN"},
      {K_PS, unassignedPartOfSpeech, "$"},         {K_NONE, unassignedPartOfSpeech, "NONE"},
      {K_UNSET, unassignedPartOfSpeech, "NONE"},   {85, unassignedPartOfSpeech, "NONE"},
  };
  for (const aTagCase &c : tags) {
    EXPECT_EQ(convertPartOfSpeechTag(c.tag), c.part) << c.tag;
    EXPECT_STREQ(partOfSpeechTagString(c.tag), c.text) << c.tag;
  }

  // 65535 doubles as the mark for no value, so -1 and a real 65535 cannot be told apart
  // afterwards, while 65534 still comes through as itself.
  EXPECT_EQ(toUnsignedShortOrNone(-1), 65535);
  EXPECT_EQ(toUnsignedShortOrNone(65534), 65534);
  EXPECT_EQ(toUnsignedShortOrNone(65535), 65535);
  // An unset tone, -1, becomes FLT_MAX, which no real tone reaches; a stored 512 becomes 512 /
  // 1024 = 0.5.
  EXPECT_EQ(toneValue(-1), FLT_MAX);
  EXPECT_FLOAT_EQ(toneValue(512), 0.5f);

  // The whole flag word is compared, here bits 1, 6 and 7 or 2 + 64 + 128 = 194, so a stray extra
  // bit fails the test as surely as a lost one.
  EXPECT_EQ(convertWordFeatureFlags(ABBREV | TONE | TRANSCRIPTION | ESCAPE | BOUNDARY).word(),
            (1u << 1) | (1u << 6) | (1u << 7));
  EXPECT_EQ(convertWordFlags(DELETED | MARKED | DOWNSTEP | EMPHATIC).word(), (1u << 1) | (1u << 6) | (1u << 7));
  EXPECT_EQ(convertWordSyntaxFlags(NPHRASE_LEFT | NPHRASE_RIGHT, COMMON | PROPER | PHONETIC).word(),
            (1u << 1) | (1u << 3) | (1u << 4) | (1u << 5));
}

// A stop or affricate packs two times into one number, burst * 1000 + closure: 30042 gives burst
// 30, closure 42 and duration 72, and 42 alone gives a burst of 0. A vowel's 80 is a plain
// duration, with closure and burst left undefined. For a stop -1 means unset, while another
// negative number such as -5 counts as zero.
TEST(TransferMappings, StoredDurationsSplitIntoDurationClosureAndBurst) {
  struct aCase {
    int32_t dur;
    uint32_t type;
    aPhonemeTiming timing;
  } cases[] = {
      {30042, UVSTOP, {72, 42, 30}},
      {30000, VSTOP, {30, 0, 30}},
      {42, AFF, {42, 42, 0}},
      {-1, VSTOP, {UndefinedTiming, UndefinedTiming, UndefinedTiming}},
      {-5, VSTOP, {0, 0, 0}},
      {80, VOWELS, {80, UndefinedTiming, UndefinedTiming}},
      {-1, VOWELS, {UndefinedTiming, UndefinedTiming, UndefinedTiming}},
  };
  for (const aCase &c : cases) {
    const aPhonemeTiming timing = splitPhonemeDuration(c.dur, c.type);
    EXPECT_EQ(timing.duration, c.timing.duration) << c.dur;
    EXPECT_EQ(timing.closure, c.timing.closure) << c.dur;
    EXPECT_EQ(timing.burst, c.timing.burst) << c.dur;
  }
}

TEST(TransferMappings, PhonemesFindTheirPlaceInTheSyllable) {
  // h t a i n s: head h, onset t, nucleus a i, coda n, tail s.
  aCDSPhoneme p[6] = {};
  aCDSSyllable s{};
  for (int i = 0; i < 6; ++i) {
    p[i].syl = &s;
    if (i > 0) p[i].last = &p[i - 1];
    if (i < 5) p[i].next = &p[i + 1];
  }
  // Head and tail have no pointers of their own: they are whatever lies between start and
  // ons_start, here p[0], and between cod_end and end, here p[5].
  s.start = &p[0];
  s.end = &p[5];
  s.ons_start = s.ons_end = &p[1];
  s.nucl_start = &p[2];
  s.nucl_end = &p[3];
  s.cod_start = s.cod_end = &p[4];
  // Initial and final refer to the segment, not to the syllable. The two-phoneme nucleus therefore
  // has one of each, and a segment of one phoneme is both.
  const aSyllablePlace expected[6] = {{headSegment, true, true},     {onsetSegment, true, true},
                                      {nucleusSegment, true, false}, {nucleusSegment, false, true},
                                      {codaSegment, true, true},     {tailSegment, true, true}};
  for (int i = 0; i < 6; ++i) {
    const aSyllablePlace place = placePhonemeInSyllable(p[i]);
    EXPECT_EQ(place.segment, expected[i].segment) << i;
    EXPECT_EQ(place.initial, expected[i].initial) << i;
    EXPECT_EQ(place.final, expected[i].final) << i;
  }

  // A phoneme outside the syllable's run of phonemes.
  aCDSPhoneme stray{};
  // The stray phoneme names the syllable, but no link leads to it from s.start, so pointing at a
  // syllable is not enough to have a place in it.
  stray.syl = &s;
  try {
    placePhonemeInSyllable(stray);
    FAIL() << "no exception";
  } catch (const anException &e) {
    EXPECT_EQ(e.message().messageNumber(), 37603);
    EXPECT_EQ(e.kind(), operationError);
  }
}

TEST(TransferMappings, AccentFormsNameProfiles) {
  EXPECT_EQ(accentProfileFromForm("L+H*"), accentLPlusHStar);
  // A digit is added to accentDigit0, so the ten digit profiles have to stay consecutive in the
  // enumeration.
  EXPECT_EQ(accentProfileFromForm("7"), accentDigit0 + 7);
  EXPECT_EQ(accentProfileFromForm(nullptr), accentNone);
  EXPECT_EQ(toneProfileFromForm("L%"), accentL);
  try {
    // An unknown form throws instead of falling back to accentNone, which is kept for a null form.
    // The failure test further down uses the same "HH" to make a whole transfer fail.
    accentProfileFromForm("HH");
    FAIL() << "no exception";
  } catch (const anException &e) {
    EXPECT_EQ(e.message().messageNumber(), 37602);
    EXPECT_EQ(e.kind(), formatError);
  }
}

// Keeps phonology and transfer as separate calls, so that a test can change the stores before
// either one, or leave phonology out.
class TreeTransferTest : public aStoredSentenceFixture {
protected:
  void phonology(aCDSMajorPhrase *Major) { frontEnd->phrasing.doPhrasalPhonology(Major); }
  void transmute() { engfiltr::transmute(*frontEnd); }

  std::vector<aWord *> treeWords() {
    // Follows the word level in speaking order. The cast relies on that level holding nothing but
    // aWord nodes.
    std::vector<aWord *> result;
    for (aTreeNode *node = tree().wordLevel().first(); node != nullptr; node = node->nextNodeField)
      result.push_back(static_cast<aWord *>(node));
    return result;
  }

  std::string xml() {
    std::ostringstream out;
    tree().writeXML(out, 0, nullptr);
    return out.str();
  }
};

// Flags of the full stop that closes the sentences here: a token without pronunciation, so it
// leaves no word in the tree.
constexpr uint32_t Period = PUNCTUATION | END_OF_SENTENCE;

TEST_F(TreeTransferTest, ASentenceBecomesWordsSyllablesPhonemesAndTones) {
  sentence({{"fat", {"'fat"}}, {"away", {"a", "'we"}}, {".", {}, Period}});
  aCDSWord &fat = *words[0], &away = *words[1];
  aCDSAccent *pitch = accent(away, "L+H*", 900);
  away.fate |= PMARKED;
  away.last_syl->accent = pitch; // shared by the word and its syllable
  // The third phoneme, t, gets burst 30 and closure 42 packed as 30 * 1000 + 42. Its type is set
  // as well, since a number is split in this way by phoneme type.
  fat.first_phon->next->next->dur = 30042;
  fat.first_phon->next->next->type = UVSTOP;
  fat.fpart = K_JJ;
  fat.position = 3;
  // The 3 counts the words of the phrase, full stop included.
  phonology(phrases({3}));
  transmute();

  const std::vector<aWord *> built = treeWords();
  // Three words went in and two come out, as the full stop has nothing to say. The count is
  // asserted first because the checks below index into the vector.
  ASSERT_EQ(built.size(), 2u) << MessageNumbers(messages).size();
  EXPECT_STREQ(built[0]->orthographyField.text(), "fat");
  EXPECT_EQ(built[0]->positionField, 3u);
  EXPECT_EQ(built[0]->partOfSpeechField, adjectivePartOfSpeech);
  EXPECT_STREQ(built[0]->partOfSpeechStringField.text(), "JJ");
  EXPECT_EQ(built[0]->phonemeCountField, 3);
  EXPECT_EQ(built[1]->syllableCountField, 2);

  aPhoneme &t = *built[0]->lastPhonemeField;
  EXPECT_EQ(t.closureDuration(), 42u);
  EXPECT_EQ(t.burstDuration(), 30u);
  EXPECT_EQ(t.duration(), 72u);
  EXPECT_EQ(t.segmentField, codaSegment);
  EXPECT_EQ(built[0]->firstPhonemeField->stressLevel(), primaryStress);
  // The test gave f no duration, and this must arrive as undefined and not as zero.
  EXPECT_EQ(built[0]->firstPhonemeField->duration(), UndefinedTiming);

  // One tree accent for the word and its syllable.
  ASSERT_NE(built[1]->accentField, nullptr);
  EXPECT_EQ(built[1]->accentField, built[1]->lastSyllableField->accentField);
  EXPECT_EQ(built[1]->accentField->profile(), accentLPlusHStar);
  EXPECT_EQ(built[1]->accentField->prominence(), 900);
  // The store accent keeps the id of its tree node, which ties the two references to it to one
  // node instead of two copies.
  EXPECT_EQ(pitch->tree_node, built[1]->accentField->nodeId());

  // Tones of the phrase, and away as its nucleus.
  auto *phrase = static_cast<aMinorPhrase *>(tree().minorPhraseLevel().first());
  ASSERT_NE(phrase, nullptr);
  ASSERT_NE(phrase->finalBoundaryToneField, nullptr);
  // The store's "L%" arrives as plain accentL, as in the mapping test, whereas the initial tone
  // below keeps its percent sign in accentHPercent.
  EXPECT_EQ(phrase->finalBoundaryToneField->profile(), accentL);
  EXPECT_EQ(phrase->finalBoundaryToneField->prominence(), 1024);
  ASSERT_NE(phrase->phraseAccentField, nullptr);
  EXPECT_EQ(phrase->phraseAccentField->profile(), accentL);
  ASSERT_NE(phrase->initialBoundaryToneField, nullptr);
  EXPECT_EQ(phrase->initialBoundaryToneField->profile(), accentHPercent);
  EXPECT_EQ(phrase->initialBoundaryToneField->prominence(), 512);
  EXPECT_EQ(phrase->nuclearAccentedWordField, built[1]);
  EXPECT_TRUE(tree().minorPhraseLevel().endMarker());
  EXPECT_TRUE(tree().majorPhraseLevel().endMarker());

  const std::string image = xml();
  // Looks for opening tags and nothing more, so that attributes may change without breaking the
  // test.
  for (const char *part : {"<tts-majphrase:aMajorPhrase", "<tts-minphrase:aMinorPhrase", "<tts-word:aWord", "<tts-syl:aSyllable",
                           "<tts-phon:aPhoneme"})
    EXPECT_NE(image.find(part), std::string::npos) << part << "\n" << image;
}

// The words are split into "fat" and a second phrase of "," and ".". Without a break at 1 both
// minor phrases share one major phrase and the report is 37609; with it the second phrase opens a
// major phrase of its own and the report is 37611.
TEST_F(TreeTransferTest, APhraseOfPunctuationOnlyDiscardsTheRestOfTheSentence) {
  struct aCase {
    std::initializer_list<int> majors;
    uint16_t number;
    const char *phrase;
  } cases[] = {{{}, 37609, "minor phrase"}, {{1}, 37611, "major phrase"}};
  for (const aCase &c : cases) {
    messages.clear();
    stores().reset();
    // The vector holds plain pointers to words in the stores, so it is emptied together with them;
    // words[0] below must be this case's "fat".
    words.clear();
    tree().clear(true, false);
    sentence({{"fat", {"'fat"}}, {",", {}, PUNCTUATION}, {".", {}, Period}});
    aCDSMajorPhrase *major = phrases({1, 2}, c.majors);
    // Phonology would refuse the second phrase; the transfer meets it as the
    // stores hold it.
    aCDSMinorPhrase &first = *major->initial;
    // With phonology left out, the bounds of the spoken words are set by hand: the first minor
    // phrase and its major phrase both begin and end at "fat".
    first.lex_start = first.lex_end = major->lex_start = major->lex_end = words[0];
    transmute();
    ASSERT_EQ(treeWords().size(), 1u) << c.number;
    // One message for the comma and one for the full stop: the discarding runs on to the end of
    // the sentence.
    EXPECT_EQ(MessageNumbers(messages), (std::vector<uint16_t>{c.number, c.number}));
    EXPECT_EQ(MessageText(messages, c.number),
              std::string("[transmute] The classical data structures word with ident 1 and orthography \",\" does not "
                          "precede a \"real\" word in the ") +
                  c.phrase + "; it has been discarded and will not affect the speech output.");
    // The end markers must still be set on the phrases that hold "fat", although what followed
    // them was dropped.
    EXPECT_TRUE(tree().minorPhraseLevel().endMarker());
    EXPECT_TRUE(tree().majorPhraseLevel().endMarker());
  }
}

// A spelled-out token can outgrow the tree's 8-bit counts of a word.
TEST_F(TreeTransferTest, AWordOfMoreThan255PhonemesIsDiscardedWithAMessage) {
  // 130 syllables of two phonemes make 260 phonemes. The syllables alone would fit into 8 bits, so
  // it is the phoneme count that passes 255.
  const std::vector<std::string> syllables(130, "ta");
  aStoredWordSpec longWord{"long", syllables};
  sentence({{"fat", {"'fat"}}, longWord, {".", {}, Period}});
  // Makes sure that the stores hold the long word whole, so that the refusal below comes from the
  // transfer.
  ASSERT_EQ(words[1]->nphon, 260);
  phonology(phrases({3}));
  transmute();
  ASSERT_EQ(treeWords().size(), 1u);
  EXPECT_STREQ(treeWords()[0]->orthographyField.text(), "fat");
  EXPECT_EQ(MessageText(messages, 37604),
            "[transmute] The word with ident 1 and orthography \"long\" has 260 phonemes in 130 syllables, more than "
            "the 255 a tree word can hold; it has been discarded and will not affect the speech output.");
}

// A word the tree cannot build is left out with a warning naming it; the
// words after it are still said.
TEST_F(TreeTransferTest, AWordTheTreeCannotBuildIsLeftOutAndTheSentenceGoesOn) {
  // Each damage breaks "tea", word 1, in one way: t points into the syllable of "fat", i has no
  // syllable, t has an unknown symbol, or the word claims two syllables while it has one. All four
  // must end in the same message.
  const struct {
    const char *name;
    void (*damage)(std::vector<aCDSWord *> &words);
  } cases[] = {
      {"phoneme outside its syllable", [](std::vector<aCDSWord *> &w) { w[1]->first_phon->syl = w[0]->first_syl; }},
      {"phoneme without a syllable", [](std::vector<aCDSWord *> &w) { w[1]->first_phon->next->syl = nullptr; }},
      {"symbol the inventory lacks", [](std::vector<aCDSWord *> &w) { w[1]->first_phon->name = '!'; }},
      {"syllable missing", [](std::vector<aCDSWord *> &w) { w[1]->nsyl = 2; }},
  };
  for (const auto &c : cases) {
    messages.clear();
    stores().reset();
    words.clear();
    tree().clear(true, false);
    sentence({{"fat", {"'fat"}}, {"tea", {"'ti"}}, {"wet", {"'wet"}}, {".", {}, Period}});
    // The damage is done before phonology, which therefore has to get through the broken word as
    // well.
    c.damage(words);
    phonology(phrases({4}));
    ASSERT_NO_THROW(transmute()) << c.name;
    std::vector<std::string> said;
    for (const aWord *word : treeWords()) said.emplace_back(word->orthographyField.text());
    EXPECT_EQ(said, (std::vector<std::string>{"fat", "wet"})) << c.name;
    EXPECT_EQ(MessageText(messages, 37619),
              "[transmute] The word with ident 1 and orthography \"tea\" has a pronunciation whose phonemes cannot "
              "all be placed in its syllables; it has been left out and the rest of the sentence is spoken.")
        << c.name;
    // Nothing above a warning may be reported, since the sentence is still spoken; the comparison
    // relies on severities being ordered by weight.
    for (const aMessage *m = messages.firstMessage(); m != nullptr; m = m->next())
      EXPECT_LE(m->severity(), warningSeverity) << c.name << " " << m->messageNumber();
  }
}

TEST_F(TreeTransferTest, EachMajorPhraseOfTheStoresBecomesOneOfTheTree) {
  sentence({{"fat", {"'fat"}}, {",", {}, PUNCTUATION}, {"tea", {"'ti"}}, {".", {}, Period}});
  // Two phrases of two words, with a major break after the first, so each major phrase ends up
  // with one spoken word.
  phonology(phrases({2, 2}, {1}));
  transmute();
  ASSERT_EQ(treeWords().size(), 2u);
  EXPECT_EQ(tree().majorPhraseLevel().activeElements(), 2);
  EXPECT_EQ(tree().minorPhraseLevel().activeElements(), 2);
  EXPECT_NE(treeWords()[0]->minorPhraseField, treeWords()[1]->minorPhraseField);
}

// A failure leaves two traces: the cause goes into the messages under its own number, and the
// caller gets 37618 whatever the cause was.
TEST_F(TreeTransferTest, AFailureIsReportedTheStoresEmptiedAnd37618Thrown) {
  struct aCase {
    const char *name;
    uint16_t reported;
  } cases[] = {{"no first word", 37606}, {"bad accent form", 37602}};
  for (const aCase &c : cases) {
    messages.clear();
    stores().reset();
    words.clear();
    // The other case builds nothing, so transmute() meets stores without a first word.
    if (c.reported == 37602) {
      sentence({{"fat", {"'fat"}}, {".", {}, Period}});
      accent(*words[0], "HH", 100);
      phonology(phrases({2}));
    }
    try {
      transmute();
      FAIL() << c.name;
    } catch (const anException &e) {
      EXPECT_EQ(e.message().messageNumber(), 37618) << c.name;
      EXPECT_EQ(e.kind(), unexpectedExceptionError) << c.name;
    }
    EXPECT_TRUE(HasMessage(messages, c.reported)) << c.name;
    // The stores are emptied even on failure, so the next sentence does not begin with remains of
    // this one, and a caller cannot simply try again.
    EXPECT_EQ(stores().firstWord, nullptr) << c.name;
    EXPECT_EQ(stores().wordStore.count, 0u) << c.name;
  }
}

TEST_F(TreeTransferTest, TheTraceReportsEveryCase) {
  frontEnd->debugFlags = TransferTraceFlag;
  // "umm" is a word without phonemes that is not punctuation, so one sentence takes the transfer
  // past a spoken word, a silent one and a full stop.
  sentence({{"fat", {"'fat"}}, {"umm", {}}, {".", {}, Period}});
  phonology(phrases({3}));
  transmute();
  const std::vector<uint16_t> numbers = MessageNumbers(messages);
  // The numbers are looked up singly, so neither their order nor further messages matter.
  for (uint16_t number : {37605, 37607, 37613, 37615, 37616, 37617})
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), number), numbers.end()) << number;
  EXPECT_EQ(MessageText(messages, 37605), "--- The transmute operation was entered.");
  // The three tokens have identifiers 0 to 2, so identifier 3 is a word structure that the test
  // did not list itself; the transfer walks over such structures too.
  EXPECT_EQ(MessageText(messages, 37607),
            "--- Transmute is processing the word structure with identifier 3 and orthography \"I_BT\"; next is 0; "
            "rnext is 0; nphon is 0.");
}

} // namespace
