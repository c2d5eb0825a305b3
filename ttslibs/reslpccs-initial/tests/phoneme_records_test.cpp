/*
 * Runs the phoneme walk over short phrases and checks the segment records it leaves behind. A test
 * builds a phrase with aWalkFixture, may override the units selected for single phonemes or their
 * times, and then has the block process the phrase. The records depend on state carried from one
 * phoneme to the next: the unit in use with its remaining segments, and the samples by which a
 * kept burst overran. Selections and times therefore have to be set before the block runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "walk_fixture.h"

namespace {

// "A1bj": unit A, segment 1, boundary, join.
std::string RecordImage(const aResLPCSegmentRecord& r, const std::vector<uint32_t>& offsets) {
  // Only unit A is recognised by its offset; a record with any other offset shows as B.
  std::string s(1, r.unitOffset == offsets[aWalkTree::unitA] ? 'A' : 'B');
  s += std::to_string(r.segmentIndex);
  if (r.boundary) s += 'b';
  if (r.join) s += 'j';
  return s;
}

TEST(ResLPCPhonemeRecordsTest, UnitsInUseAndStartedByPhonemes) {
  using A = std::vector<int>;
  struct aSelection {
    A units;
    bool starts;
  };
  struct Case {
    const char* name;
    std::vector<aSelection> selections;  // initial silence, 'a', 'n', final silence
    std::vector<std::string> records;
  };
  const int a = aWalkTree::unitA, b = aWalkTree::unitB;
  // In the expected records 'b' stands on the first record a phoneme makes and 'j' on segment 0 of
  // a newly started unit. In the first case 'n' continues unit A and takes A1 only. The final
  // silence starts a unit, so it first uses up A2, which is its first record and has the 'b', and
  // then adds B0.
  const Case cases[] = {
      {"without member 5 one segment of the unit in use",
       {{A{b}, true}, {A{a}, true}, {A{a}, false}, {A{b}, true}},
       {"B0bj", "A0bj", "A1b", "A2b", "B0j"}},
      {"member 5 ends the unit in use, then every item",
       {{A{b}, true}, {A{a}, true}, {A{b, a}, true}, {A{b}, true}},
       {"B0bj", "A0bj", "A1b", "A2", "B0j", "A0j", "A1b", "A2", "B0j"}},
      {"a used-up unit lends nothing",
       {{A{b}, true}, {A{b}, false}, {A{a}, true}, {A{a}, false}},
       {"B0bj", "A0bj", "A1b"}},
  };
  for (const Case& c : cases) {
    aWalkFixture f;
    aMinorPhrase* minor = f.phrase({"an"});
    const auto phonemes = aWalkFixture::phonemes(*minor);
    for (size_t i = 0; i < phonemes.size(); ++i)
      f.select(*phonemes[i], c.selections[i].units, c.selections[i].starts);
    f.block().internalProcessMinor(*minor);
    std::vector<std::string> records;
    for (const aResLPCSegmentRecord& r : f.block().segmentRecords()) records.push_back(RecordImage(r, f.offsets));
    EXPECT_EQ(records, c.records) << c.name;
    EXPECT_TRUE(f.messageNumbers().empty()) << c.name;
  }
}

TEST(ResLPCPhonemeRecordsTest, ContinuedSegmentTakesThePhonemesDuration) {
  aWalkFixture f;
  aMinorPhrase* minor = f.phrase({"an"});
  const auto phonemes = aWalkFixture::phonemes(*minor);
  f.select(*phonemes[1], {aWalkTree::unitA}, true);
  // Not starting a unit makes 'n' go on with the one 'a' began, so its record is segment 1 of unit
  // A.
  f.select(*phonemes[2], {aWalkTree::unitA}, false);
  f.block().internalProcessMinor(*minor);
  const aResLPCSegmentRecord& n = f.block().segmentRecords()[2];
  EXPECT_EQ(n.phoneme, phonemes[2]);
  // 40 ms at 16 samples each, 640 samples.
  EXPECT_EQ(n.startTime, 40 * 16);
  // 20 ms = 320 samples shared 10 : 20 between closure and burst.
  EXPECT_EQ(n.closureDuration, 106);
  EXPECT_EQ(n.burstDuration, 213);
  // A warp is source length over target length, so a part stretched to more samples than it has
  // gets a value below 1.
  EXPECT_FLOAT_EQ(n.closureWarp, 10.0f / 106);
  EXPECT_FLOAT_EQ(n.burstWarp, 20.0f / 213);
  EXPECT_EQ(n.keptBurst, 0u);
}

TEST(ResLPCPhonemeRecordsTest, KeptStopBurstCarriesIntoTheNextPhoneme) {
  struct Case {
    bool modifyBursts;
    int32_t closure, burst;
    uint32_t kept;
    int32_t nextStart;
  };
  // The stop's only record is unit A's segment 1 (closure 10, burst 20);
  // its target is a closure of 0 and a burst of 16 samples.
  const Case cases[] = {
      {false, 0, 20, 2, 40 * 16 + 4},  // the burst keeps its 20 and delays 'a' by 4
      {true, 5, 10, 0, 40 * 16},       // stretched like any other part
  };
  for (const Case& c : cases) {
    aWalkFixture f;
    f.settings.modifyBursts = c.modifyBursts;
    aMinorPhrase* minor = f.phrase({"ta"});
    const auto phonemes = aWalkFixture::phonemes(*minor);
    f.select(*phonemes[0], {aWalkTree::unitA}, true);
    f.select(*phonemes[1], {aWalkTree::unitA}, false);
    aWalkFixture::time(*phonemes[1], 20, 20, 0, 1);
    f.block().internalProcessMinor(*minor);
    const auto& records = f.block().segmentRecords();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[1].closureDuration, c.closure) << c.modifyBursts;
    EXPECT_EQ(records[1].burstDuration, c.burst) << c.modifyBursts;
    EXPECT_EQ(records[1].keptBurst, c.kept) << c.modifyBursts;
    EXPECT_EQ(records[2].startTime, c.nextStart) << c.modifyBursts;
    // The carry must be back at 0 once the phrase is done, or the delay would leak into the next
    // one.
    EXPECT_EQ(f.block().durationCarry(), 0) << "used up by 'a'";
  }
}

TEST(ResLPCPhonemeRecordsTest, PhonemeWithoutRecordsLeavesTheOthersAlone) {
  aWalkFixture f;
  aMinorPhrase* minor = f.phrase({"an"});
  const auto phonemes = aWalkFixture::phonemes(*minor);
  // 'n' has nothing left to continue with: it makes no record and must not
  // share its duration over the records of 'a'.
  f.select(*phonemes[2], {aWalkTree::unitB}, false);
  aWalkFixture::time(*phonemes[2], 20, 50);
  f.block().internalProcessMinor(*minor);
  const auto& records = f.block().segmentRecords();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].phoneme, phonemes[1]);
  // 320 samples are 20 ms; the 50 ms set for 'n' would have made 800.
  EXPECT_EQ(records[1].burstDuration, 320);
}

TEST(ResLPCPhonemeRecordsTest, TracesOfTheDebugFlags) {
  aWalkFixture f;
  f.settings.debugFlags = (1u << 0) | (1u << 2) | (1u << 3);
  aMinorPhrase* minor = f.phrase({"a"});
  const auto phonemes = aWalkFixture::phonemes(*minor);
  // A duration of 0 brings out both warnings and makes the end time equal the start time, 20.
  aWalkFixture::time(*phonemes[1], 20, 0);
  f.block().processPhoneme(*phonemes[1]);
  // The whole text is compared, so the order of the lines and their spacing count too.
  EXPECT_EQ(f.trace.str(),
            "Processing phoneme - a\n"
            "*** RESLPCCS WARNING: Phoneme /a/ has zero duration. ***\n"
            "*** RESLPCCS WARNING: Inventory burst non-zero, target burst zero. ***\n"
            "Internal process phoneme: a\n"
            "     Start time - 20\n"
            "     End   time - 20\n"
            "     Dur   time - 0\n"
            "   Burst = 0\n"
            "   Closure = 0\n"
            "\n");
}

TEST(ResLPCPhonemeRecordsTest, PhonemeWithoutItemsIsReportedAndTheWalkGoesOn) {
  aWalkFixture f;
  aMinorPhrase* minor = f.phrase({"an"});
  auto* a = static_cast<aPhoneme*>(aWalkFixture::phonemes(*minor)[1]);
  // Both ends of the item list are cleared, so that neither still points at an item.
  a->firstAIESelectionItemField = a->lastAIESelectionItemField = nullptr;
  f.block().internalProcessMinor(*minor);
  EXPECT_EQ(f.block().segmentRecords().size(), 3u);
  EXPECT_EQ(f.messageNumbers(), std::vector<uint32_t>{28301}) << "the tree's own failure";
}

}  // namespace
