// The transducer cascade: normalization, lexical and phonetic analysis,
// each a chain of compositions, the last two cut by a best path.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "chanpack/module_step_control.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "fslmlfe/fsl_front_end.h"
#include "fslmlfe/message_list_sink.h"
#include "ovfsl/best_path.h"
#include "ovfsl/compose.h"
#include "ovfsl/print.h"
#include "ovfsl/standard_fsm.h"
#include "fsl_stop.h"
#include "processor_clock.h"

namespace {

// Turns the input text acceptor of a chunk into its lexical and phonetic analyses by composing it
// with the loaded transducers. analyzeText drives the work: optional normalization, then two
// stages, each a cascade of compositions cut down by bestPath, the result of the first being the
// left operand of the second. The results stay in fields until releaseAnalysis drops them and
// empties the input machine. An empty result raises an exception, and a stop request ends a
// cascade before its next composition. Debug flags add tracing, printed machines and machine files
// without changing the analysis.
const std::string framingLine(54, '~');

// Chooses what each arc of a result stores. A composition carries costs when one of its operands
// does; a best path is stored without them, since the choice they served has been made.
anFSMArcView ResultView(bool Weighted) {
  anFSMArcView view;
  view.insert(annotationFSMArcComponent);
  view.insert(targetStateFSMArcComponent);
  view.insert(inputLabelFSMArcComponent);
  view.insert(outputLabelFSMArcComponent);
  if (Weighted) view.insert(costFSMArcComponent);
  return view;
}

// The shared machines are only read: composition and best path take
// mutable references because reading arcs may sort a copy.
aStandardFSM& Reading(const aStandardFSM& Machine) { return const_cast<aStandardFSM&>(Machine); }

// Gives "1 arc" but "0 arcs" and "2 arcs".
std::string Counted(uint32_t Count, const char* Word) {
  return std::to_string(Count) + " " + Word + (Count == 1 ? "" : "s");
}

}  // namespace

// Numbers the machines in order of creation. With the counter at 41 and the tag "ilex" the name is
// "debug000042.ilex.fsm". After 999999 the counter restarts at 0, which keeps the number at six
// digits, so names can come round again.
aString anFSLBasedMLFrontEnd::debugMachineName(const char* Tag) {
  machineCounterField = machineCounterField == 999999 ? 0 : machineCounterField + 1;
  char digits[8];
  std::snprintf(digits, sizeof digits, "%06u", static_cast<unsigned>(machineCounterField));
  return aString(std::string("debug") + digits + "." + Tag + ".fsm");
}

// Writes a machine for inspection. Trouble with the file itself is reported as a warning and the
// analysis goes on; a null message list just drops the warning.
void anFSLBasedMLFrontEnd::writeMachineToDebugFile(aStandardFSM& Machine, const aString& Name) {
  const auto warn = [&](uint16_t Number, const char* Text) {
    if (messageListField != nullptr)
      messageListField->addMessage(aMessage(Number, warningSeverity, Text, "fslmlfe", __LINE__, Name.text()));
  };
  constexpr const char* openFailed =
      "[fslmlfe.writeMachineToDebugFile] The open for binary output overwrite of the debug output file named "
      "\"%(1)\" failed; you may have insufficient permissions for writing to the current directory or there may be "
      "some other file-system problem.  The debug output file has not been created and processing continues.";
  // A private file beside the name, renamed into place: a link planted at
  // the name is replaced, never followed.
  std::string temporary = std::string(Name.text()) + ".XXXXXX";
  // mkstemp replaces the X's in the string itself, so from here on temporary holds the real name
  // that the unlink and rename calls need.
  const int descriptor = ::mkstemp(temporary.data());
  if (descriptor < 0) return warn(49150, openFailed);
  std::string bytes;
  {
    // The machine writes to a stream while mkstemp gives a bare descriptor, so the bytes are
    // collected in memory first.
    std::ostringstream out(std::ios::binary);
    Machine.write(out);
    bytes = out.str();
  }
  bool written = true;
  // One write may take fewer bytes than offered: if 4096 of 10000 are taken, the next call offers
  // the remaining 5904. A result of zero or less ends the loop as a failure.
  for (size_t done = 0; written && done < bytes.size();) {
    const ssize_t n = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    written = n > 0;
    if (written) done += static_cast<size_t>(n);
  }
  // The close stands first in the condition so that the descriptor is closed even when a write has
  // failed.
  if (::close(descriptor) != 0 || !written) {
    ::unlink(temporary.c_str());
    return warn(49151, "[fslmlfe.writeMachineToDebugFile] The close for the debug file named \"%(1)\" failed.  "
                       "Processing continues.");
  }
  // Both names are in the same directory, so the rename swaps the file in one step: a reader finds
  // either the former file or the complete new one.
  if (::rename(temporary.c_str(), Name.text()) != 0) {
    ::unlink(temporary.c_str());
    return warn(49150, openFailed);
  }
  std::cerr << "[fslmlfe.writeMachineToDebugFile] The debug file named \"" << Name.text() << "\" has been written."
            << std::endl;
}

// Prints a machine between two framing lines. Heading is null when the caller has already written
// its own, as compose does. A message list must be set, because the sink refers to it.
void anFSLBasedMLFrontEnd::printMachine(aStandardFSM& Machine, const char* Heading) {
  if (Heading != nullptr) std::cerr << Heading << '\n' << framingLine << std::endl;
  aMessageListSink sink(*messageListField);
  FSMPrint(sink, Machine, std::cerr, 4, nullptr, labelMapField, labelMapField, nullptr);
  std::cerr << framingLine << std::endl;
}

// Printing and writing have separate flags, so either can be had without the other. The file is
// named after the machine's debug name.
void anFSLBasedMLFrontEnd::showMachine(aStandardFSM& Machine, const char* Heading, unsigned PrintFlag,
                                       unsigned WriteFlag) {
  if (debugFlag(PrintFlag)) printMachine(Machine, Heading);
  if (debugFlag(WriteFlag)) writeMachineToDebugFile(Machine, Machine.debugId());
}

// Composes one step of a cascade and returns a new machine, leaving the caller to replace Left.
// Last keeps the result out of the step-by-step output under flags 23 and 28, because the caller
// shows the final machine under flags of its own.
std::unique_ptr<aStandardFSM> anFSLBasedMLFrontEnd::compose(aStandardFSM& Left, const aStandardFSM& Right,
                                                            const char* Tag, bool Trace, bool Last) {
  const std::string rightName = Right.debugId().text();
  if (Trace) std::cerr << "[fslmlfe.compose] Entered; RightMachine is \"" << rightName << "\"." << std::endl;
  const aProcessorStopWatch watch(Trace || verboseField);
  const bool weighted =
      Left.arcView().contains(costFSMArcComponent) || Right.arcView().contains(costFSMArcComponent);
  // The arcs are ordered by output label because that is the side the next composition matches
  // with the input labels of its right operand.
  auto result = std::make_unique<aStandardFSM>(outputLabelFSMArcOrder, ResultView(weighted), labelMapField,
                                               labelMapField, debugFlag(31), debugMachineName(Tag).text());
  aMessageListSink sink(*messageListField);
  // Annotations are taken from the left operand, which descends from the input text, so the buffer
  // positions set by the lexer carry through the steps.
  FSMCompose(sink, *result, Left, Reading(Right), leftComposeAnnotation, debugFlag(18));
  uint32_t states, finals, arcs, largest, capacity;
  result->characterize(states, finals, arcs, largest);
  result->capacity(capacity);
  const std::string name = result->debugId().text();
  // Verbose mode takes precedence: with tracing on as well, the figures go to the message list and
  // not to the trace. The room left is the capacity less the states in use, so 5 states in a
  // machine for 8 leave 3.
  if (verboseField) {
    messageListField->addMessage(aMessage(
        49121, informationSeverity,
        "[fslmlfe.compose] The elapsed processor time for the composition with \"%(1)\" was %(2) seconds.",
        "fslmlfe", __LINE__, rightName, watch.image()));
    messageListField->addMessage(aMessage(
        49122, informationSeverity,
        "[fslmlfe.compose] The resulting machine is \"%(1)\"; it has %(2) state(s) and %(3) arc(s); its largest "
        "arc list has %(4) arc(s); the machine can hold an additional %(5) state(s).",
        "fslmlfe", __LINE__, name, UnsignedImage(states), UnsignedImage(arcs), UnsignedImage(largest),
        UnsignedImage(capacity - states)));
  } else if (Trace) {
    std::cerr << "[fslmlfe.compose] Ended; the resulting machine is \"" << name << "\";\n   the elapsed time was "
              << watch.image() << " seconds;\n   it has " << Counted(states, "state") << " ("
              << Counted(finals, "final state") << "), " << Counted(arcs, "arc")
              << "; its largest arc list has " << Counted(largest, "arc") << ";\n   it can hold an additional "
              << Counted(capacity - states, "state") << "." << std::endl;
  }
  // A path over at least one character leads from a start state to a further state, so a machine
  // with fewer than two states has no reading of the text.
  if (states < 2) {
    uint32_t position = 0;
    // The empty machine says nothing about the text, so the lexer supplies the chunk being worked
    // on and fills in its position.
    const aString text = lexerField->chunkText(position);
    anException(emptyResultError,
                aMessage(49123, fatalErrorSeverity,
                         "[fslmlfe.compose] The composition with \"%(1)\" resulted in an empty machine.  The input "
                         "text being processed is at buffer position %(2) and has the value \"%(3)\".",
                         "fslmlfe", __LINE__, rightName, UnsignedImage(position), text.text()))
        .raise();
  }
  if (!Last) {
    if (debugFlag(23)) {
      std::cerr << "[fslmlfe.compose] Composing \"" << Left.debugId().text() << "\"\n   with \"" << rightName
                << "\"\n   yielded \"" << name << "\":" << std::endl;
      printMachine(*result, nullptr);
    }
    if (debugFlag(28)) writeMachineToDebugFile(*result, result->debugId());
  }
  return result;
}

// Reduces a machine to its best path in a new machine and leaves the other readings behind. The
// caller stores the result after the check for an empty machine, so a failure here leaves the
// caller's field as it was.
std::unique_ptr<aStandardFSM> anFSLBasedMLFrontEnd::bestPath(aStandardFSM& Machine, const char* Tag, bool Trace) {
  const std::string machineName = Machine.debugId().text();
  if (Trace) std::cerr << "[fslmlfe.bestPath] Entered; Machine is \"" << machineName << "\"." << std::endl;
  const aProcessorStopWatch watch(Trace || verboseField);
  auto result = std::make_unique<aStandardFSM>(inputLabelFSMArcOrder, ResultView(false), labelMapField,
                                               labelMapField, debugFlag(31), debugMachineName(Tag).text());
  FSMBestPath(*result, Machine, debugFlag(16));
  uint32_t states, finals, arcs, largest;
  result->characterize(states, finals, arcs, largest);
  if (verboseField)
    messageListField->addMessage(aMessage(
        49113, informationSeverity,
        "[fslmlfe.bestPath] The elapsed processor time for computing the best path in \"%(1)\" was %(2) seconds; "
        "the resulting machine has %(3) state(s) and %(4) arc(s) and its largest arc list has %(5) arc(s).",
        "fslmlfe", __LINE__, machineName, watch.image(), UnsignedImage(states), UnsignedImage(arcs),
        UnsignedImage(largest)));
  else if (Trace)
    std::cerr << "[fslmlfe.bestPath] Ended; elapsed time was " << watch.image()
              << " seconds;\n   the resulting machine has " << Counted(states, "state") << " and "
              << Counted(arcs, "arc") << "; its largest arc list has " << Counted(largest, "arc") << "."
              << std::endl;
  if (states < 2)
    anException(emptyResultError,
                aMessage(49114, fatalErrorSeverity,
                         "[fslmlfe.bestPath] Computing the best path in \"%(1)\" resulted in an empty machine.",
                         "fslmlfe", __LINE__, machineName))
        .raise();
  return result;
}

// Chains compositions from left to right: for machines A, B and C it composes Left with A, that
// result with B, and that one with C. Machines must not be empty, since the result would then be
// null and the callers dereference it. LastTag, when given, names the final result and marks it as
// the one the caller shows.
std::unique_ptr<aStandardFSM> anFSLBasedMLFrontEnd::cascade(aStandardFSM& Left,
                                                            const std::vector<const aStandardFSM*>& Machines,
                                                            const char* Tag, const char* LastTag, bool Trace) {
  // This stays null until the first step is done, so the first composition reads the caller's
  // Left, which is neither owned nor freed here.
  std::unique_ptr<aStandardFSM> left;
  for (size_t i = 0; i < Machines.size(); ++i) {
    // A discard, a close or an exit does not wait for the whole cascade.
    if (stopRequested()) throw anFSLMLFEStop();
    const bool last = LastTag != nullptr && i + 1 == Machines.size();
    // Each step replaces the previous one, so at most three machines live.
    left = compose(left != nullptr ? *left : Left, *Machines[i], last ? LastTag : Tag, Trace, last);
  }
  return left;
}

// Without a step control nothing can ask for a stop, and a cascade runs through to its end.
bool anFSLBasedMLFrontEnd::stopRequested() const {
  return stepControlField != nullptr && stepControlField->stopRequested();
}

// Runs the normalizers over the input text; analyzeText calls it when there is at least one. No
// best path is taken here, so alternative normalizations remain open for the lexical stage to
// choose from.
void anFSLBasedMLFrontEnd::normalizeInput() {
  const bool trace = debugFlag(7);
  if (trace)
    std::cerr << "[fslmlfe.normalizeInput] Entered; input normalizers = " << inputNormalizerMachinesField.size()
              << "." << std::endl;
  const aProcessorStopWatch watch(trace);
  ownedNormalizedInputField = cascade(*inputTextMachineField, inputNormalizerMachinesField, "inorm",
                                      "normalized.text", trace);
  // The plain pointer is what the later stages read. It refers to the owned result here, or
  // straight to the input text machine when there are no normalizers.
  normalizedInputMachineField = ownedNormalizedInputField.get();
  showMachine(*normalizedInputMachineField, "[fslmlfe.normalizeInput] The normalized input text machine:", 12, 25);
  if (trace)
    std::cerr << "[fslmlfe.normalizeInput] Ended; elapsed time was " << watch.image() << " seconds." << std::endl;
}

// Analyses the chunk held in the input text machine, which must have been built before the call.
// An exception from any step passes through, and results already stored stay in their fields until
// they are replaced or released.
void anFSLBasedMLFrontEnd::analyzeText() {
  const bool trace = debugFlag(6);
  if (trace)
    std::cerr << "[fslmlfe.analyzeText] Entered; input normalizers = " << inputNormalizerMachinesField.size()
              << "; lexical analyzers = " << lexicalAnalyzerMachinesField.size()
              << "; phonetic analyzers = " << phoneticAnalyzerMachinesField.size() << "." << std::endl;
  const aProcessorStopWatch watch(trace || verboseField);
  if (inputNormalizerMachinesField.empty())
    normalizedInputMachineField = inputTextMachineField.get();
  else
    normalizeInput();

  // Both stages take the same steps and differ in these values alone. The machine lists are held
  // by reference, so filling the table copies no list.
  struct aStage {
    const char* name;
    unsigned traceFlag, printFlag, writeFlag;
    const std::vector<const aStandardFSM*>& machines;
    const char* stepTag;
    const char* pathTag;
    const char* counted;
    const char* heading;
  };
  const aStage stages[2] = {
      {"doLexicalAnalysis", 8, 13, 26, lexicalAnalyzerMachinesField, "ilex", "lexical", "lexical analyzers",
       "[fslmlfe.doLexicalAnalysis] The lexical analysis machine:"},
      {"doPhoneticAnalysis", 9, 14, 27, phoneticAnalyzerMachinesField, "iphon", "phonetic", "phonetic analyzers",
       "[fslmlfe.doPhoneticAnalysis] The phonetic analysis machine:"},
  };
  // The result fields stand in the same order as the stages, since one index serves both arrays.
  std::unique_ptr<aStandardFSM>* results[2] = {&lexicalAnalysisMachineField, &phoneticAnalysisMachineField};
  aStandardFSM* left = normalizedInputMachineField;
  for (int i = 0; i < 2; ++i) {
    const aStage& stage = stages[i];
    const bool stageTrace = debugFlag(stage.traceFlag);
    if (stageTrace)
      std::cerr << "[fslmlfe." << stage.name << "] Entered; " << stage.counted << " = " << stage.machines.size()
                << "." << std::endl;
    const aProcessorStopWatch stageWatch(stageTrace);
    // No last tag is passed, so each composition, the final one included, falls under the
    // step-by-step flags in compose. With two lexical machines the names carry the tags "ilex",
    // "ilex" and then "lexical" for the best path.
    std::unique_ptr<aStandardFSM> composed = cascade(*left, stage.machines, stage.stepTag, nullptr, stageTrace);
    *results[i] = bestPath(*composed, stage.pathTag, stageTrace);
    // The full composition still holds the competing readings and can be much larger than its best
    // path, so it is freed before the next stage builds its own.
    composed.reset();
    // The lexical best path becomes the left operand of the phonetic stage, which therefore works
    // on one lexical reading and cannot return to another.
    left = results[i]->get();
    showMachine(*left, stage.heading, stage.printFlag, stage.writeFlag);
    if (stageTrace)
      std::cerr << "[fslmlfe." << stage.name << "] Ended; elapsed time was " << stageWatch.image() << " seconds."
                << std::endl;
  }
  if (verboseField)
    messageListField->addMessage(aMessage(
        49112, informationSeverity,
        "[fslmlfe.analyzeText] The elapsed processor time for textual analysis was %(1) seconds.", "fslmlfe",
        __LINE__, watch.image()));
  else if (trace)
    std::cerr << "[fslmlfe.analyzeText] Ended; elapsed time was " << watch.image() << " seconds." << std::endl;
}

// Drops the results of a chunk, after which pointers to the analysis machines are no longer valid.
// The plain pointer is reset as well, because it may refer to the machine just freed. The input
// text machine is emptied but kept as an object, so it must exist when this is called.
void anFSLBasedMLFrontEnd::releaseAnalysis() {
  ownedNormalizedInputField.reset();
  normalizedInputMachineField = nullptr;
  lexicalAnalysisMachineField.reset();
  phoneticAnalysisMachineField.reset();
  inputTextMachineField->clear();
}
