// Text regions, the stored text and the text machine of a chunk.

#include "oldmlfe/mltextfsm.h"

#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "fsm/fsmalgorithms.h"
#include "fsm/fsmbasic.h"
#include "fsm/fsmindex.h"
#include "fsm/fsmstates.h"

// Turns the text regions of a chunk into one finite-state machine. Characters are collected in a
// growing buffer and regions refer to them by offset. textRegionsToFSM converts each ordinary
// region label by label, puts a placeholder piece where an escape or pronunciation stood, and
// joins the pieces in region order. The joined machine is then composed with an edit transducer
// that hides the placeholders from the normalization models while keeping them on the input side.
// buildEditMachines has to run first, because it supplies both that transducer and the placeholder
// piece.
void aMachineFree::operator()(FSM* machine) const {
  FSMStatus ignored{};
  FSMFree(machine, &ignored);
  std::free(ignored.message);
}

// Wraps the machine calls so that a null result becomes a fatal exception carrying the library's
// message. The operation name only labels that message, and a missing status message is replaced
// by an empty string.
FSM* CheckedMachine(FSM* result, const FSMStatus& status, const char* operation) {
  if (result == nullptr)
    anException(operationError,
                aMessage(43317, fatalErrorSeverity, "[mlfe.%(1)]  The machine operation failed: %(2).", TTS_HERE,
                         operation, status.message != nullptr ? status.message : ""))
        .raise();
  return result;
}

aTextRegion& aTextRegionController::open(aRegionTextType kind, uint32_t offset) {
  // Existing list entries are reused: the position moves on by one, or to the beginning when there
  // is no current region, and a new entry is added only when the list is used up. The chosen entry
  // is overwritten as a whole, so nothing of its former contents remains.
  currentPosition = hasCurrent() ? std::next(currentPosition) : begin();
  if (currentPosition == end()) currentPosition = emplace(end());
  *currentPosition = aTextRegion(kind, offset);
  return *currentPosition;
}

// Appends the characters without a terminating NUL, so successive calls build one continuous
// string until appendNul ends it. The result is the number of characters added, not their offset.
uint32_t aStoredText::store(const char* text, bool trace) {
  const uint32_t n = static_cast<uint32_t>(std::strlen(text));
  if (trace)
    std::cerr << "[mlfe.storeTextBuffer] n = " << n << ", Buffer = " << StringImage(text) << ".\n";
  if (block == nullptr) {
    block.reset(new char[initialCapacity]);
    capacityField = initialCapacity;
  }
  // Three bytes beyond the text must stay free, so 10 characters need 13 free bytes. The sum is
  // done in 64 bits so that a very long text cannot wrap around and pass the test.
  if (uint64_t{n} + 3 > capacityField - used) {
    uint64_t size = capacityField;
    while (uint64_t{n} + 3 > size - used) size += growth;
    // A size that does not fit the 32-bit capacity field takes the same path as a failed
    // allocation. The old block is still in place when the exception is raised.
    char* grown = size <= UINT32_MAX ? new (std::nothrow) char[size] : nullptr;
    if (grown == nullptr)
      anException(allocationError,
                  aMessage(43314, fatalErrorSeverity,
                           "[mlfe.storeTextBuffer]  Cannot allocate %(1) bytes of storage for a text buffer.",
                           TTS_HERE, std::to_string(size)))
          .raise();
    // Growth moves the text to another address, so pointers into the old block die here while
    // offsets such as those in the regions stay valid.
    std::memcpy(grown, block.get(), used);
    block.reset(grown);
    capacityField = static_cast<uint32_t>(size);
  }
  std::memcpy(block.get() + used, text, n);
  used += n;
  return n;
}

void aStoredText::appendNul() {
  // Storing an empty string adds no characters, but it creates the block if necessary and
  // guarantees the spare bytes, one of which takes the NUL.
  store("", false);
  block[used++] = '\0';
}

void aTextMachine::dump(const char* name, FSM* machine) {
  if ((debugFlags & textMachineDumps) != 0) FSMDumpObject("textRegionsToFSM", name, machine, printAddresses, &status);
}

// Builds the two machines that textRegionsToFSM relies on: a transducer that rewrites placeholders
// to nothing, and a small acceptor that stands in for a region which is not ordinary text.
void aTextMachine::buildEditMachines(uint32_t* labelScratch) {
  FSM* all = CheckedMachine(LabelSetAcceptor(labels, &status), status, "buildEditMachines");
  // The placeholder takes the first label above those in use: if the largest is 500 it becomes
  // 501, and largest is then raised so that the number counts as taken. The acceptor of all labels
  // is requested before this registration.
  placeholderLabelField = static_cast<int32_t>(labels->largest) + 1;
  StoreStringToLabel("Dummy", placeholderLabelField, labels, debugFlags, labelScratch, *messages);
  StoreLabelToString(placeholderLabelField, "Dummy", labels, *messages);
  labels->largest = static_cast<uint32_t>(placeholderLabelField);

  anOwnedMachine edit(CheckedMachine(FSMBasicClass.copy(all, &FSMBasicClass, &status), status, "buildEditMachines"));
  edit->cls->settype(edit.get(), FSMTrans, &status);
  const FSMStringToLabel* boundary = LookUpStringLabel("##", labels);
  // Without an entry for the boundary text the label falls back to 0, the epsilon label.
  const int32_t boundaryLabel = boundary != nullptr && boundary->count > 0 ? boundary->labels[0] : 0;
  if (!ignoreSpace) {
    // Output label 0 is epsilon, so the loop on state 0 reads the placeholder and writes nothing.
    const FSMArc deletePlaceholder{placeholderLabelField, 0, 0.0f, 0};
    edit->cls->addarcs(edit.get(), 0, &deletePlaceholder, 1, &status);
  } else {
    // Deletes the blank's boundary together with the placeholder after it.
    edit->cls->addstates(edit.get(), 1, &status);
    // The new state is addressed as number 1, which requires the acceptor of all labels to have
    // exactly one state. From there only the placeholder leads back, so a boundary is deleted on
    // this path only if a placeholder follows it.
    const FSMArc toPending{boundaryLabel, 0, 0.0f, 1};
    const FSMArc back{placeholderLabelField, 0, 0.0f, 0};
    edit->cls->addarcs(edit.get(), 0, &toPending, 1, &status);
    edit->cls->addarcs(edit.get(), 1, &back, 1, &status);
  }
  editTransducerField.reset(
      CheckedMachine(FSMConvert(edit.release(), &FSMInputIndexedClass, &status), status, "buildEditMachines"));

  // The acceptor must spell the same sequence that the edit transducer deletes: boundary and
  // placeholder when blanks are ignored, otherwise the placeholder alone. It is a chain with one
  // state more than it has steps.
  std::vector<int32_t> steps;
  if (ignoreSpace) steps.push_back(boundaryLabel);
  steps.push_back(placeholderLabelField);
  anOwnedMachine placeholder(CheckedMachine(FSMNew(FSMAccep, &FSMBasicClass, &status), status, "buildEditMachines"));
  placeholder->cls->addstates(placeholder.get(), static_cast<int32_t>(steps.size()) + 1, &status);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const FSMArc arc{steps[i], steps[i], 0.0f, static_cast<int32_t>(i) + 1};
    placeholder->cls->addarcs(placeholder.get(), static_cast<int32_t>(i), &arc, 1, &status);
  }
  placeholder->cls->setstart(placeholder.get(), 0, &status);
  placeholder->cls->setfinal(placeholder.get(), static_cast<int32_t>(steps.size()), 0.0f, &status);
  placeholderAcceptorField = std::move(placeholder);
}

// Takes one character from the text and moves the cursor past it. A character without a label
// still returns tokenLabel, with a null entry, so the caller has to test both.
int32_t aTextMachine::tokenizeString(FSMStringToLabel** entry, const char** cursor) {
  const char* p = *cursor;
  if (ignoreSpace)
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  if (*p == '\0') {
    *cursor = p;
    return tokenEOF;
  }
  char token[3] = {*p, '\0', '\0'};
  ++p;
  // A byte of 128 or more takes the following byte with it, unless that byte is the NUL, which
  // must remain to end the text.
  if (twoByteCharacters && static_cast<unsigned char>(token[0]) >= 128 && *p != '\0') token[1] = *p++;
  *cursor = p;
  *entry = LookUpStringLabel(token, labels);
  if (*entry == nullptr)
    messages->addMessage(aMessage(43316, warningSeverity,
                                 "[tokenizeString] No label corresponds to %(1), which has therefore been ignored.",
                                 TTS_HERE, StringImage(token)));
  return tokenLabel;
}

void aTextMachine::addArcsToInput(const FSMStringToLabel* entry) {
  FSM* input = InputFsm.get();
  // The arcs run from the last existing state to a state that is added after the loop. With three
  // states and labels 7 and 9, two parallel arcs go from state 2 to state 3, so either label reads
  // the same character.
  const int32_t s = input->cls->numstates(input, &status);
  for (int32_t i = 0; i < entry->count; ++i) {
    const FSMArc arc{entry->labels[i], entry->labels[i], 0.0f, s};
    input->cls->addarcs(input, s - 1, &arc, 1, &status);
    if ((debugFlags & addArcsTrace) != 0)
      std::cerr << "[addArcsToInput] nextstate = " << s << ", ilabel = olabel = " << entry->labels[i]
                << ", cost = 0\n";
  }
  input->cls->addstates(input, 1, &status);
}

void aTextMachine::stringToFsm(const char* text) {
  const bool trace = (debugFlags & stringToFsmTrace) != 0;
  if (trace) std::cerr << "[stringToFsm] input = \"" << text << "\"\n";
  InputFsm.reset(CheckedMachine(FSMNew(FSMAccep, &FSMBasicClass, &status), status, "stringToFsm"));
  InputFsm->cls->addstates(InputFsm.get(), 1, &status);
  InputFsm->cls->setstart(InputFsm.get(), 0, &status);
  const char* cursor = text;
  for (;;) {
    FSMStringToLabel* entry = nullptr;
    const int32_t result = tokenizeString(&entry, &cursor);
    if (result == tokenEOF) {
      // The last state of the chain becomes final: two labelled characters give states 0 to 2 with
      // 2 final. An empty text leaves one state that is both start and final.
      const int32_t states = InputFsm->cls->numstates(InputFsm.get(), &status);
      InputFsm->cls->setfinal(InputFsm.get(), states - 1, 0.0f, &status);
      if (trace)
        std::cerr << "[stringToFsm] tokres = EOF.\n[stringToFsm] fsmState = " << states << "; cumcost = 0.\n";
      return;
    }
    if (result == tokenLabel && entry != nullptr) {
      if (trace)
        std::cerr << "[stringToFsm] tokres = LABEL; string2Label = {pname = \""
                  << (entry->text != nullptr ? entry->text : "[NULL]") << "\", nlabels = " << entry->count << "}.\n";
      addArcsToInput(entry);
      continue;
    }
    if (trace) {
      if (result == tokenLabel) std::cerr << "[stringToFsm] tokres = LABEL; string2Label = NULL.\n";
      std::cerr << "[stringToFsm] tokres = " << result << ".\n";
    }
    std::cerr << "Weird condition in stringToFsm:  neither a label nor a weight.\n";
  }
}

void aTextMachine::append(anOwnedMachine piece) {
  if (GTTextFsaField == nullptr) {
    GTTextFsaField = std::move(piece);
  } else {
    // Both operands are released before the result is checked, because an exception raised while
    // they were still owned would free them a second time.
    FSM* joined = FSMConcat(GTTextFsaField.get(), piece.get(), 1, &status);
    // The in-place concatenation consumed both operands.
    (void)GTTextFsaField.release();
    (void)piece.release();
    GTTextFsaField.reset(CheckedMachine(joined, status, "textRegionsToFSM"));
  }
  dump("GTTextFsaField", GTTextFsaField.get());
}

void aTextMachine::releaseText() {
  GTTextFsaField.reset();
  freeGTTextFsaField = false;
}

void aTextMachine::textRegionsToFSM(aTextRegionController& regions, const aStoredText& text,
                                    FSM* const* normalization, uint32_t normalizationCount) {
  releaseText();
  regions.forEachRegion([&](aTextRegion& region) {
    if (region.kind == TEXT_ORDINARY) {
      stringToFsm(text.text(region.offset));
      dump("InputFsm", InputFsm.get());
      append(std::move(InputFsm));
    } else if (region.kind == TEXT_ESCAPE || region.kind == TEXT_PRONUNC) {
      region.converted = true;
      // The text machine consumes its pieces, so it gets a copy and the original acceptor remains
      // for later regions.
      append(anOwnedMachine(CheckedMachine(FSMBasicClass.copy(placeholderAcceptorField.get(), &FSMBasicClass, &status),
                                           status, "textRegionsToFSM")));
    }
  });
  if (GTTextFsaField != nullptr) {
    freeGTTextFsaField = true;
    // The old machine stays owned until the composition has succeeded; reset then frees it.
    GTTextFsaField.reset(CheckedMachine(FSMCompose(GTTextFsaField.get(), editTransducerField.get(), 0, &status),
                                        status, "textRegionsToFSM"));
    if (normalizationCount > 0) {
      GTTextFsaField.reset(composeWithModels(GTTextFsaField.get(), normalization, normalizationCount, status));
      dump("tempFsm", GTTextFsaField.get());
      // Reads the normalized text on both sides but keeps the placeholders.
      FSM* machine = GTTextFsaField.get();
      const int32_t states = machine->cls->numstates(machine, &status);
      std::vector<FSMArc> edited;
      for (int32_t state = 0; state < states; ++state) {
        const FSMArc* arcs = nullptr;
        const int32_t count = machine->cls->arcs(machine, state, &arcs, &status);
        // The arcs are edited in a copy because the library hands them out as const; a negative
        // count is treated as no arcs.
        edited.assign(arcs, arcs + (count > 0 ? count : 0));
        for (FSMArc& arc : edited)
          if (arc.ilabel != placeholderLabelField) arc.ilabel = arc.olabel;
        machine->cls->setarcs(machine, state, edited.data(), static_cast<int32_t>(edited.size()), &status);
      }
      dump("GTTextFsaField", machine);
      // An arc such as 17:0 has become 0:0 in the loop above and is removed here. A placeholder
      // arc still has its input label and therefore survives.
      FSM* reduced = FSMRmEpsilon(GTTextFsaField.release(), 1, &status);
      GTTextFsaField.reset(CheckedMachine(reduced, status, "textRegionsToFSM"));
      dump("GTTextFsaField", GTTextFsaField.get());
    }
  }
  if ((debugFlags & textMachineDumps) != 0) {
    if (GTTextFsaField != nullptr) dump("at exit, GTTextFsaField", GTTextFsaField.get());
    messages->addMessage(aMessage(43315, informationSeverity,
                                 "[textRegionsToFSM] At exit, freeGTTextFsaField is %(1).", TTS_HERE,
                                 freeGTTextFsaField ? "true" : "false"));
  }
}

// Applies the models in array order and returns a machine owned by the caller, whose input machine
// is left alone. At least one model is required, since models[0] is read without a test.
FSM* composeWithModels(FSM* machine, FSM* const* models, uint32_t count, FSMStatus& status) {
  anOwnedMachine result(CheckedMachine(FSMCompose(machine, models[0], 0, &status), status, "composeWithModels"));
  for (uint32_t i = 1; i < count; ++i) {
    anOwnedMachine composed(
        CheckedMachine(FSMCompose(result.get(), models[i], 0, &status), status, "composeWithModels"));
    // Compacting between the steps keeps intermediate results from growing with each model. The
    // call consumes its argument, hence the release.
    result.reset(CheckedMachine(FSMCompact(composed.release(), 1, &status), status, "composeWithModels"));
  }
  return result.release();
}
