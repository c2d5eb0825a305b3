// Inserting and deleting phonemes of a built tree: the placement methods,
// the first and last phonemes of syllable, word and minor phrase, segment
// flags, the sonorant span, and what a deleted phoneme leaves behind.
#include <gtest/gtest.h>

#include <string>

#include "common/tree/accent.h"
#include "common/tree/aie_datum.h"
#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/syllable.h"
#include "common/tree/word.h"
#include "tree/word_building_fixture.h"

namespace {

// Counts from 0 and follows the links without checking for an end, so n must be below the word's
// phoneme count. The index is that of the moment: an insertion or deletion earlier in the word
// shifts it.
aPhoneme* NthPhoneme(const aWord& word, int n) {
  aPhoneme* p = word.firstPhonemeField;
  while (n-- > 0) p = static_cast<aPhoneme*>(p->nextNodeField);
  return p;
}

// "t2i- a3if": each phoneme of the syllable with its segment and flags.
std::string Segments(const aSyllable& s) {
  std::string text;
  for (aPhoneme* p = s.firstPhonemeField;; p = static_cast<aPhoneme*>(p->nextNodeField)) {
    if (!text.empty()) text += ' ';
    text += p->symbol();
    text += std::to_string(p->segmentField);
    text += p->initialInSegmentField ? 'i' : '-';
    text += p->finalInSegmentField ? 'f' : '-';
    if (p == s.lastPhonemeField) break;
  }
  return text;
}

std::string Span(const aPhoneme* from, const aPhoneme* to) {
  std::string symbols;
  // A null start means an empty constituent and gives "". Otherwise the end must be reachable from
  // the start, or the loop runs on to the end of the links.
  for (const aPhoneme* p = from; p != nullptr; p = static_cast<aPhoneme*>(p->nextNodeField)) {
    symbols += p->symbol();
    if (p == to) break;
  }
  return symbols;
}

// "onset/nucleus/coda/sonorant span/vowel".
std::string Constituents(const aSyllable& s) {
  // Empty parts keep their slash, so the text has four: for "ta" it is "t/a//a/a", with nothing
  // between the second and third slash because there is no coda.
  return Span(s.onsetStartField, s.onsetEndField) + "/" +
         Span(s.nucleusStartField, s.nucleusEndField) + "/" +
         Span(s.codaStartField, s.codaEndField) + "/" +
         Span(s.sonorantStartField, s.sonorantEndField) + "/" +
         (s.vowelField != nullptr ? std::string(1, s.vowelField->symbol()) : "");
}

constexpr anInsertionPosition before = beforeInsertionPosition;
constexpr anInsertionPosition after = afterInsertionPosition;

// Builds each word, inserts one phoneme and compares the whole syllable afterwards, since a
// placement changes more than the new node: neighbours lose or gain edge flags and the sonorant
// span may grow. In "ta" a k after the t takes over the final flag of the onset, giving "t2i- k2-f
// a3if".
TEST(PhonemeEditingTest, PlacementMethods) {
  const struct {
    const char* name;
    const char* transcription;
    const char* head;  // marks inserted before the first phoneme first
    int base;
    char symbol;
    anInsertionPosition where;
    // placeByRule chooses the constituent from the symbol and its surroundings. A t after the a of
    // "ta" starts a coda, but between a and j of "taj" it has to stay in the nucleus. An n before
    // the coda of "tat" joins the nucleus; after a head mark it joins the onset if there is one,
    // otherwise the nucleus.
    aPhonemePlacementMethod method;
    // The digit is the segment: 1 and 5 are the marks before and after the constituents, 2 to 4
    // the onset, nucleus and coda.
    const char* segments;
    // The vowel at the end stays the first one: e added behind the a of "ta" gives the nucleus ae
    // but the vowel a. A sonorant that opens the coda lengthens the sonorant span, so n after "ta"
    // makes it an.
    const char* constituents;
  } cases[] = {
      {"onset after its end", "ta", "", 0, 'k', after, placeInOnset, "t2i- k2-f a3if", "tk/a//a/a"},
      {"onset before its start", "ta", "", 0, 'k', before, placeInOnset, "k2i- t2-f a3if", "kt/a//a/a"},
      {"onset after the head", "a", "#", 0, 'k', after, placeInOnset, "#1if k2if a3if", "k/a//a/a"},
      {"onset before the nucleus", "a", "", 0, 'k', before, placeInOnset, "k2if a3if", "k/a//a/a"},
      {"coda after the nucleus", "ta", "", 1, 'n', after, placeInCoda, "t2if a3if n4if", "t/a/n/an/a"},
      {"coda before its start", "tat", "", 2, 'k', before, placeInCoda, "t2if a3if k4i- t4-f", "t/a/kt/a/a"},
      {"nucleus after the onset", "ta", "", 0, 'j', after, placeInNucleus, "t2if j3i- a3-f", "t/ja//ja/a"},
      {"nucleus before the coda", "tat", "", 2, 'j', before, placeInNucleus, "t2if a3i- j3-f t4if", "t/aj/t/aj/a"},
      {"outside, before the onset", "ta", "", 0, '#', before, placeOutsideConstituent, "#1if t2if a3if", "t/a//a/a"},
      {"outside, after the nucleus", "ta", "", 1, '#', after, placeOutsideConstituent, "t2if a3if #5if", "t/a//a/a"},
      {"outside, after the tail", "ta", "", 1, '#', after, placeOutsideConstituent, "t2if a3if #5if", "t/a//a/a"},
      {"same segment, onset", "ta", "", 0, 'k', after, placeInSameSegment, "t2i- k2-f a3if", "tk/a//a/a"},
      {"same segment, coda", "tan", "", 2, 't', after, placeInSameSegment, "t2if a3if n4i- t4-f", "t/a/nt/an/a"},
      {"rule: consonant after the nucleus", "ta", "", 1, 't', after, placeByRule, "t2if a3if t4if", "t/a/t/a/a"},
      {"rule: consonant before the nucleus", "a", "", 0, 't', before, placeByRule, "t2if a3if", "t/a//a/a"},
      {"rule: consonant inside the nucleus", "taj", "", 1, 't', after, placeByRule, "t2if a3i- t3-- j3-f", "t/atj//atj/a"},
      {"rule: sonorant before the coda", "tat", "", 2, 'n', before, placeByRule, "t2if a3i- n3-f t4if", "t/an/t/an/a"},
      {"rule: sonorant after the onset", "ta", "", 0, 'n', after, placeByRule, "t2if n3i- a3-f", "t/na//na/a"},
      {"rule: vowel", "ta", "", 1, 'e', after, placeByRule, "t2if a3i- e3-f", "t/ae//ae/a"},
      {"rule: sonorant after the head", "ta", "#", 0, 'n', after, placeByRule, "#1if n2i- t2-f a3if", "nt/a//a/a"},
      {"rule: sonorant after the head, no onset", "a", "#", 0, 'n', after, placeByRule, "#1if n3i- a3-f", "/na//na/a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    aWordBuildingTree t;
    aWord& word = t.append(c.transcription);
    if (*c.head != '\0')
      t.tree.insertPhoneme(*c.head, before, word.firstPhonemeField, placeOutsideConstituent);
    // Looked up only now, because a head mark shifts the count: with "#" before "a", index 0 is
    // the mark, and a k after it lands between the two as "#1if k2if a3if".
    aPhoneme* base = NthPhoneme(word, c.base);
    if (std::string(c.name) == "outside, after the tail")
      base = t.tree.insertPhoneme('#', after, base, placeOutsideConstituent);
    try {
      t.tree.insertPhoneme(c.symbol, c.where, base, c.method);
    } catch (const anException& failure) {
      ADD_FAILURE() << failure.message().messageNumber();
      continue;
    }
    const aSyllable& s = *word.firstSyllableField;
    if (std::string(c.name) == "outside, after the tail") {
      // Two marks now share the tail, so the first keeps only its initial flag and the second has
      // the final one. The row's own strings are not used in this case.
      EXPECT_EQ(Segments(s), "t2if a3if #5i- #5-f");
      continue;
    }
    EXPECT_EQ(Segments(s), c.segments);
    EXPECT_EQ(Constituents(s), c.constituents);
  }
}

// The base and what surrounds it decide several of the refusals. An n cannot follow the a of "taj"
// into the coda, since j still belongs to the nucleus behind it, and a mark cannot stand outside
// the constituents after the a of "tat", since a coda follows.
TEST(PhonemeEditingTest, ImpossiblePlacementsAreRefusedBeforeAnythingChanges) {
  const struct {
    const char* transcription;
    int base;
    char symbol;
    anInsertionPosition where;
    aPhonemePlacementMethod method;
    // 0 marks a row that must succeed: a k before the coda of "tat" is placed by rule, and an
    // exception there would fail the test.
    uint16_t number;
    anExceptionKind kind;
    const char* insert3;
  } cases[] = {
      {"ta", 0, 'a', after, placeInOnset, 27163, operationError, ""},
      {"ta", 0, 'P', after, placeInOnset, 27164, operationError, ""},
      {"ta", 1, 'k', after, placeInOnset, 27165, operationError, "nucleusSegment"},
      {"ta", 1, 'e', after, placeInCoda, 27159, operationError, ""},
      {"ta", 1, 'P', after, placeInCoda, 27160, operationError, ""},
      {"taj", 1, 'n', after, placeInCoda, 27161, operationError, "nucleusSegment"},
      {"tat", 0, 'a', before, placeInNucleus, 27162, operationError, "onsetSegment"},
      {"ta", 0, 'k', after, placeOutsideConstituent, 27167, operationError, ""},
      {"tat", 1, '#', after, placeOutsideConstituent, 27168, operationError, "nucleusSegment"},
      {"tat", 2, 'k', before, placeByRule, 0, noException, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.transcription) + " " + c.symbol);
    aWordBuildingTree t;
    aWord& word = t.append(c.transcription);
    aPhoneme* base = NthPhoneme(word, c.base);
    const std::string segmentsBefore = Segments(*word.firstSyllableField);
    // Two records are kept because a refused call must neither add or drop a node nor change a
    // segment or edge flag of the phonemes already there.
    const aLevelSnapshot snapshot(t.tree);
    if (c.number == 0) {
      t.tree.insertPhoneme(c.symbol, c.where, base, c.method);
      continue;
    }
    const anException failure =
        ExpectFailure([&] { t.tree.insertPhoneme(c.symbol, c.where, base, c.method); }, c.number,
                      c.kind);
    EXPECT_EQ(failure.message().insertImage(1), std::string(1, c.symbol));
    EXPECT_EQ(failure.message().insertImage(3), c.insert3);
    EXPECT_EQ(aLevelSnapshot(t.tree), snapshot);
    EXPECT_EQ(Segments(*word.firstSyllableField), segmentsBefore);
  }
}

TEST(PhonemeEditingTest, AMarkBeforeAnOnsetIsNotPlacedByRule) {
  aWordBuildingTree t;
  aWord& word = t.append("ta");
  // A non-nuclear phoneme before the head's start has nowhere to go.
  t.tree.insertPhoneme('#', before, word.firstPhonemeField, placeOutsideConstituent);
  // The mark is now the word's first phoneme, so both calls aim in front of it. The consonant t
  // and the sonorant n are refused with different numbers, as the rule treats them on separate
  // paths.
  const anException failure = ExpectFailure(
      [&] { t.tree.insertPhoneme('t', before, word.firstPhonemeField, placeByRule); }, 27158,
      operationError);
  EXPECT_EQ(failure.message().insertImage(2), "before");
  EXPECT_EQ(failure.message().insertImage(3), "headSegment");
  EXPECT_EQ(failure.message().insertImage(4), "true");
  EXPECT_EQ(failure.message().insertImage(5), "true");
  ExpectFailure(
      [&] { t.tree.insertPhoneme('n', before, word.firstPhonemeField, placeByRule); }, 27156,
      operationError);
}

TEST(PhonemeEditingTest, SegmentZeroAndBadMethodsAreControlFlowFailures) {
  aWordBuildingTree t;
  aWord& word = t.append("ta");
  aPhoneme* base = word.firstPhonemeField;
  // Written by hand, so that the methods that read the base's segment meet one they have no case
  // for.
  base->segmentField = noSegment;
  for (aPhonemePlacementMethod method : {placeInSameSegment, placeByRule}) {
    const anException failure = ExpectFailure(
        [&] { t.tree.insertPhoneme('k', after, base, method); },
        method == placeByRule ? 27157 : 27166, controlFlowError);
    EXPECT_EQ(failure.message().insertImage(1), "noSegment");
  }
  ExpectFailure([&] { t.tree.insertPhoneme('n', after, base, placeByRule); }, 27155,
                controlFlowError);
  for (uint32_t method : {0u, 7u})
    ExpectFailure(
        [&] {
          t.tree.insertPhoneme('k', after, base, static_cast<aPhonemePlacementMethod>(method));
        },
        27153, controlFlowError);
}

TEST(PhonemeEditingTest, ASecondVowelInANucleusIsWarnedAbout) {
  aWordBuildingTree t;
  aWord& word = t.append("ta");
  testing::internal::CaptureStderr();
  t.tree.insertPhoneme('e', after, word.lastPhonemeField, placeInNucleus);
  const std::string warning = testing::internal::GetCapturedStderr();
  const std::string head =
      "*** Warning ***  The vowel \"e\" has been inserted into the nucleus of \n"
      "    syllable node 1 at 0x";
  EXPECT_EQ(warning.substr(0, head.size()), head);
  const std::string tail = ", which already had a vowel.\n";
  EXPECT_EQ(warning.substr(warning.size() - tail.size()), tail);

  // A syllabic consonant is no vowel.
  aWordBuildingTree u;
  aWord& consonant = u.append("n");
  aPhoneme* n = consonant.firstPhonemeField;
  // Puts n in the nucleus of a syllable without a vowel. The a inserted next is then the first
  // vowel, so it gives no warning and becomes the vowel of the syllable.
  n->segmentField = nucleusSegment;
  testing::internal::CaptureStderr();
  u.tree.insertPhoneme('a', after, n, placeInNucleus);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Segments(*consonant.firstSyllableField), "n3i- a3-f");
  EXPECT_EQ(Constituents(*consonant.firstSyllableField), "/na//na/a");
}

TEST(PhonemeEditingTest, InsertionKeepsSyllableWordAndMinorPhraseEdges) {
  aWordBuildingTree t;
  aWord& word = t.append("ta");
  aPhoneme* a = word.lastPhonemeField;
  // The new phoneme is both start and end of the coda, so the last phoneme of syllable and word
  // moves to it, and the syllable end flag passes over from a.
  aPhoneme* n = t.tree.insertPhoneme('t', after, a, placeByRule);
  aSyllable& s = *word.firstSyllableField;
  EXPECT_EQ(s.codaStartField, n);
  EXPECT_EQ(s.codaEndField, n);
  EXPECT_EQ(s.lastPhonemeField, n);
  EXPECT_EQ(word.lastPhonemeField, n);
  EXPECT_TRUE(n->syllableEndFlagField);
  EXPECT_FALSE(a->syllableEndFlagField);
  EXPECT_EQ(word.phonemeCountField, 3);
  EXPECT_EQ(n->syllableField, &s);
  // Appended at the level's end: identifiers still follow creation order.
  EXPECT_FALSE(t.tree.phonemeLevel().renumberNodes());

  // At the front three links must move together: the first phoneme of the syllable, of the word
  // and of the minor phrase.
  aPhoneme* k = t.tree.insertPhoneme('k', before, word.firstPhonemeField, placeByRule);
  EXPECT_EQ(s.firstPhonemeField, k);
  EXPECT_EQ(word.firstPhonemeField, k);
  EXPECT_EQ(word.minorPhraseField->firstPhonemeField, k);
  // The newest identifier now stands at the front, out of order, so the level asks to be
  // renumbered.
  EXPECT_TRUE(t.tree.phonemeLevel().renumberNodes());

  // In the middle nothing at the edges moves.
  aPhoneme* j = t.tree.insertPhoneme('j', after, a, placeInNucleus);
  EXPECT_EQ(s.firstPhonemeField, k);
  EXPECT_EQ(s.lastPhonemeField, n);
  EXPECT_FALSE(j->syllableEndFlagField);
  EXPECT_EQ(word.phonemeCountField, 5);
  EXPECT_EQ(Constituents(s), "kt/aj/t/aj/a");
}

TEST(PhonemeEditingTest, TheInterfaceOfEveryPhonemeReachesTheTree) {
  aWordBuildingTree t;
  aWord& word = t.append("ta");
  anAbstractPhoneme* vowel = word.lastPhonemeField;
  anAbstractPhoneme* inserted = vowel->insertAbstractPhoneme('n', afterInsertionPosition, placeInCoda);
  EXPECT_EQ(inserted, word.lastPhonemeField);
  inserted->deleteAbstractPhoneme();
  EXPECT_EQ(word.lastPhonemeField, vowel);
  EXPECT_EQ(word.phonemeCountField, 2);
}

// The neighbour of a deleted phoneme takes over its edge flag, and a constituent left empty
// disappears. Deleting n from "tant" also pulls the sonorant span back to a. Deleting a from "taj"
// is allowed because j still holds the nucleus, and it leaves the syllable without a vowel.
TEST(PhonemeEditingTest, Deletion) {
  const struct {
    const char* name;
    const char* transcription;
    int deleted;
    const char* segments;
    const char* constituents;
  } cases[] = {
      {"the only onset phoneme", "ta", 0, "a3if", "/a//a/a"},
      {"an onset start", "kta", 0, "t2if a3if", "t/a//a/a"},
      {"an onset end", "kta", 1, "k2if a3if", "k/a//a/a"},
      {"the last phoneme", "tan", 2, "t2if a3if", "t/a//a/a"},
      {"a coda that extended the sonorant span", "tant", 2, "t2if a3if t4if", "t/a/t/a/a"},
      {"a nucleus start", "taj", 1, "t2if j3if", "t/j//j/"},
      {"a nucleus end", "taj", 2, "t2if a3if", "t/a//a/a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    aWordBuildingTree t;
    aWord& word = t.append(c.transcription);
    const uint8_t count = word.phonemeCountField;
    t.tree.deletePhoneme(NthPhoneme(word, c.deleted));
    const aSyllable& s = *word.firstSyllableField;
    EXPECT_EQ(Segments(s), c.segments);
    EXPECT_EQ(Constituents(s), c.constituents);
    EXPECT_EQ(word.phonemeCountField, count - 1);
    EXPECT_EQ(word.firstPhonemeField, s.firstPhonemeField);
    EXPECT_EQ(word.lastPhonemeField, s.lastPhonemeField);
    EXPECT_EQ(word.minorPhraseField->firstPhonemeField, s.firstPhonemeField);
    EXPECT_TRUE(s.lastPhonemeField->syllableEndFlagField);
    // After each of these deletions, looking a phoneme up by number is refused, even when the last
    // phoneme was the one to go, as in "tan".
    ExpectFailure([&] { t.tree.phonemeLevel().locate(1); }, 29405, valueError);
  }
}

// The first two refusals differ in what would be emptied: the a of "a" is the whole syllable,
// while the a of "ta" is only the whole nucleus.
TEST(PhonemeEditingTest, DeletionThatWouldEmptyASyllableOrNucleusIsRefused) {
  aWordBuildingTree t;
  aWord& alone = t.append("a");
  ExpectFailure([&] { t.tree.deletePhoneme(alone.firstPhonemeField); }, 27147, operationError);
  aWord& word = t.append("ta");
  ExpectFailure([&] { t.tree.deletePhoneme(word.lastPhonemeField); }, 27148, operationError);
  EXPECT_EQ(word.phonemeCountField, 2);
  EXPECT_FALSE(t.tree.phonemeLevel().renumberNodes());
  ExpectFailure([&] { t.tree.deletePhoneme(nullptr); }, 27146, NULLError);
  ExpectFailure([&] { t.tree.insertPhoneme('k', after, nullptr, placeByRule); }, 27151, NULLError);
  const anException unknown = ExpectFailure(
      [&] { t.tree.insertPhoneme('x', after, word.lastPhonemeField, placeByRule); }, 27152,
      valueError);
  EXPECT_EQ(unknown.message().insertImage(1), "x");

  // A tree made with a null inventory is invalid, and this is tested before the pointer: the same
  // null phoneme gives 27146 on a valid tree and 27145 here.
  aTTSTree invalid(10, nullptr, maleVoice);
  ExpectFailure([&] { invalid.deletePhoneme(nullptr); }, 27145, operationError);
  ExpectFailure([&] { invalid.insertPhoneme('k', after, nullptr, placeByRule); }, 27150,
                operationError);
}

TEST(PhonemeEditingTest, AWordOf255PhonemesTakesNoMore) {
  aWordBuildingTree t;
  aWord& word = t.append(std::string(255, 't'));
  const aLevelSnapshot snapshot(t.tree);
  const anException failure = ExpectFailure(
      [&] { t.tree.insertPhoneme('k', after, word.lastPhonemeField, placeByRule); }, 27154,
      capacityError);
  EXPECT_EQ(failure.message().insertImage(1), "word");
  EXPECT_EQ(aLevelSnapshot(t.tree), snapshot);
  EXPECT_EQ(word.phonemeCountField, 255);
}

TEST(PhonemeEditingTest, ADeletedPhonemeTakesItsItemsAndFreeAccentWithIt) {
  aWordBuildingTree t;
  aWord& word = t.append("t5a");
  aPhoneme* a = word.lastPhonemeField;
  // Without a second vowel, a would be the whole nucleus and its deletion would be refused.
  t.tree.insertPhoneme('e', after, a, placeInNucleus);
  t.tree.appendAIESelectionItem(a, singleSilenceElement, 1, aReadActionSet(), anAIEDatum());
  t.tree.appendAIESelectionItem(a, completedElement, 1, aReadActionSet(), anAIEDatum());
  ASSERT_EQ(t.tree.accentLevel().activeElements(), 2);  // the tone and the word's accent
  t.tree.deletePhoneme(a);
  EXPECT_EQ(t.tree.acousticInventoryElementSelectionItemLevel().activeElements(), 0);
  EXPECT_EQ(t.tree.accentLevel().activeElements(), 1);
  EXPECT_EQ(t.tree.accentLevel().first(), word.accentField);

  // An accent the word holds stays, without its phoneme.
  aWord& other = t.append("ta");
  aPhoneme* vowel = other.lastPhonemeField;
  t.tree.insertPhoneme('e', after, vowel, placeInNucleus);
  // Ties the word's own accent to the vowel in both directions, so the phoneme now carries an
  // accent that must not be deleted along with it.
  vowel->accentField = other.accentField;
  other.accentField->phonemeField = vowel;
  const uint16_t accents = t.tree.accentLevel().activeElements();
  t.tree.deletePhoneme(vowel);
  EXPECT_EQ(t.tree.accentLevel().activeElements(), accents);
  // The link back has to be cleared, or the surviving accent would point at a phoneme that no
  // longer exists.
  EXPECT_EQ(other.accentField->phonemeField, nullptr);
}

}  // namespace
