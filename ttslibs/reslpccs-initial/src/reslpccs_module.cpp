// The reslpccs module's module and control entries.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "chanpack/engine_control_packet.h"
#include "chanpack/module_step_control.h"
#include "chanpack/package_layout.h"
#include "chanpack/speech_tree_packet.h"
#include "chanpack/wave_synt_packet.h"
#include "common/tree/phrases.h"
#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "reslpccs/data_block.h"
#include "reslpccs/reslpccs_module.h"
#include "reslpccs/wave_output.h"
#include "reslpccs_messages.h"

namespace {

namespace messages = reslpccsMessages;

// Line is the caller's __LINE__, since one taken in here would name this function's own place for
// each message. Inserts not given go out as empty strings.
void Post(aMessageList& List, const aTreeModuleMessage& Message, aMessageSeverity Severity, uint32_t Line,
          const std::string& Insert1 = std::string(), const std::string& Insert2 = std::string(),
          const std::string& Insert3 = std::string(), const std::string& Insert4 = std::string()) {
  List.addMessage(aMessage(Message.number, Severity, Message.text, SourceFileBaseName(__FILE__), Line, Insert1,
                           Insert2, Insert3, Insert4));
}

// The bytes of the tree's audio, from the major phrases' end times, plus a
// little; never more than one wave package holds.
std::size_t InitialStreamSize(aTTSTree& Tree, anAudioFormat Format) {
  double milliseconds = 0.0;
  for (auto* major = static_cast<aMajorPhrase*>(Tree.majorPhraseLevel().first()); major != nullptr;
       major = static_cast<aMajorPhrase*>(major->nextNodeField)) {
    const uint32_t end = major->endTime();
    // A phrase whose end is still undefined adds nothing to the sum.
    if (end != UndefinedTiming) milliseconds += end;
  }
  // With 2 bytes a sample at 8000 Hz, phrases ending at 600 and 400 ms give 1000 * 2 * 8000 *
  // 0.001 = 16000 bytes, and 18048 with the surplus.
  const double bytes = milliseconds * BytesPerSample(Format) * SamplingRateOf(Format) * 0.001 + 2048.0;
  // The cap is applied while the size is still a double, since converting a value too large for
  // size_t would be undefined.
  return static_cast<std::size_t>(std::min(bytes, double(maximumWaveDataLength)));
}

std::string HexImage(uint32_t Value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", Value);
  return text;
}

}  // namespace

// Client bits 0 to 2 keep their places, bits 3 and 4 belong to no kind, and bits from 5 up move
// down by two: 0x20 becomes 0x8. The second ~0x7 stops bits 3 and 4, shifted to 1 and 2, from
// passing for kinds.
uint32_t BookmarkKindsOfClientMask(uint32_t ClientMask) { return (ClientMask & 0x7u) | ((ClientMask >> 2) & ~0x7u); }

// The way back: 0x8 becomes 0x20. Client bits 3 and 4 come out as 0, so 0x1FFFFF turned into kinds
// and back gives 0x1FFFE7.
uint32_t ClientMaskOfBookmarkKinds(uint32_t Kinds) { return (Kinds & 0x7u) | ((Kinds & ~0x7u) << 2); }

aPacket* ResLPCCatSynthModule(aModuleParameterBlock* block, aPacket* packet) {
  if (packet == nullptr || packet->getType() != channelSpeechTreePacketType) return nullptr;
  auto* treePacket = dynamic_cast<aChannelSpeechTreePacket*>(packet);
  auto* resBlock = dynamic_cast<aResLPCCatSynthDataBlock*>(block);
  // With no message list there is nowhere to report to, so the refusals up to here are silent.
  if (treePacket == nullptr || resBlock == nullptr || treePacket->messageList() == nullptr) return nullptr;
  aMessageList& list = *treePacket->messageList();
  // Both are declared outside the try block: after a failure the tree must still lose its message
  // handler and the output must still hand over its packet.
  std::unique_ptr<aResLPCWaveOutput> output;
  aTTSTree* tree = nullptr;
  try {
    if (!resBlock->getInputFileName().isEmpty()) {
      // Read into a tree of the block's own; the tree it replaces in the
      // packet stays with whoever built it.
      auto fresh = std::make_unique<aTTSTree>(100, nullptr, maleVoice);
      // Should the read throw, the packet still has its former tree. Afterwards the packet gets
      // only the bare pointer, and the block, which takes ownership, has to keep the tree for as
      // long as the packet uses it.
      fresh->read(resBlock->getInputFileName(), resBlock->settings().treeTrace);
      treePacket->setTree(fresh.get());
      resBlock->storedTree() = std::move(fresh);
    }
    tree = treePacket->tree();
    if (tree == nullptr) {
      Post(list, messages::noTree, fatalErrorSeverity, __LINE__);
      return nullptr;
    }
    const anAudioFormat format = resBlock->audioFormat();
    aModuleStepControl* control = treePacket->stepControl();
    // Run by a channel, the audio may leave in stretches: the first packet
    // needs no room for all of it.
    std::size_t initialSize = InitialStreamSize(*tree, format);
    if (control != nullptr)
      initialSize = std::min(initialSize, 2 * aResLPCWaveOutput::stretchSamples * BytesPerSample(format));
    output = std::make_unique<aResLPCWaveOutput>(
        std::make_unique<aWaveSyntPacket>(treePacket->getChannelId(), treePacket->getModuleId(),
                                          treePacket->getPacketId(), &list, initialSize),
        control, format, resBlock->outputFile(), list);
    // The tree borrows the list and the block borrows the output for the synthesis only. Both are
    // detached before finish gives the packet away, and in the catch as well, so that neither
    // keeps a pointer to something already gone.
    tree->setMessageHandler(&list);
    resBlock->setWaveOutput(output.get());
    resBlock->synthesizeTree(*tree, output->packet().stream(), output->packet().bookMarks());
    resBlock->setWaveOutput(nullptr);
    tree->setMessageHandler(nullptr);
    return output->finish().release();
  } catch (...) {
    resBlock->setWaveOutput(nullptr);
    if (tree != nullptr) tree->setMessageHandler(nullptr);
    ReportModuleFailure(list, SourceFileBaseName(__FILE__), messages::unexpectedException);
  }
  // A failure after the output was made still returns its packet, and one before that returns
  // null. The inner release takes the packet from the output, the outer one passes its ownership
  // to the caller.
  return output != nullptr ? output->release().release() : nullptr;
}

// The answer is the packet that came in: a Get command writes its value there, and null means the
// command was refused or failed.
anEngineControlPacket* ResLPCCSControl(aModuleParameterBlock* block, anEngineControlPacket* packet) {
  if (packet == nullptr || packet->getType() != engineControlPacketType || packet->messageList() == nullptr)
    return nullptr;
  aMessageList& list = *packet->messageList();
  try {
    auto* resBlock = dynamic_cast<aResLPCCatSynthDataBlock*>(block);
    if (resBlock == nullptr) {
      Post(list, messages::invalidDataBlock, errorSeverity, __LINE__);
      return nullptr;
    }
    const uint32_t command = packet->command();
    // Numbers outside the range are reported as numbers. Those inside it that no case serves reach
    // the default branch and are reported by name.
    if (command < ECC_ClearTextBuffer || command > ECC_SetVolume) {
      Post(list, messages::unknownCommand, errorSeverity, __LINE__, std::to_string(command));
      return nullptr;
    }
    const uint32_t value = packet->unsignedValue();
    switch (command) {
      case ECC_GetBookmarkMask:
        packet->setUnsignedValue(ClientMaskOfBookmarkKinds(resBlock->bookmarkMask()));
        return packet;
      case ECC_GetOutputEncoding:
        packet->setUnsignedValue(resBlock->audioFormat());
        return packet;
      case ECC_SetBookmarkMask: {
        // 21 bits cover the three low kinds, the two unused places and sixteen more kinds. Higher
        // bits bring a warning and are cut off, not refused: 0x200001 sets the same mask as 0x1.
        constexpr uint32_t largest = 0x1FFFFF;
        if (value > largest)
          Post(list, messages::maskOutOfRange, warningSeverity, __LINE__, HexImage(value), HexImage(0),
               HexImage(largest), HexImage(value & largest));
        resBlock->setBookmarkMask(BookmarkKindsOfClientMask(value & largest));
        return packet;
      }
      case ECC_SetOutputEncoding:
        // The rate divides the targets and contour positions: 0 is refused too.
        if (!IsValidAudioFormat(value) || SamplingRateOf(value) == 0) {
          Post(list, messages::invalidControlAudioFormat, errorSeverity, __LINE__, std::to_string(value));
          return nullptr;
        }
        resBlock->setAudioFormat(value);
        return packet;
      case ECC_ClearTextBuffer:
        resBlock->forgetSpeech();
        return packet;
      case ECC_GetSamplingRate:
      case ECC_GetStartingVoice:
      case ECC_SetSamplingRate:
      case ECC_SetStartingVoice:
        Post(list, messages::notForThisFunction, errorSeverity, __LINE__, EngineControlCommandImage(command));
        return nullptr;
      default:
        Post(list, messages::notImplemented, errorSeverity, __LINE__, EngineControlCommandImage(command));
        return nullptr;
    }
  } catch (...) {
    ReportModuleFailure(list, SourceFileBaseName(__FILE__), messages::controlException);
  }
  return nullptr;
}
