// The transfer of hand-built sentences into the tree, and its converters.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>

#include "common/tree/accent.h"
#include "common/tree/phrases.h"
#include "common/tree/syllable.h"
#include "common/tree/word.h"
#include "cppbase/exception.h"
#include "oldmlfe/mlesc.h"
#include "oldmlfe/mlphrase.h"
#include "oldmlfe/mlphrphon.h"
#include "oldmlfe/mltransm.h"
#include "sentence_fixture.h"

namespace {

// Checks what transmute carries from the sentence stores into the tree, together with the
// converters for accent labels, scalings, rates and parts of speech. A test lays down words,
// escapes and boundaries; analyse then runs the escapes, the phrases and the tones in that order,
// and transfer goes on to transmute. Tests that need a value which the analysis would not leave
// call analyse, change the stores by hand and call transmute themselves. What the transfer reports
// is looked up in treeMessages.
class TransferTest : public SentenceTest {
 protected:
  // The analysis after the words are built: escapes, phrases and tones.
  void analyse() {
    testing::internal::CaptureStderr();
    do_escapes(*stores, link(), 1, tree, messages);
    vtreePhrases(*stores, first, false);
    vphrphon(*stores, tree, messages);
    testing::internal::GetCapturedStderr();
  }
  // Then the transfer into the tree.
  void transfer() {
    analyse();
    try {
      transmute(*stores, tree, messages, false);
    } catch (const anException& failure) {
      // The exception becomes a recorded failure with its text and the messages queued so far, and
      // the test continues after transfer. A test that expects an exception must therefore call
      // transmute directly.
      ADD_FAILURE() << treeMessages.formatMessage(failure.message(), false);
      for (const aMessage* m = treeMessages.firstMessage(); m != nullptr; m = m->next())
        ADD_FAILURE() << treeMessages.formatMessage(*m, false);
    }
  }
  aWord* treeWord(uint32_t index) {
    aTreeNode* node = tree.wordLevel().first();
    // An index beyond the last word gives a null pointer, so callers check the count or the
    // pointer before they use the result.
    for (; index > 0 && node != nullptr; --index) node = node->nextNodeField;
    return static_cast<aWord*>(node);
  }
  uint32_t treeWordCount() {
    uint32_t count = 0;
    for (aTreeNode* node = tree.wordLevel().first(); node != nullptr; node = node->nextNodeField) ++count;
    return count;
  }
};

TEST(TransferValues, AccentProfilesOfLabels) {
  EXPECT_EQ(AccentProfileFromText("H*"), 9);
  EXPECT_EQ(AccentProfileFromText("L%"), 2);
  EXPECT_EQ(AccentProfileFromText("3"), 15);
  EXPECT_EQ(AccentProfileFromText("L+H*"), 3);
  // A null label means no accent and is accepted, whereas an empty string, as the cases below
  // show, raises 43802.
  EXPECT_EQ(AccentProfileFromText(nullptr), accentNone);
  struct {
    const char* label;
    uint16_t number;
    anExceptionKind kind;
    const char* text;
  } const failures[] = {{"X", 43803, formatError, "Form \"X\" is not a valid accent profile."},
                        {"", 43802, emptyStringError, "Form points to an empty string."}};
  for (const auto& f : failures) {
    try {
      AccentProfileFromText(f.label);
      // Records the failure without leaving the loop, so the other label is still tried.
      ADD_FAILURE() << f.label;
    } catch (const anException& failure) {
      EXPECT_EQ(failure.message().messageNumber(), f.number);
      EXPECT_EQ(failure.kind(), f.kind);
      aMessageList list(true);
      std::string text = list.formatMessage(failure.message(), false);
      EXPECT_NE(text.find(f.text), std::string::npos) << text;
    }
  }
}

TEST(TransferValues, ScalingsRatesAndPartsOfSpeech) {
  // A pitch scaling out of range is replaced by the neutral 1024, not moved to the nearest limit;
  // 65536 is the first value that no longer fits into 16 bits.
  EXPECT_EQ(convertPitchScaling(-1), 1024);
  EXPECT_EQ(convertPitchScaling(65536), 1024);
  EXPECT_EQ(convertPitchScaling(2048), 2048);
  // A rate is held at the nearest limit instead: 3000 becomes 2048, twice the neutral 1024, and 5
  // becomes 102, about a tenth of it.
  EXPECT_EQ(convertSpeechRate(3000), 2048);
  EXPECT_EQ(convertSpeechRate(5), 102);
  EXPECT_EQ(convertSpeechRate(1024), 1024);
  EXPECT_EQ(partOfSpeechFromTag(0), 12);
  EXPECT_EQ(partOfSpeechFromTag(2), 16);
  EXPECT_EQ(partOfSpeechFromTag(84), 2);
  // Tag 84 is still converted, while 85 and negative tags count as unassigned.
  EXPECT_EQ(partOfSpeechFromTag(85), unassignedPartOfSpeech);
  EXPECT_EQ(partOfSpeechFromTag(-1), unassignedPartOfSpeech);
}

TEST_F(TransferTest, PartOfSpeechTextFallsBackToTagNames) {
  aMLCDSWord* w = word("tag");
  EXPECT_EQ(partOfSpeechText(*w, messages), "NN");
  // The text has precedence over the number. Only when it is null is fpart looked up, where 2
  // gives "IN" and the unknown 99 gives "NONE".
  w->fpart_str = nullptr;
  w->fpart = 2;
  EXPECT_EQ(partOfSpeechText(*w, messages), "IN");
  w->fpart = 99;
  EXPECT_EQ(partOfSpeechText(*w, messages), "NONE");
  w->fpart_str = stores->newString("", 0u);
  EXPECT_EQ(partOfSpeechText(*w, messages), "???");
  EXPECT_EQ(MessageNumbers(messages), (std::vector<uint16_t>{43801}));
}

TEST_F(TransferTest, SyllablePlacesOfHeadAndTailPhonemes) {
  aMLCDSWord* w = word("w", "tanti");
  aMLCDSSyllable* s = w->first_syl;
  // "ta" | "nti": move the onset and coda marks so that the first and last
  // phonemes lie outside every constituent.
  aMLCDSPhoneme* t = w->first_phon;
  s->ons_start = s->ons_end = nullptr;
  s->cod_start = s->cod_end = nullptr;
  s->end = w->last_phon;
  // The merged syllable must be the one that each phoneme points to, because the lookup starts
  // from the phoneme's own syl.
  for (aMLCDSPhoneme* p = t; p != nullptr; p = p->next) p->syl = s;
  w->last_syl = s;
  w->nsyl = 1;
  const aPhonemePlace head = locatePhonemeInSyllable(*t);
  EXPECT_EQ(head.segment, headSegment);
  EXPECT_TRUE(head.startsSegment);
  EXPECT_TRUE(head.endsSegment);
  // With the coda marks gone, n, t and i follow the nucleus as one tail. The final i ends that
  // tail but does not start it, whereas the single t before the nucleus does both.
  const aPhonemePlace last = locatePhonemeInSyllable(*w->last_phon);
  EXPECT_EQ(last.segment, tailSegment);
  EXPECT_FALSE(last.startsSegment);
  EXPECT_TRUE(last.endsSegment);
  EXPECT_TRUE(last.endsSyllable);
  EXPECT_TRUE(last.endsWord);
  aMLCDSPhoneme stray{};
  // The stray phoneme names the syllable but is not linked into its chain, so no place can be
  // found for it.
  stray.syl = s;
  try {
    locatePhonemeInSyllable(stray);
    FAIL() << "no exception";
  } catch (const anException& failure) {
    EXPECT_EQ(failure.message().messageNumber(), 43804);
  }
}

TEST_F(TransferTest, OneWordQuestionReachesTheTreeWithItsTones) {
  word("tag");
  boundary("??");
  transfer();
  // The boundary makes no tree word of its own; it shows only in the features and tones of the
  // minor phrase.
  EXPECT_EQ(treeWordCount(), 1u);
  aWord* w = treeWord(0);
  ASSERT_NE(w, nullptr);
  EXPECT_STREQ(w->orthography().text(), "tag");
  aMinorPhrase* minor = w->minorPhrase();
  EXPECT_TRUE(minor->minorPhraseFeatureSetField.contains(yesNoQuestionIntonationPhraseFeature));
  EXPECT_EQ(minor->minorPhraseFeatureSetField.word() & 0x100u, 0x100u);
  ASSERT_NE(minor->finalBoundaryToneField, nullptr);
  ASSERT_NE(minor->phraseAccentField, nullptr);
  ASSERT_NE(minor->initialBoundaryToneField, nullptr);
  // The transfer must not leave words or phrases waiting in the queues once they are in the tree.
  EXPECT_TRUE(tree.wordQueue().empty());
  EXPECT_TRUE(tree.minorPhraseQueue().empty());
}

TEST_F(TransferTest, AccentedWordCarriesItsValuesIntoTheTree) {
  escape("\\!*H*0.6");
  aMLCDSWord* w = word("tag", "tan");
  transfer();
  ASSERT_EQ(treeWordCount(), 1u);
  aWord* node = treeWord(0);
  EXPECT_EQ(node->fateSetField.word(), 0xEu);
  ASSERT_NE(node->accentField, nullptr);
  EXPECT_EQ(node->accentField->profile(), accentHStar);
  // Prominence is kept in 1024ths: 0.6 * 1024 = 614.4, cut to 614.
  EXPECT_EQ(node->accentField->prominence(), 614);
  EXPECT_EQ(node->phonemeCountField, 3);
  EXPECT_EQ(node->syllableCountField, 1);
  EXPECT_EQ(node->pitchScalingField, 1024);
  // The accent record in the stores gets the identifier of its tree node, so the link can be
  // followed from that side too.
  EXPECT_NE(w->accent->tree_ident, 0);
}

TEST_F(TransferTest, OutOfRangeScalingAndRateAreHeld) {
  aMLCDSWord* w = word("tag");
  analyse();
  // Set after the analysis, so that transmute itself meets the values that are out of range.
  w->pscale = -1;
  w->rate = 3000;
  transmute(*stores, tree, messages, false);
  ASSERT_EQ(treeWordCount(), 1u);
  EXPECT_EQ(treeWord(0)->pitchScalingField, 1024);
  EXPECT_EQ(treeWord(0)->speechRateField, 2048);
}

TEST_F(TransferTest, FinalToneWithoutProminenceAttachesNone) {
  word("tag");
  escape("\\!bL");
  transfer();
  aMinorPhrase* minor = treeWord(0)->minorPhrase();
  ASSERT_NE(minor->finalBoundaryToneField, nullptr);
  EXPECT_EQ(minor->finalBoundaryToneField->profile(), accentL);
  // 65535 is -1 in 16 unsigned bits, the mark for a tone without a prominence.
  EXPECT_EQ(minor->finalBoundaryToneField->prominence(), 65535);
}

TEST_F(TransferTest, ToneLabelsGiveTheirFirstLetterAndProminencesStayIn1024ths) {
  struct {
    const char* label;
    int32_t prominence;
    anAccentProfile profile;
    uint16_t stored;
  } const cases[] = {{"L%", -1, accentL, 65535}, {"H", 512, accentH, 512}, {nullptr, 100, accentNone, 100}};
  for (const auto& c : cases) {
    stores = std::make_unique<mlfecds>(nullptr);
    // Both pointers led into the stores just replaced. They are cleared so that the next word
    // starts a new chain.
    first = lastWord = nullptr;
    tree.clear(true, false);
    word("tag");
    analyse();
    aMLCDSAccent* tone = first->minor->f_bt;
    tone->lex = c.label != nullptr ? stores->newString(c.label, 0u) : nullptr;
    // The number is taken over without scaling: 512 stays 512, and only -1 turns into 65535. A
    // null label gives no profile but keeps its prominence of 100.
    tone->prom = c.prominence;
    transmute(*stores, tree, messages, false);
    const anAccent* attached = treeWord(0)->minorPhrase()->finalBoundaryToneField;
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(attached->profile(), c.profile) << c.prominence;
    EXPECT_EQ(attached->prominence(), c.stored) << c.prominence;
  }
}

TEST_F(TransferTest, LongWordIsCutToTwoSyllables) {
  // Each syllable has 99 + 1 = 100 phonemes, and three of them make 300. The cut falls on a
  // syllable boundary, which leaves two whole syllables with 200.
  const std::string syllable = std::string(99, 't') + "a";
  aMLCDSWord* w = word("long", syllable + " " + syllable + " " + syllable);
  ASSERT_EQ(w->nphon, 300);
  transfer();
  // The word in the stores is shortened as well, not just its copy in the tree.
  EXPECT_EQ(w->nphon, 200);
  EXPECT_EQ(w->nsyl, 2);
  ASSERT_EQ(treeWordCount(), 1u);
  EXPECT_EQ(treeWord(0)->phonemeCountField, 200);
  EXPECT_EQ(treeWord(0)->syllableCountField, 2);
  std::string text = MessageText(treeMessages, 43820);
  EXPECT_NE(text.find("contains 300 phonemes distributed across 3 syllables.  After truncation, the word contains 200 "
                      "phonemes distributed across 2 syllables."),
            std::string::npos)
      << text;
}

TEST_F(TransferTest, ToneWordWithoutAnAccentIsSkippedWithAWarning) {
  word("tag");
  analyse();
  // Takes the accent from the word that carries the phrase tone. The transfer goes on, names that
  // word in the warning and leaves the phrase accent of the tree empty.
  first->minor->phr_a_word->accent = nullptr;
  transmute(*stores, tree, messages, false);
  EXPECT_EQ(InsertOf(treeMessages, 43823), std::to_string(first->minor->phr_a_word->ident));
  EXPECT_EQ(treeWord(0)->minorPhrase()->phraseAccentField, nullptr);
}

TEST_F(TransferTest, PhraseWithoutLexicalWordIsDiscarded) {
  word("tag");
  analyse();
  // The final boundary word alone in a minor phrase of its own.
  aMLCDSWord* tail = first;
  while (tail->next != nullptr) tail = tail->next;
  aMLCDSMinorPhrase* rest = stores->newLinkedMinor(first->minor, nullptr);
  rest->major = first->minor->major;
  // The new phrase holds the boundary word alone, and the word must point back to it, so that both
  // directions agree.
  rest->start = rest->end = tail;
  tail->minor = rest;
  transmute(*stores, tree, messages, false);
  EXPECT_EQ(MessageNumbers(treeMessages), (std::vector<uint16_t>{43812}));
  EXPECT_EQ(treeWordCount(), 1u);
}

TEST_F(TransferTest, VerboseTransferTracesEveryCase) {
  escape("\\!R3");
  word("one");
  boundary(",,");
  word("two");
  analyse();
  transmute(*stores, tree, messages, true);
  const std::vector<uint16_t> numbers = MessageNumbers(treeMessages);
  // These numbers may come in any order; only the first and the last message have a fixed place.
  for (uint16_t number : {43806, 43808, 43811, 43815, 43816, 43818, 43819, 43821})
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), number), numbers.end()) << number;
  EXPECT_EQ(numbers.front(), 43806);
  EXPECT_EQ(numbers.back(), 43821);
  EXPECT_NE(MessageText(treeMessages, 43808).find("orthography \"\\!R3\"; next is"), std::string::npos);
  EXPECT_EQ(treeWordCount(), 2u);
}

TEST_F(TransferTest, FailureInTheWalkIsReportedAndRaisedAs43822) {
  escape("\\!*");
  aMLCDSWord* w = word("tag");
  analyse();
  // "Q" is no valid accent profile. It is put in after the analysis so that the conversion fails
  // in the middle of the walk.
  w->accent->lex = stores->newString("Q", 0u);
  try {
    transmute(*stores, tree, messages, false);
    FAIL() << "no exception";
  } catch (const anException& failure) {
    EXPECT_EQ(failure.message().messageNumber(), 43822);
    EXPECT_EQ(failure.kind(), unexpectedExceptionError);
  }
  // The cause is kept as message 43803, while the caller catches the general 43822.
  EXPECT_TRUE(HasMessage(treeMessages, 43803));
  // The stores are emptied on failure too, so w and first must not be used from here on.
  EXPECT_EQ(stores->wordStore.count, 0u);
}

}  // namespace
