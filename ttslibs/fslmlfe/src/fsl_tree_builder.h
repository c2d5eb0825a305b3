#pragma once
// The walk of the three single-path machines of one analysis (the input
// text, the lexical and the phonetic analysis) into words, phrase ends and
// the queued escapes of the front end's tree.

#include <cstdint>

#include "cppbase/astring.h"
#include "cppbase/message.h"
#include "ovfsl/arcs.h"
#include "ovfsl/standard_fsm.h"

class anFSLBasedMLFrontEnd;
class aTTSTree;

// A cursor on a single path: the current state and its arcs.
class aFSLMLFEPathWalk {
 public:
  explicit aFSLMLFEPathWalk(aStandardFSM& Machine);
  // A state without arcs ends every walk.
  bool hasArc() const { return arcsField.count > 0; }
  anFSMLabel inputLabel() const { return arcsField.inputLabel(0); }
  anFSMLabel outputLabel() const { return arcsField.outputLabel(0); }
  uint32_t annotation() const { return static_cast<uint32_t>(arcsField.annotation(0)); }
  anFSMState nextState() const { return arcsField.nextState(0); }
  anFSMState state() const { return stateField; }
  bool isFinal() const { return machineField.isFinalState(stateField); }
  void advance();
  // Advances unless the next state is final; then moves there and says so.
  bool advanceUnlessFinal();
  void moveTo(anFSMState State);

 private:
  aStandardFSM& machineField;
  anFSMState stateField;
  anFSMArcsAccess arcsField;
};

// One word of the lexical path.
struct aFSLMLFEWordRecord {
  aString lemma;
  aString parts;
  uint32_t first = 0xFFFFFFFFu;
  uint32_t last = 0xFFFFFFFFu;
  anFSMLabel accent = 0xFFFF;
  anFSMLabel boundary = 0xFFFF;
  aString orthography;
  aString transcription;

  void takeAnnotation(uint32_t Annotation) {
    if (Annotation == 0xFFFFFFFFu) return;
    if (first == 0xFFFFFFFFu) first = Annotation;
    last = Annotation;
  }
};

class aFSLMLFETreeBuilder {
 public:
  explicit aFSLMLFETreeBuilder(anFSLBasedMLFrontEnd& FrontEnd);

  // Input may be empty: then only the queued escapes go to the tree.
  void build(aStandardFSM& Input, aStandardFSM* Lexical, aStandardFSM* Phonetic);

  // True when the lexical path holds no further word.
  bool extractLemma(aFSLMLFEPathWalk& Walk, aFSLMLFEWordRecord& Word);
  void extractOrthography(aFSLMLFEPathWalk& Walk, aFSLMLFEWordRecord& Word, uint32_t ChunkLength);
  void extractTranscription(aFSLMLFEPathWalk& Walk, aFSLMLFEWordRecord& Word, uint32_t ChunkLength);
  anFSMLabel higherPhraseBoundary(anFSMLabel Left, anFSMLabel Right) const;

 private:
  // 0 to 3 for the accentual to the major boundaries, -1 for other labels.
  int boundaryKind(anFSMLabel Label) const;
  void appendWord(const aFSLMLFEWordRecord& Word);
  void checkEnds(aFSLMLFEPathWalk& Lexical, aFSLMLFEPathWalk& Phonetic);
  void appendEscapesBefore(uint32_t Position);
  void post(uint16_t Number, aMessageSeverity Severity, const char* Text, const std::string& Insert1 = std::string(),
            const std::string& Insert2 = std::string(), const std::string& Insert3 = std::string());
  const char* symbol(anFSMLabel Label) const;

  anFSLBasedMLFrontEnd& frontEndField;
  aTTSTree& treeField;
  bool traceField;
};
