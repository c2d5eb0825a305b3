// The cost of a mail whose Subject is folded many times: reading its header
// section alone, and the whole module step over loop rule machines. Run at
// 1x to 8x the folds: the time per fold must stay flat.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "chanpack/channel_text_packet.h"
#include "chanpack/information_packet.h"
#include "cppbase/message_list.h"
#include "emupp/emupp_module.h"
#include "emupp/mail_headers.h"
#include "emupp/mail_reading.h"
#include "emupp/vav_data_block.h"
#include "../tests/rule_machines.h"

namespace {

// Builds a mail whose Subject is folded a given number of times and times three depths of work on
// it: the header section, the whole mail, and the module step with rules loaded from a temporary
// folder. Each benchmark multiplies this base by its argument and reports folds as items, so
// linear work shows a steady item rate from 1 to 8.
constexpr int64_t foldsAtOne = 50000;

std::string FoldedMail(int64_t folds) {
  std::string mail = "From: a@b.c\nSubject: start";
  // Each fold adds three bytes, so 400000 folds need about 1.2 MB; the 64 spare bytes cover the
  // ending, and the loop does not reallocate.
  mail.reserve(mail.size() + 3 * static_cast<size_t>(folds) + 64);
  for (int64_t i = 0; i < folds; ++i) mail += "\n x";
  mail += "\n\nbody\n";
  return mail;
}

void BM_ReadHeaderSection(benchmark::State& state) {
  const std::string mail = FoldedMail(state.range(0) * foldsAtOne);
  for (auto _ : state) benchmark::DoNotOptimize(ReadHeaderSection(mail));
  state.SetItemsProcessed(state.iterations() * state.range(0) * foldsAtOne);
}
BENCHMARK(BM_ReadHeaderSection)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_ReadMail(benchmark::State& state) {
  const std::string mail = FoldedMail(state.range(0) * foldsAtOne);
  for (auto _ : state) benchmark::DoNotOptimize(ReadMail(mail));
  state.SetItemsProcessed(state.iterations() * state.range(0) * foldsAtOne);
}
BENCHMARK(BM_ReadMail)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// The module's whole step over loop rule machines: loading, scanning
// and rendering the message as well as its reading.
class aRuleFolder {
 public:
  // The process id keeps benchmarks running side by side out of each other's folder.
  aRuleFolder() : folder(std::filesystem::temp_directory_path() / ("emupp_bench_" + std::to_string(getpid()))) {
    std::filesystem::create_directories(folder / "rules");
    std::filesystem::create_directories(folder / "dict");
    WriteLoopRules(folder / "rules", AmericanEnglish);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // setup reads it.
    std::ofstream(folder / "params.txt") << "break \\!sf300\nsubjecttext Subject:\nspeaker one\ngender female\n";
  }
  ~aRuleFolder() { std::filesystem::remove_all(folder); }
  std::string path(const char* name) const { return (folder / name).string(); }

 private:
  std::filesystem::path folder;
};

void BM_ModuleStep(benchmark::State& state) {
  // Declared first, so the folder outlives the block that was set up from it.
  const aRuleFolder rules;
  aMessageList messages;
  anInformationPacket information{0, 0, 0, &messages};
  anInformationPacket* packet = &information;
  std::vector<std::string> words = {"emupp",  "-fsmbase", rules.path("rules"),      "-dictdir",
                                    rules.path("dict"), "-params", rules.path("params.txt"), "-minwords",
                                    "4294967295"};
  std::vector<char*> argv;
  // These point into the strings, so the words must not change from here on.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  argv.push_back(nullptr);
  // Setup stays outside the timed loop; only the module step is measured.
  std::unique_ptr<aModuleParameterBlock> block(
      EMUPPSetup(static_cast<int32_t>(words.size()), argv.data(), &packet));
  if (block == nullptr) {
    state.SkipWithError("the module did not set up");
    return;
  }
  const std::string mail = FoldedMail(state.range(0) * foldsAtOne);
  for (auto _ : state) {
    // A new list for each pass keeps messages from piling up across iterations.
    aMessageList packetMessages;
    aChannelTextPacket text(1, 2, 3, 0, mail.data(), static_cast<uint32_t>(mail.size()), byteTextEncoding,
                            &packetMessages);
    benchmark::DoNotOptimize(EMUPPModule(block.get(), &text));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * foldsAtOne);
}
BENCHMARK(BM_ModuleStep)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
