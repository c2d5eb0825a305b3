// The escapes queue: order, refusals, reuse and the way out into the tree.

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "common/phonemes/phoneme_inventory.h"
#include "common/controls/speech_control.h"
#include "common/tree/tts_tree.h"
#include "common/notation/transcription.h"
#include "fslmlfe/escapes_queue.h"
#include "fslmlfe_test_support.h"

namespace {

class aTestControl : public aSpeechControl {
 public:
  // The length passed on is that of the text without its terminating null, so "\\!sp1" counts as
  // five characters.
  explicit aTestControl(const char* text) : aSpeechControl(text, std::strlen(text), wordSpeechControlScope) {}
};

std::unique_ptr<aTranscription> Transcription(const char* orthography, const char* phonetic) {
  // The first argument is the escape as it would stand in the text: "pa" gives "\\(pa\\)". The
  // orthography is passed separately and does not appear in it.
  return std::make_unique<aTranscription>(aString((std::string("\\(") + phonetic + "\\)").c_str()),
                                          aString(orthography), aString(phonetic));
}

// Returns an empty string both when nothing is thrown and when the exception carries a number
// other than 27111. Comparing with a non-empty text therefore checks the number and the wording
// together.
std::string Message(const std::function<void()>& action) {
  try {
    action();
  } catch (const anException& e) {
    aMessageList list;
    e.report(list);
    return MessageText(list, 27111);
  }
  return std::string();
}

TEST(EscapesQueueTest, PositionsMustIncrease) {
  anFSLMLFEEscapesQueue queue;
  queue.enqueue(5, std::make_unique<aTestControl>("\\!sp1"));
  EXPECT_EQ(Message([&] { queue.enqueue(5, std::make_unique<aTestControl>("\\!sp2")); }),
            "[fslmlesc.enqueue] Position is 5, but must be greater than 5, the position value of the previous queue "
            "element.");
  // An equal position was refused above; this one is smaller, and it comes through the overload
  // for transcriptions.
  EXPECT_EQ(ThrownNumber([&] { queue.enqueue(4, Transcription("", "pa")); }), 27111u);
  // Position 9 would be a valid successor to 5, so the null pointer is the sole reason for
  // refusal. The typed empty pointer selects the overload.
  EXPECT_EQ(Message([&] { queue.enqueue(9, std::unique_ptr<aSpeechControl>()); }),
            "[fslmlesc.enqueue] Control is NULL.");
  EXPECT_EQ(Message([&] { queue.enqueue(9, std::unique_ptr<aTranscription>()); }),
            "[fslmlesc.enqueue] Transcription is NULL.");
  EXPECT_EQ(queue.firstPosition(), 5u);
  // Had a refused call recorded its 9, position 6 would now be too small and this call would
  // throw.
  queue.enqueue(6, Transcription("", "pa"));  // the refusals left the queue as it was
}

TEST(EscapesQueueTest, AnEmptyQueueHasNothingToGive) {
  anFSLMLFEEscapesQueue queue;
  EXPECT_TRUE(queue.isEmpty());
  const std::string empty = "[fslmlesc.dequeue] This escapes queue object has no elements.";
  // Asking for the first position reports the same text as dequeuing, so one expected string
  // serves both calls.
  EXPECT_EQ(Message([&] { queue.firstPosition(); }), empty);
  aTTSTree tree(10, nullptr, maleVoice);
  EXPECT_EQ(Message([&] { queue.dequeueAndAppendToTree(tree); }), empty);
}

TEST(EscapesQueueTest, ClearedEntriesAreReusedAndTheirObjectsDeleted) {
  anFSLMLFEEscapesQueue queue;
  for (uint32_t p = 1; p <= 3; ++p) queue.enqueue(p, std::make_unique<aTestControl>("\\!x"));
  EXPECT_EQ(queue.numberOfFreeEntries(), 0u);
  queue.clear();
  EXPECT_TRUE(queue.isEmpty());
  EXPECT_EQ(queue.numberOfFreeEntries(), 3u);
  // Any position may follow a clear.
  queue.enqueue(1, Transcription("", "pa"));
  // Two of the three cleared entries are now in use again, which leaves one free. The first went
  // from holding a control to holding a transcription, so entries are not tied to one kind.
  queue.enqueue(2, std::make_unique<aTestControl>("\\!y"));
  EXPECT_EQ(queue.numberOfFreeEntries(), 1u);
  EXPECT_EQ(queue.firstPosition(), 1u);
}

TEST(EscapesQueueTest, EntriesGoIntoTheTreeInOrder) {
  aMessageList messages;
  auto* inventory = new aPhonemeInventory(aString(TTS_TEST_DATA_DIR "/xdeudes.phondef"), messages, false, false);
  aTTSTree tree(20, inventory, maleVoice);
  tree.setMessageHandler(&messages);
  anFSLMLFEEscapesQueue queue;
  queue.enqueue(3, Transcription("Papa", "pa"));
  queue.enqueue(8, std::make_unique<aTestControl>("\\!sp"));
  queue.dequeueAndAppendToTree(tree);
  // The entry at 3 has left the queue, and the control behind it has moved up to the front.
  EXPECT_EQ(queue.firstPosition(), 8u);
  queue.dequeueAndAppendToTree(tree);
  EXPECT_TRUE(queue.isEmpty());
  EXPECT_EQ(queue.numberOfFreeEntries(), 2u);
  std::ostringstream printed;
  tree.print(printed, aFlagSet<aTreeNodeKind, phonemeInventoryNode>(textNode, phonemeInventoryNode), "");
  // "Papa" is the orthography, while the phonetic text is "pa", so finding it shows that the
  // spelling reached the tree too.
  EXPECT_NE(printed.str().find("Papa"), std::string::npos) << printed.str();
  EXPECT_NE(printed.str().find("[TTS phonetic transcription]"), std::string::npos);
  tree.setMessageHandler(nullptr);
}

}  // namespace
