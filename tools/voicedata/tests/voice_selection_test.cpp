// The unit selector, bound to the index and context files of a small
// converted voice, finds a diphone for every join of a phrase.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/tree/aie_selection_item.h"
#include "cppbase/message_list.h"
#include "getaie/index_table_resource.h"
#include "getaie/selection.h"
#include "group_fixture.h"
#include "timed_tree.h"
#include "voicedata/voice_builder.h"

namespace {

// Builds a small voice in memory, writes its index and context files to disk, binds the selector's
// tables to them and checks which units are chosen for short phrases. SetUp has to bind the shared
// tables before a test can select from them. A phrase is laid out as timed phonemes in a tree, the
// processor gives the phonemes their selection items, and a walk from the initial to the final
// silence collects the item names. One test compares the names with a full list; the other tells
// two forms of one pair apart by unit length.
class VoiceSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<aFixtureDiphone> diphones;
    // These plain units have 5 frames each, so a selected length of 9 can come only from the
    // cluster unit added below.
    for (const char* name : {"pau-pau", "pau-t", "t-ae", "ae-n", "n-t", "t-pau", "n-pau", "pau-n", "n-ae", "ae-pau", "ae-t", "t-n"})
      diphones.push_back(MakeDiphone(name, 5, 150));
    // A cluster form, told from the plain t-n by its length.
    diphones.push_back(MakeDiphone("t_-_n", clusterFrames, 150));
    const std::vector<uint8_t> bytes = WriteGroup(diphones);
    aGroupFile group;
    std::string error;
    // A fatal failure in SetUp keeps the test body from running, so no test selects from unbound
    // tables.
    ASSERT_TRUE(group.open(bytes.data(), bytes.size(), error)) << error;
    aVoiceFiles voice;
    ASSERT_TRUE(BuildVoiceFiles(group, voice));
    ASSERT_TRUE(voice.problems.empty());
    // Each unit's place, by its name in the engine's symbols.
    for (const char* name : {"**", "*t", "ta", "an", "nt", "t*", "n*", "*n", "na", "a*"}) ASSERT_TRUE(voice.index.hasUnit(name));
    const std::string folder = FixtureFolder();
    write(folder + "/kal16usenm.ndx", voice.index.indexFile());
    write(folder + "/kal16usenm.ctx", voice.index.contextFile());
    ASSERT_TRUE(tables.bind(anIndexTableFileNames(aString((folder + "/kal16usenm.ctx").c_str()),
                                                  aString((folder + "/kal16usenm.ndx").c_str()))));
  }
  // The temporary stream closes at the end of the statement, so the file is complete before bind
  // needs it. Binary mode keeps the bytes free of newline translation.
  static void write(const std::string& Path, const std::vector<uint8_t>& Bytes) {
    std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
  }

  // The diphones that start at each phoneme of a phrase of Words, silences
  // included, with their lengths in frames.
  std::vector<std::pair<std::string, uint32_t>> selected(const std::vector<std::string>& Words) {
    aTimedTreeBuilder builder;
    std::vector<aTimedWord> timed;
    // Phonemes start at 100 and follow each other without gaps, which leaves room for both
    // silences: the four letters of "atna" end at 420 and the phrase at 520.
    uint32_t t = 100;
    for (const std::string& letters : Words) {
      aTimedWord word;
      for (char s : letters) {
        word.phonemes.push_back({s, t, 80});
        t += 80;
      }
      word.sonorantStart = 0;
      // The end index is inclusive, so a word needs at least one letter; with none the subtraction
      // would wrap.
      word.sonorantEnd = letters.size() - 1;
      timed.push_back(word);
    }
    aMinorPhrase* minor = builder.minorPhrase(0, t + 100, timed);
    aMessageList messages{true};
    builder.tree->setMessageHandler(&messages);
    aGetAIEProcessor processor(tables, nullptr, 0);
    processor.processMinor(*builder.tree, *minor);
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(messages.messageCount(), 0u);
    std::vector<std::pair<std::string, uint32_t>> names;
    // The loop has no condition because its exit comes only after the final silence's own items
    // are collected.
    for (anAbstractPhoneme* p = &minor->initialSilence();; p = p->nextAbstractPhoneme()) {
      // The last item is tested before stepping on, which keeps the walk within this phoneme; a
      // phoneme without items adds nothing.
      for (const anAIESelectionItem* i = p->firstAIESelectionItem(); i != nullptr;
           i = i == p->lastAIESelectionItem() ? nullptr : static_cast<const anAIESelectionItem*>(i->nextNode())) {
        EXPECT_NE(i->datum().offset(), 0u) << i->name().text();
        names.emplace_back(i->name().text(), i->datum().length());
      }
      if (p == &minor->finalSilence()) break;
    }
    return names;
  }

  static constexpr uint32_t clusterFrames = 9;
  anIndexTableResource tables;
};

TEST_F(VoiceSelectionTest, EveryJoinOfAPhraseFindsItsDiphone) {
  aTimedTreeBuilder builder;
  aTimedWord word;
  uint32_t t = 100;
  for (char s : std::string("tanta")) {
    word.phonemes.push_back({s, t, 80});
    t += 80;
  }
  word.sonorantStart = 1;
  word.sonorantEnd = 4;
  aMinorPhrase* minor = builder.minorPhrase(0, t + 100, {word});
  aMessageList messages{true};
  builder.tree->setMessageHandler(&messages);
  aGetAIEProcessor processor(tables, nullptr, 0);
  processor.processMinor(*builder.tree, *minor);
  EXPECT_EQ(messages.messageCount(), 0u);

  // The diphones that start at each phoneme, silences included.
  std::vector<std::string> names;
  for (anAbstractPhoneme* p = &minor->initialSilence();; p = p->nextAbstractPhoneme()) {
    for (const anAIESelectionItem* i = p->firstAIESelectionItem(); i != nullptr;
         i = i == p->lastAIESelectionItem() ? nullptr : static_cast<const anAIESelectionItem*>(i->nextNode())) {
      EXPECT_NE(i->datum().offset(), 0u) << i->name().text();
      names.push_back(i->name().text());
    }
    if (p == &minor->finalSilence()) break;
  }
  // Five phonemes between two silences make six joins, "*-t" to "a-*"; the lone "*" and the
  // closing "*-*" bring the list to eight names.
  const std::vector<std::string> expected = {"*", "*-t", "t-a", "a-n", "n-t", "t-a", "a-*", "*-*"};
  EXPECT_EQ(names, expected);
}

// A cluster unit serves inside a word before a vowel; across a word
// boundary the same pair takes the plain unit.
TEST_F(VoiceSelectionTest, AClusterUnitServesOnlyInsideAWord) {
  const struct {
    std::vector<std::string> words;
    uint32_t frames;
  } cases[] = {{{"atna"}, clusterFrames}, {{"at", "na"}, 5}, {{"nat", "na"}, 5}};
  for (const auto& c : cases) {
    const auto names = selected(c.words);
    const auto tn = std::find_if(names.begin(), names.end(), [](const auto& n) { return n.first == "t-n"; });
    // Fatal, so that the end iterator is not dereferenced below when the pair is absent.
    ASSERT_NE(tn, names.end()) << c.words.size();
    EXPECT_EQ(tn->second, c.frames) << c.words.front();
  }
}

}  // namespace
