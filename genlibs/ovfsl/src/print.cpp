// Printing machines in their three text forms.
#include "ovfsl/print.h"

#include <cstring>
#include <iostream>
#include <string>

#include "ovfsl/arcs.h"

namespace {

// Prints a machine as lines of text in form 2, 3 or 4, with symbols for numbers where a map has
// them. FSMPrint filters out unknown forms and then drives one printer: forms 3 and 4 begin with a
// header and go through the states by number, while form 2 has no header and takes the start state
// first. For a state the printer fetches the arcs, writes a line for each and adds a closing line
// if the state is final. One access object serves all states in turn and is released after the
// last.
class aPrinter {
public:
  // The machine, stream and maps are kept by reference or pointer, so they must outlive the
  // printer.
  aPrinter(anFSM &Machine, std::ostream &Out, unsigned Form, const anFSMWideSymbolMap *StateMap,
           const anFSMSymbolMap *InputMap, const anFSMSymbolMap *OutputMap, const anFSMWideSymbolMap *AnnotationMap)
      : machine(Machine), out(Out), form(Form), stateMap(StateMap), inputMap(InputMap), outputMap(OutputMap),
        annotationMap(AnnotationMap), version(Form == 3 ? "v1" : "v2") {}

  void header();
  void state(anFSMState State, anFSMArcsAccess &Arcs);
  std::uint32_t lines = 0;

private:
  // A missing map and a number without a symbol both fall back to the decimal text. For number 7
  // with symbol a, form 4 gives "7 [a]" and the other forms give "a".
  template <typename Map, typename Value> std::string number(const Map *SymbolMap, Value Number, std::string Decimal) {
    const char *symbol = SymbolMap ? SymbolMap->symbol(Number) : nullptr;
    if (form == 4) return symbol ? Decimal + " [" + symbol + "]" : Decimal;
    return symbol ? std::string(symbol) : Decimal;
  }
  std::string stateText(anFSMState State) { return number(stateMap, State, std::to_string(State)); }
  std::string annotationText(anFSMAnnotation A) {
    return number(annotationMap, static_cast<std::uint32_t>(A), std::to_string(A));
  }
  std::string labelText(const anFSMSymbolMap *Map, anFSMLabel Label) {
    return number(Map, Label, std::to_string(Label));
  }
  // The state with its annotation part, as each form writes it.
  std::string stateWithAnnotation(anFSMState State) {
    // Form 2 joins the annotation with an underscore so that both stay one blank-separated field:
    // state 5 with annotation 3 is "5_3" there and "5 [3]" in the other forms.
    std::string text = stateText(State);
    const anFSMAnnotation a = machine.stateAnnotation(State);
    if (a == FSMNoAnnotation) return text;
    return form == 2 ? text + "_" + annotationText(a) : text + " [" + annotationText(a) + "]";
  }
  void line(const std::string &Text) {
    out << Text << std::endl;
    ++lines;
  }

  anFSM &machine;
  std::ostream &out;
  unsigned form;
  const anFSMWideSymbolMap *stateMap;
  const anFSMSymbolMap *inputMap;
  const anFSMSymbolMap *outputMap;
  const anFSMWideSymbolMap *annotationMap;
  std::string version;
};

void aPrinter::header() {
  const std::string v = "// " + version + " ";
  const anFSMArcView view = machine.arcView();
  std::string kind = v + "arcview ";
  if (view.contains(annotationFSMArcComponent)) kind += "annotated ";
  if (view.contains(costFSMArcComponent)) kind += "weighted ";
  kind += view.contains(outputLabelFSMArcComponent) ? "transducer" : "acceptor";
  line(kind);
  const char *orders[] = {"none", "input", "output"};
  const unsigned order = machine.arcOrder();
  // The order's value is one higher than its index in the names, so 2 gives "input"; a value
  // outside 1 to 3 is printed as "none" and does not index past the array.
  line(v + "arcorder " + (order >= 1 && order <= 3 ? orders[order - 1] : "none"));
  // An empty machine's start state is not looked up; a plain 0 is written without going through
  // the state map.
  line(v + "start " + (machine.isEmpty() ? std::string("0") : stateText(machine.startState())));
  std::uint32_t states, arcs, largest;
  machine.characterize(states, arcs, largest);
  line(v + "states " + std::to_string(states) + " final " + std::to_string(machine.numberOfFinalStates()) +
       " exact");
  line(v + "arcs " + std::to_string(arcs) + " maxarclist " + std::to_string(largest) + " exact");
  if (stateMap && stateMap->path()) line(v + "statesymbolfile " + stateMap->path());
  const char *inputPath = inputMap ? inputMap->path() : nullptr;
  const char *outputPath = outputMap ? outputMap->path() : nullptr;
  // One line stands for both maps when their paths match. The paths are compared as text, so two
  // spellings of the same file still give two lines.
  if (inputPath && outputPath && std::strcmp(inputPath, outputPath) == 0) {
    line(v + "labelfile " + inputPath);
  } else {
    if (inputPath) line(v + "inputlabelfile " + inputPath);
    if (outputPath) line(v + "outputlabelfile " + outputPath);
  }
  if (annotationMap && annotationMap->path()) line(v + "annotationsymbolfile " + annotationMap->path());
}

void aPrinter::state(anFSMState State, anFSMArcsAccess &Arcs) {
  const std::string source = stateWithAnnotation(State);
  const bool transducer = machine.isTransducer();
  // No order is asked for, so the arcs appear as the machine keeps them and need no sorting for
  // the printout.
  machine.accessArcs(State, Arcs, noFSMArcOrder);
  for (std::uint32_t i = 0; i < Arcs.count; ++i) {
    const std::string target = stateWithAnnotation(Arcs.nextState(i));
    const std::string input = labelText(inputMap, Arcs.inputLabel(i));
    const std::string output = transducer ? labelText(outputMap, Arcs.outputLabel(i)) : std::string();
    const anFSMCost c = Arcs.cost(i);
    // A zero cost is left out of the line, so whoever reads the text must take a missing cost as
    // zero.
    const std::string cost = c != 0.0F ? CostImage(c) : std::string();
    const anFSMAnnotation a = Arcs.annotation(i);
    const std::string annotation = a != FSMNoAnnotation ? " [" + annotationText(a) + "]" : std::string();
    std::string text;
    // The forms differ in more than punctuation: form 2 puts the cost last and drops the arc's
    // annotation, form 3 puts the cost ahead of the labels. A transducer arc from 0 to 1 with
    // labels 5 and 6, no cost, annotations or symbols, is "0 1 5 6" in forms 2 and 3 and "0 => 1
    // (5 : 6)" in form 4.
    if (form == 2) {
      text = source + " " + target + " " + input + (transducer ? " " + output : "") + (cost.empty() ? "" : " " + cost);
    } else if (form == 3) {
      text = source + " " + target + (cost.empty() ? "" : " " + cost) + " " + input + (transducer ? " " + output : "") +
             annotation;
    } else {
      text = source + " => " + target + " (" + input + (transducer ? " : " + output : "") + ")" + annotation +
             (cost.empty() ? "" : " / " + cost);
    }
    line(text);
  }
  // A final state is marked by a line without a target. A state that is not final and has no arcs
  // gets no line of its own; in forms 3 and 4 the header's state count still includes it.
  if (machine.isFinalState(State)) {
    const anFSMCost c = machine.stateCost(State);
    const std::string cost = c != 0.0F ? CostImage(c) : std::string();
    line(source + (cost.empty() ? "" : (form == 4 ? " / " : " ") + cost));
  }
}

} // namespace

aProgramStatus FSMPrint(aMessageHandler &, anFSM &Machine, std::ostream &Out, unsigned Form,
                        const anFSMWideSymbolMap *StateMap, const anFSMSymbolMap *InputLabelMap,
                        const anFSMSymbolMap *OutputLabelMap, const anFSMWideSymbolMap *AnnotationMap, bool Trace) {
  // An unknown form writes nothing, not even the trace line, and still counts as success.
  if (Form < 2 || Form > 4) return successStatus;
  // Form 2 has no header to name the start state and shows it by position, so a machine without
  // one prints nothing.
  if (Form == 2 && Machine.startState() == FSMNoState) return successStatus;
  aPrinter printer(Machine, Out, Form, StateMap, InputLabelMap, OutputLabelMap, AnnotationMap);
  anFSMArcsAccess arcs;
  if (Form == 2) {
    const anFSMState start = Machine.startState();
    printer.state(start, arcs);
    // The start state is skipped here because it has been printed: with start 2 of four states the
    // order is 2, 0, 1, 3.
    for (anFSMState s = 0; s < Machine.numberOfStates(); ++s)
      if (s != start) printer.state(s, arcs);
  } else {
    printer.header();
    for (anFSMState s = 0; s < Machine.numberOfStates(); ++s) printer.state(s, arcs);
  }
  arcs.release();
  if (Trace)
    std::cerr << "[FSMPrint] Ended printing FSM " << Machine.debugId().text() << "; lines written = " << printer.lines
              << "; result = " << ProgramStatusImage(successStatus) << "." << std::endl;
  return successStatus;
}
