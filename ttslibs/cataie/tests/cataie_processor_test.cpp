/*
 * Runs aCatAIEProcessor on small trees and hand-built inventory files and checks the bytes it
 * writes. The stream starts with 46 bytes, followed by 52-byte frames that the tests read as
 * 16-bit words. Tests that call fitPhoneme directly first make the calls it is used with here:
 * setOutput, setUpStream and bindContours, plus a selection item that names a unit by its offset.
 * The others go through preprocessMinor or the whole process walk. Timing is followed in two
 * running totals: idealEnd grows with the requested durations, actualEnd with the samples fitted.
 */
#include "cataie/cataie_processor.h"

#include <gtest/gtest.h>

#include <sstream>

#include "inventory_files.h"
#include "cppbase/message_list.h"
#include "tree/tree_fixture.h"

namespace {

// Saves the inventory as the male one of a fresh folder and binds to it.
bool BindSaved(aCatAIEInventoryResource& Binding, const aTestFileWriter& Writer) {
  const std::string path = FreshTestFolder() + "/inv012345m.inv";
  Writer.save(path);
  return Binding.bind(anInventoryFileNames(aString(path.c_str()), aString()));
}

class CatAIEProcessorTest : public ::testing::Test {
 protected:
  CatAIEProcessorTest() {
    aTestFileWriter w = InventoryHeader(11025, "01.00");
    // The unit has to be in the writer before BindSaved writes the file. Its offset is kept
    // because the selection item finds the unit by it.
    unit = VoicedThenUnvoicedUnit(w);
    // EXPECT rather than ASSERT, since googletest's fatal assertions return from the function and
    // cannot be used in a constructor.
    EXPECT_TRUE(BindSaved(binding, w));
  }
  // Views the output so far as 16-bit words in the host's byte order. The bytes are copied because
  // the string's buffer need not be aligned for uint16_t.
  std::vector<uint16_t> words() const {
    const std::string s = out.str();
    std::vector<uint16_t> w(s.size() / 2);
    std::memcpy(w.data(), s.data(), w.size() * 2);
    return w;
  }

  aCatAIEInventoryResource binding;
  uint32_t unit = 0;
  std::ostringstream out;
};

TEST_F(CatAIEProcessorTest, AVowelIsStretchedToItsTargetAndPitched) {
  std::unique_ptr<aTTSTree> tree = MakeTree();
  aTreeBuilder build{*tree};
  build.minorPhrase({"a"});
  // Pitch values are in hundredths of a hertz, so 3000 is 30 Hz, while the frame written below
  // holds tenths.
  build.major->f0BufferField = {3000, 3000, 3000};
  // 4096 stands for amplitude 1.0, so 2048 is 0.5; the frames carry these as 1000 and 500.
  build.major->amplitudeBufferField = {4096, 4096, 2048};
  auto* vowel = static_cast<aPhoneme*>(tree->phonemeLevel().locate(1));
  vowel->durationField = 100;
  tree->appendAIESelectionItem(vowel, completedElement, 0, aReadActionSet(), anAIEDatum(0, 0, unit));

  aCatAIEProcessor processor(binding);
  processor.setOutput(&out, true);
  processor.setUpStream(2);
  processor.bindContours(*build.major);
  processor.fitPhoneme(*vowel);
  // The rate counts as 11 whole samples per millisecond, so 100 ms give 1100 samples and not 1102.
  EXPECT_EQ(processor.idealEnd(), 1100u) << "100 ms at 11025 Hz";

  const std::vector<uint16_t> w = words();
  // The closing frame of the unit is not written: the stream holds the start and the two real
  // frames only.
  ASSERT_EQ(out.str().size(), 46u + 52u + 52u);
  // Word 23 is byte 46, just past the start; the next frame follows 26 words (52 bytes) later.
  const uint16_t* voiced = w.data() + 23;
  const uint16_t* unvoiced = voiced + 26;
  EXPECT_EQ(voiced[1], 3);
  EXPECT_EQ(voiced[2], 400) << "30 Hz raised to 40 Hz, in tenths";
  EXPECT_EQ(voiced[3], 'a');
  EXPECT_EQ(unvoiced[1], 1);
  // An unvoiced frame carries the fixed value 2000 here, whatever the pitch contour says.
  EXPECT_EQ(unvoiced[2], 2000);
  // Lengths 100, 100 and the closing 1 stretched to 1100 together.
  EXPECT_EQ(voiced[5], 547);
  // The lengths add up to 201, and 100 * 1100 / 201 is 547.26, cut to 547. The closing frame
  // becomes 5 by the same factor.
  EXPECT_EQ(unvoiced[5], 547);
  EXPECT_EQ(voiced[22], 1000) << "amplitude 1.0 at the first frame";
  EXPECT_EQ(unvoiced[22], 500) << "amplitude 0.5 from frame index 2 on";
  // Truncation leaves 1099 samples against the ideal 1100. The closing frame's 5 samples count
  // here although no frame was written for them.
  EXPECT_EQ(processor.actualEnd(), 547u + 547u + 5u);
  // Fitting a phoneme with no boundary frame hands its frames back to the pool, the closing one
  // included.
  EXPECT_EQ(processor.pool().usedCount(), 0u);
}

}  // namespace

namespace {

TEST(CatAIEProcessorGenderTest, PreprocessMinorChangesGenderOrWarns) {
  const std::string folder = FreshTestFolder();
  InventoryHeader(11025, "01.00").save(folder + "/inv012345m.inv");
  // The two files differ in the gender letter of their names and in their rate, so a switch shows
  // in both. Only the male name is passed to bind; the female file is reached later through the
  // gender change.
  InventoryHeader(8000, "01.00").save(folder + "/inv012345f.inv");
  aCatAIEInventoryResource binding;
  ASSERT_TRUE(binding.bind(anInventoryFileNames(aString(folder + "/inv012345m.inv"), aString())));
  std::unique_ptr<aTTSTree> tree = MakeTree();
  aMessageList messages;
  tree->setMessageHandler(&messages);
  aTreeBuilder build{*tree};
  aMinorPhrase* minor = build.minorPhrase({"a"});
  aVoice& voice = minor->speechRenderingField->voiceField;

  aCatAIEProcessor processor(binding);
  processor.setUpStream(2);
  voice.gender = maleVoice;
  // The voice already matches the bound inventory, so nothing is reloaded and nothing is reported.
  processor.preprocessMinor(*minor, *tree);
  EXPECT_EQ(messages.messageCount(), 0u);
  EXPECT_EQ(binding.inventory()->samplingRate(), 11025);

  voice.gender = femaleVoice;
  processor.preprocessMinor(*minor, *tree);
  EXPECT_EQ(messages.messageCount(), 0u);
  EXPECT_EQ(binding.inventory()->gender(), femaleVoice);
  // The count shows that the processor's own voice follows the new inventory, not just the
  // binding.
  EXPECT_EQ(processor.voice().coefficientCount(), 12) << "set up again for the 8000 Hz inventory";
  EXPECT_EQ(processor.voice().openQuotient(), 60) << "female presets";

  voice.gender = neutralVoice;
  processor.preprocessMinor(*minor, *tree);
  // The two earlier calls left the list empty, so this one message comes from the neutral request.
  ASSERT_EQ(messages.messageCount(), 1u);
  const aMessage* warning = messages.firstMessage();
  EXPECT_EQ(warning->messageNumber(), 31101);
  EXPECT_EQ(warning->severity(), warningSeverity);
  // The insert names the gender that stays in use, not the one that was asked for.
  EXPECT_EQ(warning->insertImage(1), VoiceGenderImage(femaleVoice));
  EXPECT_EQ(binding.inventory()->gender(), femaleVoice) << "the inventory stays";
  // messages was declared after tree and is therefore destroyed first; detaching it keeps the tree
  // from holding a pointer to a dead handler.
  tree->setMessageHandler(nullptr);
}

}  // namespace

namespace {

TEST(CatAIEProcessorWalkTest, BookmarksByMaskAndClosingCommandFrame) {
  aCatAIEInventoryResource binding;
  ASSERT_TRUE(BindSaved(binding, InventoryHeader(11025, "01.00")));
  std::unique_ptr<aTTSTree> tree = MakeTree();
  aMessageList messages;
  tree->setMessageHandler(&messages);
  aTreeBuilder build{*tree};
  aMinorPhrase* minor = build.minorPhrase({"*", "*", "*"});
  aWord* first = minor->firstWordField;
  auto* second = static_cast<aWord*>(first->nextNodeField);
  auto* third = static_cast<aWord*>(second->nextNodeField);
  // Two words share position 4 on purpose: the 0x200 case expects one bookmark for 4 and one for
  // 6, so an unchanged position gives no second one.
  first->positionField = second->positionField = 4;
  third->positionField = 6;
  second->bookMarkField = 7;
  minor->bookMarkField = 9;
  // Short silences: stretched, never lengthened by insertion.
  minor->initialSilenceField.durationField = minor->finalSilenceField.durationField = 0;
  for (aWord* w : {first, second, third}) w->firstPhonemeField->durationField = 0;

  // A command is either 14 with a 32-bit bookmark number as two words, high half first, or 15 with
  // the kind in two words and three words of data. A 0 ends the list. Mask 0x18000 holds two
  // kinds, so it yields one command for 0x8000 and one for 0x10000, the latter written as 1, 0.
  struct Case { uint32_t mask; std::vector<uint16_t> commands; };
  const Case cases[] = {
      {0x1, {14, 0, 7, 14, 0, 9, 0}},
      {0x200, {15, 0, 0x200, 0, 4, 0, 15, 0, 0x200, 0, 6, 0, 0}},
      {0x0, {0}},
      // Kind 4 carries the symbol of each word phoneme; the phrase silences get none.
      {0x4, {15, 0, 4, 0, 0, '*', 15, 0, 4, 0, 0, '*', 15, 0, 4, 0, 0, '*', 0}},
      {0x18000, {15, 0, 0x8000, 0, 0, 0, 15, 1, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    // A new processor and stream for each mask keep timing and pending commands of one case out of
    // the next.
    aCatAIEProcessor processor(binding);
    processor.process(*tree, &out, 2, c.mask, true);
    const std::string s = out.str();
    ASSERT_EQ(s.size(), 46u + 52u) << "start frame and the closing command frame";
    std::vector<uint16_t> words(26);
    std::memcpy(words.data(), s.data() + 46, 52);
    // 0x8000 in the type word marks a command frame; the commands start in the word after it.
    EXPECT_EQ(words[1], 0x8000);
    // Only as many words as the case lists are compared, so the rest of the frame is left
    // unchecked.
    EXPECT_EQ(std::vector<uint16_t>(words.begin() + 2, words.begin() + 2 + std::ptrdiff_t(c.commands.size())),
              c.commands)
        << c.mask;
  }
  EXPECT_EQ(messages.messageCount(), 0u);

  // A vowel without frames cannot be stretched: reported, and the walk goes on.
  std::unique_ptr<aTTSTree> vowels = MakeTree();
  vowels->setMessageHandler(&messages);
  aMinorPhrase* vowelPhrase = aTreeBuilder{*vowels}.minorPhrase({"aa"});
  // No selection items are attached to this tree, so the vowels have no frames to stretch. The
  // silences get no duration, which leaves the vowels as the only source of messages.
  vowelPhrase->initialSilenceField.durationField = vowelPhrase->finalSilenceField.durationField = 0;
  std::ostringstream out;
  aCatAIEProcessor processor(binding);
  processor.process(*vowels, &out, 2, 0x40, true);
  // One message per vowel: the second one shows that the walk went on after the first failure.
  ASSERT_EQ(messages.messageCount(), 2u);
  EXPECT_EQ(messages.firstMessage()->messageNumber(), 31103);
  EXPECT_EQ(messages.firstMessage()->severity(), fatalErrorSeverity);
  EXPECT_EQ(messages.firstMessage()->messageText(), "aCatAIEProcessor::do_the_rest caught an unexpected exception.");
  std::vector<uint16_t> words(26);
  // Each end bookmark takes six words, so the fourth starts 3 * 6 = 18 words into the command
  // list, which itself begins at word 2.
  std::memcpy(words.data(), out.str().data() + 46, 52);
  // Phoneme end bookmarks of the two silences and the two vowels.
  EXPECT_EQ(words[2 + 18], 15) << "the fourth end bookmark";
  vowels->setMessageHandler(nullptr);
  tree->setMessageHandler(nullptr);
}

}  // namespace

namespace {

// A use-residual frame keeps its length when a phoneme is stretched, so the
// samples written drift from the targets; the next phoneme makes up for it.
TEST(CatAIEProcessorDriftTest, TimingDriftIsMadeUpByTheNextPhoneme) {
  aTestFileWriter w = InventoryHeader(11025, "01.00");
  aTestRecord residual, voiced;
  residual.length = voiced.length = 100;
  residual.type = 2;
  residual.residuals = {100, 200};
  voiced.type = 3;
  residual.coefficients = voiced.coefficients = Coefficients(10);
  // The residual record comes first, so its fixed 100 samples and its residual data precede the
  // voiced frame in the output.
  const uint32_t unit = w.unit({}, {residual, voiced});
  aCatAIEInventoryResource binding;
  ASSERT_TRUE(BindSaved(binding, w));

  std::unique_ptr<aTTSTree> tree = MakeTree();
  aTreeBuilder build{*tree};
  aMinorPhrase* minor = build.minorPhrase({"aaa"});
  std::ostringstream out;
  aCatAIEProcessor processor(binding);
  processor.setOutput(&out, true);
  processor.setUpStream(2);
  processor.bindContours(*build.major);

  // One phoneme's duration and the totals expected after it. ideal and actual run on from step to
  // step, so the order of the steps matters.
  struct Step {
    uint32_t milliseconds;
    uint32_t ideal, actual;
    std::size_t bytes;       // written by the phoneme
    uint16_t voicedLength;   // of its voiced frame, when written
  };
  // Step one fits 100 + 108 + 1 = 209 samples, 99 more than the ideal 110. Step two fits 100 + 446
  // + 4 = 550, and 209 + 550 = 759. A residual frame takes 52 bytes and then one 16-bit word for
  // each of its 100 samples.
  const Step steps[] = {
      // 110 samples: the voiced frame and the closing frame take 110 - 100 of
      // them, scaled by 110 / 101; the residual frame keeps its 100.
      {10, 110, 209, (52 + 200) + 52, 108},
      // 550 samples, less the 99 written too many: 451 scaled by 451 / 101.
      {50, 660, 759, (52 + 200) + 52, 446},
      // Already ahead: the end is set back to the ideal and nothing is written.
      {0, 660, 660, 0, 0},
  };
  aPhoneme* phoneme = minor->firstWordField->firstPhonemeField;
  for (const Step& step : steps) {
    phoneme->durationField = step.milliseconds;
    tree->appendAIESelectionItem(phoneme, completedElement, 0, aReadActionSet(), anAIEDatum(0, 0, unit));
    // The stream is never emptied, so the size before the call marks where this phoneme's bytes
    // begin.
    const std::size_t before = out.str().size();
    processor.fitPhoneme(*phoneme);
    EXPECT_EQ(processor.idealEnd(), step.ideal) << step.milliseconds;
    EXPECT_EQ(processor.actualEnd(), step.actual) << step.milliseconds;
    ASSERT_EQ(out.str().size() - before, step.bytes) << step.milliseconds;
    if (step.bytes != 0) {
      uint16_t length = 0;
      // Skips the residual frame and its samples (52 + 200 bytes) and reads word 5, the length, of
      // the voiced frame behind it.
      std::memcpy(&length, out.str().data() + before + 252 + 2 * 5, 2);
      EXPECT_EQ(length, step.voicedLength) << step.milliseconds;
    }
    phoneme = static_cast<aPhoneme*>(phoneme->nextNodeField);
  }
}

}  // namespace

namespace {

// A stop's frames up to the mark take the closure target, the frames after
// the two kept ones up to the boundary the rest of the burst target.
TEST(CatAIEProcessorStopTest, ClosureAndBurstRangesAreStretchedApart) {
  aTestFileWriter w = InventoryHeader(11025, "01.00");
  std::vector<aTestRecord> records(4);
  // Different lengths on the two sides tell the kept frames (100 and 60) from the stretched ones
  // (100 and 60) by position in the output.
  const uint16_t lengths[] = {100, 100, 60, 60};
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i].length = lengths[i];
    records[i].type = 1;
    records[i].coefficients = Coefficients(10);
  }
  // Level word: boundary 4 frames on (the closing frame), mark 1 frame on.
  const uint32_t unit = w.unit({0x0401}, records);
  aCatAIEInventoryResource binding;
  ASSERT_TRUE(BindSaved(binding, w));

  std::unique_ptr<aTTSTree> tree = MakeTree();
  aTreeBuilder build{*tree};
  aMinorPhrase* minor = build.minorPhrase({"t"});
  build.major->amplitudeBufferField = {4096, 4096, 4096, 4096, 4096, 4096, 4096, 4096};
  aPhoneme* stop = minor->firstWordField->firstPhonemeField;
  stop->closureDurationField = 10;
  stop->burstDurationField = 30;
  aReadActionSet actions;
  // The read must set both the boundary and the mark, because the stop is split at these two
  // frames.
  actions.import(boundaryReadAction | markReadAction);
  tree->appendAIESelectionItem(stop, completedElement, 1, actions, anAIEDatum(1, 0, unit));

  std::ostringstream out;
  aCatAIEProcessor processor(binding);
  processor.setOutput(&out, true);
  processor.setUpStream(2);
  processor.bindContours(*build.major);
  processor.fitPhoneme(*stop);

  // Closure 110 over the first frame: 100 * (110 / 100) truncated. Burst 330
  // less the mark frame and the one after it (160): 170 over the last frame.
  const std::vector<uint16_t> expected{109, 100, 60, 169};
  const std::string s = out.str();
  // Four frames are written, one per record; the closing frame, which is the boundary, is held
  // back.
  ASSERT_EQ(s.size(), 46u + 52u * expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    uint16_t frame[26];
    std::memcpy(frame, s.data() + 46 + 52 * i, 52);
    EXPECT_EQ(frame[1], 1) << i;
    EXPECT_EQ(frame[2], 2000) << "no pitch in an unvoiced frame";
    EXPECT_EQ(frame[5], expected[i]) << i;
  }
  // 10 ms and 30 ms at 11 samples per millisecond are 110 + 330 = 440. The frames hold 109 + 100 +
  // 60 + 169 = 438, as each of the two stretched ranges loses a sample to truncation.
  EXPECT_EQ(processor.idealEnd(), 440u);
  EXPECT_EQ(processor.actualEnd(), 438u);
  EXPECT_EQ(processor.pool().usedCount(), 1u) << "the boundary frame stays for the next phoneme";
}

}  // namespace
