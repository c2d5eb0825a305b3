/*
 * Runs the selection processor over minor phrases of a single word and checks the items it
 * attaches to each phoneme and silence. Each case binds an index made from a list of unit names,
 * builds a timed phrase and processes it, then walks the phrase from silence to silence. Two
 * further tests cover how the voice gender and the tables are brought into agreement, and how long
 * phonemes are cut.
 */
#include "getaie/selection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "selection_support.h"

namespace {

class SelectionTest : public ::testing::Test, public aSelectionFixture {};

// The expected offsets tell which unit was chosen: in these cases the first name in the list has
// offset 100, the second 200 and so on. The item's name may differ from the unit's, as with
// "#-a-n", which is reported as "a-n".
TEST_F(SelectionTest, StrategiesGiveKindsSetsAndNames) {
  struct Case {
    const char* what;
    std::vector<std::string> units;
    std::string symbols;
    std::vector<std::vector<anItem>> expected;  // per phoneme, silences included
  };
  // For "an" without a unit a-n, the 'a' gets two halves instead, a-* at 400 and *-n at 300. For
  // "nan" the unit n-a-n is placed on the first n, and the 'a' it covers repeats it as kind 1. For
  // "ana" the search goes down the path of a-n-a-n, finds no unit at a-n-a and uses a-n at 300,
  // but keeps the longer name.
  const Case cases[] = {
      {"one phoneme between silences",
       {"*-*", "*-a", "a-*"},
       "a",
       {{{3, 0x28, "*", 100}, {8, 0x2A, "*-a", 200}}, {{8, 0x2A, "a-*", 300}}, {{8, 0x2A, "*-*", 100}}}},
      {"missing transition halves",
       {"*-*", "*-a", "*-n", "a-*", "n-*"},
       "an",
       {{{3, 0x28, "*", 100}, {8, 0x2A, "*-a", 200}},
        {{6, 0x3E, "a-*", 400}, {7, 0x08, "*-n", 300}},
        {{8, 0x2A, "n-*", 500}},
        {{8, 0x2A, "*-*", 100}}}},
      {"three-phoneme unit",
       {"*-*", "*-n", "n-a-n", "n-*"},
       "nan",
       {{{3, 0x28, "*", 100}, {8, 0x2A, "*-n", 200}},
        {{8, 0x3A, "n-a-n", 300}},
        {{1, 0x0E, "n-a-n", 300}},
        {{8, 0x2A, "n-*", 400}},
        {{8, 0x2A, "*-*", 100}}}},
      {"four-phoneme unit",
       {"*-*", "*-n", "n-a-n-a", "a-*"},
       "nana",
       {{{3, 0x28, "*", 100}, {8, 0x2A, "*-n", 200}},
        {{8, 0x3A, "n-a-n-a", 300}},
        {{1, 0x1E, "n-a-n-a", 300}},
        {{1, 0x0E, "n-a-n-a", 300}},
        {{8, 0x2A, "a-*", 400}},
        {{8, 0x2A, "*-*", 100}}}},
      {"stop starts a unit; silence before a stop completes",
       {"*-*", "*-t", "t-a", "a-*"},
       "ta",
       {{{3, 0x28, "*", 100}, {8, 0x2A, "*-t", 200}},
        {{8, 0x2E, "t-a", 300}},
        {{8, 0x2A, "a-*", 400}},
        {{8, 0x2A, "*-*", 100}}}},
      {"deepest match without a unit falls back; the name runs to the deepest match",
       {"*-*", "*-a", "a-n", "a-n-a-n", "n-*"},
       "ana",
       {{{3, 0x28, "*", 100}, {8, 0x2A, "*-a", 200}},
        {{8, 0x2A, "a-n-a", 300}},
        {{6, 0x3E, "n-*", 500}, {7, 0x08, "*-a", 200}},
        {{8, 0x2A, "*-*", 100}},
        {{8, 0x2A, "*-*", 100}}}},
      {"a word-initial phoneme passes a boundary node to its own child",
       {"*-*", "*-a", "#-a-n", "n-*"},
       "an",
       {{{3, 0x28, "*", 100}, {8, 0x2A, "*-a", 200}},
        {{8, 0x2A, "a-n", 300}},
        {{8, 0x2A, "n-*", 400}},
        {{8, 0x2A, "*-*", 100}}}},
      {"a fricative with a unit of its own",
       {"*-*", "*-s", "s", "s-*"},
       "s",
       {{{3, 0x28, "*", 100}, {8, 0x2A, "*-s", 200}},
        {{9, 0x28, "s", 300}, {8, 0x2A, "s-*", 400}},
        {{8, 0x2A, "*-*", 100}}}},
      {"no fricative unit for a voiced fricative before silence",
       {"*-*", "*-z", "z", "z-*"},
       "z",
       {{{3, 0x28, "*", 100}, {8, 0x2A, "*-z", 200}}, {{8, 0x2A, "z-*", 400}}, {{8, 0x2A, "*-*", 100}}}},
      {"an insertion string gives its two halves, then the phoneme goes on as its last symbol",
       {"*-*", "*-c", "n-t", "t-s", "s-*"},
       "c",
       {{{3, 0x28, "*", 100}, {8, 0x2A, "*-c", 200}},
        {{4, 0x28, "n-t", 300}, {5, 0x2E, "t-s", 400}, {8, 0x2A, "s-*", 500}},
        {{8, 0x2A, "*-*", 100}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The tables are bound anew in each case, so units of an earlier case cannot match.
    bind(c.units);
    aMinorPhrase* minor = phrase(c.symbols);
    aGetAIEProcessor processor(tables, nullptr, 0);
    processor.processMinor(*builder.tree, *minor);
    const std::vector<anAbstractPhoneme*> all = Sounds(*minor);
    // The sounds include both silences, so "an" gives four. The sizes must agree before the loop
    // uses one index for both lists.
    ASSERT_EQ(all.size(), c.expected.size());
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(Items(*all[i]), c.expected[i]) << "phoneme " << i;
    // The message list belongs to the fixture and is not emptied between cases, so a message from
    // an early case fails the later ones too.
    EXPECT_EQ(messages.messageCount(), 0u);
  }
}

TEST_F(SelectionTest, TablesFollowTheVoiceGenderOrTheVoiceFollowsTheTables) {
  // Male voice throughout; the female tables know a unit *-a at 200, the
  // male ones at 300.
  const std::string male = SaveUnitIndexFile({"*-*", "a-*", "*-a"}, "ndx012345m.ndx");
  const std::string female = SaveUnitIndexFile({"*-*", "*-a", "a-*"}, "ndx012345f.ndx");
  const std::string pairFolder = std::filesystem::path(male).parent_path().string();
  // The copy puts both genders side by side in the male file's folder, while the folder of the
  // original female file offers no male one.
  std::filesystem::copy_file(female, pairFolder + "/ndx012345f.ndx");
  struct Case { const char* what; std::string bound; aVoiceGender voiceAfter; uint32_t offset; };
  const Case cases[] = {
      {"male files exist: the tables switch", pairFolder + "/ndx012345f.ndx", maleVoice, 300},
      {"only female files: the voice becomes female", female, femaleVoice, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    aTimedTreeBuilder local;
    // Processing may switch the tables, so each case has to bind its own starting file.
    ASSERT_TRUE(tables.bind(anIndexTableFileNames(aString(), aString(c.bound.c_str()))));
    aMinorPhrase* minor = local.minorPhrase(0, 500, {aTimedWord{{{'a', 100, 80}}, 0, 0}});
    local.tree->setMessageHandler(&messages);
    aGetAIEProcessor(tables, nullptr, 0).processMinor(*local.tree, *minor);
    EXPECT_EQ(minor->speechRenderingField->voice().gender, c.voiceAfter);
    // The last item of the initial silence is the transition into 'a', the one unit whose offset
    // tells the two tables apart.
    EXPECT_EQ(Items(minor->initialSilence()).back(), (anItem{8, 0x2A, "*-a", c.offset}));
    EXPECT_EQ(messages.messageCount(), 0u);
  }
}

TEST_F(SelectionTest, LongPhonemesAreCutIntoSlices) {
  struct Case { char symbol; uint32_t duration, limit; std::vector<uint32_t> slices; bool stop; };
  // A vowel of 250 ms under a limit of 100 gives two full slices and the remaining 50, while 200
  // gives exactly two with no empty slice after them. A stop's slice is split between closure and
  // burst, so 300 ms becomes three slices of 50 + 50. A duration equal to the limit is left whole.
  const Case cases[] = {
      {'a', 250, 100, {100, 100, 50}, false},
      {'a', 200, 100, {100, 100}, false},
      {'t', 300, 100, {50, 50, 50}, true},
      {'a', 100, 100, {100}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.duration));
    aTimedTreeBuilder local;
    aTimedWord word{{{c.symbol, 100, c.duration}}, 0, 0};
    aMinorPhrase* minor = local.minorPhrase(0, 500, {word});
    aGetAIEProcessor::substituteLongPhonemes(*minor, c.limit);
    std::vector<uint32_t> slices;
    // The last phoneme is asked for again on each pass, after the cutting, so the walk ends on the
    // final slice. The test stands at the end of the body so that this slice is counted too.
    for (aPhoneme* p = minor->firstPhoneme();; p = static_cast<aPhoneme*>(p->nextNode())) {
      EXPECT_EQ(p->symbol(), c.symbol);
      slices.push_back(c.stop ? p->closureDuration() : p->duration());
      if (c.stop) {
        EXPECT_EQ(p->burstDuration(), p->closureDuration());
      }
      if (p == minor->lastPhoneme()) break;
    }
    EXPECT_EQ(slices, c.slices);
  }
}

}  // namespace
