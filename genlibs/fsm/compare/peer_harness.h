// Measuring our finite-state operations against OpenFst's in one process:
// the CPU time of alternating runs on the same machines, and the peak
// resident memory of one side's operation in a process of its own.
//
//   PROGRAM time [PASSES] [PART-OF-NAME]  rows: ours ms, OpenFst ms, ratio, the
//                                         page faults of one run of each
//   PROGRAM memory NAME ours|openfst      peak kB while the operation ran, its
//                                         growth over the inputs, and its ms
//   PROGRAM list                          the operations' names
#pragma once

#include <fst/fstlib.h>
#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using aPeerFst = fst::StdVectorFst;

// One side of a comparison: builds its inputs, runs the operation (timed),
// says what it made (states and arcs, or a path cost) and frees it (untimed).
struct aPeerSide {
  std::function<void()> prepare;
  std::function<void()> run;
  std::function<std::string()> summary;
  std::function<void()> clear;
  std::function<void()> dispose;  // frees the inputs
};

struct aPeerComparison {
  std::string name;
  aPeerSide ours;
  aPeerSide theirs;
};

// A whole number from the environment, or Default when unset.
inline int EnvironmentNumber(const char* Name, int Default) {
  const char* text = std::getenv(Name);
  return text != nullptr && *text != 0 ? std::atoi(text) : Default;
}

// Arcs of a random machine of N states: three per state, each to one of the
// next four states (the last state loops to the start), labels 1 to 26 (0,
// the empty label, on about one side in eight when Empty), costs on a
// 1/1024 grid; every seventh state final. Calls Arc(from, to, in, out, cost)
// and Final(state, cost). PEER_SEED, PEER_ARCS, PEER_REACH and PEER_FINALS
// in the environment change the seed, the arcs per state, how far they
// reach and how many states apart finals are, for checks on other machines
// than the table's.
template <typename ArcFn, typename FinalFn>
void ForEachRandomArc(int32_t N, uint32_t Seed, bool Empty, ArcFn Arc, FinalFn Final) {
  uint32_t seed = (Seed + static_cast<uint32_t>(EnvironmentNumber("PEER_SEED", 0))) * 2654435761u + 1;
  const int arcs = std::max(1, EnvironmentNumber("PEER_ARCS", 3));
  const auto reach = static_cast<uint32_t>(std::max(1, EnvironmentNumber("PEER_REACH", 4)));
  const int32_t finals = std::max(1, EnvironmentNumber("PEER_FINALS", 7));
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed;
  };
  for (int32_t s = 0; s < N; ++s) {
    for (int k = 0; k < arcs; ++k) {
      const uint32_t r = next();
      const int32_t to = s + 1 < N ? std::min(N - 1, s + 1 + static_cast<int32_t>(r % reach)) : 0;
      int32_t in = static_cast<int32_t>(1 + (r >> 4) % 26);
      int32_t out = static_cast<int32_t>(1 + (r >> 9) % 26);
      if (Empty && (r >> 14) % 16 == 0) in = 0;
      if (Empty && (r >> 18) % 16 == 0) out = 0;
      Arc(s, to, in, out, static_cast<float>((r >> 22) % 1024) / 1024.0f);
    }
    if (s % finals == finals - 1 || s + 1 == N) Final(s, static_cast<float>(s % 5) / 1024.0f);
  }
}

// The small right operand of the random compositions: 5 states, one arc per
// input label 1 to 26 at each, to a random state with a random output label;
// every state final.
template <typename ArcFn, typename FinalFn>
void ForEachSmallArc(ArcFn Arc, FinalFn Final) {
  uint32_t seed = 88172645u;
  for (int32_t s = 0; s < 5; ++s) {
    for (int32_t label = 1; label <= 26; ++label) {
      seed = seed * 1664525u + 1013904223u;
      Arc(s, static_cast<int32_t>((seed >> 8) % 5), label, static_cast<int32_t>(1 + (seed >> 16) % 26),
          static_cast<float>((seed >> 22) % 1024) / 1024.0f);
    }
    Final(s, 0.0f);
  }
}

// Builds an OpenFst machine from the arc walkers above (state 0 the start).
template <typename Walk>
void BuildPeer(aPeerFst& Fst, int32_t States, Walk W) {
  Fst.DeleteStates();
  Fst.ReserveStates(States);
  for (int32_t s = 0; s < States; ++s) Fst.AddState();
  Fst.SetStart(0);
  W([&Fst](int32_t from, int32_t to, int32_t in, int32_t out, float cost) {
      Fst.AddArc(from, fst::StdArc(in, out, cost, to));
    },
    [&Fst](int32_t state, float cost) { Fst.SetFinal(state, cost); });
}

inline std::string PeerSummary(const aPeerFst& Fst) {
  size_t arcs = 0;
  for (fst::StateIterator<aPeerFst> s(Fst); !s.Done(); s.Next()) arcs += Fst.NumArcs(s.Value());
  return std::to_string(Fst.NumStates()) + " states " + std::to_string(arcs) + " arcs";
}

// The cost of OpenFst's cheapest path through Fst.
inline std::string PeerPathCost(const aPeerFst& Fst) {
  std::vector<fst::TropicalWeight> distance;
  fst::ShortestDistance(Fst, &distance, true);
  const auto start = static_cast<size_t>(Fst.Start());
  const float cost = Fst.Start() == fst::kNoStateId || start >= distance.size() ? INFINITY : distance[start].Value();
  char text[64];
  std::snprintf(text, sizeof text, "path cost %.4f", static_cast<double>(cost));
  return text;
}

// Page faults the thread has taken so far (minor ones: fresh pages).
inline long ThreadFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The peak resident set starts again from the current one.
inline void ResetPeakMemory() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// A field of /proc/self/status in kB ("VmHWM:", the peak, or "VmRSS:").
inline long StatusKilobytes(const char* Field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t length = std::strlen(Field);
  while (std::getline(status, line))
    if (line.compare(0, length, Field) == 0) return std::stol(line.substr(length));
  return -1;
}

inline double Median(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  return Values.empty() ? 0.0 : Values[Values.size() / 2];
}

// Seconds of one run, taken over Repeats runs (the results between them
// freed untimed) so that an operation of a fraction of a millisecond is
// still measured over a few milliseconds; Faults gets the page faults of
// one run.
inline double TimedRun(const aPeerSide& Side, int Repeats, double& Faults) {
  double seconds = 0;
  long faults = 0;
  for (int r = 0; r < Repeats; ++r) {
    if (r > 0) Side.clear();
    const long faultsBefore = ThreadFaults();
    const double start = ThreadSeconds();
    Side.run();
    seconds += ThreadSeconds() - start;
    faults += ThreadFaults() - faultsBefore;
  }
  Faults = static_cast<double>(faults) / Repeats;
  return seconds / Repeats;
}

inline int PeerMain(int argc, char** argv, const std::vector<aPeerComparison>& Comparisons) {
  const std::string mode = argc > 1 ? argv[1] : "time";
  if (mode == "list") {
    for (const auto& c : Comparisons) std::printf("%s\n", c.name.c_str());
    return 0;
  }
  if (mode == "memory" && argc == 4) {
    for (const auto& c : Comparisons) {
      if (c.name != argv[2]) continue;
      const aPeerSide& side = std::strcmp(argv[3], "ours") == 0 ? c.ours : c.theirs;
      side.prepare();
      // What building the inputs freed goes back to the system first, so the
      // operation's peak is its inputs and its own memory, not what it reused.
      malloc_trim(0);
      ResetPeakMemory();
      const long before = StatusKilobytes("VmRSS:");
      const double start = ThreadSeconds();
      side.run();
      const double seconds = ThreadSeconds() - start;
      const long peak = StatusKilobytes("VmHWM:");
      std::printf("%ld %ld %.2f\n", peak, peak - before, seconds * 1000);
      return 0;
    }
    std::fprintf(stderr, "no operation %s\n", argv[2]);
    return 2;
  }
  if (mode != "time") {
    std::fprintf(stderr, "usage: %s time [PASSES] [PART-OF-NAME] | memory NAME ours|openfst | list\n", argv[0]);
    return 2;
  }
  const int passes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const std::string part = argc > 3 ? argv[3] : "";
  std::printf("%-28s\t%10s %10s %6s %8s %8s  %s | %s\n", "operation", "ours ms", "OpenFst ms", "ratio", "faults",
              "OpenFst", "ours made", "OpenFst made");
  for (const auto& c : Comparisons) {
    if (c.name.find(part) == std::string::npos) continue;
    c.ours.prepare();
    c.theirs.prepare();
    double faults = 0;
    const double once = TimedRun(c.ours, 1, faults);
    c.ours.clear();
    const int repeats = once >= 0.02 ? 1 : once <= 0.00002 ? 1000 : static_cast<int>(0.02 / once);
    std::vector<double> ours, theirs, ourFaults, theirFaults;
    std::string ourSummary, theirSummary;
    for (int p = 0; p < passes; ++p) {
      // Alternating which side goes first evens out a machine whose load drifts.
      const bool oursFirst = p % 2 == 0;
      for (int k = 0; k < 2; ++k) {
        const bool isOurs = (k == 0) == oursFirst;
        const aPeerSide& side = isOurs ? c.ours : c.theirs;
        (isOurs ? ours : theirs).push_back(TimedRun(side, repeats, faults));
        (isOurs ? ourFaults : theirFaults).push_back(faults);
        if (p + 1 == passes) (isOurs ? ourSummary : theirSummary) = side.summary();
        side.clear();
      }
    }
    const double o = Median(ours) * 1000, t = Median(theirs) * 1000;
    std::printf("%-28s\t%10.2f %10.2f %6.2f %8.0f %8.0f  %s | %s\n", c.name.c_str(), o, t, t > 0 ? o / t : 0.0,
                Median(ourFaults), Median(theirFaults), ourSummary.c_str(), theirSummary.c_str());
    c.ours.dispose();
    c.theirs.dispose();
    std::fflush(stdout);
  }
  return 0;
}
