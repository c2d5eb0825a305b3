// The module entry of the English front end: one text packet in, the tree
// of what one run of the front end produced out.

#include <exception>
#include <memory>

#include "chanpack/channel_text_packet.h"
#include "chanpack/speech_tree_packet.h"
#include "common/frontend/front_end_buffer.h"
#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "engfe/module/engfe_module.h"
#include "engfe/module/english_front_end.h"
#include "module/engfe_failure_text.h"
#include "module/engfe_handler_loan.h"

namespace {

// The inserts fill %(1) to %(4) of the text in order; those not given stay empty. They are taken
// by value and moved on, so callers can pass freshly built images.
void Post(aMessageList& messages, uint16_t number, aMessageSeverity severity, const char* text,
          std::string insert1 = std::string(), std::string insert2 = std::string(),
          std::string insert3 = std::string(), std::string insert4 = std::string()) {
  messages.addMessage(aMessage(number, severity, text, TTS_HERE, std::move(insert1),
                               std::move(insert2), std::move(insert3), std::move(insert4)));
}

// The new packet carries the channel, module and packet numbers of the text packet, so the output
// can be matched to its input.
std::unique_ptr<aChannelSpeechTreePacket> MakeTreePacket(const aChannelTextPacket& text,
                                                         aTTSTree* tree, aMessageList* messages) {
  try {
    return std::make_unique<aChannelSpeechTreePacket>(text.getChannelId(), text.getModuleId(),
                                                      text.getPacketId(), tree, messages);
  } catch (...) {
    // Without a tree packet the front end still takes the text.
    return nullptr;
  }
}

// The run of one call and its outputs; false when there was nothing to run.
bool Run(anEnglishFrontEnd& frontEnd, aMessageList& messages) {
  aTTSTree& tree = *frontEnd.tree();
  // Every call starts from an empty tree; waiting speech controls carry over.
  tree.clear(false, false);
  // Nothing to do is a warning and not a failure: the tree has already been emptied, and false
  // tells the caller to leave the packet's pending state and words unset.
  if (frontEnd.endOfInputField && !frontEnd.unprocessedTextField) {
    Post(messages, 37508, warningSeverity,
         "FrontEndModule was supplied an empty input text string and no unprocessed text input "
         "data remains; no processing was therefore performed.");
    return false;
  }
  if (frontEnd.verboseField)
    Post(messages, 37509, informationSeverity,
         "[En%(a)glishFrontEndModule] The English Front End has been invoked; buffer position is "
         "%(1).",
         UnsignedImage(frontEnd.textPositionField));
  // The result is kept in the front end because two later steps read it: the check above on the
  // next call, and the pending state the entry puts in the tree packet.
  frontEnd.unprocessedTextField = frontEnd.execute();
  // The completion shown comes from the highest severity in the packet's message list, so a
  // message posted there before this run counts too.
  if (frontEnd.verboseField)
    Post(messages, 37510, informationSeverity,
         "[En%(a)glishFrontEndModule] The English Front End completed %(1); end of input is %(2); "
         "unprocessedText is %(3); buffer position is %(4)",
         CompletionImage(static_cast<aProgramStatus>(messages.highestSeverity())),
         BoolImage(frontEnd.endOfInputField), BoolImage(frontEnd.unprocessedTextField),
         UnsignedImage(frontEnd.bufferPositionField));
  // Reached only when execute() returns; an exception from it skips the outputs.
  WriteFrontEndOutputs(frontEnd);
  return true;
}

}  // namespace

// Returns a tree packet that the caller then owns, or null when an argument has the wrong type,
// the text packet has no message list, or the tree packet could not be made.
aPacket* EnglishFrontEndModule(aModuleParameterBlock* block, aPacket* packet) {
  auto* frontEnd = dynamic_cast<anEnglishFrontEnd*>(block);
  auto* text = dynamic_cast<aChannelTextPacket*>(packet);
  if (frontEnd == nullptr || text == nullptr || text->messageList() == nullptr) return nullptr;
  aMessageList& messages = *text->messageList();
  std::unique_ptr<aChannelSpeechTreePacket> treePacket;
  // Stays true when an exception ends the run early, so the packet is still filled in below from
  // whatever state the front end was left in.
  bool ran = true;
  {
    // Declared outside the try block so that the front end and its tree still report to this list
    // while the handlers run. The inner block ends the loan before the packet is returned.
    aFrontEndHandlerLoan loan(*frontEnd, messages, text->stepControl());
    try {
      treePacket = MakeTreePacket(*text, frontEnd->tree(), &messages);
      frontEnd->takeText(text->textPosition(), text->text().data(),
                         static_cast<uint32_t>(text->text().size()));
      ran = Run(*frontEnd, messages);
    } catch (const anException& failure) {
      // An anException writes its own message; a standard exception is worded by FailureText, so
      // std::bad_alloc reads as out of memory.
      failure.report(messages);
    } catch (const std::exception& failure) {
      Post(messages, 37511, fatalErrorSeverity,
           "[En%(a)glishFrontEndModule] The unexpected standard exception \"%(1)\" occurred during "
           "English Front End processing.",
           FailureText(failure));
    } catch (...) {
      Post(messages, 37512, fatalErrorSeverity,
           "[En%(a)glishFrontEndModule] An unexpected exception occurred during English Front End "
           "processing.");
    }
  }
  // release() on an empty pointer gives null, so this one return serves both a missing packet and
  // a run that had nothing to do.
  if (!treePacket || !ran) return treePacket.release();
  // Before the end of input, text always counts as pending. At the end it is pending only if the
  // last completed execute() left some unprocessed.
  treePacket->setTextPending(frontEnd->endOfInputField ? frontEnd->unprocessedTextField : true);
  treePacket->setFirstWord(frontEnd->bufferRemainingField);
  treePacket->setSecondWord(frontEnd->bufferPositionField);
  return treePacket.release();
}
