#ifndef CHANPACK_TREE_MODULE_H
#define CHANPACK_TREE_MODULE_H

// What every tree module shares: the options "-file", "-output",
// "-xmloutput" and "-help" with the setup steps around them, and the run of
// one tree packet (tree replaced from "-file", the module's own work, the
// tree written to "-output" and appended as XML to "-xmloutput"). A module
// describes itself once and calls RunTreeModuleSetup from its setup entry
// and RunTreeModule from its module entry.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "chanpack/module_contract.h"
#include "cppbase/arguments_processor.h"
#include "cppbase/program_option.h"

class aMessageList;
class aPacket;
class aTTSTree;
class anInformationPacket;

// A numbered message of one module: its number and text.
struct aTreeModuleMessage {
  uint16_t number;
  const char* text;
};

struct aTreeModuleDescription {
  // The name the arguments processor reports under ("TTS Engine's ... module").
  const char* programName;
  // The source file named by the module's messages.
  const char* sourceFileName;
  // Error: "-file" names a file that cannot be opened.
  aTreeModuleMessage inputFileNotFound;
  // Usage: the usage text, posted for "-help".
  aTreeModuleMessage usage;
  // Fatal Error: a tree packet without a tree.
  aTreeModuleMessage noTree;
  // Fatal Error: a failure other than anException in the module entry.
  aTreeModuleMessage moduleException;
  // Fatal Error: a failure other than anException in the setup entry.
  aTreeModuleMessage setupException;
  // Fatal Error: the module entry was given no block of the module's class.
  aTreeModuleMessage invalidBlock;
  // Error: the XML output file %(1) cannot be opened or written.
  aTreeModuleMessage xmlOutputFailed;
  // Whether every failure of the module entry, anException included, is
  // reported as moduleException rather than by its own message.
  bool reportEveryFailureAsUnexpected = false;
  // Fatal Error posted after an anException of the module entry has been
  // reported by its own message; number 0: none.
  aTreeModuleMessage afterReportedException = {0, nullptr};
};

// The shared option objects and the keyword table they make with the
// module's own keywords.
class aTreeModuleOptions {
 public:
  // moduleKeywords: the module's own entries, ending with {"", 0, nullptr};
  // null when it has none. They are merged with the shared ones by keyword.
  // outputKeyword: the keyword of the output file, which differs by module.
  explicit aTreeModuleOptions(const aProgramArgumentsDescriptor* moduleKeywords = nullptr,
                              const char* outputKeyword = "-output");
  aTreeModuleOptions(const aTreeModuleOptions&) = delete;
  aTreeModuleOptions& operator=(const aTreeModuleOptions&) = delete;

  // The merged, sorted table.
  const aProgramArgumentsDescriptor* descriptor() const { return descriptorField.data(); }

  const aString& inputFileName() const { return inputFileField.value(); }
  const aString& outputFileName() const { return outputFileField.value(); }
  const aString& xmlOutputFileName() const { return xmlOutputFileField.value(); }
  bool help() const { return helpField.value(); }

  // Stores the three file names into the block.
  void fill(aTTSModuleDataBlock& block) const;

 private:
  aProgramOptionWithPathArgument inputFileField;
  aProgramOptionWithPathArgument outputFileField;
  aProgramOptionWithPathArgument xmlOutputFileField;
  aProgramOptionWithValue<bool> helpField;
  std::vector<aProgramArgumentsDescriptor> descriptorField;
};

// The setup entry's work. Makes an information packet into *information
// when it is null; processes the arguments under the module's program name;
// fails on any Error or worse among this run's messages, on an input file
// that cannot be opened and on "-help" (which posts the usage). Otherwise
// makeBlock (which may read the module's own options) makes the block and
// the shared file names are stored into it, with the output files opened
// here (aModuleOutputFile: a pipe, a device, the engine's own stream or a
// file it reads fails the setup, 15111 saying why). checkOwnOptions, when given,
// runs before "-help" is looked at; it posts its own errors and answers
// false to fail the setup. No exception leaves it: null on every failure.
aModuleParameterBlock* RunTreeModuleSetup(
    const aTreeModuleDescription& module, aTreeModuleOptions& options, int32_t argumentCount,
    char** arguments, anInformationPacket** information,
    const std::function<aTTSModuleDataBlock*()>& makeBlock,
    const std::function<bool(aMessageList&)>& checkOwnOptions = nullptr);

// The module entry's work on one packet. A packet that is not a tree packet
// gives null, and so does a tree packet left without a tree (reported). With an input file name, the tree is read from that file into
// a new tree kept in storedTree (which the module owns; the tree it replaces
// in the packet is not touched) and put into the packet. Then process runs
// with the packet's message list as the tree's message handler; the tree is
// written to the output file and appended as XML to the XML output file.
// A failure is reported to the packet's message list and the same packet
// is handed on; no exception leaves it.
aPacket* RunTreeModule(const aTreeModuleDescription& module, aModuleParameterBlock* block,
                       aPacket* packet, bool trace, std::unique_ptr<aTTSTree>& storedTree,
                       const std::function<void(aTTSTree&)>& process);

// Inside a catch block: reports the exception in flight to messages, an
// anException as its own message and anything else as `unexpected` (Fatal
// Error). Never throws.
void ReportModuleFailure(aMessageList& messages, const char* sourceFileName,
                         const aTreeModuleMessage& unexpected) noexcept;

// Appends the tree's XML image (with the declaration and the document type
// "tree.dtd") to the file; a file that cannot be opened or written is
// reported with failure (insert: the file name) into messages.
void AppendTreeXML(aTTSTree& tree, aModuleOutputFile& file, const aTreeModuleMessage& failure,
                   const char* sourceFileName, aMessageList& messages);

#endif
