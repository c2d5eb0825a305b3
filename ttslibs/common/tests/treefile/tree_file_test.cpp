// Whole tree files: round trips in both byte orders, what optional fields
// read back as, accents left out, the refusals of the tree's read and write,
// and corrupt files, each with its message and an empty tree afterwards.
#include <sys/resource.h>

#include <csignal>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "treefile/tree_file_fixture.h"

namespace {

// The byte offsets where the records of a written file begin.
struct aFileLayout {
  std::string bytes;
  std::size_t internalFields = 0;
  std::size_t inventory = 0;
  std::size_t definitions = 0;
  // Indexed by node kind minus paragraphNode. A level without nodes has no bytes in the file, so
  // its offset equals that of the next section.
  std::size_t sections[11] = {};
  std::size_t endMarker = 0;
};

aFileLayout WriteWithLayout(aTTSTree& tree) {
  aFileLayout layout;
  // This call has to come first. The pieces written below take over the node identifiers and level
  // ends it leaves in the tree, and its bytes are what they are compared with.
  const std::string expected = WriteTreeBytes(tree);  // ends and renumbers the tree
  std::ostringstream out(std::ios::out | std::ios::binary);
  aTTSTreeFile file(out, false);
  aTreeFileFieldSets sets = AllTreeFileFields();
  // The whole-tree write leaves out fields that refer to accents when the tree has none. The
  // pieces are written one by one here, so the same bits have to be cleared by hand or the bytes
  // would differ.
  if (tree.accentLevel().activeElements() == 0) {
    sets[minorPhraseNode - paragraphNode] &= ~TreeFileFieldBits(9, 11);
    sets[accentualPhraseNode - paragraphNode] &= ~TreeFileFieldBits(9, 11);
    sets[wordNode - paragraphNode] &= ~TreeFileFieldBits(21, 21);
    sets[syllableNode - paragraphNode] &= ~TreeFileFieldBits(15, 15);
    sets[phonemeNode - paragraphNode] &= ~TreeFileFieldBits(17, 17);
  }
  const auto at = [&] { return static_cast<std::size_t>(out.tellp()); };
  // The header must go first, since the checks on identifiers and the loop below use its counts.
  file.writeHeader(tree, tree.accentLevel().activeElements() != 0);
  layout.internalFields = at();
  file.writeInternalFields(tree);
  layout.inventory = at();
  file.writePhonemeInventory(tree);
  // The order follows the node kinds from paragraph to speech rendering, so one index picks the
  // writer, the count, the field set and the offset.
  const std::function<void(aTTSTree&, uint32_t)> writers[11] = {
      [&](aTTSTree& t, uint32_t s) { file.writeParagraphNodes(t, s); },
      [&](aTTSTree& t, uint32_t s) { file.writeMajorPhraseNodes(t, s); },
      [&](aTTSTree& t, uint32_t s) { file.writeMinorPhraseNodes(t, s); },
      [&](aTTSTree& t, uint32_t s) { file.writeIntermediatePhraseNodes(t, s); },
      [&](aTTSTree& t, uint32_t s) { file.writeAccentualPhraseNodes(t, s); },
      [&](aTTSTree& t, uint32_t s) { file.writeWordNodes(t, s); },
      [&](aTTSTree& t, uint32_t s) { file.writeSyllableNodes(t, s); },
      [&](aTTSTree& t, uint32_t s) { file.writePhonemeNodes(t, s); },
      [&](aTTSTree& t, uint32_t s) { file.writeAIESelectionItemNodes(t, s); },
      [&](aTTSTree& t, uint32_t s) { file.writeAccentNodes(t, s); },
      [&](aTTSTree& t, uint32_t s) { file.writeSpeechRenderingNodes(t, s); }};
  for (int level = 0; level < 11; ++level) {
    // The offset is noted even if nothing follows, which keeps the entry usable as the start of
    // the next section. A level with count 0 gets no mini-header either.
    layout.sections[level] = at();
    if (file.header().nodeCounts[level] != 0) writers[level](tree, sets[level]);
  }
  layout.endMarker = at();
  file.writeEndMarker();
  layout.bytes = out.str();
  // Ties the offsets to the real format: if the pieces and the whole-tree write ever differ, the
  // tests that use the layout would change the wrong bytes.
  EXPECT_EQ(layout.bytes, expected);
  // The definitions' mini-header: kind 14 with bits 1 to 9.
  layout.definitions = layout.bytes.find(std::string("\x0E\xFE\x03\x00\x00", 5), layout.inventory);
  // Without transcriptions the definitions have the set 0xFE instead of 0x3FE, so the search above
  // does not match them. A test on such a tree looks up its own offset.
  return layout;
}

// Takes only kinds from paragraphNode to speechRenderingNode. The inventory and the internal
// fields have offsets of their own.
std::size_t Section(const aFileLayout& layout, aTreeNodeKind kind) {
  return layout.sections[kind - paragraphNode];
}

// Low byte first, as in a file that is not reversed: 0x100 becomes 00 01 00 00. The bytes are
// overwritten in place, so the noted offsets stay correct.
void Put32(std::string& bytes, std::size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

void Put16(std::string& bytes, std::size_t at, uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

// A tree after a failed read: nothing in any level, no inventory, not valid.
void ExpectDropped(aTTSTree& tree) {
  EXPECT_FALSE(tree.isValid());
  EXPECT_EQ(tree.nodeCount(), 0u);
  EXPECT_EQ(tree.phonemeInventory(), nullptr);
  for (uint32_t kind = paragraphNode; kind <= speechRenderingNode; ++kind)
    EXPECT_EQ(TreeLevelOf(tree, aTreeNodeKind(kind)).first(), nullptr);
}

// A stream buffer over bytes that cannot seek, as a pipe.
class anUnseekableBuffer : public std::streambuf {
 public:
  // The read pointers are set only after the bytes have moved into the member, because they point
  // into its storage. Seeking is not overridden, and the base class answers each attempt with
  // failure.
  explicit anUnseekableBuffer(std::string bytes) : bytesField(std::move(bytes)) {
    char* begin = bytesField.data();
    setg(begin, begin, begin + bytesField.size());
  }

 private:
  std::string bytesField;
};

// A file that cannot be opened gives an empty string. A missing file therefore shows up as a
// difference in the comparison, not as an exception.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// ------------------------------------------------------------ round trips

TEST(TreeFileTest, WrittenReadAndWrittenAgainGivesIdenticalBytes) {
  auto original = MakeRichTree();
  const std::string first = WriteTreeBytes(*original);
  auto copy = MakeEmptyTree();
  ReadTreeBytes(*copy, first);
  EXPECT_TRUE(copy->isValid());
  // Comparing the second writing covers each field the file holds at once. A field lost on both
  // sides would go unnoticed, so another test looks at the values one by one.
  EXPECT_EQ(WriteTreeBytes(*copy), first);
  EXPECT_EQ(copy->nodeCount(), original->nodeCount());
  EXPECT_TRUE(copy->paragraphLevel().endMarker());
  EXPECT_TRUE(copy->accentualPhraseLevel().endMarker());
}

TEST(TreeFileTest, TheByteReversedTwinReadsToTheSameTree) {
  auto original = MakeRichTree();
  const std::string native = WriteTreeBytes(*original);
  const std::string twin = WriteTreeBytes(*original, AllTreeFileFields(), true);
  // Reversing changes the order inside values, never their size, so both files have the same
  // length.
  ASSERT_EQ(twin.size(), native.size());
  EXPECT_EQ(native.substr(0, 4), std::string("\x01\x01\x00\x56", 4));
  EXPECT_EQ(twin.substr(0, 4), std::string("\x56\x00\x01\x01", 4));
  EXPECT_NE(twin, native);
  auto copy = MakeEmptyTree();
  ReadTreeBytes(*copy, twin);
  // The copy is written in native order again. Equal bytes prove that the reader swapped each
  // value that needed it.
  EXPECT_EQ(WriteTreeBytes(*copy), native);
}

TEST(TreeFileTest, ReadingRestoresLinksValuesAndTheInventory) {
  auto original = MakeRichTree();
  auto copy = MakeEmptyTree();
  ReadTreeBytes(*copy, WriteTreeBytes(*original));
  aTTSTree& t = *copy;

  EXPECT_EQ(t.pitchScaling(), 1100);
  EXPECT_EQ(t.rateScalar(), 900);
  EXPECT_EQ(t.additionalSpectralTilt(), 34);
  EXPECT_EQ(t.currentVoice(), original->currentVoice());
  EXPECT_EQ(t.defaultTopLine(neutralVoice), 19200);

  const aPhonemeInventory& inventory = *t.phonemeInventory();
  EXPECT_STREQ(inventory.pathName().text(), "data/english.phondef");
  EXPECT_STREQ(inventory.languageVariant().text(), "\"US\"");
  EXPECT_EQ(inventory.repairedDefinitions(), 2u);
  EXPECT_EQ(inventory.phonemeDefinitions(), 9);
  EXPECT_EQ(inventory.primaryStressSymbolValue(), '\'');
  // The fixture sets no tertiary stress symbol, and an unset one must come back as 0, not as some
  // character.
  EXPECT_EQ(inventory.tertiaryStressSymbolValue(), 0);
  EXPECT_STREQ(inventory.definition('t')->worldbet(), "th_r");
  EXPECT_EQ(inventory.definition('n')->unicode()[0], 0x006E);
  EXPECT_STREQ(inventory.definition('k')->insertionString(), "k*");
  EXPECT_TRUE(inventory.isValid());

  auto* paragraph = static_cast<aParagraph*>(t.paragraphLevel().first());
  aMajorPhrase* major = paragraph->firstMajorPhraseField;
  aMinorPhrase* minor = major->firstMinorPhraseField;
  aWord* tan = minor->firstWordField;
  EXPECT_EQ(major->paragraphField, paragraph);
  // The fixture filled its lists after the second major phrase had been started, so they belong to
  // the last one and not to the first.
  auto* lastMajor = static_cast<aMajorPhrase*>(t.majorPhraseLevel().last());
  EXPECT_EQ(lastMajor->amplitudeBufferField, (std::vector<int32_t>{1, -2, 3}));
  EXPECT_EQ(lastMajor->f0BufferField, (std::vector<int32_t>{-100000, 7}));
  EXPECT_EQ(major->majorPhraseFeatureSetField.word(), 1u);
  EXPECT_STREQ(tan->orthographyField.text(), "tan");
  EXPECT_EQ(tan->speechControlTextField.length(), 300u);
  EXPECT_EQ(tan->minorPhraseField, minor);
  EXPECT_EQ(tan->partOfSpeechField, nounPartOfSpeech);
  ASSERT_EQ(minor->aspirationSourcePointsField.size(), 2u);
  EXPECT_EQ(minor->aspirationSourcePointsField[1].value, -1.5f);
  EXPECT_EQ(minor->initialSilenceField.endTimeField, 120u);
  // The silence is a member of the phrase, and its back link has to name the phrase of this tree.
  EXPECT_EQ(minor->initialSilenceField.minorPhraseField, minor);
  EXPECT_TRUE(minor->initialSilenceField.isInitial());
  EXPECT_FALSE(minor->finalSilenceField.isInitial());
  // The accent section comes after the words: the link is still right.
  ASSERT_NE(tan->accentField, nullptr);
  EXPECT_EQ(tan->accentField->wordField, tan);
  EXPECT_EQ(tan->accentField->profileField, accentHStar);
  // The second accent the fixture gave to "tan" hangs behind the first, recognisable by its
  // prominence of 900.
  ASSERT_NE(tan->accentField->chainField, nullptr);
  EXPECT_EQ(tan->accentField->chainField->prominenceField, 900);
  aPhoneme* phoneme = tan->firstPhonemeField;
  // The phoneme was made from 't' and later given 'k' for synthesis. Different answers show that
  // the two fields were not mixed up.
  EXPECT_EQ(phoneme->synthesisDefinitionField->symbol(), 'k');
  EXPECT_EQ(phoneme->originalDefinitionField->symbol(), 't');
  EXPECT_EQ(phoneme->closureDurationField, 40u);
  ASSERT_NE(phoneme->firstAIESelectionItemField, nullptr);
  // The fixture added the named item to this phoneme after the first one, so the named item has to
  // be the last.
  EXPECT_EQ(phoneme->lastAIESelectionItemField->nameField.compare("unit-17"), 0);
  EXPECT_EQ(phoneme->firstAIESelectionItemField->datumField.offset(), 123456u);
  EXPECT_EQ(minor->speechRenderingField->voiceField.gender, maleVoice);
  auto* lastMinor = static_cast<aMinorPhrase*>(t.minorPhraseLevel().last());
  EXPECT_EQ(lastMinor->speechRenderingField->voiceField.gender, femaleVoice);
  // The key has to match the voice read from the file, so it is computed again here and compared.
  EXPECT_EQ(lastMinor->speechRenderingField->voiceKeyField,
            VoiceKey(lastMinor->speechRenderingField->voiceField));
  // Identifiers are list order, whatever order the items were made in.
  uint16_t expected = 0;
  for (aTreeNode* item = t.acousticInventoryElementSelectionItemLevel().first(); item != nullptr;
       item = item->nextNodeField)
    EXPECT_EQ(item->nodeIdField, ++expected);
}

TEST(TreeFileTest, TheFilesOfThisMachineAreStable) {
  // Byte images kept in the test data and as the reader's fuzzing seeds.
  const std::filesystem::path data = std::filesystem::path(TTS_TEST_DATA_DIR) / "treefile";
  const std::filesystem::path seeds =
      std::filesystem::path(TTS_TEST_DATA_DIR) / ".." / ".." / "fuzz" / "corpus" / "tree_file_reader";
  auto rich = MakeRichTree();
  auto plain = MakeRichTree(false);
  // Empty sets do not give empty records: the writer still adds the bits it must always write,
  // which is enough for the tree to be read.
  aTreeFileFieldSets none{};
  const std::pair<const char*, std::string> files[] = {
      {"rich.tree", WriteTreeBytes(*rich)},
      {"rich-reversed.tree", WriteTreeBytes(*rich, AllTreeFileFields(), true)},
      {"plain-minimal.tree", WriteTreeBytes(*plain, none)},
  };
  // With this variable set the run replaces the stored files and the seeds by what the code writes
  // now. The comparison below then checks files just written, so it proves something only in a run
  // without the variable.
  const bool regenerate = std::getenv("TTS_REGENERATE_TREE_FILES") != nullptr;
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    if (regenerate) {
      std::filesystem::create_directories(data);
      std::filesystem::create_directories(seeds);
      // The temporary stream closes at the end of the statement, so the bytes are on disk before
      // they are read back below.
      std::ofstream(data / name, std::ios::binary) << bytes;
      std::ofstream(seeds / name, std::ios::binary) << bytes;
    }
    EXPECT_EQ(ReadFile(data / name), bytes);
    auto copy = MakeEmptyTree();
    // Reads the stored bytes, not those in memory, so files kept from earlier runs must stay
    // readable.
    ReadTreeBytes(*copy, ReadFile(data / name));
    EXPECT_TRUE(copy->isValid());
  }
}

// ------------------------------------------------------- optional fields

TEST(TreeFileTest, FieldsLeftOutReadAsTheirDefaults) {
  auto original = MakeRichTree();
  auto copy = MakeEmptyTree();
  ReadTreeBytes(*copy, WriteTreeBytes(*original, aTreeFileFieldSets{}));
  aTTSTree& t = *copy;
  auto* minor = static_cast<aMinorPhrase*>(t.minorPhraseLevel().first());
  EXPECT_TRUE(minor->aspirationSourcePointsField.empty());
  EXPECT_EQ(minor->bookMarkField, 0u);
  EXPECT_TRUE(minor->speechControlTextField.isEmpty());
  EXPECT_TRUE(minor->minorPhraseFeatureSetField.isEmpty());
  // Both silences exist in each phrase even if the file says nothing about them. Their times read
  // as 0, unlike a phoneme's, and the link to their phrase is still set.
  for (const aSilencePhoneme* silence : {&minor->initialSilenceField, &minor->finalSilenceField}) {
    EXPECT_EQ(silence->startTimeField, 0u);
    EXPECT_EQ(silence->durationField, 0u);
    EXPECT_EQ(silence->firstAIESelectionItemField, nullptr);
    EXPECT_EQ(silence->minorPhraseField, minor);
  }
  EXPECT_TRUE(static_cast<aMajorPhrase*>(t.majorPhraseLevel().first())->f0BufferField.empty());
  aWord* tan = minor->firstWordField;
  EXPECT_EQ(tan->pitchScalingField, 1024);
  // The fixture wrote 1229 here, so 1024 can only be the default for an omitted rate.
  EXPECT_EQ(tan->speechRateField, 1024);
  EXPECT_EQ(tan->additionalAspirationField, 0);
  EXPECT_TRUE(tan->lemmaField.isEmpty());
  EXPECT_EQ(tan->accentField, nullptr);
  // No field that refers to an accent was asked for, so the accents of the original are not in the
  // file at all.
  EXPECT_EQ(t.accentLevel().activeElements(), 0);
  aPhoneme* phoneme = tan->firstPhonemeField;
  // The original had 'k' for synthesis. With the field left out the phoneme falls back to its own
  // definition.
  EXPECT_EQ(phoneme->synthesisDefinitionField, phoneme->definitionField);
  EXPECT_EQ(phoneme->originalDefinitionField, phoneme->definitionField);
  // Phoneme times have a value of their own for "not known", since 0 would be a real start time.
  EXPECT_EQ(phoneme->startTimeField, UndefinedTiming);
  EXPECT_EQ(phoneme->burstDurationField, UndefinedTiming);
  EXPECT_EQ(phoneme->stressLevelField, unstressed);
  // Links between nodes are written even with empty sets; without them the tree could not be put
  // together.
  EXPECT_EQ(phoneme->syllableField, tan->firstSyllableField);
  // A rendering written with no fields is the male default voice.
  auto* rendering = static_cast<aSpeechRendering*>(t.speechRenderingLevel().last());
  EXPECT_EQ(rendering->voiceField, DefaultVoice(maleVoice));
  EXPECT_EQ(static_cast<anAccentualPhrase*>(t.accentualPhraseLevel().last())->prominenceField,
            NoProminence);
  auto* item = static_cast<anAIESelectionItem*>(t.acousticInventoryElementSelectionItemLevel().first());
  // These are the defaults for an item without fields. None of the items the fixture adds at the
  // head of the list has this kind and an empty datum by accident of the test.
  EXPECT_EQ(item->selectionKindField, readFromPreviousElement);
  EXPECT_EQ(item->datumField.length(), 0);
}

TEST(TreeFileTest, WithoutItsBitTheSyllableEndFlagFollowsTheDefinition) {
  auto tree = std::make_unique<aTTSTree>(4, MakeTreeFileInventory(), maleVoice);
  // The '.' in the word has the syllable-end feature in the fixture's inventory, while the 't'
  // does not.
  aTreeBuilder(*tree).minorPhrase({"ta."});
  auto copy = MakeEmptyTree();
  ReadTreeBytes(*copy, WriteTreeBytes(*tree, aTreeFileFieldSets{}));
  auto* phoneme = static_cast<aPhoneme*>(copy->phonemeLevel().first());
  EXPECT_FALSE(phoneme->syllableEndFlagField);  // 't', although the builder had it last
  auto* mark = static_cast<aPhoneme*>(copy->phonemeLevel().last());
  // The flag comes from the definition of '.', since the file does not carry it.
  EXPECT_TRUE(mark->syllableEndFlagField);
}

TEST(TreeFileTest, WritingWidensEverySetByItsAlwaysWrittenBits) {
  auto tree = MakeRichTree();
  std::ostringstream out(std::ios::out | std::ios::binary);
  aTTSTreeFile file(out, false);
  // The request goes to both extremes: the first set, for paragraphs, asks for each possible bit,
  // the other ten for none. The paragraph header then holds 3C, which is bits 2 to 5 and nothing
  // more.
  file.writeTree(*tree, aTreeFileFieldSets{0xFFFFFFFFu, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  const std::string bytes = out.str();
  // The paragraph set never carries bit 1, whatever was asked, nor bits
  // that name no field.
  EXPECT_NE(bytes.find(std::string("\x02\x3C\x00\x00\x00", 5)), std::string::npos);
  // Words: bits 1 to 11.
  EXPECT_NE(bytes.find(std::string("\x07\xFE\x0F\x00\x00", 5)), std::string::npos);
  // A speech rendering section asked for nothing has its mini-header only.
  const std::size_t renderings = bytes.rfind(std::string("\x0C\x00\x00\x00\x00", 5));
  // After the five bytes of the mini-header only the four bytes of the end marker remain, so a
  // rendering without fields takes no space.
  EXPECT_EQ(renderings + 5 + 4, bytes.size());
}

TEST(TreeFileTest, APhonemeRecordCarriesItsSyllableEndFlagBeforeItsStress) {
  auto tree = MakeRichTree();
  const aFileLayout layout = WriteWithLayout(*tree);
  const std::size_t phonemes = Section(layout, phonemeNode);
  // The first phoneme: ids of syllable and two items, its symbol, then bit 8, then bit 7.
  const std::size_t record = phonemes + 5;
  // Three identifiers of two bytes come first, so the symbols start at offset 6. They are followed
  // by the flag at 9 and the four stress bytes at 10.
  EXPECT_EQ(layout.bytes.substr(record + 6, 3), "ttk");  // definition, original, synthesis
  EXPECT_EQ(layout.bytes[record + 9], 0);                // syllable-end flag: false
  // The 3 is the secondary stress the fixture sets on this phoneme.
  EXPECT_EQ(layout.bytes.substr(record + 10, 4), std::string("\x03\x00\x00\x00", 4));
}

TEST(TreeFileTest, ATreeWithoutAccentsWritesNoAccentSectionAndNoAccentBits) {
  auto tree = MakeRichTree(false);
  const std::string bytes = WriteTreeBytes(*tree);
  // The accent count is the tenth: 5 + 2 * 9 = 23.
  EXPECT_EQ(bytes.substr(23, 2), std::string("\0\0", 2));
  // Word set: every bit but 21.
  const uint32_t wordSet = TreeFileFieldBits(1, 25) & ~TreeFileFieldBits(21, 21);
  // Bits 1 to 25 without 21 give 0x03DFFFFE, which follows the kind byte as FE FF DF 03.
  std::string wordHeader = "\x07";
  for (int i = 0; i < 4; ++i) wordHeader += static_cast<char>(wordSet >> (8 * i));
  EXPECT_NE(bytes.find(wordHeader), std::string::npos);
  // 0B 7E is the mini-header of an accent section with bits 1 to 6, so its absence shows that the
  // section is missing and not just empty.
  EXPECT_EQ(bytes.find(std::string("\x0B\x7E\x00\x00\x00", 5)), std::string::npos);
  auto copy = MakeEmptyTree();
  ReadTreeBytes(*copy, bytes);
  EXPECT_EQ(copy->accentLevel().activeElements(), 0);

  // Accents present but no accent field asked for: left out as well.
  auto accented = MakeRichTree();
  aTreeFileFieldSets sets = AllTreeFileFields();
  // These are the bits of the five levels that refer to accents. All of them have to go, since a
  // single one left in would make the accent section necessary.
  sets[minorPhraseNode - paragraphNode] &= ~TreeFileFieldBits(9, 11);
  sets[accentualPhraseNode - paragraphNode] &= ~TreeFileFieldBits(9, 11);
  sets[wordNode - paragraphNode] &= ~TreeFileFieldBits(21, 21);
  sets[syllableNode - paragraphNode] &= ~TreeFileFieldBits(15, 15);
  sets[phonemeNode - paragraphNode] &= ~TreeFileFieldBits(17, 17);
  const std::string withoutAccents = WriteTreeBytes(*accented, sets);
  EXPECT_EQ(withoutAccents.substr(23, 2), std::string("\0\0", 2));
  auto reread = MakeEmptyTree();
  ReadTreeBytes(*reread, withoutAccents);
  EXPECT_EQ(reread->accentLevel().activeElements(), 0);
}

TEST(TreeFileTest, WithoutTranscriptionsNoDefinitionCarriesThem) {
  auto tree = std::make_unique<aTTSTree>(4, MakeTreeFileInventory(false), maleVoice);
  aTreeBuilder(*tree).minorPhrase({"tan"});
  const aFileLayout layout = WriteWithLayout(*tree);
  // Bits 1 to 7 only, and nine records of 21 bytes plus the insertion texts.
  const std::size_t at = layout.bytes.find(std::string("\x0E\xFE\x00\x00\x00", 5), layout.inventory);
  // The search must have succeeded before the next line calculates with the offset.
  ASSERT_NE(at, std::string::npos);
  // From behind the mini-header to the first section lie nine records of fixed size, 189 bytes,
  // and the texts "t" and "k*". Together that is 192.
  EXPECT_EQ(Section(layout, paragraphNode) - (at + 5), 9u * 21u + 1u + 2u);
}

TEST(TreeFileTest, ASpecialSymbolWithoutDefinitionCannotBeWritten) {
  aPhonemeDefinitionFileResult result;
  aPhonemeFeatureSet features(isSilence);
  result.definitions['*'] =
      std::make_unique<aPhonemeDefinition>(0, 1.0f, 80, features, true, "", '*', nullptr, nullptr);
  result.definitions['#'] = std::make_unique<aPhonemeDefinition>(
      0, 0.0f, 80, aPhonemeFeatureSet(isBoundary), false, "", '#', nullptr, nullptr);
  // The result defines only '*' and '#', so the secondary stress symbol named here has no
  // definition to refer to.
  result.secondaryStressSymbol = '"';
  aTTSTree tree(4, new aPhonemeInventory(aString("x.phondef"), result), maleVoice);
  std::ostringstream out(std::ios::out | std::ios::binary);
  aTTSTreeFile file(out, false);
  ExpectFailure([&] { file.writeTree(tree, AllTreeFileFields()); }, 28404, noEntryError);
}

// --------------------------------------------------- the tree's refusals

TEST(TreeFileTest, TheTreesReadAndWriteRefuseWhatTheyCannotDo) {
  auto built = MakeRichTree();
  const std::string bytes = WriteTreeBytes(*built);
  // A tree that already has content must not be read into. This is refused before anything
  // changes, so the tree stays valid, unlike after a read that fails midway.
  ExpectFailure([&] { ReadTreeBytes(*built, bytes); }, 27172, operationError);
  EXPECT_TRUE(built->isValid());
  auto empty = MakeEmptyTree();
  std::ostringstream out;
  ExpectFailure([&] { WriteTTSTree(*empty, out, false, AllTreeFileFields()); }, 27190,
                operationError);
  // The refusal comes before the header, so nothing is left behind in the stream.
  EXPECT_TRUE(out.str().empty());
  ExpectFailure([&] { ReadTTSTree(*empty, aString(), false); }, 27170, emptyStringError);
  ExpectFailure([&] { WriteTTSTree(*built, aString(), false); }, 27186, emptyStringError);
  const anException failure = ExpectFailure(
      [&] { ReadTTSTree(*empty, aString("/nonexistent/x.tree"), false); }, 27171, pathOpenError);
  EXPECT_EQ(failure.message().insertImage(1), "/nonexistent/x.tree");
  ExpectFailure([&] { WriteTTSTree(*built, aString("/nonexistent/x.tree"), false); }, 27187,
                pathOpenError);
}

TEST(TreeFileTest, ThePathFormsWriteAndReadAFile) {
  const std::filesystem::path path =
      std::filesystem::path(TTS_BINARY_DIR) / "tree_file_test_path_forms.tree";
  auto tree = MakeRichTree();
  WriteTTSTree(*tree, aString(path.string()), false);
  auto copy = MakeEmptyTree();
  ReadTTSTree(*copy, aString(path.string()), false);
  // The path form writes the same fields in the same order as the stream form, so the file on disk
  // can be compared directly with the bytes in memory.
  EXPECT_EQ(WriteTreeBytes(*copy), ReadFile(path));
  std::filesystem::remove(path);
}

TEST(TreeFileTest, AFileThatCannotBeWrittenIsAnError) {
  auto tree = MakeRichTree();
  // A file that cannot grow: the writes fail as on a full disk.
  const std::filesystem::path path = std::filesystem::path(TTS_BINARY_DIR) / "tree_file_test_full.tree";
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  // By default this signal ends the process when a write passes the limit. Ignored, it leaves the
  // write to fail with an error that the tree file can report.
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  // 16 bytes are less than the 27 of the header, so the file cannot be completed. The hard limit
  // stays as it was, or the old soft limit could not be restored afterwards.
  const rlimit small{16, before.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  try {
    WriteTTSTree(*tree, aString(path.string()), false);
    // This records the failure without leaving the test, so the limit and the signal handler are
    // restored in each case.
    ADD_FAILURE() << "writing past the file's limit succeeded";
  } catch (const anException& failure) {
    EXPECT_EQ(failure.kind(), IOError);
    EXPECT_EQ(failure.message().severity(), fatalErrorSeverity);
  }
  ::setrlimit(RLIMIT_FSIZE, &before);
  // The limit and the handler apply to the whole process, so later tests would be affected if they
  // were not put back.
  std::signal(SIGXFSZ, handler);
  std::filesystem::remove(path);
  // A device is no tree file: refused before anything is written.
  try {
    WriteTTSTree(*tree, aString("/dev/full"), false);
    ADD_FAILURE() << "a device was written";
  } catch (const anException& failure) {
    EXPECT_EQ(failure.kind(), pathOpenError);
    EXPECT_EQ(failure.message().messageNumber(), 15111u);
    EXPECT_EQ(failure.message().insertImage(2), "a device");
  }
}

TEST(TreeFileTest, AFailedReadLeavesATreeThatCanReadAgain) {
  auto original = MakeRichTree();
  const std::string bytes = WriteTreeBytes(*original);
  auto tree = MakeEmptyTree();
  // Cutting two bytes splits the end marker. The records have been read by then, so the failure
  // has a full tree to clear away.
  ExpectFailure([&] { ReadTreeBytes(*tree, bytes.substr(0, bytes.size() - 2)); }, 27061, IOError);
  ExpectDropped(*tree);
  // Reading into the same object again shows that nothing from the failed attempt is left, neither
  // nodes nor inventory.
  ReadTreeBytes(*tree, bytes);
  EXPECT_EQ(WriteTreeBytes(*tree), bytes);
}

// ---------------------------------------------------------- corrupt files

struct aCorruption {
  const char* name;
  // Gets a copy of the bytes to change, and the layout of the unchanged file.
  std::function<void(std::string&, const aFileLayout&)> change;
  uint16_t number;
  anExceptionKind kind;
};

TEST(TreeFileTest, CorruptFilesFailWithTheirMessageAndLeaveTheTreeEmpty) {
  auto original = MakeRichTree();
  const aFileLayout layout = WriteWithLayout(*original);
  const auto section = [&](aTreeNodeKind kind) { return Section(layout, kind); };
  // The offsets follow one pattern. A section starts with a kind byte at 0 and its field set at 1
  // to 4, and its first record begins at 5. Clearing 0x20 in the byte at 1 thus removes bit 5.
  // Counts in the header lie at 5 + 2 * index: paragraphs at 5, words at 15, accents at 23.
  const aCorruption cases[] = {
      {"version byte 2", [](std::string& b, const aFileLayout&) { b[0] = 2; }, 27025, dataError},
      {"zero definitions", [](std::string& b, const aFileLayout&) { b[4] = 0; }, 27042,
       zeroError},
      {"counts beyond the file", [](std::string& b, const aFileLayout&) { Put16(b, 15, 60000); },
       27099, dataError},
      {"accent count 0 with accents referred to",
       [](std::string& b, const aFileLayout&) { Put16(b, 23, 0); }, 27038, dataError},
      {"paragraph count 0 with a paragraph section",
       [](std::string& b, const aFileLayout&) { Put16(b, 5, 0); }, 27031, dataError},
      {"internal fields kind", [](std::string& b, const aFileLayout& l) { b[l.internalFields] = 12; },
       27031, dataError},
      {"voice gender 7",
       [](std::string& b, const aFileLayout& l) { Put32(b, l.internalFields + 5 + 3 + 14, 7); },
       27100, dataError},
      {"debug flag 2", [](std::string& b, const aFileLayout& l) { b[l.internalFields + 6] = 2; },
       27011, dataError},
      {"inventory set with bit 1",
       [](std::string& b, const aFileLayout& l) { b[l.inventory + 1] |= 0x02; }, 27043,
       dataError},
      {"inventory set without its path",
       [](std::string& b, const aFileLayout& l) { b[l.inventory + 2] &= ~0x01; }, 27044,
       dataError},
      {"inventory set beyond member 18",
       [](std::string& b, const aFileLayout& l) { b[l.inventory + 3] |= 0x08; }, 16401, setError},
      {"definition set without bit 3",
       [](std::string& b, const aFileLayout& l) { b[l.definitions + 1] &= ~0x08; }, 27045,
       dataError},
      {"feature member 55",
       [](std::string& b, const aFileLayout& l) { b[l.definitions + 5 + 10 + 2] |= 0x80; }, 18301,
       setError},
      {"paragraph set with bit 1",
       [&](std::string& b, const aFileLayout&) { b[section(paragraphNode) + 1] |= 0x02; }, 27041,
       dataError},
      {"paragraph set without bit 4",
       [&](std::string& b, const aFileLayout&) { b[section(paragraphNode) + 1] &= ~0x10; }, 27040,
       dataError},
      {"paragraph's major phrase 99",
       [&](std::string& b, const aFileLayout&) { Put16(b, section(paragraphNode) + 5, 99); },
       27038, dataError},
      {"word set without bit 5",
       [&](std::string& b, const aFileLayout&) { b[section(wordNode) + 1] &= ~0x20; }, 27063,
       dataError},
      {"word feature set 0x100",
       [&](std::string& b, const aFileLayout&) {
         // tan: orthography (4), position (4), seven ids and two counts (16).
         Put32(b, section(wordNode) + 5 + 4 + 4 + 16, 0x100);
       },
       16401, setError},
      {"major phrase feature set 2",
       [&](std::string& b, const aFileLayout&) { Put32(b, section(majorPhraseNode) + 5 + 12, 2); },
       16401, setError},
      {"accent set with bit 7",
       [&](std::string& b, const aFileLayout&) { b[section(accentNode) + 1] |= 0x80; }, 16401,
       setError},
      {"accent profile 0",
       [&](std::string& b, const aFileLayout&) { Put32(b, section(accentNode) + 5, 0); }, 27100,
       dataError},
      {"phoneme symbol without definition",
       [&](std::string& b, const aFileLayout&) { b[section(phonemeNode) + 5 + 6] = 'z'; }, 28401,
       noEntryError},
      {"phoneme segment 6",
       [&](std::string& b, const aFileLayout&) { Put32(b, section(phonemeNode) + 5 + 14, 6); },
       27100, dataError},
      {"phoneme initial-in-segment 7",
       [&](std::string& b, const aFileLayout&) { b[section(phonemeNode) + 5 + 18] = 7; }, 27011,
       dataError},
      {"syllable stress 0",
       [&](std::string& b, const aFileLayout&) { Put32(b, section(syllableNode) + 5 + 26, 0); },
       27100, dataError},
      {"selection item kind 10",
       [&](std::string& b, const aFileLayout&) {
         // datum (8), empty name (1), phoneme (2), actions (4).
         Put32(b, section(AIESelectionItemNode) + 5 + 15, 10);
       },
       27100, dataError},
      {"rendering gender 0",
       [&](std::string& b, const aFileLayout&) { Put32(b, section(speechRenderingNode) + 5 + 14, 0); },
       27100, dataError},
      {"empty orthography",
       [&](std::string& b, const aFileLayout&) {
         // The first word record starts with 03 and "tan". The length becomes 0 and the three
         // letters are removed with it, so the fields behind stay aligned and the empty text
         // itself is what fails.
         b[section(wordNode) + 5] = 0;
         b.erase(section(wordNode) + 6, 3);
       },
       27403, emptyStringError},
      {"end marker", [](std::string& b, const aFileLayout& l) { b[l.endMarker] ^= 1; }, 27019,
       dataError},
  };
  for (const aCorruption& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case changes a fresh copy and reads it into a fresh tree, so no damage carries over to
    // the next.
    std::string bytes = layout.bytes;
    c.change(bytes, layout);
    auto tree = MakeEmptyTree();
    ExpectFailure([&] { ReadTreeBytes(*tree, bytes); }, c.number, c.kind);
    ExpectDropped(*tree);
  }
}

// One flipped bit in a count must not make the reader size anything from
// it: the file is refused before the read grows a thing. (Text lengths
// stop at 65535 and are read piece by piece.)
TEST(TreeFileTest, AFlippedBitInACountOrLengthIsRefusedBeforeAnythingIsSized) {
  auto original = MakeRichTree();
  const aFileLayout layout = WriteWithLayout(*original);
  // Six 16-bit values and the four bytes of the feature set come before the list: 6 * 2 + 4 = 16,
  // behind the five bytes of the mini-header.
  const std::size_t amplitudes = Section(layout, majorPhraseNode) + 5 + 16;
  // Only the low byte of the count is taken, which is enough for fewer than 256 values. It is
  // needed to find the F0 list behind the amplitudes.
  const auto amplitudeCount = static_cast<uint8_t>(layout.bytes[amplitudes]);
  struct aFlip {
    const char* name;
    std::size_t at;
    uint8_t before;
    uint8_t after;
  };
  // Each flip hits the highest byte of a 32-bit count, three bytes after its start. 0x40 there
  // adds 1073741824 entries, 0x80 twice as many, and 0x01 still 16777216, far more than the file
  // has bytes for.
  const aFlip flips[] = {
      // The first major phrase's amplitude list: three links, a count, two
      // links and its feature set come before it.
      {"amplitude list count", amplitudes + 3, 0x00, 0x40},
      // The first minor phrase's aspiration points after eleven links and
      // its feature set.
      {"source point count", Section(layout, minorPhraseNode) + 5 + 26 + 3, 0x00, 0x80},
      // Its F0 list after the amplitude values.
      {"second list count", amplitudes + 4 + 4 * std::size_t{amplitudeCount} + 3, 0x00, 0x01},
  };
  for (const aFlip& flip : flips) {
    SCOPED_TRACE(flip.name);
    std::string bytes = layout.bytes;
    // Checks that the offset still points at the expected byte. If the record layout changes, the
    // test stops here instead of flipping a bit somewhere else.
    ASSERT_EQ(static_cast<uint8_t>(bytes[flip.at]), flip.before);
    bytes[flip.at] = static_cast<char>(flip.after);
    auto tree = MakeEmptyTree();
    ExpectFailure([&] { ReadTreeBytes(*tree, bytes); }, 27191, dataError);
    ExpectDropped(*tree);
  }
}

TEST(TreeFileTest, AFileCutAtAnySectionFailsWithTheReadThatRanOut) {
  auto original = MakeRichTree();
  const aFileLayout layout = WriteWithLayout(*original);
  struct aCut {
    std::size_t at;
    uint16_t number;
  };
  // Each number belongs to the first read that finds too little: the cookie at 2, the definition
  // count at 4, the kind byte of a mini-header at 27, the first flag of the internal fields, the
  // first 16-bit value of a definition, and the end marker.
  std::vector<aCut> cuts = {{2, 27021},
                            {4, 27057},
                            {27, 27057},
                            {layout.internalFields + 5, 27010},
                            {layout.inventory, 27057},
                            {layout.definitions, 27057},
                            {layout.definitions + 5, 27059},
                            {layout.endMarker, 27061}};
  // A cut at the start of a section leaves its kind byte missing. A section that begins where the
  // end marker does is empty, and there the marker's own number applies instead.
  for (std::size_t start : layout.sections)
    if (start != layout.endMarker) cuts.push_back({start, 27057});
  for (const aCut& cut : cuts) {
    SCOPED_TRACE(cut.at);
    // Through a stream that cannot seek: the record-space check cannot
    // run, so the read that runs out names the failure.
    anUnseekableBuffer buffer(layout.bytes.substr(0, cut.at));
    std::istream stream(&buffer);
    auto tree = MakeEmptyTree();
    ExpectFailure([&] { ReadTTSTree(*tree, stream, false); }, cut.number, IOError);
    ExpectDropped(*tree);
    // Seekable, an early cut is caught before any pool is sized.
    if (cut.at == 27 || cut.at == layout.inventory) {
      // The same bytes in a stream that can seek fail earlier and differently: the counts promise
      // more records than the remaining bytes can hold, which is an error in the data and not in
      // reading.
      auto again = MakeEmptyTree();
      ExpectFailure([&] { ReadTreeBytes(*again, layout.bytes.substr(0, cut.at)); }, 27099,
                    dataError);
    }
  }
}
