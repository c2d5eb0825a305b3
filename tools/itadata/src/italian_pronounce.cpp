/*
 * Loads a finite-state machine and runs label sequences through it to find the cheapest output.
 * The input becomes a straight chain of states, is composed with the model, and the best path is
 * read off arc by arc. Library exceptions end here as a null pointer or an empty result.
 */
#include "itadata/italian_pronounce.h"

#include "cppbase/exception.h"
#include "cppbase/message_handler.h"
#include "itadata/italian_labels.h"
#include "ovfsl/arcs.h"
#include "ovfsl/best_path.h"
#include "ovfsl/compose.h"
#include "ovfsl/fsm_read.h"
#include "ovfsl/standard_fsm.h"

namespace {

// Keeps only the highest severity: the callers answer with an empty result.
class aQuietHandler : public aMessageHandler {
 public:
  aMessageSeverity maximumSeverity() const override { return highest; }
  void handleMessage(const aMessage &Message) override {
    if (Message.severity() > highest) highest = Message.severity();
  }

 private:
  aMessageSeverity highest = informationSeverity;
};

}  // namespace

std::unique_ptr<anFSM> ReadItalianMachine(const std::string &Path) {
  aQuietHandler handler;
  try {
    return FSMRead(handler, Path.c_str(), nullptr, nullptr, false, "");
  } catch (const anException &) {
    return nullptr;
  }
}

std::vector<std::uint16_t> CheapestOutput(anFSM &Model, const std::vector<std::uint16_t> &Labels, bool &Found) {
  const std::vector<std::uint16_t> &labels = Labels;
  Found = false;
  aStandardFSM input(inputLabelFSMArcOrder, DefaultFSMArcView());
  // State i means that i labels have been read, so n labels need n + 1 states; an empty input is
  // one state, both start and final.
  input.addEmptyStates(static_cast<std::uint32_t>(labels.size() + 1));
  anArcsWorkSpace arc(DefaultFSMArcView(), 1);
  for (std::uint32_t i = 0; i < labels.size(); ++i) {
    // Empties the reused workspace, so that each state gets only its own arc.
    arc.count = 0;
    arc.setArc(arc.newArc(), static_cast<anFSMAnnotation>(i), i + 1, labels[i]);
    input.addArcs(i, arc);
  }
  input.assignStartState(0);
  input.assignFinalState(static_cast<std::uint32_t>(labels.size()), 0.0F);

  aQuietHandler handler;
  aStandardFSM composed(outputLabelFSMArcOrder, DefaultFSMArcView());
  aStandardFSM path(inputLabelFSMArcOrder, DefaultFSMArcView());
  try {
    FSMCompose(handler, composed, input, Model, leftComposeAnnotation);
    // No path is a normal answer, not an error: Found stays false, which tells it from a path that
    // writes nothing.
    if (FSMBestPath(path, composed) == 0) return {};
  } catch (const anException &) {
    return {};
  }
  Found = true;
  std::vector<std::uint16_t> output;
  anFSMState state = path.startState();
  anFSMArcsAccess access;
  for (;;) {
    if (path.isFinalState(state)) break;
    path.accessArcs(state, access, inputLabelFSMArcOrder);
    // Guards the reads of arc 0 below.
    if (access.count == 0) break;
    // Epsilon outputs are skipped, since a letter may be silent or write several phones over arcs
    // that read nothing.
    if (access.outputLabel(0) != FSMEpsilon) output.push_back(access.outputLabel(0));
    state = access.nextState(0);
  }
  return output;
}

std::string PronounceItalianWord(anFSM &Model, const std::string &Word) {
  std::vector<std::uint16_t> labels = {italian_labels::word};
  for (const std::uint16_t l : CharacterLabels(Word)) labels.push_back(l);
  // The pronunciation machine leaves a word only on a word label, back to its final state between
  // words; without this one the path would not be accepted.
  labels.push_back(italian_labels::word);
  bool found = false;
  std::string text;
  // Word labels and anything beyond Latin-1 are dropped before the narrowing cast. Without a path
  // the loop has nothing to read and the text stays empty, so found is not tested.
  for (const std::uint16_t out : CheapestOutput(Model, labels, found))
    if (out != italian_labels::word && out < 256 && IsLatin1Graphic(static_cast<unsigned char>(out)))
      text += static_cast<char>(out);
  return text;
}
