// The cataie module entry: one tree packet in, a new frames packet out.

#include <algorithm>
#include <iostream>
#include <memory>

#include "cataie/cataie_module.h"
#include "cataie/cataie_processor.h"
#include "cataie_messages.h"
#include "chanpack/dotr_frames_packet.h"
#include "chanpack/package_layout.h"
#include "chanpack/speech_tree_packet.h"
#include "common/tree/phrases.h"
#include "common/tree/phoneme.h"
#include "common/tree/tts_tree.h"
#include "cppbase/data_file_stream.h"
#include "cppbase/message_list.h"

namespace {

namespace messages = cataieMessages;

constexpr const char* sourceFileName = "cataie_module.cpp";
// The stream's first allocation is the hint; a tree file's end times must
// not make it absurd (about 1000 s of speech).
constexpr uint64_t largestCapacityHint = uint64_t(1) << 24;

void Post(aMessageList& list, const aTreeModuleMessage& message, aMessageSeverity severity, uint32_t line,
          const char* insert = "") {
  list.addMessage(aMessage(message.number, severity, message.text, sourceFileName, line, insert));
}

// 16.8 bytes per millisecond of the major phrases' end times.
std::size_t CapacityHint(aTTSTree& Tree) {
  uint64_t milliseconds = 0;
  for (auto* major = static_cast<aMajorPhrase*>(Tree.majorPhraseLevel().first()); major != nullptr;
       major = static_cast<aMajorPhrase*>(major->nextNodeField))
    if (major->lastMinorPhraseField != nullptr) milliseconds += major->lastMinorPhraseField->finalSilence().endTime();
  return static_cast<std::size_t>(std::min(milliseconds * 84 / 5, largestCapacityHint));
}

// The tree reports into the packet's list while the processor runs.
class aHandlerScope {
 public:
  aHandlerScope(aTTSTree& Tree, aMessageList& Messages) : treeField(Tree) { Tree.setMessageHandler(&Messages); }
  ~aHandlerScope() { treeField.setMessageHandler(nullptr); }
  aHandlerScope(const aHandlerScope&) = delete;
  aHandlerScope& operator=(const aHandlerScope&) = delete;

 private:
  aTTSTree& treeField;
};

// Both into the files the setup judged, never the names opened again.
void WriteFrameFile(aModuleOutputFile& Output, const aDotRFramesPacket& Frames, aMessageList& List) {
  aDataOutputStream file(Output, aDataOutputStream::truncate, &List);
  if (file.is_open()) file.write(reinterpret_cast<const char*>(Frames.streamData()), Frames.streamSize());
  if (!file.is_open() || !file.flush())
    Post(List, messages::outputNotWritten, errorSeverity, __LINE__, Output.name().text());
}

void WriteXMLFile(aModuleOutputFile& Output, aTTSTree& Tree, aMessageList& List) {
  aDataOutputStream file(Output, aDataOutputStream::truncate, &List);
  if (file.is_open()) Tree.writeXML(file, 0, "tree.dtd");
  if (!file.is_open() || !file.flush())
    Post(List, messages::xmlOutputNotWritten, errorSeverity, __LINE__, Output.name().text());
}

}  // namespace

aCatAIEDataBlock::aCatAIEDataBlock() = default;
aCatAIEDataBlock::~aCatAIEDataBlock() = default;

aPacket* CatAIEModule(aModuleParameterBlock* Block, aPacket* Packet) {
  if (Packet == nullptr || Packet->getType() != channelSpeechTreePacketType) return nullptr;
  auto* treePacket = dynamic_cast<aChannelSpeechTreePacket*>(Packet);
  auto* block = dynamic_cast<aCatAIEDataBlock*>(Block);
  if (treePacket == nullptr || block == nullptr || treePacket->messageList() == nullptr) return nullptr;
  aMessageList& list = *treePacket->messageList();
  try {
    if (!block->getInputFileName().isEmpty()) {
      // Until it is in the packet a failure destroys the new tree; the tree
      // it replaces belongs to whoever built it.
      auto fresh = std::make_unique<aTTSTree>(100, nullptr, maleVoice);
      fresh->read(block->getInputFileName(), block->treeDump());
      treePacket->setTree(fresh.get());
      block->storedTree() = std::move(fresh);
    }
    aTTSTree* tree = treePacket->tree();
    if (tree == nullptr) {
      Post(list, messages::noTree, fatalErrorSeverity, __LINE__);
      return nullptr;
    }
    if (block->treeDump()) {
      aFlagSet<aTreeNodeKind, phonemeInventoryNode> kinds;
      for (uint32_t kind = textNode; kind <= phonemeInventoryNode; ++kind) kinds.insert(aTreeNodeKind(kind));
      tree->print(std::cerr, kinds, "");
    }
    auto frames = std::make_unique<aDotRFramesPacket>(Packet->getChannelId(), Packet->getModuleId(),
                                                      Packet->getPacketId(), &list, CapacityHint(*tree));
    {
      aHandlerScope scope(*tree, list);
      aCatAIEProcessor processor(block->inventory());
      // A stream that could not grow holds a cut-off utterance: no packet.
      if (!processor.process(*tree, &frames->stream(), block->streamVersion(), block->bookmarkMask(),
                             block->hostByteOrder()))
        return nullptr;
    }
    if (block->outputFile().isNamed()) WriteFrameFile(block->outputFile(), *frames, list);
    if (block->xmlOutputFile().isNamed()) WriteXMLFile(block->xmlOutputFile(), *tree, list);
    return frames.release();
  } catch (...) {
    ReportModuleFailure(list, sourceFileName, messages::unexpectedException);
    return nullptr;
  }
}
