// Words from a front end's stores through the three call-backs: build order,
// one node per stored accent, the take-down after a failure, the older
// multilingual front end's own scalings and the traces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/accent.h"
#include "common/tree/phoneme.h"
#include "common/tree/syllable.h"
#include "common/tree/word.h"
#include "tree/tree_fixture.h"
#include "tree/word_building_fixture.h"

namespace {

// Drives the tree's appendWord from small in-memory stores that play the part of a front end.
// appendWord takes cursors and counts and fetches the records through three call-backs: the
// phonemes first, then the syllables, then the word's accent, with the accent call-back run
// whenever a record carries an accent cursor. Phonemes and accents note the identifier of their
// node when they are fetched. Syllables name their phonemes by these identifiers, and a stored
// accent met again names its existing node, so the order of the calls matters.
struct aStore;

struct aStoredAccent {
  aStore* store;
  anAccentProfile profile;
  uint16_t prominence;
  uint16_t identifier = 0;  // the node's, once made
};

struct aStoredPhoneme {
  aStore* store;
  char symbol;
  aSegment segment;
  // Null means no accent, and the accent call-back is then not run for this phoneme.
  aStoredAccent* accent = nullptr;
  // Set when the phoneme is fetched and read later by the syllable call-back through id.
  uint16_t identifier = 0;
};

// Indexes into the store's phonemes; -1 for none.
struct aStoredSyllable {
  aStore* store;
  int first, last, onsetStart, onsetEnd, nucleusStart, nucleusEnd, codaStart, codaEnd, vowel;
  aStressLevel stress;
  aStoredAccent* accent = nullptr;
};

struct aStore {
  std::vector<aStoredPhoneme> phonemes;
  std::vector<aStoredSyllable> syllables;
  std::vector<aStoredAccent> accents;
  std::vector<std::string> log;
  // Makes the syllable call-back throw, at a point where the word's phonemes have already been
  // fetched.
  bool failInSyllableCallBack = false;
  // Makes a syllable name a phoneme identifier that no node has.
  bool nameUnknownPhoneme = false;

  // Index -1 becomes identifier 0, which the tree takes as not given. A real index gives a usable
  // result only after PhonemeCallBack has run for that phoneme; before that it gives 0 too.
  uint16_t id(int index) const {
    return index < 0 ? 0 : phonemes[static_cast<std::size_t>(index)].identifier;
  }
};

// Describes one stored phoneme and returns the cursor for the next. After the last record that
// cursor points one past the end, so the phoneme count passed to appendWord has to end the walk.
void* PhonemeCallBack(void* cursor, aPhonemeInventory* inventory, uint16_t nextIdentifier,
                      const aPhonemeDefinition*& definition,
                      const aPhonemeDefinition*& originalDefinition, aStressLevel& stress,
                      bool& syllableEnd, aSegment& segment, bool& initial, bool& final,
                      uint32_t& start, uint32_t& end, uint32_t& duration, uint32_t& closure,
                      uint32_t& burst, void*& accentCursor) {
  auto* record = static_cast<aStoredPhoneme*>(cursor);
  record->store->log.push_back(std::string("phoneme ") + record->symbol);
  // Must happen here, because the syllable call-back later names this phoneme by the identifier
  // its node is about to get.
  record->identifier = nextIdentifier;
  definition = originalDefinition = inventory->definition(record->symbol);
  stress = unstressed;
  syllableEnd = false;
  segment = record->segment;
  initial = final = true;
  // Only the duration is given a value; the other timings are marked undefined.
  start = end = UndefinedTiming;
  duration = 70;
  closure = burst = UndefinedTiming;
  accentCursor = record->accent;
  return record + 1;
}

// Describes one stored syllable by phoneme identifiers, with 0 for each part the store leaves to
// the tree. It relies on PhonemeCallBack having run for the phonemes of the word.
void* SyllableCallBack(void* cursor, uint16_t& first, uint16_t& last, uint16_t& onsetStart,
                       uint16_t& onsetEnd, uint16_t& nucleusStart, uint16_t& nucleusEnd,
                       uint16_t& codaStart, uint16_t& codaEnd, uint16_t& vowel,
                       uint16_t& sonorantStart, uint16_t& sonorantEnd, aStressLevel& stress,
                       void*& accentCursor) {
  auto* record = static_cast<aStoredSyllable*>(cursor);
  aStore& store = *record->store;
  // Logged before the forced failure, so the log also shows a call that throws.
  store.log.push_back("syllable");
  if (store.failInSyllableCallBack)
    throw anException(operationError, aMessage(1, fatalErrorSeverity, "store", "test", 1));
  first = store.id(record->first);
  last = store.id(record->last);
  onsetStart = store.id(record->onsetStart);
  onsetEnd = store.id(record->onsetEnd);
  nucleusStart = store.id(record->nucleusStart);
  nucleusEnd = store.id(record->nucleusEnd);
  codaStart = store.id(record->codaStart);
  codaEnd = store.nameUnknownPhoneme ? 999 : store.id(record->codaEnd);
  vowel = store.id(record->vowel);
  // The store has no sonorant range; the first test shows the tree starting it at the vowel.
  sonorantStart = sonorantEnd = 0;
  stress = record->stress;
  accentCursor = record->accent;
  return record + 1;
}

// Tells the tree whether a stored accent already has a node. An identifier of 0 asks for a new
// node, and profile and prominence are filled in for it; any other value names the existing node,
// and those two are left alone.
void AccentCallBack(void* cursor, uint16_t nextIdentifier, uint16_t& identifier,
                    anAccentProfile& profile, uint16_t& prominence) {
  auto* record = static_cast<aStoredAccent*>(cursor);
  record->store->log.push_back("accent " + std::to_string(record->identifier));
  // Copied out before the record is updated below. The tree must see 0 on the first visit, while
  // the record keeps the new identifier for the next one.
  identifier = record->identifier;
  if (identifier == 0) {
    profile = record->profile;
    prominence = record->prominence;
    record->identifier = nextIdentifier;
  }
}

// "tan": onset t, nucleus a, coda n; one stored accent reached from the
// vowel, the syllable and the word. The vowel link is left to the tree.
aStore MakeStore(char vowel = 'a') {
  aStore store;
  // Room is reserved first because the phoneme and syllable records point at accents[0], and a
  // later reallocation would leave those pointers dangling.
  store.accents.reserve(4);
  store.accents.push_back({&store, accentHStar, 1024});
  store.phonemes.reserve(4);
  store.phonemes.push_back({&store, 't', onsetSegment});
  store.phonemes.push_back({&store, vowel, nucleusSegment, &store.accents[0]});
  store.phonemes.push_back({&store, 'n', codaSegment});
  // Onset 0 to 0, nucleus 1 to 1 and coda 2 to 2 are given; first, last and vowel are -1, so the
  // tree has to work them out.
  store.syllables.push_back({&store, -1, -1, 0, 0, 1, 1, 2, 2, -1, primaryStress, &store.accents[0]});
  return store;
}

struct aStoredWordTree : aWordBuildingTree {
  // The English front end's form.
  aWord& append(aStore& store, const char* orthography = "tan") {
    // position++ gives successive words of one tree successive positions. The counts are passed in
    // eight bits, so a store may hold at most 255 phonemes and 255 syllables.
    tree.appendWord(aString(orthography), position++, aWordFeatureSet(), aWordFateSet(),
                    aWordSyntaxSet(), aString("lemma"), store.phonemes.data(),
                    static_cast<uint8_t>(store.phonemes.size()),
                    static_cast<uint8_t>(store.syllables.size()), store.syllables.data(),
                    store.accents.data(), nounPartOfSpeech, aString("NN"), 1024, 1024, 0,
                    AccentCallBack, PhonemeCallBack, SyllableCallBack);
    return *static_cast<aWord*>(tree.wordLevel().last());
  }
  // The older multilingual front end's form.
  aWord& append(aStore& store, uint16_t pitchScaling, uint16_t speechRate) {
    // This overload takes the pitch scaling and speech rate right after the accent cursor, where
    // the other form uses the tree's own values.
    tree.appendWord(aString("tan"), position++, aWordFeatureSet(), aWordFateSet(),
                    aWordSyntaxSet(), aString("lemma"), store.phonemes.data(),
                    static_cast<uint8_t>(store.phonemes.size()),
                    static_cast<uint8_t>(store.syllables.size()), store.syllables.data(),
                    store.accents.data(), pitchScaling, speechRate, nounPartOfSpeech,
                    aString("NN"), 1024, 1024, 0, AccentCallBack, PhonemeCallBack,
                    SyllableCallBack);
    return *static_cast<aWord*>(tree.wordLevel().last());
  }
};

TEST(AppendStoredWordTest, BuildsPhonemesSyllablesAndOneNodePerStoredAccent) {
  aStoredWordTree t;
  // Set before the word is appended, since the word takes both values from the tree as it is
  // built.
  t.tree.assignPitchScaling(900);
  t.tree.assignRateScalar(1100);
  aStore store = MakeStore();
  aWord& word = t.append(store);
  // The vowel's accent is fetched right after the vowel and still has identifier 0, so a node is
  // made. The two later calls, for the syllable and then the word, find identifier 1 and reuse it.
  EXPECT_EQ(store.log, (std::vector<std::string>{"phoneme t", "phoneme a", "accent 0",
                                                 "phoneme n", "syllable", "accent 1",
                                                 "accent 1"}));
  ASSERT_EQ(word.phonemeCountField, 3);
  ASSERT_EQ(word.syllableCountField, 1);
  EXPECT_EQ(word.pitchScalingField, 900);
  EXPECT_EQ(word.speechRateField, 1100);
  EXPECT_EQ(word.partOfSpeechField, nounPartOfSpeech);
  aSyllable& s = *word.firstSyllableField;
  aPhoneme* t0 = word.firstPhonemeField;
  aPhoneme* a = static_cast<aPhoneme*>(t0->nextNodeField);
  aPhoneme* n = word.lastPhonemeField;
  // The tree completes what the store left out.
  EXPECT_EQ(s.firstPhonemeField, t0);
  EXPECT_EQ(s.lastPhonemeField, n);
  EXPECT_EQ(s.vowelField, a);
  EXPECT_EQ(s.sonorantStartField, a);
  EXPECT_EQ(s.stressLevelField, primaryStress);
  for (aPhoneme* p : {t0, a, n}) EXPECT_EQ(p->syllableField, &s);
  EXPECT_EQ(a->durationField, 70u);
  ASSERT_EQ(t.tree.accentLevel().activeElements(), 1);
  anAccent* accent = word.accentField;
  EXPECT_EQ(accent->profile(), accentHStar);
  EXPECT_EQ(accent->prominence(), 1024);
  EXPECT_EQ(a->accentField, accent);
  EXPECT_EQ(s.accentField, accent);
  // The links run both ways: the one accent node points back at its phoneme, syllable and word.
  EXPECT_EQ(accent->phonemeField, a);
  EXPECT_EQ(accent->syllableField, &s);
  EXPECT_EQ(accent->wordField, &word);
  EXPECT_NE(word.minorPhraseField, nullptr);
}

TEST(AppendStoredWordTest, TwoPhonemesOfOneStoredAccentShareItsNode) {
  aStoredWordTree t;
  aStore store = MakeStore();
  store.phonemes[2].accent = &store.accents[0];
  aWord& word = t.append(store);
  EXPECT_EQ(t.tree.accentLevel().activeElements(), 1);
  // An accent node has room for one phoneme, and the last one to name it stays: n, not the vowel
  // a.
  EXPECT_EQ(word.accentField->phonemeField, word.lastPhonemeField);
}

TEST(AppendStoredWordTest, AnEmptyWordStaysButCannotBePlaced) {
  aStoredWordTree t;
  aStore store;
  // This accent is in the store, but no cursor leads to it, so no accent node may appear.
  store.accents.push_back({&store, accentHStar, 1024});
  ExpectFailure(
      [&] {
        t.tree.appendWord(aString("x"), 0, aWordFeatureSet(), aWordFateSet(), aWordSyntaxSet(),
                          aString(), store.phonemes.data(), 0, 0, store.syllables.data(), nullptr,
                          unassignedPartOfSpeech, aString(), 0, 0, 0, AccentCallBack,
                          PhonemeCallBack, SyllableCallBack);
      },
      29503, emptyListError);
  // Counts of 0 and a null word accent mean that no call-back is run at all.
  EXPECT_TRUE(store.log.empty());
  // Here the failure comes after the word node has been made, and the node is kept, unlike in the
  // failure cases of the next test.
  EXPECT_EQ(t.tree.wordLevel().activeElements(), 1);
  EXPECT_EQ(t.tree.accentLevel().activeElements(), 0);
  ExpectFailure(
      [&] {
        t.tree.appendWord(aString(""), 0, aWordFeatureSet(), aWordFateSet(), aWordSyntaxSet(),
                          aString(), nullptr, 0, 0, nullptr, nullptr, unassignedPartOfSpeech,
                          aString(), 0, 0, 0, AccentCallBack, PhonemeCallBack, SyllableCallBack);
      },
      27402, emptyStringError);
  // The empty orthography is refused before a node is made, so the count is still the 1 from the
  // call above.
  EXPECT_EQ(t.tree.wordLevel().activeElements(), 1);
}

TEST(AppendStoredWordTest, FailuresTakeTheWordDownAndLaterWordsStillBuild) {
  // The failures strike at different depths: 'P' is the second phoneme, the call-back fails once
  // the phonemes are fetched, and the unknown identifier comes from a syllable. The two forms of
  // appendWord report a pseudo phoneme under different numbers.
  const struct {
    const char* name;
    char vowel;
    bool failInCallBack, unknownPhoneme, ownScalings;
    uint16_t number;
  } cases[] = {
      {"pseudo phoneme", 'P', false, false, false, 27130},
      {"pseudo phoneme, own scalings", 'P', false, false, true, 27129},
      {"call-back failure", 'a', true, false, false, 1},
      {"unknown phoneme identifier", 'a', false, true, false, 29407},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    aStoredWordTree t;
    aStore first = MakeStore();
    t.append(first);
    // Taken after one good word, so the comparison shows that the take-down removes the failing
    // word's nodes and leaves the earlier word's alone.
    const aLevelSnapshot before(t.tree);
    aStore failing = MakeStore(c.vowel);
    failing.failInSyllableCallBack = c.failInCallBack;
    failing.nameUnknownPhoneme = c.unknownPhoneme;
    try {
      if (c.ownScalings)
        t.append(failing, 1024, 1024);
      else
        t.append(failing, "bad");
      // Reached only if the append returns, which would otherwise let the case pass unnoticed.
      ADD_FAILURE() << "no failure";
    } catch (const anException& failure) {
      EXPECT_EQ(failure.message().messageNumber(), c.number);
      if (c.vowel == 'P') {
        EXPECT_EQ(failure.kind(), valueError);
        // The form with its own scalings fixes the orthography as "tan", so the expected insert
        // differs.
        EXPECT_EQ(failure.message().insertImage(1), c.ownScalings ? "tan" : "bad");
        EXPECT_EQ(failure.message().insertImage(2), "P");
      }
    }
    EXPECT_EQ(aLevelSnapshot(t.tree), before);
    // Nodes are named by identifier after the deletions too.
    aStore next = MakeStore();
    aWord& word = t.append(next);
    EXPECT_EQ(word.firstSyllableField->onsetStartField, word.firstPhonemeField);
    EXPECT_EQ(word.accentField->phonemeField,
              static_cast<aPhoneme*>(word.firstPhonemeField->nextNodeField));
    // One accent from the first word and one from this word; the failed word has left none behind.
    EXPECT_EQ(t.tree.accentLevel().activeElements(), 2);
  }
}

TEST(AppendStoredWordTest, TheOlderFrontEndGivesEachWordItsOwnScalings) {
  aStoredWordTree t;
  aStore store = MakeStore();
  aWord& word = t.append(store, 512, 2048);
  EXPECT_EQ(word.pitchScalingField, 512);
  EXPECT_EQ(word.speechRateField, 2048);
  // The word's scalings are not written back to the tree, so a later word without its own would
  // still get 1024.
  EXPECT_EQ(t.tree.pitchScaling(), 1024);
  EXPECT_EQ(t.tree.rateScalar(), 1024);
}

TEST(AppendStoredWordTest, TraceShowsTheArguments) {
  const std::string head =
      "[appendWord] Entered for Orthography \"tan\";\n"
      "    Position is 0;\n"
      "    WordFeatureSet is { };\n"
      "    FateSet is { };\n"
      "    SyntaxSet is { };\n"
      "    Lemma is \"lemma\";\n"
      "    FirstPhoneme is NON-NULL;\n"
      "    PhonemeCount is 3;\n"
      "    SyllableCount is 1;\n"
      "    FirstSyllable is NON-NULL;\n"
      "    WordAccent is NON-NULL;\n";
  const std::string tail =
      "    PartOfSpeech is nounPartOfSpeech;\n"
      "    PartOfSpeechString is \"NN\";\n"
      "    AdditionalAspiration is 1024 (1);\n"
      "    AdditionalSpectralTilt is 1024 (1);\n"
      "    BookMark is 0;\n"
      "    AccentCallBack is NON-NULL;\n"
      "    PhonemeCallBack is NON-NULL;\n"
      "    SyllableCallBack is NON-NULL.\n";
  // Values without a name are printed as a fraction of 1024: 512 gives 0.5 and 900 gives 0.878906.
  // 1024 as pitch scaling, and 819 and 2048 as speech rate, are printed by name. The form without
  // scalings adds no lines.
  const struct {
    bool ownScalings;
    uint16_t pitchScaling, speechRate;
    const char* lines;
  } cases[] = {
      {false, 0, 0, ""},
      {true, 1024, 819, "    PitchScaling is 1024 (NoPitchScaling);\n    SpeechRate is 819 (fast);\n"},
      {true, 512, 900, "    PitchScaling is 512 (0.5);\n    SpeechRate is 900 (0.878906);\n"},
      {true, 1, 2048, "    PitchScaling is 1 (0.000976562);\n    SpeechRate is 2048 (slowest);\n"},
  };
  for (const auto& c : cases) {
    // A new tree for each case keeps the traced position at 0.
    aStoredWordTree t;
    t.tree.setDebugTreeBuild(true);
    aStore store = MakeStore();
    // Capturing has to start before the append, as the trace is written to stderr while the word
    // is being built.
    testing::internal::CaptureStderr();
    if (c.ownScalings)
      t.append(store, c.pitchScaling, c.speechRate);
    else
      t.append(store);
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_EQ(trace, head + c.lines + tail);
  }
}

}  // namespace
