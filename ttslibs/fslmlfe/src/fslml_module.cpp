// The module entry of "fslmlfrend": one text packet in, a tree packet out;
// text the analysis could not finish waits in the buffer for the next call.

#include <exception>
#include <memory>

#include "chanpack/channel_text_packet.h"
#include "chanpack/package_layout.h"
#include "chanpack/speech_tree_packet.h"
#include "common/frontend/front_end_buffer.h"
#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "fslmlfe/fsl_front_end.h"
#include "fslmlfe/fslml_module.h"
#include "handler_loan.h"

namespace {

constexpr const char* moduleTag = "[FS%(a)LMLFrontEndModule] ";

// Takes the severity and the complete text from the caller, tag included; the inserts fill %(1) to
// %(4) in order.
void Post(aMessageList& messages, uint16_t number, aMessageSeverity severity, const std::string& text,
          std::string insert1 = std::string(), std::string insert2 = std::string(),
          std::string insert3 = std::string(), std::string insert4 = std::string()) {
  messages.addMessage(aMessage(number, severity, text, TTS_HERE, std::move(insert1), std::move(insert2),
                               std::move(insert3), std::move(insert4)));
}

// Builds the answer under the channel, module and packet numbers of the text packet, so the
// receiver can match the two. The tree is handed over by pointer and is the same one the front end
// fills afterwards.
std::unique_ptr<aChannelSpeechTreePacket> MakeTreePacket(const aChannelTextPacket& text, aTTSTree* tree,
                                                         aMessageList* messages) {
  try {
    return std::make_unique<aChannelSpeechTreePacket>(text.getChannelId(), text.getModuleId(), text.getPacketId(),
                                                      tree, messages);
  } catch (...) {
    // Without a result the text is still taken; the entry answers null.
    return nullptr;
  }
}

// One call's analysis and outputs; false when there was nothing to analyse.
bool Run(anFSLBasedMLFrontEnd& frontEnd, const aChannelTextPacket& text, aMessageList& messages) {
  const std::string tag = moduleTag;
  aTTSTree& tree = *frontEnd.tree();
  // The length goes along with the pointer, so the text needs no terminator. This comes before the
  // test below, which reads the front end's state with the new text already handed over.
  frontEnd.takeText(text.textPosition(), text.text().data(), static_cast<uint32_t>(text.text().size()));
  // All three conditions are needed. An empty text still leads to analysis when an earlier call
  // left text unprocessed, or when the end of input has not been reached.
  if (text.text().empty() && frontEnd.endOfInputField && !frontEnd.unprocessedTextField) {
    tree.clear(false, false);
    Post(messages, 49510, warningSeverity,
         tag + "was supplied an empty input text string and no unprocessed text exists in its buffer; no "
               "processing was therefore performed.");
    return false;
  }
  // The front end's tree serves call after call, so it is cleared before process() runs; the early
  // exit above clears it as well, so its answer does not carry the last call's result.
  tree.clear(false, false);
  if (frontEnd.verboseField)
    Post(messages, 49511, informationSeverity,
         tag + "The FSL-based multi-lingual front end has been invoked; buffer position is %(1).",
         UnsignedImage(frontEnd.textPositionField));
  // Kept in the front end and not in a local, because the empty-input test of the next call and
  // the pending flag of this answer both read it.
  frontEnd.unprocessedTextField = frontEnd.process();
  if (frontEnd.verboseField)
    Post(messages, 49512, informationSeverity,
         tag + "The FSL-based multi-lingual front end completed %(1); end of input is %(2); unprocessedText is "
               "%(3); buffer position is %(4)",
         CompletionImage(static_cast<aProgramStatus>(messages.highestSeverity())),
         BoolImage(frontEnd.endOfInputField), BoolImage(frontEnd.unprocessedTextField),
         UnsignedImage(frontEnd.bufferPositionField));
  // Comes after the analysis and does not depend on verbose; it is skipped when process() throws.
  WriteFrontEndOutputs(frontEnd);
  return true;
}

}  // namespace

// Checks the packet, runs the analysis under a loan of the packet's handlers, then fills in the
// answer. The caller takes ownership of the packet returned. Null means that the arguments were
// refused or that the answer could not be allocated.
aPacket* FSLMLFrontEndModule(aModuleParameterBlock* Block, aPacket* Packet) {
  auto* modulePacket = dynamic_cast<aModulePacket*>(Packet);
  // The message list is fetched before the packet's exact type is looked at, so that a wrong kind
  // of module packet can still be reported; with no list the refusal is silent.
  if (modulePacket == nullptr || modulePacket->messageList() == nullptr) return nullptr;
  aMessageList& messages = *modulePacket->messageList();
  auto* frontEnd = dynamic_cast<anFSLBasedMLFrontEnd*>(Block);
  auto* text = Packet->getType() == channelTextPacketType ? dynamic_cast<aChannelTextPacket*>(Packet) : nullptr;
  // One message covers three cases: a foreign data block, a packet that is not text, and a front
  // end without a tree, which Run would dereference.
  if (frontEnd == nullptr || text == nullptr || frontEnd->tree() == nullptr) {
    Post(messages, 49570, errorSeverity,
         std::string(moduleTag) +
             "The module entry was given a packet that is not a text packet or a data block that is not an "
             "FSL-based multi-lingual front end; no processing was performed.");
    return nullptr;
  }
  std::unique_ptr<aChannelSpeechTreePacket> treePacket;
  // Starts as true so that an exception in Run counts as a call that ran, and the answer still
  // gets its pending flag and buffer figures.
  bool ran = true;
  {
    // The inner braces end the loan before the answer is filled in, also after an exception, since
    // the handlers below lie inside them.
    anFSLMLFEHandlerLoan loan(*frontEnd, messages, modulePacket->stepControl());
    treePacket = MakeTreePacket(*text, frontEnd->tree(), &messages);
    try {
      ran = Run(*frontEnd, *text, messages);
    } catch (const anException& failure) {
      failure.report(messages);
    } catch (const std::exception& failure) {
      Post(messages, 49513, fatalErrorSeverity,
           std::string(moduleTag) + "An unexpected standard library exception occurred: %(1)", failure.what());
    } catch (...) {
      Post(messages, 49514, fatalErrorSeverity,
           std::string(moduleTag) + "An unexpected exception occurred; no other information is available.");
    }
  }
  // An answer for a call with nothing to analyse leaves here with its pending flag and words as
  // constructed; a failed allocation releases null.
  if (!treePacket || !ran) return treePacket.release();
  // Before the end of input more text is to be expected, so the flag is true even if process()
  // left nothing over. At the end of input it tells whether another call is needed to drain the
  // buffer.
  treePacket->setTextPending(frontEnd->endOfInputField ? frontEnd->unprocessedTextField : true);
  // The two general-purpose words carry the buffer state: the remaining figure first, the position
  // second.
  treePacket->setFirstWord(frontEnd->bufferRemainingField);
  treePacket->setSecondWord(frontEnd->bufferPositionField);
  return treePacket.release();
}
