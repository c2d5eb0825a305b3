// The unit selector, bound to the index and context files of a small
// converted voice, finds a diphone for every join of a phrase.
#include <gtest/gtest.h>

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

class VoiceSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<aFixtureDiphone> diphones;
    for (const char* name : {"pau-pau", "pau-t", "t-ae", "ae-n", "n-t", "t-pau", "n-pau", "pau-n", "n-ae", "ae-pau"})
      diphones.push_back(MakeDiphone(name, 5, 150));
    const std::vector<uint8_t> bytes = WriteGroup(diphones);
    aGroupFile group;
    std::string error;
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
  static void write(const std::string& Path, const std::vector<uint8_t>& Bytes) {
    std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
  }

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
  const std::vector<std::string> expected = {"*", "*-t", "t-a", "a-n", "n-t", "t-a", "a-*", "*-*"};
  EXPECT_EQ(names, expected);
}

}  // namespace
