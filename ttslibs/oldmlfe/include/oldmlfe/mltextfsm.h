#pragma once
// Text regions of a chunk, the stored text they point into, and the text
// machine built from them: a chain of label arcs per ordinary region and a
// placeholder per escape or pronunciation, composed with the edit transducer.

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "fsm/fsm.h"
#include "fsm/fsmlabels.h"
#include "oldmlfe/mllexer.h"

class aMessageList;

struct aMachineFree {
  void operator()(FSM* machine) const;
};
using anOwnedMachine = std::unique_ptr<FSM, aMachineFree>;

// A null result of a machine operation raises 43317 with the status text.
FSM* CheckedMachine(FSM* result, const FSMStatus& status, const char* operation);

class aTextRegion {
 public:
  aTextRegion() = default;
  aTextRegion(aRegionTextType kind, uint32_t offset) : kind(kind), offset(offset) {}
  virtual ~aTextRegion() = default;
  aTextRegion(const aTextRegion&) = default;
  aTextRegion& operator=(const aTextRegion&) = default;

  aRegionTextType kind = TEXT_DONE;
  uint32_t offset = 0;
  bool converted = false;
};

// The regions of one chunk: the nodes up to the current one. Later nodes are
// left from a longer chunk of the same call and are reused.
class aTextRegionController : public std::list<aTextRegion> {
 public:
  aTextRegionController() = default;
  virtual ~aTextRegionController() = default;
  aTextRegionController(const aTextRegionController&) = delete;
  aTextRegionController& operator=(const aTextRegionController&) = delete;

  // Moves on to the next node (appending one when there is none) and
  // overwrites it with a new region.
  aTextRegion& open(aRegionTextType kind, uint32_t offset);
  bool hasCurrent() const { return currentPosition != end(); }
  aTextRegion& current() { return *currentPosition; }
  void clearCurrent() { currentPosition = end(); }
  void eraseAll() {
    clear();
    currentPosition = end();
  }
  // The regions of the chunk in order, the current one included.
  template <typename anAction> void forEachRegion(anAction action) {
    if (!hasCurrent()) return;
    for (iterator it = begin();; ++it) {
      action(*it);
      if (it == currentPosition) break;
    }
  }

 private:
  iterator currentPosition = end();
};

// The chunk's text, region after region, each piece ending in a NUL.
class aStoredText {
 public:
  static constexpr uint32_t initialCapacity = 1000;
  static constexpr uint32_t growth = 500;

  // Appends the bytes of a C string without its terminator (43314); returns
  // their number. `trace` writes the piece to the standard error stream.
  uint32_t store(const char* text, bool trace);
  void appendNul();
  void clear() { used = 0; }
  const char* text(uint32_t offset) const { return block.get() + offset; }
  uint32_t length() const { return used; }
  uint32_t capacity() const { return capacityField; }

 private:
  std::unique_ptr<char[]> block;
  uint32_t used = 0;
  uint32_t capacityField = 0;
};

// Trace switches of the text machine.
enum : uint32_t {
  storedTextTrace = 0x2,
  stringToFsmTrace = 0x4,
  addArcsTrace = 0x8,
  textMachineDumps = 0x20,
};

constexpr int32_t tokenLabel = 259;
constexpr int32_t tokenEOF = 272;

class aTextMachine {
 public:
  aTextMachine(FSMLabelSet* labels, aMessageList& messages, FSMStatus& status, uint32_t debugFlags,
               bool ignoreSpace, bool twoByteCharacters, bool printAddresses)
      : labels(labels),
        messages(&messages),
        status(status),
        debugFlags(debugFlags),
        ignoreSpace(ignoreSpace),
        twoByteCharacters(twoByteCharacters),
        printAddresses(printAddresses) {}

  // Adds the placeholder label "Dummy" and builds the edit transducer and
  // the placeholder acceptor.
  void buildEditMachines(uint32_t* labelScratch);
  // The chain acceptor of one C string, in InputFsm.
  void stringToFsm(const char* text);
  // The next character (or Big5 pair) and its label entry (43316 when none).
  int32_t tokenizeString(FSMStringToLabel** entry, const char** cursor);
  void addArcsToInput(const FSMStringToLabel* entry);
  // GTTextFsaField from the regions of the chunk; the input normalization
  // machines, when there are any, are applied after the edit transducer.
  void textRegionsToFSM(aTextRegionController& regions, const aStoredText& text, FSM* const* normalization,
                        uint32_t normalizationCount);
  void releaseText();
  // Where messages go from now on: the list of the current call.
  void useMessages(aMessageList& list) { messages = &list; }

  int32_t placeholderLabel() const { return placeholderLabelField; }
  FSM* inputFsm() const { return InputFsm.get(); }
  FSM* textFsa() const { return GTTextFsaField.get(); }
  bool ownsTextFsa() const { return freeGTTextFsaField; }
  FSM* editTransducer() const { return editTransducerField.get(); }
  FSM* placeholderAcceptor() const { return placeholderAcceptorField.get(); }

 private:
  void dump(const char* name, FSM* machine);
  void append(anOwnedMachine piece);

  FSMLabelSet* labels;
  aMessageList* messages;
  FSMStatus& status;
  uint32_t debugFlags;
  bool ignoreSpace;
  bool twoByteCharacters;
  bool printAddresses;
  int32_t placeholderLabelField = -1;
  anOwnedMachine editTransducerField;
  anOwnedMachine placeholderAcceptorField;
  anOwnedMachine InputFsm;
  anOwnedMachine GTTextFsaField;
  bool freeGTTextFsaField = false;
};

// The machine composed with each model in order, every composition but the
// first compacted; the argument is kept.
FSM* composeWithModels(FSM* machine, FSM* const* models, uint32_t count, FSMStatus& status);
