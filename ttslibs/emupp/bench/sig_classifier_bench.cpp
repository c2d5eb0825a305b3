// Classifying a six-line, two-column signature with the toy rule machines:
// every rule test composes a fresh text acceptor; the machines are loaded
// once.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../tests/sig_toys.h"
#include "cppbase/message_list.h"
#include "emupp/signature.h"
#include "tokenize/tokenize_data_block.h"

namespace {

// Times only the classifier's run over a fixed signature and sender address. The toy rules are
// first written to a folder named by process id, then the matcher, the language model and the
// classifier are set up from it, all before the loop. The same classifier and result vector serve
// each iteration, and the folder goes at the end.
void BM_ClassifySignature(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("emupp_sig_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  sigtoys::WriteRules(folder);
  {
    // This inner scope destroys the matcher, the model reference and the classifier before the
    // folder they were loaded from is removed.
    aString base(folder.string().c_str());
    aLanguage language = AmericanEnglish;
    uint32_t thread = 0;
    bool cache = true, never = false;
    aMessageList messages;
    aTokenizeDataBlock work;
    aSigBlockMatcher matcher(&base, &language, &thread, &cache, &never, &never, &messages, &work);
    aSharedFSMReference model;
    anFSMFileDescriptor descriptor;
    descriptor.fileName = aString((folder / RuleFileName(language, "language")).string().c_str());
    descriptor.cache = 1;
    model.load(descriptor);
    // A load that leaves no object gives a null machine here instead of a null dereference.
    FSM* languageModel = model.object() != nullptr ? model.object()->fsm : nullptr;
    aSigBlockClassifier classifier(&languageModel, &matcher, false, &messages, &work);
    classifier.load(base, language);
    // Blanks pad the left column so that the right one starts at the same offset in each row.
    const std::vector<std::string> lines = {
        "John Doe                      Tel 555 1234\n",
        "Senior Engineer               Fax 555 9876\n",
        "Example Widgets Inc           jdoe@example.com\n",
        "12 Main Street                www.example.com\n",
        "Springfield                   Tel: 555-4321\n",
        "USA                           Dr John Doe\n",
    };
    std::vector<aFunctionBlockEntry> block;
    for (auto _ : state) {
      benchmark::DoNotOptimize(classifier.run(lines, "jdoe@example.com", block));
      benchmark::DoNotOptimize(block.size());
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ClassifySignature)->Unit(benchmark::kMillisecond);

}  // namespace
