// A 2 KB text through the lexer alone, and through the whole processing
// call with identity machines: the per-character and per-arc work.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chanpack/information_packet.h"
#include "cppbase/message_list.h"
#include "fslmlfe/fsl_front_end.h"
#include "fslmlfe/fslml_module.h"
#include "fslmlfe/latin1_lexer.h"
#include "ovfsl/standard_fsm.h"

namespace {

// A German data kit whose machines accept only the empty string, or map
// every label to itself.
std::string MakeKit(bool Identity) {
  std::string pattern = (std::filesystem::temp_directory_path() / "fslmlfe-bench-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const std::string dir = ::mkdtemp(name.data());
  auto write = [&](const std::string& file, const std::string& bytes) {
    std::ofstream(dir + "/" + file, std::ios::binary) << bytes;
  };
  std::string labels = "<eps> 0\n++ 1\n## 2\naa 3\nii 4\n,, 5\n.. 6\n!! 7\n?? 8\nNN 9\n";
  uint32_t value = 10;
  for (int c = 0x21; c < 0x7F; ++c)
    if (c != '#') labels += std::string(1, static_cast<char>(c)) + " " + std::to_string(value++) + "\n";
  write("xdeudes.v001.lab", labels);
  write("xdeudes.v001.parts", "NN\n");
  write("xdeudes.v001.abbrev", "z.B.\n");
  write("xdeudes.v001.phondef",
        "LANG \"German\"\nNONPHON # BOUNDARY\nNONPHON ' PRIMSTRESS|STRESS\nNONPHON \" SECSTRESS\n"
        "NONPHON . SYLLEND\nPHON * SILENCE, \"\", 3.00, 0.0\nPHON a VOWEL|LOW|BACK, \"\", 1.0, 0.0\n");
  aStandardFSM machine(inputLabelFSMArcOrder, DefaultFSMArcView());
  machine.addEmptyStates(1);
  if (Identity) {
    anArcsWorkSpace arcs(DefaultFSMArcView(), value);
    for (uint32_t label = 1; label < value; ++label)
      arcs.setArc(arcs.newArc(), FSMNoAnnotation, 0, static_cast<anFSMLabel>(label));
    machine.addArcs(0, arcs);
  }
  machine.assignStartState(0);
  machine.assignFinalState(0, 0.0F);
  std::ostringstream out(std::ios::binary);
  machine.write(out);
  write("ldeudes.lexicon.fsm", out.str());
  return dir;
}

struct aBenchFrontEnd {
  explicit aBenchFrontEnd(bool Identity) : dir(MakeKit(Identity)) {
    const std::string machine = dir + "/ldeudes.lexicon.fsm";
    words = {"argv0", "-german", "-dd", dir, "-n", machine, "-lex", machine, "-lang", machine, "-phonmods", machine};
    for (std::string& word : words) pointers.push_back(word.data());
    anInformationPacket* address = &information;
    block.reset(FSLMLFrontEndSetup(static_cast<int32_t>(pointers.size()), pointers.data(), &address));
    frontEnd = dynamic_cast<anFSLBasedMLFrontEnd*>(block.get());
    while (text.size() < 2048) text += "Die Katze sitzt auf der Matte, z.B. im Garten; sie schl\xE4" "ft. ";
  }
  ~aBenchFrontEnd() {
    block.reset();
    std::filesystem::remove_all(dir);
  }

  std::string dir;
  std::vector<std::string> words;
  std::vector<char*> pointers;
  aMessageList messages{true};
  anInformationPacket information{0, 0, 0, &messages};
  std::unique_ptr<aModuleParameterBlock> block;
  anFSLBasedMLFrontEnd* frontEnd = nullptr;
  std::string text;
};

void BM_ProcessTwoKilobytes(benchmark::State& state) {
  aBenchFrontEnd bench(true);
  anFSLBasedMLFrontEnd* frontEnd = bench.frontEnd;
  if (frontEnd == nullptr) {
    state.SkipWithError("set-up failed");
    return;
  }
  frontEnd->messageListField = &bench.messages;
  frontEnd->tree()->setMessageHandler(&bench.messages);
  for (auto _ : state) {
    frontEnd->takeText(0, bench.text.data(), static_cast<uint32_t>(bench.text.size()));
    frontEnd->tree()->clear(false, false);
    while (frontEnd->process()) {
    }
    bench.messages.clear();
  }
  frontEnd->tree()->setMessageHandler(nullptr);
  frontEnd->messageListField = nullptr;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bench.text.size()));
}

BENCHMARK(BM_ProcessTwoKilobytes);

void BM_LexerTwoKilobytes(benchmark::State& state) {
  const std::string dir = MakeKit(false);
  const std::string machine = dir + "/ldeudes.lexicon.fsm";
  std::vector<std::string> words = {"argv0", "-german", "-dd", dir,      "-n",      machine,
                                    "-lex",  machine,   "-lang", machine, "-phonmods", machine};
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  aMessageList messages(true);
  anInformationPacket information(0, 0, 0, &messages);
  anInformationPacket* address = &information;
  std::unique_ptr<aModuleParameterBlock> block(
      FSLMLFrontEndSetup(static_cast<int32_t>(pointers.size()), pointers.data(), &address));
  auto* frontEnd = dynamic_cast<anFSLBasedMLFrontEnd*>(block.get());
  if (frontEnd == nullptr) {
    state.SkipWithError("set-up failed");
    return;
  }
  std::string text;
  while (text.size() < 2048) text += "Die Katze sitzt auf der Matte, z.B. im Garten; sie schl\xE4" "ft. ";
  frontEnd->messageListField = &messages;
  aFSLMLFELatin1Lexer lexer(*frontEnd, *frontEnd->labelMap());
  aStandardFSM acceptor(inputLabelFSMArcOrder, DefaultFSMArcView());
  for (auto _ : state) {
    frontEnd->takeText(0, text.data(), static_cast<uint32_t>(text.size()));
    while (!frontEnd->endOfInputField) lexer.getInputText(acceptor);
    benchmark::DoNotOptimize(acceptor.numberOfStates());
  }
  frontEnd->messageListField = nullptr;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  std::filesystem::remove_all(dir);
}

BENCHMARK(BM_LexerTwoKilobytes);

}  // namespace
