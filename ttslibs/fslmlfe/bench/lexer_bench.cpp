// A 2 KB text through the lexer alone, and through the whole processing
// call with identity machines: the per-character and per-arc work.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chanpack/information_packet.h"
#include "common/tree/tts_tree.h"
#include "cppbase/message_list.h"
#include "fslmlfe/fsl_front_end.h"
#include "fslmlfe/fslml_module.h"
#include "fslmlfe/latin1_lexer.h"
#include "ovfsl/standard_fsm.h"
#include "../fuzz/identity_kit.h"

namespace {

// Builds a throw-away German kit, sets the front end up from it and measures two paths over the
// same text: the full call, from buffered text through the machines to the tree, and the lexer
// alone. Both benchmarks make their own instance, go through Ready for the front end, refill the
// buffer in each iteration and clear the messages afterwards. Member order matters: the words need
// the folder name, the pointers point into the words, and the packet refers to the message list
// declared before it. The destructor drops the block before it removes the folder.
struct aBenchFrontEnd {
  explicit aBenchFrontEnd(bool Identity) : dir(MakeGermanKit(Identity)), words(GermanKitArguments(dir)) {
    for (std::string& word : words) pointers.push_back(word.data());
    anInformationPacket* address = &information;
    block.reset(FSLMLFrontEndSetup(static_cast<int32_t>(pointers.size()), pointers.data(), &address));
    // A failed set-up leaves a null block, and the cast then gives null too, which Ready turns
    // into a skipped benchmark.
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
  // Whole copies of one 60-byte sentence, added until 2048 is reached: 35 copies, 2100 bytes. The
  // literal is split after \xE4 because the f would otherwise count as another hex digit.
  std::string text;
};

// The front end reporting into the bench's list; null when set-up failed.
anFSLBasedMLFrontEnd* Ready(aBenchFrontEnd& bench, benchmark::State& state) {
  if (bench.frontEnd == nullptr) {
    state.SkipWithError("set-up failed");
    return nullptr;
  }
  bench.frontEnd->messageListField = &bench.messages;
  return bench.frontEnd;
}

void BM_ProcessTwoKilobytes(benchmark::State& state) {
  aBenchFrontEnd bench(true);
  anFSLBasedMLFrontEnd* frontEnd = Ready(bench, state);
  if (frontEnd == nullptr) return;
  frontEnd->tree()->setMessageHandler(&bench.messages);
  for (auto _ : state) {
    // Processing consumes the buffer, so the text goes in again at position 0 for each iteration.
    frontEnd->takeText(0, bench.text.data(), static_cast<uint32_t>(bench.text.size()));
    frontEnd->tree()->clear(false, false);
    while (frontEnd->process()) {
    }
    bench.messages.clear();
  }
  frontEnd->tree()->setMessageHandler(nullptr);
  frontEnd->messageListField = nullptr;
  // Uses the real text size of 2100 bytes, not the nominal 2048, so the rates of both benchmarks
  // compare directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bench.text.size()));
}

BENCHMARK(BM_ProcessTwoKilobytes);

void BM_LexerTwoKilobytes(benchmark::State& state) {
  // The loop below calls only the lexer, so the machines need not map anything.
  aBenchFrontEnd bench(false);
  anFSLBasedMLFrontEnd* frontEnd = Ready(bench, state);
  if (frontEnd == nullptr) return;
  aFSLMLFELatin1Lexer lexer(*frontEnd, *frontEnd->labelMap());
  aStandardFSM acceptor(inputLabelFSMArcOrder, DefaultFSMArcView());
  for (auto _ : state) {
    frontEnd->takeText(0, bench.text.data(), static_cast<uint32_t>(bench.text.size()));
    while (!frontEnd->endOfInputField) lexer.getInputText(acceptor);
    benchmark::DoNotOptimize(acceptor.numberOfStates());
    bench.messages.clear();
  }
  frontEnd->messageListField = nullptr;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bench.text.size()));
}

BENCHMARK(BM_LexerTwoKilobytes);

}  // namespace
