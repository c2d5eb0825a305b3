// One tree packet through a tree module: the stored input tree, the
// module's own work, the binary and XML outputs.

#include "chanpack/speech_tree_packet.h"
#include "chanpack/tree_module.h"
#include "common/tree/sentence_length.h"
#include "common/tree/tts_tree.h"
#include "cppbase/images.h"
#include "cppbase/data_file_stream.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "cppbase/value_image.h"

#include <new>

namespace {

// Gives the tree a message handler for the module's work and always takes
// it back: the list belongs to the packet, not to the tree.
class aHandlerLoan {
 public:
  aHandlerLoan(aTTSTree& tree, aMessageList& messages) : treeField(tree) {
    tree.setMessageHandler(&messages);
  }
  ~aHandlerLoan() { treeField.setMessageHandler(nullptr); }
  aHandlerLoan(const aHandlerLoan&) = delete;
  aHandlerLoan& operator=(const aHandlerLoan&) = delete;

 private:
  aTTSTree& treeField;
};

void Report(aMessageList& messages, const aTreeModuleDescription& module,
            const aTreeModuleMessage& message, aMessageSeverity severity, uint32_t line,
            std::string insert = std::string()) {
  messages.addMessage(aMessage(message.number, severity, message.text, module.sourceFileName, line,
                               std::move(insert)));
}

// False when the packet has no tree to work on.
bool ProcessTreePacket(const aTreeModuleDescription& module, aTTSModuleDataBlock& block,
                       aChannelSpeechTreePacket& packet, aMessageList& messages, bool trace,
                       std::unique_ptr<aTTSTree>& storedTree,
                       const std::function<void(aTTSTree&)>& process) {
  if (!block.getInputFileName().isEmpty()) {
    // Read into a tree of our own; until it is in the packet a failure
    // destroys it, and the tree it replaces stays with whoever built it.
    auto fresh = std::make_unique<aTTSTree>(100, nullptr, maleVoice);
    fresh->read(block.getInputFileName(), trace);
    // A file's tree brings its own times, past any durations module: held
    // to the sentence bound before this module takes them.
    if (KeepWithinSentenceBound(*fresh))
      messages.addMessage(aMessage(25204, warningSeverity,
                                   "%(1): the sentence \"%(2)\" of the tree file %(3) would last longer than %(4) "
                                   "seconds; what follows is not spoken.",
                                   module.sourceFileName, __LINE__, module.programName, SentenceExcerpt(*fresh),
                                   FileNameImage(block.getInputFileName().text()),
                                   UnsignedImage(maximumSentenceMilliseconds / 1000)));
    packet.setTree(fresh.get());
    storedTree = std::move(fresh);
  }
  aTTSTree* tree = packet.tree();
  if (tree == nullptr) {
    Report(messages, module, module.noTree, fatalErrorSeverity, __LINE__);
    return false;
  }
  {
    aHandlerLoan loan(*tree, messages);
    process(*tree);
  }
  if (block.outputFile().isNamed()) tree->write(block.outputFile(), trace);
  if (block.xmlOutputFile().isNamed())
    AppendTreeXML(*tree, block.xmlOutputFile(), module.xmlOutputFailed, module.sourceFileName, messages);
  return true;
}

}  // namespace

void AppendTreeXML(aTTSTree& tree, aModuleOutputFile& output, const aTreeModuleMessage& failure,
                   const char* sourceFileName, aMessageList& messages) {
  // The file the setup judged, never the name opened again.
  aDataOutputStream file(output, aDataOutputStream::append, &messages);
  if (file.is_open()) {
    tree.writeXML(file, 0, "tree.dtd");
    file.flush();
    file.close();
    if (!file.fail()) return;
  }
  messages.addMessage(aMessage(failure.number, errorSeverity, failure.text, sourceFileName,
                               __LINE__, output.name().text()));
}

void ReportModuleFailure(aMessageList& messages, const char* sourceFileName,
                         const aTreeModuleMessage& unexpected) noexcept {
  try {
    try {
      throw;
    } catch (const anException& failure) {
      failure.report(messages);
    } catch (const std::bad_alloc&) {
      // The module's own word names no cause; the user is told it was memory.
      messages.addMessage(aMessage(unexpected.number, fatalErrorSeverity, unexpected.text,
                                   sourceFileName, __LINE__));
      messages.addMessage(aMessage(25205, fatalErrorSeverity,
                                   "[treemodule.run]  Out of memory: the module could not go on.",
                                   sourceFileName, __LINE__));
    } catch (...) {
      messages.addMessage(aMessage(unexpected.number, fatalErrorSeverity, unexpected.text,
                                   sourceFileName, __LINE__));
    }
  } catch (...) {
    // Not even the report could be made; the caller still returns normally.
  }
}

aPacket* RunTreeModule(const aTreeModuleDescription& module, aModuleParameterBlock* block,
                       aPacket* packet, bool trace, std::unique_ptr<aTTSTree>& storedTree,
                       const std::function<void(aTTSTree&)>& process) {
  auto* treePacket = dynamic_cast<aChannelSpeechTreePacket*>(packet);
  if (treePacket == nullptr) return nullptr;
  aMessageList* messages = treePacket->messageList();
  if (messages == nullptr) return nullptr;
  try {
    auto* treeBlock = dynamic_cast<aTTSModuleDataBlock*>(block);
    if (treeBlock == nullptr) {
      Report(*messages, module, module.invalidBlock, fatalErrorSeverity, __LINE__);
      return nullptr;
    }
    if (!ProcessTreePacket(module, *treeBlock, *treePacket, *messages, trace, storedTree, process))
      return nullptr;
  } catch (...) {
    if (!module.reportEveryFailureAsUnexpected) {
      ReportModuleFailure(*messages, module.sourceFileName, module.moduleException);
      if (module.afterReportedException.number != 0) {
        try {
          throw;
        } catch (const anException&) {
          try {
            Report(*messages, module, module.afterReportedException, fatalErrorSeverity, __LINE__);
          } catch (...) {
            // Not even the report could be made; the packet is still handed on.
          }
        } catch (...) {
        }
      }
    } else {
      try {
        Report(*messages, module, module.moduleException, fatalErrorSeverity, __LINE__);
      } catch (...) {
        // Not even the report could be made; the packet is still handed on.
      }
    }
  }
  return packet;
}
