// The shared options of the tree modules and their setup steps.

#include <algorithm>
#include <cstring>
#include <new>

#include "chanpack/information_packet.h"
#include "chanpack/tree_module.h"
#include "cppbase/data_file_stream.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "oslayer/regular_file.h"

namespace {

// Forwards to a message list and remembers the highest severity of this
// run alone: the list may already hold messages from elsewhere.
class aRunSink : public aMessageHandler {
 public:
  explicit aRunSink(aMessageList& list) : listField(list) {}
  aMessageSeverity maximumSeverity() const override { return highestField; }
  void handleMessage(const aMessage& message) override {
    highestField = std::max(highestField, message.severity());
    listField.addMessage(message);
  }

 private:
  aMessageList& listField;
  aMessageSeverity highestField = informationSeverity;
};

void Post(aRunSink& sink, const aTreeModuleDescription& module, const aTreeModuleMessage& message,
          aMessageSeverity severity, uint32_t line) {
  sink.handleMessage(aMessage(message.number, severity, message.text, module.sourceFileName, line));
}

// Only a regular file: the open of a FIFO would wait for a writer.
bool CanOpenForReading(const aString& name) {
  return name.text() != nullptr && IsReadableRegularFile(name.text());
}

}  // namespace

aTreeModuleOptions::aTreeModuleOptions(const aProgramArgumentsDescriptor* moduleKeywords,
                                       const char* outputKeyword)
    : helpField(false) {
  descriptorField = {{"-file", 0, &inputFileField},
                     {"-help", 1, &helpField},
                     {outputKeyword, 0, &outputFileField},
                     {"-xmloutput", 0, &xmlOutputFileField}};
  if (moduleKeywords != nullptr)
    for (const aProgramArgumentsDescriptor* entry = moduleKeywords; entry->keyword[0] != '\0'; ++entry)
      descriptorField.push_back(*entry);
  std::sort(descriptorField.begin(), descriptorField.end(),
            [](const aProgramArgumentsDescriptor& a, const aProgramArgumentsDescriptor& b) {
              return std::strcmp(a.keyword, b.keyword) < 0;
            });
  descriptorField.push_back({"", 0, nullptr});
}

void aTreeModuleOptions::fill(aTTSModuleDataBlock& block) const {
  block.setInputFileName(inputFileName());
  block.setOutputFileName(outputFileName());
  block.setXMLOutputFileName(xmlOutputFileName());
}

aModuleParameterBlock* RunTreeModuleSetup(const aTreeModuleDescription& module,
                                          aTreeModuleOptions& options, int32_t argumentCount,
                                          char** arguments, anInformationPacket** information,
                                          const std::function<aTTSModuleDataBlock*()>& makeBlock,
                                          const std::function<bool(aMessageList&)>& checkOwnOptions) {
  aMessageList* messages = nullptr;
  try {
    messages = SetupMessageList(information);
    if (messages == nullptr) return nullptr;
    aRunSink sink(*messages);

    aProgramArgumentsProcessor processor(module.programName, options.descriptor());
    processor.processProgramArguments(argumentCount < 0 ? 0 : static_cast<uint32_t>(argumentCount),
                                      arguments, nullptr, nullptr, sink);
    bool mayRun = sink.maximumSeverity() <= warningSeverity;
    if (!options.inputFileName().isEmpty() && !CanOpenForReading(options.inputFileName())) {
      Post(sink, module, module.inputFileNotFound, errorSeverity, __LINE__);
      mayRun = false;
    }
    // The output files are opened here and kept for the texts to write
    // through, never emptied here: a pipe, a device or a file the engine
    // reads refuses the module (15111 says why), before any text could
    // wait on it. One that only cannot be made now (its folder missing) is
    // reported by each text, as ever.
    aModuleOutputFile output, xml;
    if (!output.open(options.outputFileName(), aDataOutputStream::append, messages) ||
        !xml.open(options.xmlOutputFileName(), aDataOutputStream::append, messages))
      mayRun = false;
    if (checkOwnOptions && !checkOwnOptions(*messages)) mayRun = false;
    if (options.help()) {
      Post(sink, module, module.usage, usageSeverity, __LINE__);
      return nullptr;
    }
    if (!mayRun) return nullptr;

    std::unique_ptr<aTTSModuleDataBlock> block(makeBlock());
    if (block == nullptr) return nullptr;
    options.fill(*block);
    block->keepOutputFiles(std::move(output), std::move(xml));
    return block.release();
  } catch (...) {
    if (messages != nullptr)
      ReportModuleFailure(*messages, module.sourceFileName, module.setupException);
  }
  return nullptr;
}
