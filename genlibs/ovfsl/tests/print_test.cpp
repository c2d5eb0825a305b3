// The printer's three text forms.
#include <gtest/gtest.h>

#include <sstream>

#include "fsm_test_support.h"
#include "ovfsl/print.h"
#include "ovfsl_test_support.h"

namespace {

// Prints small machines in forms 2, 3 and 4 and compares the text, whole or by telling lines.
// Printed runs the printer into a string and expects success, so the tests deal with text alone.
// Build supplies the machines and always sets start state 0, so tests that want another start
// assign it afterwards.
std::string Printed(anFSM &Machine, unsigned Form, const anFSMSymbolMap *Input = nullptr,
                    const anFSMSymbolMap *Output = nullptr, const anFSMWideSymbolMap *States = nullptr,
                    const anFSMWideSymbolMap *Annotations = nullptr) {
  aKeepingHandler handler;
  std::ostringstream out;
  // FSMPrint takes the state map before the label maps, while Printed takes it after them, so the
  // arguments change places here.
  EXPECT_EQ(FSMPrint(handler, Machine, out, Form, States, Input, Output, Annotations), successStatus);
  return out.str();
}

} // namespace

TEST(FSMPrint, OneArcInEveryForm) {
  aScratchFolder folder;
  const std::string path = folder.write("labels.sym", "a 5\nb 7\n");
  aKeepingHandler handler;
  anFSMSymbolMap labels(path.c_str(), handler);
  aStandardFSM machine(inputLabelFSMArcOrder, TransducerView());
  Build(machine, 2, {{0, 5, 7, 1, 0.5F}}, {{1, 0.0F}});
  // Form 2 puts the cost after the labels and form 3 before them. The final state 1 has cost 0.0,
  // which is left out of its line.
  EXPECT_EQ(Printed(machine, 2, &labels, &labels), "0 1 a b 0.500\n1\n");
  EXPECT_EQ(Printed(machine, 3, &labels, &labels),
            "// v1 arcview annotated weighted transducer\n// v1 arcorder input\n// v1 start 0\n"
            "// v1 states 2 final 1 exact\n// v1 arcs 1 maxarclist 1 exact\n// v1 labelfile " + path +
                "\n0 1 0.500 a b\n1\n");
  EXPECT_EQ(Printed(machine, 4, &labels, &labels),
            "// v2 arcview annotated weighted transducer\n// v2 arcorder input\n// v2 start 0\n"
            "// v2 states 2 final 1 exact\n// v2 arcs 1 maxarclist 1 exact\n// v2 labelfile " + path +
                "\n0 => 1 (5 [a] : 7 [b]) / 0.500\n1\n");
  // A form number without a text form still returns success, as Printed checks, but writes
  // nothing.
  EXPECT_EQ(Printed(machine, 5, &labels, &labels), "");
}

TEST(FSMPrint, StartOrderAnnotationsAndMissingSymbols) {
  aStandardFSM machine(noFSMArcOrder, AcceptorView());
  Build(machine, 5, {{0, 1, 1, 1}, {3, 2, 2, 4, 1.5F, 9}, {4, 3, 3, 0}}, {{4, 0.25F}});
  machine.assignStartState(3);
  machine.assignStateAnnotation(4, 6);
  // The start state 3 comes first, then the others in order. States 1 and 2 have neither arcs nor
  // a final cost and get no line. State 4 carries its annotation as _6, while the arc's annotation
  // 9 does not appear in this form.
  EXPECT_EQ(Printed(machine, 2), "3 4_6 2 1.500\n0 1 1\n4_6 0 3\n4_6 0.250\n");
  const std::string v1 = Printed(machine, 3);
  EXPECT_NE(v1.find("// v1 arcview annotated weighted acceptor\n// v1 arcorder none\n// v1 start 3\n"),
            std::string::npos);
  EXPECT_NE(v1.find("\n3 4 [6] 1.500 2 [9]\n"), std::string::npos) << v1;
  EXPECT_NE(v1.find("\n4 [6] 0.250\n"), std::string::npos);
  anFSMWideSymbolMap annotations;
  annotations.addMapping("six", 6, 0);
  annotations.freeze();
  const std::string v2 = Printed(machine, 4, nullptr, nullptr, nullptr, &annotations);
  // Annotation 6 is in the map and gains its symbol; 9 is not and stays a bare number, as does
  // label 2 without a label map.
  EXPECT_NE(v2.find("\n3 => 4 [6 [six]] (2) [9] / 1.500\n"), std::string::npos) << v2;

  aStandardFSM startless(noFSMArcOrder, TransducerView());
  startless.addEmptyStates(2);
  EXPECT_EQ(Printed(startless, 2), "");
  // A machine with states but no start prints 16777215, or 0x00FFFFFF, whereas the machine without
  // states below prints 0.
  EXPECT_NE(Printed(startless, 4).find("// v2 start 16777215\n"), std::string::npos);
  aStandardFSM empty(noFSMArcOrder, TransducerView());
  EXPECT_NE(Printed(empty, 3).find("// v1 start 0\n"), std::string::npos);
}

TEST(FSMPrint, SeparateLabelFilesAndTrace) {
  aScratchFolder folder;
  aKeepingHandler handler;
  const std::string in = folder.write("in.sym", "a 1\n");
  const std::string out = folder.write("out.sym", "b 1\n");
  anFSMSymbolMap inputs(in.c_str(), handler);
  anFSMSymbolMap outputs(out.c_str(), handler);
  aStandardFSM machine(noFSMArcOrder, TransducerView(), nullptr, nullptr, false, "trace-me");
  Build(machine, 2, {{0, 1, 1, 1}}, {{1, 0.0F}});
  const std::string text = Printed(machine, 3, &inputs, &outputs);
  // Two maps from different files give two header lines in place of the single labelfile line.
  // Label 1 prints as a on the input side and b on the output side.
  EXPECT_NE(text.find("// v1 inputlabelfile " + in + "\n// v1 outputlabelfile " + out + "\n0 1 a b\n"),
            std::string::npos);
  std::ostringstream sink;
  const std::string trace = CapturedErrorOutput(
      [&] { FSMPrint(handler, machine, sink, 4, nullptr, nullptr, nullptr, nullptr, true); });
  // The 7 lines are five header lines, as no label files are named, one arc and one final state.
  EXPECT_EQ(trace, "[FSMPrint] Ended printing FSM trace-me; lines written = 7; result = successStatus.\n");
}

TEST(FSMPrint, FormTwoStartsAtTheStartState) {
  aStandardFSM machine(noFSMArcOrder, TransducerView());
  Build(machine, 5, {}, {{0, 0.0F}, {1, 0.0F}, {2, 0.0F}, {3, 0.0F}, {4, 0.0F}});
  machine.assignStartState(3);
  // Only the start state is moved to the front; the rest keep their numeric order.
  EXPECT_EQ(Printed(machine, 2), "3\n0\n1\n2\n4\n");
}
