// Made-up tokens read by a channel's front end on the kit the build made:
// whatever a code, a password or a base64 string is said as, the words of
// its sentence around it are all said and nothing is reported above
// Information. TTS_TOKEN_COUNT (tokens of each kind) and TTS_TOKEN_SEED
// search more widely. Skipped without the kit.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "cppbase/exception.h"
#include "testdata/test_data.h"
#include "cppbase/message_list.h"
#include "engdata/kit_front_end.h"
#include "engfe/module/english_front_end.h"
#include "random_tokens.h"

namespace {

const std::string theTokenKit = TTS_BINARY_DIR "/data/languages/engusg";

const std::vector<aTokenFrame> theFrames = {
    {"The code ", " was sent to your phone at noon today.",
     {"the", "code", "was", "sent", "to", "your", "phone", "at", "noon", "today"}},
    {"Please enter ", " within ten minutes.", {"please", "enter", "within", "ten", "minutes"}},
    {"Your new password is ", ", and it expires on Friday.",
     {"your", "new", "password", "is", "and", "it", "expires", "on", "friday"}},
    {"", " is your code.", {"is", "your", "code"}},
    {"Your code: ", "", {"your", "code"}},
};

class aSentenceReader {
 public:
  // The front end and its tree report to the kit's list, as a channel's do
  // to its own while the module runs.
  explicit aSentenceReader(aKitFrontEnd &Kit) : kit(Kit), frontEnd(Kit.english()) {
    frontEnd.messageListField = &kit.messages();
    frontEnd.tree()->setMessageHandler(&kit.messages());
  }
  ~aSentenceReader() {
    frontEnd.tree()->setMessageHandler(nullptr);
    frontEnd.messageListField = nullptr;
  }

  // Empty when every frame word was said, in order, and nothing above
  // Information was reported; else what went wrong.
  std::string fault(const std::string &text, const aTokenFrame &frame) {
    kit.messages().clear();
    frontEnd.clearTextBuffer();
    const std::string line = text + "\n\n";
    frontEnd.takeText(noTextPosition, line.data(), static_cast<uint32_t>(line.size()));
    std::vector<std::string> said;
    std::string problems;
    try {
      for (int sentence = 0; sentence < 20; ++sentence) {
        frontEnd.tree()->clear(true, false);
        const bool more = frontEnd.execute();
        collect(said);
        if (!more) break;
      }
    } catch (const anException &failure) {
      problems += "exception " + std::to_string(failure.message().messageNumber()) + "; ";
    }
    return problems + MessagesAboveInformation(kit.messages()) + LostFrameWord(said, frame);
  }

 private:
  void collect(std::vector<std::string> &said) {
    aTTSTreeLevel &level = frontEnd.tree()->wordLevel();
    for (aTreeNode *node = level.first(); node != nullptr; node = node->nextNode()) {
      said.emplace_back(static_cast<aWord *>(node)->orthography().text());
      if (node == level.last()) break;
    }
  }

  aKitFrontEnd &kit;
  anEnglishFrontEnd &frontEnd;
};

TEST(MadeUpTokensTest, EveryOtherWordOfTheSentenceIsSaidWithoutAProblem) {
  if (!HasTestData(theTokenKit + "/xengusg.phondef")) GTEST_SKIP() << "no generated kit";
  std::string failure;
  const auto kit = aKitFrontEnd::SetUp(theTokenKit, failure);
  ASSERT_NE(kit, nullptr) << failure;
  aSentenceReader reader(*kit);
  const int faults = CountTokenFaults(
      1000, theFrames, [&](const std::string &text, const aTokenFrame &frame) { return reader.fault(text, frame); },
      [](const std::string &fault) { ADD_FAILURE() << fault; });
  EXPECT_EQ(faults, 0);
}

}  // namespace
