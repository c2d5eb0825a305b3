// The intonation walk over a 10-second major phrase of 20 accent groups.
#include <benchmark/benchmark.h>

#include "../tests/intonation_tree.h"
#include "../tests/model_fixture.h"
#include "chanpack/information_packet.h"
#include "qinton/intonation_module.h"

// Times the intonation walk alone: the model is loaded through the module's own setup and the tree
// is built before the timed loop, which then walks the same tree on each pass. The two-argument
// overload does the work, and the number of targets left by the last pass is reported as a
// counter.
static void IntonateMajorPhrases(benchmark::State &state) {
  aModelFolder folder;
  folder.write();
  std::vector<std::string> words = {"argv0", "-directory", folder.folder(), "-parameters", folder.path("nnparams")};
  std::vector<char *> arguments;
  for (std::string &word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  arguments.push_back(nullptr);
  anInformationPacket *information = nullptr;
  std::unique_ptr<aModuleParameterBlock> block(IntonationSetup(5, arguments.data(), &information));
  std::unique_ptr<anInformationPacket> owned(information);
  auto *intonation = dynamic_cast<anIntonationDataBlock *>(block.get());
  if (intonation == nullptr) {
    state.SkipWithError("the model did not load");
    return;
  }
  // Four minor phrases of five accented words: 20 groups over 10 seconds.
  anIntonationTreeBuilder tree(1000, 100);
  for (int minor = 0; minor < 4; ++minor)
    tree.minorPhrase({Accented("tana"), Plain("dat"), Accented("nadi"), Accented("tan"), Accented("dana"),
                      Plain("tin"), Accented("nat")},
                     false, 100);
  aMajorPhrase &phrase = *tree.firstMajor();
  for (auto _ : state) {
    // The walk appends its targets, so without this the buffer would grow with each pass and the
    // counter would no longer give the targets of one walk.
    phrase.f0BufferField.clear();
    IntonateMajorPhrases(*intonation, *tree.tree);
    benchmark::DoNotOptimize(phrase.f0BufferField.data());
  }
  state.counters["targets"] = static_cast<double>(phrase.f0BufferField.size());
}
BENCHMARK(IntonateMajorPhrases);
