/*
 * Builds small voices from diphone groups made in memory and checks the inventory, index and
 * context files that result. A group is written to bytes, opened and passed to the builder; the
 * files then go to disk, where the engine's own table readers and the voice check load them. The
 * tests look units up by symbol path and compare offsets and frame counts to see which recording
 * serves which name. They also cover diphones left out as faulty, other sampling rates, spoiled
 * files and the Italian rule for stressed vowels.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "getaie/context_table.h"
#include "getaie/index_table.h"
#include "getaie/inventory_search.h"
#include "group_fixture.h"
#include "voicedata/voice_phones.h"
#include "voicedata/resampled_diphone.h"
#include "voicedata/voice_builder.h"
#include "voicedata/voice_check.h"

namespace {

// The index node of a unit name, by path from the top; null when missing.
const aNdxTableItem* FindUnit(const aNdxTable& Index, const std::string& Symbols) {
  // Siblings are the alternatives for one symbol, and children hold the symbol that follows. For
  // "st" the top level is searched for s, then the children of that node for t. An empty name
  // gives null.
  const aNdxTableItem* level = Index.top();
  const aNdxTableItem* found = nullptr;
  for (char s : Symbols) {
    found = nullptr;
    for (const aNdxTableItem* n = level; n != nullptr; n = n->nextSibling())
      if (n->symbol == s) found = n;
    if (found == nullptr) return nullptr;
    // Null when the node has no children; the next symbol then finds nothing and the search ends
    // with null.
    level = found->firstChild();
  }
  return found;
}

TEST(KalPhonesTest, NamesSplitIntoPhonesAndTheirSymbols) {
  struct aCase {
    const char* name;
    const char* left;
    const char* right;
    bool cluster;
  };
  // aa carries two symbols, so a diphone with it serves two index names. An underscore on both
  // sides of the hyphen marks a cluster and is not part of either phone name.
  const aCase cases[] = {
      {"pau-pau", "*", "*", false}, {"aa-r", "o@", "r", false}, {"hh-ax", "h", "&", false},
      {"s_-_t", "s", "t", true},    {"ch-jh", "C", "J", false}, {"ng-zh", "N", "Z", false},
  };
  for (const aCase& c : cases) {
    const aVoicePhone *left, *right;
    bool cluster;
    ASSERT_TRUE(SplitDiphoneName(KalPhoneSet(), c.name, left, right, cluster)) << c.name;
    EXPECT_EQ(left->symbols, c.left) << c.name;
    EXPECT_EQ(right->symbols, c.right) << c.name;
    EXPECT_EQ(cluster, c.cluster) << c.name;
  }
  // Refused are a name without a hyphen, an unknown phone, an underscore on one side only, empty
  // sides and a doubled underscore.
  for (const char* bad : {"pau", "xx-aa", "s_-t", "-", "aa-", "s__-_t"}) {
    const aVoicePhone *left, *right;
    bool cluster;
    EXPECT_FALSE(SplitDiphoneName(KalPhoneSet(), bad, left, right, cluster)) << bad;
  }
  EXPECT_TRUE(FindVoicePhone(KalPhoneSet(), "pau")->unvoiced);
  EXPECT_TRUE(FindVoicePhone(KalPhoneSet(), "ch")->stop);
  EXPECT_FALSE(FindVoicePhone(KalPhoneSet(), "z")->unvoiced);
}

// A tiny voice: silence, a stop, a vowel serving two symbols, a cluster
// variant, and two diphones that must be left out.
class VoiceBuilderTest : public ::testing::Test {
 protected:
  // Every test starts from a newly built voice at the group's own rate, with its three files
  // written to the fixture folder as v.inv, v.ndx and v.ctx.
  void SetUp() override {
    std::vector<aFixtureDiphone> diphones = {
        MakeDiphone("pau-pau", 4, 160), MakeDiphone("pau-s", 5, 160), MakeDiphone("s-t", 6, 150),
        MakeDiphone("t-aa", 7, 140),    MakeDiphone("aa-pau", 6, 140), MakeDiphone("s_-_t", 6, 150),
        MakeDiphone("aa-t", 6, 140),    MakeDiphone("t-pau", 6, 150),  MakeDiphone("oo-pau", 3, 150),
        MakeDiphone("hh_-_y", 5, 150),
    };
    // aa-t: unstable; t-pau: a pitchmark beyond its residual.
    const std::vector<float> unstable = ResonancePredictors({500, 1500, 2500, 3500, 4500, 5500, 6500, 7500}, 1.05);
    // The indexes 6 and 7 are positions in the list above, so the list's order must not change
    // without them. Copying to the start of the predictors spoils the first frame of aa-t.
    std::copy(unstable.begin(), unstable.end(), diphones[6].predictors.begin());
    // One second is sample 16000, far beyond six frames of 150 samples.
    diphones[7].times.back() = 1.0f;
    bytes = WriteGroup(diphones);
    std::string error;
    ASSERT_TRUE(group.open(bytes.data(), bytes.size(), error)) << error;
    // Faulty diphones do not make the build fail: it returns true and lists them in
    // voice.problems.
    ASSERT_TRUE(BuildVoiceFiles(group, voice));
    folder = FixtureFolder();
    write(folder + "/v.inv", voice.inventory);
    write(folder + "/v.ndx", voice.index.indexFile());
    write(folder + "/v.ctx", voice.index.contextFile());
  }
  static void write(const std::string& Path, const std::vector<uint8_t>& Bytes) {
    std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
  }

  // The group is opened on a pointer into these bytes. Declared before the group, they are
  // destroyed after it.
  std::vector<uint8_t> bytes;
  aGroupFile group;
  aVoiceFiles voice;
  std::string folder;
};

TEST_F(VoiceBuilderTest, FaultyDiphonesAreReportedAndLeftOut) {
  // Ten diphones less three: aa-t and t-pau were spoiled in SetUp, and oo is not a phone of the
  // set. Problems come in the group's order, each starting with the diphone's name.
  EXPECT_EQ(voice.unitCount, 7u);
  ASSERT_EQ(voice.problems.size(), 3u);
  EXPECT_EQ(voice.problems[0].rfind("aa-t: ", 0), 0u) << voice.problems[0];
  EXPECT_EQ(voice.problems[1].rfind("t-pau: ", 0), 0u) << voice.problems[1];
  EXPECT_EQ(voice.problems[2].rfind("oo-pau: ", 0), 0u) << voice.problems[2];
  EXPECT_EQ(voice.samplingRate, 16000u);
  EXPECT_EQ(voice.order, 16);
  EXPECT_LT(voice.worstResponseDb, 0.1);
  // Both names of aa-t must be absent, one for each symbol of aa.
  for (const char* missing : {"ot", "@t", "t*"}) EXPECT_FALSE(voice.index.hasUnit(missing)) << missing;
}

TEST_F(VoiceBuilderTest, AtAnotherRateTheSameUnitsAreMadeAndTheReadersAcceptThem) {
  for (uint32_t rate : {8000u, 11025u}) {
    SCOPED_TRACE(rate);
    aVoiceFiles moved;
    ASSERT_TRUE(BuildVoiceFiles(group, moved, rate));
    EXPECT_EQ(moved.samplingRate, rate);
    EXPECT_EQ(moved.order, AnalysisOrder(rate));
    EXPECT_EQ(moved.unitCount, voice.unitCount);
    ASSERT_EQ(moved.problems.size(), voice.problems.size());
    // Only the name before the colon is compared, since the reason given may differ when the
    // diphone goes through the resampler first.
    for (size_t i = 0; i < moved.problems.size(); ++i)
      EXPECT_EQ(moved.problems[i].substr(0, moved.problems[i].find(':')),
                voice.problems[i].substr(0, voice.problems[i].find(':')));
    EXPECT_EQ(moved.index.unitCount(), voice.index.unitCount());
    // The header's rate words are the new rate's.
    ASSERT_GE(moved.inventory.size(), inventoryHeaderSize);
    // The rate is stored low byte first, and three bytes are enough for it: 8000 is 0x1F40, stored
    // as 0x40 then 0x1F.
    EXPECT_EQ(moved.inventory[0] | moved.inventory[1] << 8 | moved.inventory[2] << 16, int(rate));
    const std::string base = folder + "/m" + std::to_string(rate);
    write(base + ".inv", moved.inventory);
    write(base + ".ndx", moved.index.indexFile());
    write(base + ".ctx", moved.index.contextFile());
    EXPECT_EQ(CheckVoiceFiles(base + ".inv", base + ".ndx", base + ".ctx"), "");
  }
  // The group's own rate keeps its filters as they are.
  aVoiceFiles same;
  // Asking for the rate the group already has must give the same inventory byte for byte, so no
  // filter is analysed anew.
  ASSERT_TRUE(BuildVoiceFiles(group, same, 16000));
  EXPECT_EQ(same.inventory, voice.inventory);
}

TEST_F(VoiceBuilderTest, TheEnginesReadersAcceptTheFilesAndFindEveryUnit) {
  EXPECT_EQ(CheckVoiceFiles(folder + "/v.inv", folder + "/v.ndx", folder + "/v.ctx"), "");
  aCtxTable contexts;
  std::ifstream contextStream(folder + "/v.ctx", std::ios::binary);
  // The context table is read first because the index reader is handed it.
  contexts.read(contextStream);
  ASSERT_TRUE(contexts.hasStatus(loadedTableStatus));
  aNdxTable index;
  std::ifstream indexStream(folder + "/v.ndx", std::ios::binary);
  ASSERT_TRUE(index.read(indexStream, &contexts));
  ASSERT_NE(index.root('*'), nullptr);
  EXPECT_TRUE(index.root('*')->hasUnit());

  // Names by path from the top; aa serves both o and @ with one unit.
  auto find = [&index](const std::string& Symbols) { return FindUnit(index, Symbols); };
  std::set<uint32_t> offsets;
  for (const char* name : {"**", "*s", "st", "to", "o*"}) {
    const aNdxTableItem* n = find(name);
    ASSERT_NE(n, nullptr) << name;
    EXPECT_TRUE(n->hasUnit()) << name;
    offsets.insert(n->offsetField);
  }
  // Five names with five different offsets: no two of these diphones share a unit record.
  EXPECT_EQ(offsets.size(), 5u);
  EXPECT_EQ(find("t@")->offsetField, find("to")->offsetField);
  EXPECT_EQ(find("@*")->offsetField, find("o*")->offsetField);
  EXPECT_EQ(find("to")->inventoryLevelsField, 1);
  // The length field counts frames, and t-aa was made with seven.
  EXPECT_EQ(find("to")->lengthField, 7);
  // A cluster without its plain unit serves as that unit.
  ASSERT_NE(find("hy"), nullptr);
  EXPECT_TRUE(find("hy")->hasUnit());
  // With no plain recording to choose against, the cluster becomes the node's own unit and needs
  // no context list.
  EXPECT_EQ(find("hy")->firstContext, nullptr);

  // s-t takes its cluster variant before a vowel, not before a consonant
  // or silence.
  const aNdxTableItem* st = find("st");
  // The last two arguments are the symbols before and after the pair. The node's own offset is the
  // plain unit, so a different offset means the cluster variant was chosen.
  const anAbstractAIEDatum* beforeVowel = aSelectionControlObject::FindInvInfo(*st, '*', 'o');
  const anAbstractAIEDatum* beforeLiquid = aSelectionControlObject::FindInvInfo(*st, 'a', 'r');
  const anAbstractAIEDatum* beforeSilence = aSelectionControlObject::FindInvInfo(*st, 'a', '*');
  EXPECT_NE(beforeVowel->offset(), st->offsetField);
  // The liquid r takes the cluster variant just as a vowel does; the stop k below keeps the plain
  // unit.
  EXPECT_EQ(beforeLiquid->offset(), beforeVowel->offset());
  EXPECT_EQ(beforeSilence->offset(), st->offsetField);
  EXPECT_EQ(aSelectionControlObject::FindInvInfo(*st, 'a', 'k')->offset(), st->offsetField);
}

TEST_F(VoiceBuilderTest, ASpoiledFileIsRefusedByTheCheck) {
  std::vector<uint8_t> inventory = voice.inventory;
  // Cutting ten bytes off the end leaves the index and context files as they were, so the check
  // has to notice that the inventory no longer holds all they refer to.
  inventory.resize(inventory.size() - 10);
  write(folder + "/short.inv", inventory);
  EXPECT_NE(CheckVoiceFiles(folder + "/short.inv", folder + "/v.ndx", folder + "/v.ctx"), "");
  EXPECT_NE(CheckVoiceFiles(folder + "/none.inv", folder + "/v.ndx", folder + "/v.ctx"), "");
  // An index that reads well but has no unit for silence must be refused too.
  aUnitIndexBuilder noSilence;
  noSilence.addUnit("st", aUnitPlace{16, 1, 1});
  write(folder + "/n.ndx", noSilence.indexFile());
  EXPECT_NE(CheckVoiceFiles(folder + "/v.inv", folder + "/n.ndx", folder + "/v.ctx"), "");
}

// The Italian phone set: stressed vowels share the plain vowel's symbol;
// the unstressed recording wins wherever both exist, whichever the group
// holds first, and the stressed one stands in where it is alone. Frame
// counts tell the units apart.
TEST(ItalianVoiceBuilderTest, StressedVowelsServeOnlyWhereThePlainUnitIsMissing) {
  // The a1-t recording comes before a-t, so a builder that simply kept the first one would give
  // "at" 5 frames instead of 6. a1-k and ts-a1 have no plain counterpart and must be used.
  const std::vector<aFixtureDiphone> diphones = {MakeDiphone("#-#", 4, 160), MakeDiphone("a1-t", 5, 160),
                                                 MakeDiphone("a-t", 6, 160), MakeDiphone("a1-k", 7, 160),
                                                 MakeDiphone("t-a", 8, 160), MakeDiphone("ts-a1", 9, 160),
                                                 MakeDiphone("aa-t", 5, 160)};
  const std::vector<uint8_t> bytes = WriteGroup(diphones);
  aGroupFile group;
  std::string error;
  ASSERT_TRUE(group.open(bytes.data(), bytes.size(), error)) << error;
  aVoiceFiles voice;
  ASSERT_TRUE(BuildVoiceFiles(group, voice, 0, ItalianPhoneSet()));
  // Only aa-t is a problem, as aa is not a phone of the Italian set. The a1-t recording that gives
  // way to a-t is not reported.
  ASSERT_EQ(voice.problems.size(), 1u);
  EXPECT_EQ(voice.problems[0].rfind("aa-t: ", 0), 0u);
  const std::string folder = FixtureFolder();
  std::ofstream(folder + "/i.ndx", std::ios::binary)
      .write(reinterpret_cast<const char*>(voice.index.indexFile().data()), std::streamsize(voice.index.indexFile().size()));
  aNdxTable index;
  std::ifstream indexStream(folder + "/i.ndx", std::ios::binary);
  // The group has no cluster variants, so the index is read without a context table.
  ASSERT_TRUE(index.read(indexStream, nullptr));
  ASSERT_NE(index.root('*'), nullptr);
  const struct {
    const char* name;
    uint16_t frames;
  } cases[] = {{"**", 4}, {"at", 6}, {"ak", 7}, {"ta", 8}, {"Ta", 9}};
  for (const auto& c : cases) {
    const aNdxTableItem* unit = FindUnit(index, c.name);
    ASSERT_NE(unit, nullptr) << c.name;
    EXPECT_EQ(unit->lengthField, c.frames) << c.name;
  }
  // Seven diphones less the refused aa-t and the displaced a1-t leave five units.
  EXPECT_EQ(voice.index.unitCount(), 5u);
}

}  // namespace
