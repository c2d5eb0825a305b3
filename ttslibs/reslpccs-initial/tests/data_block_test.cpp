/*
 * Exercises the synthesis data block on small inventories written to fresh folders. The first
 * tests cover construction and the errors for inventories it refuses. The later ones drive the
 * steps of a phrase by hand: segment records are put in, establishPitchmarks turns them into
 * synthesis infos, passSynthesisInfo hands these to the synthesizer, and clearPhraseData empties
 * the queues for the next phrase. The last two check how a phoneme's duration is shared among its
 * segment records, and what is carried over to the next phoneme.
 */
#include "reslpccs/data_block.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "unit_files.h"

namespace {

aResLPCSettings SettingsFor(const std::string& inventory) {
  aResLPCSettings s;
  s.inventoryName = aString(inventory.c_str());
  // The low sixteen bits, 0x3E80, are 16000, the same rate that SavedInventory writes.
  s.audioFormat = 0x12103E80;  // 16000 Hz
  return s;
}

// Writes only the four header words and no units, which is enough for tests that never place a
// pitchmark. The last word is the coefficient count: the tests expect 4 and 16 to be taken and 7
// to be refused.
std::string SavedInventory(uint32_t n) {
  aTestFileWriter w;
  w.word32(16000);
  w.word32(16000);
  w.word32(0);
  w.word32(n);
  const std::string path = FreshTestFolder() + "/block.inv";
  w.save(path);
  return path;
}

TEST(ResLPCDataBlockTest, ConstructionTakesInventoryValues) {
  aResLPCSettings s = SettingsFor(SavedInventory(16));
  s.frameCount = 3;
  aResLPCCatSynthDataBlock block(s);
  EXPECT_EQ(block.coefficientCount(), 16);
  EXPECT_EQ(block.samplingRate(), 16000.0f);
  EXPECT_EQ(block.synthesizer().pool().count(), 3);
  EXPECT_EQ(block.synthesizer().parameters().coefficientCount, 16);
  EXPECT_FLOAT_EQ(block.synthesizer().parameters().levelFactor, 100.0f * 0.000015259022f);
  block.addFixedFormant(500, 100);
  ASSERT_EQ(block.fixedFormants().formants().size(), 1u);
  // Compared by address: the synthesizer refers to the block's own formants, so one added after
  // construction reaches it without another call.
  EXPECT_EQ(block.synthesizer().fixedFormants(), &block.fixedFormants());
}

// Insert 1 is the inventory's name as given. Insert 2 is kept for a reason from the system and
// stays empty in these cases; the next test shows it filled.
TEST(ResLPCDataBlockTest, UnusableInventoryThrows10063) {
  const std::string folder = FreshTestFolder();
  for (const std::string& path : {folder + "/absent.inv", SavedInventory(7), std::string()}) {
    try {
      aResLPCCatSynthDataBlock block(SettingsFor(path));
      // ADD_FAILURE does not leave the test, so the remaining paths are still tried.
      ADD_FAILURE() << path;
    } catch (const anException& e) {
      EXPECT_EQ(e.message().messageNumber(), 10063);
      EXPECT_EQ(e.message().insertImage(1), path);
      EXPECT_EQ(e.message().insertImage(2), "") << "a reason for a file at fault";
    }
  }
}

// Out of descriptors the inventory is not called unusable alone: the
// system's reason is said. (Not under the sanitizers: their checks need
// descriptors of their own.)
TEST(ResLPCDataBlockTest, AnInventoryThatFindsNoDescriptorSaysTheSystemsReason) {
#ifdef TTS_SANITIZED
  GTEST_SKIP() << "the sanitizers' own checks need descriptors the limit takes";
#endif
  // Saved before the limit is lowered, because writing the file takes a descriptor too.
  const std::string path = SavedInventory(16);
  struct rlimit before {};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
  // The next descriptor is the last one allowed: none is left for the open.
  const int next = ::dup(0);
  ASSERT_GE(next, 0);
  ::close(next);
  struct rlimit none = before;
  // dup returns the lowest free number, so every descriptor below it is in use. If it returned 5,
  // a limit of 5 allows only 0 to 4 and the next open fails. Only the soft limit is lowered, so it
  // can be raised again afterwards.
  none.rlim_cur = rlim_t(next);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
  // The outcome is kept as text and compared only once the old limit is back, so that a failing
  // check does not run short of descriptors itself.
  std::string said = "no failure";
  try {
    aResLPCCatSynthDataBlock block(SettingsFor(path));
  } catch (const anException& e) {
    said = std::to_string(e.message().messageNumber()) + e.message().insertImage(2);
  }
  ::setrlimit(RLIMIT_NOFILE, &before);
  EXPECT_EQ(said, "10063: Too many open files");
}

// A coded inventory's version text lies where the coefficient count and the
// scale are read: the block refuses it by name, even with its code book.
TEST(ResLPCDataBlockTest, ACodedInventoryIsRefusedWith10066) {
  const std::string folder = FreshTestFolder();
  aTestFileWriter inventory;
  inventory.word32(16000);
  inventory.word32(16000);
  inventory.text("04.94CS", 8);
  inventory.save(folder + "/coded.inv");
  aTestFileWriter book;
  // A complete code book, three header words and then 16 * 4 * 2 = 128 values, so that the refusal
  // cannot be put down to a missing or short book.
  for (uint32_t word : {16u, 4u, 2u}) book.word32(word);
  for (uint32_t i = 0; i < 16 * 4 * 2; ++i) book.word16(static_cast<uint16_t>(i));
  book.save(folder + "/coded.cb");
  aResLPCSettings s = SettingsFor(folder + "/coded.inv");
  s.codeBookName = aString((folder + "/coded.cb").c_str());
  try {
    aResLPCCatSynthDataBlock block(s);
    ADD_FAILURE() << "a coded inventory was taken";
  } catch (const anException& e) {
    EXPECT_EQ(e.message().messageNumber(), 10066);
    EXPECT_EQ(e.message().insertImage(1), folder + "/coded.inv");
  }
}

TEST(ResLPCDataBlockTest, HoldersFollowTheMaskAndClearWithThePhrase) {
  aResLPCSettings s = SettingsFor(SavedInventory(4));
  // Of the six kinds added below, two leave no holder, for different reasons: kind 4 is not in the
  // mask, while kind 1 is in it but has no element type.
  s.bookmarkMask = (1u << 0) | (1u << 1) | (1u << 2) | (1u << 3) | (1u << 18);
  aResLPCCatSynthDataBlock block(s);
  struct Case { unsigned kind; uint32_t type; };
  const Case cases[] = {{0, 1}, {1, 0}, {2, 4}, {3, 0x20}, {4, 0}, {18, 0x100000}};
  uint32_t position = 0;
  std::vector<uint32_t> types;
  for (const Case& c : cases) block.addBookmarkHolder(c.kind, 9, position++, 'a');
  for (const auto& holder : block.holders()) {
    types.push_back(holder->element.type());
    // A new holder belongs to no pitchmark yet; -1 marks that until one is assigned.
    EXPECT_EQ(holder->pitchmarkIndex, -1);
  }
  EXPECT_EQ(types, (std::vector<uint32_t>{1, 4, 0x20, 0x100000}));
  EXPECT_EQ(block.holders()[0]->element.number(), 9u);
  EXPECT_EQ(block.holders()[1]->element.phoneme(), 'a');
  // The counter rises with every call, including those that left no holder, so the fourth holder
  // has the position of the sixth call.
  EXPECT_EQ(block.holders()[3]->position, 5u);
  block.synthesisInfos().emplace_back();
  // Set to values other than zero, so that the checks after clearPhraseData can tell a reset from
  // a field nobody touched.
  block.placement().partOffset = 7;
  block.placement().sourceCarry = 2.0f;
  block.clearPhraseData();
  EXPECT_TRUE(block.holders().empty());
  EXPECT_TRUE(block.synthesisInfos().empty());
  EXPECT_EQ(block.placement().partOffset, 0);
  EXPECT_EQ(block.placement().sourceCarry, 0.0f);
}

}  // namespace

namespace {

TEST(ResLPCDataBlockTest, PassedInfosCarryTheirBookmarksToFrames) {
  aUnitLayout layout;
  layout.unvoiced = {1, 1, 1};
  auto source = UnitInventory(layout, false);
  ASSERT_NE(source, nullptr);
  aResLPCSettings s = SettingsFor(source->table.fileName().text());
  s.frameCount = 1;
  s.debugFlags = 1u << 4;
  aResLPCCatSynthDataBlock block(s);
  aResLPCUnit unit;
  ASSERT_TRUE(unit.enter(block.inventory(), 16));
  aPitchmarkPlacementContext context;
  context.unit = &unit;
  aPitchmarkPart part;
  part.duration = 8;
  PlacePitchmarks(part, context, block.placement(), block.synthesisInfos());
  ASSERT_EQ(block.synthesisInfos().size(), 2u);
  block.addBookmarkHolder(0, 9, 0);
  // Assigned by hand here, in place of establishPitchmarks. Index 1 is the second info, so the
  // bookmark falls due once the first frame is out.
  block.holders().back()->pitchmarkIndex = 1;
  block.addBookmarkHolder(0, 10, 0);  // never assigned
  aBookMarkList list;
  block.synthesizer().setBookmarkList(&list);
  std::ostringstream trace;
  block.passSynthesisInfo(trace);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->element().number(), 9u);
  // The location counts bytes: four samples of two bytes each give 8.
  EXPECT_EQ(list[0]->location(), 2u * 4);  // after the first frame's four samples
  EXPECT_EQ(trace.str().substr(0, 61), "Pitchmark for:    \n  Position:    0\n  Left epoch:  3\n  Right ");
  // passSynthesisInfo left the unassigned holder alone. It has to be pended before the phrase data
  // is cleared, and then waits in the synthesizer, which is the one pending bookmark counted
  // below.
  block.pendRemainingHolders();
  block.clearPhraseData();
  EXPECT_EQ(block.synthesizer().pendingBookmarks(), 1u);
}

}  // namespace

namespace {

// The infos of a phrase of Records: position, length, gain and codes each.
std::vector<std::string> PhraseInfos(aResLPCCatSynthDataBlock& Block, const std::vector<aResLPCSegmentRecord>& Records) {
  // Runs one phrase through the block in the order the walk uses. The images are taken before the
  // infos are passed on and cleared, and the block is then ready for another phrase.
  Block.segmentRecords() = Records;
  aMessageList messages;
  std::ostringstream trace;
  Block.establishPitchmarks(messages, trace);
  std::vector<std::string> images;
  for (const aPitchmarkSynthesisInfo& info : Block.synthesisInfos()) {
    std::string image = std::to_string(info.position) + "/" + std::to_string(info.length) + "/" +
                        std::to_string(info.gainCode) + ":";
    for (unsigned k = 0; k < aPitchmarkSynthesisInfo::mostCodes; ++k) image += " " + std::to_string(info.code(k));
    images.push_back(image);
  }
  Block.passSynthesisInfo(trace);
  Block.clearPhraseData();
  return images;
}

TEST(ResLPCDataBlockTest, KeptQueuesLeaveNothingOfEarlierPhrases) {
  // The block keeps its queues' room from phrase to phrase: a phrase placed
  // after a longer one gets the infos it gets on a fresh block.
  auto source = UnitInventory(aUnitLayout(), false);
  ASSERT_NE(source, nullptr);
  const aResLPCSettings s = SettingsFor(source->table.fileName().text());
  aResLPCSegmentRecord record;
  record.unitOffset = 16;
  record.join = record.boundary = true;
  record.burstDuration = 8;
  aResLPCSegmentRecord longer = record;
  longer.burstDuration = 40;
  // Three records of 40 against one of 8: the long phrase fills the queues further than the short
  // one, so anything left over from it would show in the second result.
  const std::vector<aResLPCSegmentRecord> shortPhrase{record}, longPhrase{longer, longer, longer};
  aResLPCCatSynthDataBlock fresh(s);
  const std::vector<std::string> alone = PhraseInfos(fresh, shortPhrase);
  // Without this, two empty results would compare equal and the test would prove nothing.
  ASSERT_FALSE(alone.empty());
  aResLPCCatSynthDataBlock kept(s);
  EXPECT_GT(PhraseInfos(kept, longPhrase).size(), alone.size());
  EXPECT_EQ(PhraseInfos(kept, shortPhrase), alone);
  EXPECT_TRUE(kept.segmentRecords().empty());
}

// A record whose unit cannot be entered is passed over with one message, and the records around it
// are still placed.
TEST(ResLPCDataBlockTest, EstablishPitchmarksSkipsUnitsOutsideTheInventory) {
  aUnitLayout layout;
  layout.unvoiced = {1, 1, 1};
  auto source = UnitInventory(layout, false);
  ASSERT_NE(source, nullptr);
  aResLPCSettings s = SettingsFor(source->table.fileName().text());
  s.bookmarkMask = 1;
  aResLPCCatSynthDataBlock block(s);
  aResLPCSegmentRecord good;
  good.unitOffset = 16;
  good.join = good.boundary = true;
  good.burstDuration = 8;
  aResLPCSegmentRecord bad = good;
  bad.unitOffset = 9999;
  block.segmentRecords() = {good, bad, good};
  // The last argument is the index of a segment record here: one holder waits on the bad record,
  // the other on the good one after it.
  block.addBookmarkHolder(0, 9, 1);
  block.addBookmarkHolder(0, 10, 2);
  aMessageList messages;
  std::ostringstream trace;
  block.establishPitchmarks(messages, trace);
  // Each good record gives two infos and the bad one none: infos 0 and 1 come from the first
  // record, 2 and 3 from the third. The holder of the skipped record therefore moves on to info 2,
  // the same as the holder of the third.
  EXPECT_EQ(block.synthesisInfos().size(), 4u);
  EXPECT_EQ(block.holders()[0]->pitchmarkIndex, 2);
  EXPECT_EQ(block.holders()[1]->pitchmarkIndex, 2);
  std::vector<std::string> texts;
  // The callback captures nothing, so the list of texts travels through the context pointer.
  messages.forEachMessage(true, &texts, [](const aMessage& m, const std::string& text, void* context) {
    static_cast<std::vector<std::string>*>(context)->push_back(std::to_string(m.messageNumber()) + text);
    return true;
  });
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("10154"), std::string::npos);
  EXPECT_NE(texts[0].find("unit at offset 9999 does not fit"), std::string::npos) << texts[0];
}

}  // namespace

namespace {

// Closure and burst are added up and shared in proportion to the record lengths, unless the last
// burst is kept at its own length.
TEST(ResLPCDataBlockTest, PhonemeDurationIsSharedAndKeptBurstsCarry) {
  struct Case {
    const char* name;
    std::vector<std::pair<uint32_t, uint32_t>> lengths;  // closure, burst
    uint32_t keptLast;
    int32_t closure, burst;
    std::vector<std::pair<int32_t, int32_t>> durations;
    int32_t carry;
  };
  // In the uneven case 200 is spread over lengths of 400, so each part is halved. A kept burst of
  // 300 in a phoneme of 150 leaves no closure and carries 150; one of 100 in 250 leaves 150 for
  // the closure. Lengths that are all zero get zero durations.
  const Case cases[] = {
      {"shared", {{100, 100}, {0, 200}}, 0, 200, 200, {{100, 100}, {0, 200}}, 0},
      {"shared unevenly", {{100, 100}, {0, 200}}, 0, 100, 100, {{50, 50}, {0, 100}}, 0},
      {"kept burst outlasts", {{100, 300}}, 2, 50, 100, {{0, 300}}, 150},
      {"kept burst fits", {{100, 100}}, 2, 100, 150, {{150, 100}}, 0},
      {"nothing to share", {{0, 0}}, 0, 40, 40, {{0, 0}}, 0},
  };
  for (const Case& c : cases) {
    // A new block for each case, since a carry left by one would delay the next.
    aResLPCCatSynthDataBlock block(SettingsFor(SavedInventory(4)));
    for (const auto& [closure, burst] : c.lengths) {
      aResLPCSegmentRecord r;
      r.closureLength = closure;
      r.burstLength = burst;
      r.startTime = 1000;
      block.segmentRecords().push_back(r);
    }
    block.segmentRecords().back().keptBurst = c.keptLast;
    std::ostringstream trace;
    block.distributePhonemeDuration(c.closure, c.burst, trace);
    for (size_t i = 0; i < c.durations.size(); ++i) {
      EXPECT_EQ(block.segmentRecords()[i].closureDuration, c.durations[i].first) << c.name << i;
      EXPECT_EQ(block.segmentRecords()[i].burstDuration, c.durations[i].second) << c.name << i;
    }
    EXPECT_EQ(block.durationCarry(), c.carry) << c.name;
  }
}

TEST(ResLPCDataBlockTest, CarryDelaysTheNextPhoneme) {
  aResLPCCatSynthDataBlock block(SettingsFor(SavedInventory(4)));
  aResLPCSegmentRecord stop;
  stop.closureLength = 100;
  stop.burstLength = 300;
  stop.keptBurst = 2;
  block.segmentRecords().push_back(stop);
  std::ostringstream trace;
  // The phoneme lasts 150 but its kept burst needs 300, so 150 is carried into the next call.
  block.distributePhonemeDuration(50, 100, trace);
  aResLPCSegmentRecord next;
  next.closureLength = 0;
  next.burstLength = 100;
  next.startTime = 150;
  block.segmentRecords().push_back(next);
  block.distributePhonemeDuration(0, 100, trace);
  // The carry moves the start from 150 to 300. The phoneme's own 100 is then used up by it, which
  // leaves 150 - 100 = 50 to carry on.
  EXPECT_EQ(block.segmentRecords()[1].startTime, 300);
  // The carry of 150 outlasts this phoneme too: it gets nothing.
  EXPECT_EQ(block.durationCarry(), 50);
  EXPECT_EQ(block.segmentRecords()[1].burstDuration, 0);
}

}  // namespace
