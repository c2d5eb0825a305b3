// The module entry of "mlfrend": one text packet in, the tree of what one
// run of the front end produced out.

#include <exception>
#include <memory>

#include "chanpack/channel_text_packet.h"
#include "chanpack/speech_tree_packet.h"
#include "common/frontend/front_end_buffer.h"
#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "mlfe_handler_loan.h"
#include "oldmlfe/mlfetop.h"
#include "oldmlfe/multilingual_front_end.h"

namespace {

// The inserts fill %(1) to %(3) of the text in order; a message that needs fewer leaves the rest
// empty.
void Post(aMessageList& messages, uint16_t number, aMessageSeverity severity, const char* text,
          std::string insert1 = std::string(), std::string insert2 = std::string(),
          std::string insert3 = std::string()) {
  messages.addMessage(
      aMessage(number, severity, text, TTS_HERE, std::move(insert1), std::move(insert2), std::move(insert3)));
}

// False when there was nothing to run.
bool Run(aMultiLingualFrontEnd& frontEnd, aMessageList& messages) {
  aTTSTree& tree = *frontEnd.tree();
  // The tree is cleared before the test for work, so a call that runs nothing does not keep the
  // results of the previous packet.
  tree.clear(false, false);
  // Both conditions are needed. An empty packet before the end of input still runs, and so does
  // one at the end of input while earlier text is left over.
  if (frontEnd.endOfInputField && !frontEnd.unprocessedTextField) {
    Post(messages, 43412, warningSeverity,
         "[Mu%(a)ltiLingualFrontEndModule] The TTS multi-lingual front end was given an empty text and no "
         "unprocessed text remains; no processing was performed.");
    return false;
  }
  if (frontEnd.verboseField)
    Post(messages, 43413, informationSeverity,
         "[Mu%(a)ltiLingualFrontEndModule] The TTS multi-lingual front end has been invoked.");
  // The result is kept because the next call tests it above and the module entry derives the
  // packet's text-pending mark from it.
  frontEnd.unprocessedTextField = frontEnd.execute();
  // The completion status is taken from the worst message in the whole list, which can include
  // messages that were there before this run.
  if (frontEnd.verboseField)
    Post(messages, 43414, informationSeverity,
         "[Mu%(a)ltiLingualFrontEndModule] The TTS multi-lingual front end completed %(1); end of input is %(2); "
         "unprocessedText is %(3).",
         CompletionImage(static_cast<aProgramStatus>(messages.highestSeverity())),
         BoolImage(frontEnd.endOfInputField), BoolImage(frontEnd.unprocessedTextField));
  WriteFrontEndOutputs(frontEnd);
  return true;
}

}  // namespace

aPacket* MultiLingualFrontEndModule(aModuleParameterBlock* block, aPacket* packet) {
  auto* modulePacket = dynamic_cast<aModulePacket*>(packet);
  // Without a message list there is nowhere to report, so this case returns null silently; the
  // type check below can post an error first.
  if (modulePacket == nullptr || modulePacket->messageList() == nullptr) return nullptr;
  aMessageList& messages = *modulePacket->messageList();
  auto* text = dynamic_cast<aChannelTextPacket*>(packet);
  auto* frontEnd = dynamic_cast<aMultiLingualFrontEnd*>(block);
  if (frontEnd == nullptr || text == nullptr) {
    Post(messages, 43472, errorSeverity,
         "[Mu%(a)ltiLingualFrontEndModule] The module was given a packet that is not a text packet or a data block "
         "that is not a multi-lingual front end; the packet was not processed.");
    return nullptr;
  }
  // Declared outside the try block so that a packet built before a failure is still returned. It
  // stays null only if building it threw.
  std::unique_ptr<aChannelSpeechTreePacket> treePacket;
  bool ran = false;
  {
    // The loan encloses the handlers too, so it ends only after a failure has been reported.
    aMultiLingualHandlerLoan loan(*frontEnd, messages);
    try {
      treePacket = std::make_unique<aChannelSpeechTreePacket>(text->getChannelId(), text->getModuleId(),
                                                              text->getPacketId(), frontEnd->tree(), &messages);
      frontEnd->takeText(text->textPosition(), text->text().data(), static_cast<uint32_t>(text->text().size()));
      ran = Run(*frontEnd, messages);
    } catch (const anException& failure) {
      failure.report(messages);
      // A failed run counts as run, so the packet still gets its positions and pending mark below.
      ran = true;
    } catch (const std::exception& failure) {
      Post(messages, 43415, fatalErrorSeverity,
           "[Mu%(a)ltiLingualFrontEndModule] An unexpected standard library exception occurred during Multi-Lingual "
           "Front End processing: %(1)",
           failure.what());
      ran = true;
    } catch (...) {
      Post(messages, 43416, fatalErrorSeverity,
           "[Mu%(a)ltiLingualFrontEndModule] An unexpected exception occurred during Multi-Lingual Front End "
           "processing.");
      ran = true;
    }
  }
  if (!treePacket || !ran) return treePacket.release();
  treePacket->setFirstWord(frontEnd->bufferRemainingField);
  treePacket->setSecondWord(frontEnd->bufferPositionField);
  // Before the end of input, text is reported as pending whatever execute returned; at the end its
  // result decides.
  treePacket->setTextPending(frontEnd->endOfInputField ? frontEnd->unprocessedTextField : true);
  return treePacket.release();
}
