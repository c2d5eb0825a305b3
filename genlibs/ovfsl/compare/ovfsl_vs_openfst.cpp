// The class library's operations beside OpenFst's on the same machines:
// random machines of 1k to 400k states composed with a small one, the
// 106,000-word lexicon whose word ends loop back over empty arcs composed
// with a letter identity (L∘G), and the look-up of a 200-letter input in the
// lexicon (composition, then the best path). See peer_harness.h for the modes;
// OVFSL_COMPARE_SEED=N and OVFSL_COMPARE_LAYERS=K take other random machines.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "../../fsm/compare/peer_harness.h"
#include "../bench/lexicon_machine.h"
#include "../tests/reproducer_machines.h"
#include "cppbase/message_handler.h"
#include "ovfsl/best_path.h"
#include "ovfsl/compose.h"
#include "ovfsl/symbol_map.h"

namespace {

class aQuietHandler : public aMessageHandler {
public:
  aMessageSeverity maximumSeverity() const override { return informationSeverity; }
  void handleMessage(const aMessage &) override {}
};

// Shared by Compose and the symbol loading; at namespace scope it outlives the comparisons that
// use it.
aQuietHandler handler;

using aMachine = std::unique_ptr<aStandardFSM>;

// Operands and best paths are made in input label order; Compose makes its results with
// noFSMArcOrder instead.
aMachine NewMachine() { return std::make_unique<aStandardFSM>(inputLabelFSMArcOrder, DefaultFSMArcView()); }

// Builds one of our machines from an arc walker of peer_harness.h.
template <typename Walk> aMachine BuildOurs(std::uint32_t States, Walk W) {
  // The walker reports arcs one by one, while assignState takes a state with all its arcs. So the
  // arcs are first gathered by source state and then assigned in one pass.
  aMachine m = NewMachine();
  // Each entry is target, input label, output label and cost. A float holds whole numbers exactly
  // up to 16,777,216, well above the 400,000 states of the largest random machine; a larger state
  // number could be rounded to a wrong target.
  std::vector<std::vector<std::array<float, 4>>> arcs(States);
  // A state that the walker does not report as final keeps this cost, which marks it as not final.
  std::vector<float> finals(States, FSMWorstCost);
  W([&arcs](int32_t from, int32_t to, int32_t in, int32_t out, float cost) {
      arcs[std::size_t(from)].push_back({float(to), float(in), float(out), cost});
    },
    [&finals](int32_t state, float cost) { finals[std::size_t(state)] = cost; });
  // With all states added first, arcs may point ahead to states that are assigned later.
  m->addEmptyStates(States);
  anArcsWorkSpace space(m->arcView(), 0);
  for (std::uint32_t s = 0; s < States; ++s) {
    // Without the reset, this state would also get the arcs of those before it.
    space.count = 0;
    for (const auto &a : arcs[s]) {
      const std::uint32_t k = space.newArc();
      space.setArc(k, FSMNoAnnotation, anFSMState(a[0]), anFSMLabel(a[1]));
      // Set after setArc, which is given a single label, because input and output may differ here.
      space.outputLabels[k] = anFSMLabel(a[2]);
      space.costs[k] = a[3];
    }
    m->assignState(s, space, FSMNoAnnotation, finals[s]);
  }
  m->assignStartState(0);
  return m;
}

// Copies a machine state by state with the same numbers, labels and costs, so that both libraries
// work on equal operands.
void ToPeer(anFSM &M, aPeerFst &Peer) {
  const std::uint32_t n = M.numberOfStates();
  BuildPeer(Peer, static_cast<int32_t>(n), [&M, n](auto Arc, auto Final) {
    anFSMArcsAccess arcs;
    for (std::uint32_t s = 0; s < n; ++s) {
      // No order is asked for, since Compare sorts the OpenFst operands itself.
      M.accessArcs(s, arcs, noFSMArcOrder);
      for (std::uint32_t i = 0; i < arcs.count; ++i)
        Arc(int32_t(s), int32_t(arcs.nextState(i)), int32_t(arcs.inputLabel(i)), int32_t(arcs.outputLabel(i)),
            arcs.cost(i));
      if (M.isFinalState(s)) Final(int32_t(s), M.stateCost(s));
    }
  });
  // The walker passes on only arcs and final states, so the start state is set separately, once
  // the states exist.
  Peer.SetStart(static_cast<int32_t>(M.startState()));
}

std::string OurSummary(aStandardFSM *M) {
  if (M == nullptr) return "nothing";
  std::uint32_t states = 0, arcs = 0, largest = 0;
  M->characterize(states, arcs, largest);
  return std::to_string(states) + " states " + std::to_string(arcs) + " arcs";
}

// Our path is converted and then measured by PeerPathCost, so the costs of both sides come from
// the same code. Unlike OurSummary, this needs a machine that is not null.
std::string OurPathCost(aStandardFSM *M) {
  aPeerFst peer;
  ToPeer(*M, peer);
  return PeerPathCost(peer);
}

// What differs from one machine comparison to the next; Compare supplies the rest. Our operation
// returns a new machine, while theirs fills the one it is given.
struct aSides {
  std::function<void(aMachine &, aMachine &)> make;  // the two operands
  std::function<aMachine(anFSM &, anFSM &)> ours;
  std::function<void(const aPeerFst &, const aPeerFst &, aPeerFst &)> theirs;
  // Best paths of equal cost may differ in states and arcs, so for them the cost is compared and
  // not the counts.
  bool pathCost = false;
};

// Turns the two operations into five steps a side: build the operands, run the operation, describe
// the result, drop the result, drop the operands. The steps share their state through pointers
// captured by value, so it lives as long as the returned functions do. The operands must be built
// before the operation runs, as it dereferences them.
aPeerComparison Compare(const std::string &Name, aSides Sides) {
  struct aState {
    aMachine first, second, made;
    aPeerFst peerFirst, peerSecond, peerMade;
  };
  auto st = std::make_shared<aState>();
  auto sides = std::make_shared<aSides>(std::move(Sides));
  aPeerComparison c;
  c.name = Name;
  c.ours = {[st, sides] { sides->make(st->first, st->second); },
            [st, sides] { st->made = sides->ours(*st->first, *st->second); },
            [st, sides] { return sides->pathCost ? OurPathCost(st->made.get()) : OurSummary(st->made.get()); },
            [st] { st->made.reset(); },
            [st] {
              st->first.reset();
              st->second.reset();
            }};
  c.theirs = {[st, sides] {
                // The same make function feeds both sides. Our two machines are freed when this
                // step ends, so they take no memory while OpenFst works.
                aMachine first, second;
                sides->make(first, second);
                ToPeer(*first, st->peerFirst);
                ToPeer(*second, st->peerSecond);
                // OpenFst composes by matching the left output labels with the right input labels
                // and needs a sorted side for it. Sorting belongs to the preparation here, not to
                // the operation.
                fst::ArcSort(&st->peerFirst, fst::OLabelCompare<fst::StdArc>());
                fst::ArcSort(&st->peerSecond, fst::ILabelCompare<fst::StdArc>());
              },
              [st, sides] { sides->theirs(st->peerFirst, st->peerSecond, st->peerMade); },
              [st, sides] { return sides->pathCost ? PeerPathCost(st->peerMade) : PeerSummary(st->peerMade); },
              [st] { st->peerMade = aPeerFst(); },
              [st] {
                st->peerFirst = aPeerFst();
                st->peerSecond = aPeerFst();
              }};
  return c;
}

aMachine Compose(anFSM &Left, anFSM &Right) {
  // No arc order is needed, as the result is only counted or searched for its best path.
  aMachine result = std::make_unique<aStandardFSM>(noFSMArcOrder, DefaultFSMArcView());
  FSMCompose(handler, *result, Left, Right, noComposeAnnotation);
  return result;
}

// By default OpenFst also trims states that lie on no complete path, so this is part of its
// operation.
void PeerCompose(const aPeerFst &A, const aPeerFst &B, aPeerFst &Made) { fst::Compose(A, B, &Made); }

// A number from the environment, or Default when it is not set.
std::uint32_t Setting(const char *Name, std::uint32_t Default) {
  const char *text = std::getenv(Name);
  // An empty value counts as not set. Text that does not start with a number gives 0, so callers
  // that need at least 1 raise the result themselves.
  return text != nullptr && *text != '\0' ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : Default;
}

// The words of the lexicon: 106,000 made-up ones, or OVFSL_COMPARE_WORDS.
const aLexiconTree &LexiconTree() {
  // At least one word is needed, because LookupInput takes its index modulo the number of words.
  static const aLexiconTree tree = GenerateLexiconTree(std::max<std::uint32_t>(1, Setting("OVFSL_COMPARE_WORDS", 106000)));
  return tree;
}

// The lexicon, word ends looping back to the start over Loop.
aMachine Lexicon(anFSMLabel Loop) {
  const aLexiconTree &tree = LexiconTree();
  aMachine m = NewMachine();
  // Loop decides what joins two words: with FSMEpsilon the next word follows directly, with
  // wordBoundary label 27 must stand between them.
  BuildLexiconMachine(tree, *m, true, Loop);
  return m;
}

// 200 letters: words of the lexicon joined by the word boundary.
aMachine LookupInput() {
  const aLexiconTree &tree = LexiconTree();
  std::vector<anFSMLabel> labels;
  // Ends after a whole word, so the input stops at a word end of the lexicon, which is final. The
  // length is therefore 200 to 210 labels.
  for (std::size_t w = 0; labels.size() < 200; ++w) {
    if (!labels.empty()) labels.push_back(wordBoundary);
    for (anFSMLabel l : tree.words[w * 37 % tree.words.size()]) labels.push_back(l);
  }
  const auto n = static_cast<std::uint32_t>(labels.size()) + 1;
  return BuildOurs(n, [&labels, n](auto Arc, auto Final) {
    // State i reads label i and leads to i + 1, so k labels take k + 1 states.
    for (std::uint32_t i = 0; i + 1 < n; ++i) Arc(int32_t(i), int32_t(i + 1), labels[i], labels[i], 0.0F);
    Final(int32_t(n - 1), 0.0F);
  });
}

// The symbol file of the lexicon's first 60,000 distinct words (values 1 to
// 60,000 after "Eps 0"), written once per process and removed at its end;
// the words in Symbols.
const std::string &WordSymbolFile(std::vector<std::string> &Symbols) {
  struct aFile {
    std::string path;
    std::vector<std::string> words;
    // Runs when the static object below is destroyed at normal process exit.
    ~aFile() { std::remove(path.c_str()); }
  };
  static aFile file;
  if (file.path.empty()) {
    // A tree of its own, because OVFSL_COMPARE_WORDS can shrink the shared one below 60,000
    // distinct words.
    const aLexiconTree tree = GenerateLexiconTree(106000);  // freed before the measuring
    std::set<std::string> seen;
    for (const auto &letters : tree.words) {
      std::string word;
      // Label 1 becomes 'a' and label 26 becomes 'z'.
      for (anFSMLabel l : letters) word += static_cast<char>('a' + l - 1);
      // The generator can make a word twice; only the first is kept, so that each symbol has one
      // value.
      if (seen.insert(word).second) file.words.push_back(word);
      // The last value is then 60,000, which fits the 16-bit values that the look-up passes.
      if (file.words.size() == 60000) break;
    }
    file.path =
        (std::filesystem::temp_directory_path() / ("ovfsl-compare-" + std::to_string(getpid()) + ".syms")).string();
    std::ofstream out(file.path, std::ios::binary);
    out << "Eps 0\n";
    // Value 0 is taken by Eps, so the word at index i gets i + 1; the look-ups count on this.
    for (std::size_t i = 0; i < file.words.size(); ++i) out << file.words[i] << ' ' << i + 1 << '\n';
  }
  Symbols = file.words;
  return file.path;
}

// Loading the word symbol file, then every word looked up by its symbol and
// by its value.
aPeerComparison SymbolComparison() {
  struct aState {
    std::vector<std::string> symbols;
    std::string path;
    std::unique_ptr<anFSMSymbolMap> ours;
    std::unique_ptr<fst::SymbolTable> theirs;
    // Right answers, two look-ups a word: 120,000 when all 60,000 words are found both ways.
    std::size_t found = 0;
  };
  auto st = std::make_shared<aState>();
  const auto prepare = [st] {
    // Both sides use this step; the first to run fetches the path and words, and the other finds
    // them there.
    if (st->path.empty()) st->path = WordSymbolFile(st->symbols);
  };
  const auto summary = [st] { return std::to_string(st->found) + " found"; };
  aPeerComparison c;
  c.name = "symbols load and look-ups";
  c.ours = {prepare,
            [st] {
              st->ours = std::make_unique<anFSMSymbolMap>(st->path.c_str(), handler);
              std::size_t found = 0;
              for (std::size_t i = 0; i < st->symbols.size(); ++i) {
                // Each comparison adds 0 or 1. By symbol the exact value is checked, by value only
                // that there is a symbol.
                found += st->ours->symbolValue(st->symbols[i].c_str()) == i + 1;
                found += st->ours->symbol(static_cast<std::uint16_t>(i + 1)) != nullptr;
              }
              st->found = found;
            },
            summary, [st] { st->ours.reset(); }, [] {}};
  c.theirs = {prepare,
              [st] {
                st->theirs.reset(fst::SymbolTable::ReadText(st->path));
                std::size_t found = 0;
                for (std::size_t i = 0; i < st->symbols.size(); ++i) {
                  found += st->theirs->Find(st->symbols[i]) == static_cast<int64_t>(i + 1);
                  // OpenFst answers an unknown value with an empty string, so this tests for text
                  // where our side tests for a pointer.
                  found += !st->theirs->Find(static_cast<int64_t>(i + 1)).empty();
                }
                st->found = found;
              },
              summary, [st] { st->theirs.reset(); }, [] {}};
  // The last step of both sides is empty, because the file and the words stay for the other side.
  return c;
}

// Only describes the comparisons; the machines and the symbol file are made when a preparation
// step runs.
std::vector<aPeerComparison> Comparisons() {
  std::vector<aPeerComparison> all;
  // Other random machines: OVFSL_COMPARE_SEED, and OVFSL_COMPARE_LAYERS sets
  // of three arcs a state (each from its own seed) for denser ones.
  const std::uint32_t seed = Setting("OVFSL_COMPARE_SEED", 1);
  const std::uint32_t layers = std::max<std::uint32_t>(1, Setting("OVFSL_COMPARE_LAYERS", 1));
  for (std::uint32_t n : {1000u, 10000u, 100000u, 400000u})
    for (bool empty : {false, true})
      all.push_back(Compare(std::string(empty ? "compose random eps " : "compose random ") + std::to_string(n),
                            {[n, empty, seed, layers](aMachine &a, aMachine &b) {
                               a = BuildOurs(n, [n, empty, seed, layers](auto Arc, auto Final) {
                                 // The layers add arcs to the same states from seeds 1000 apart:
                                 // seed 1 with three layers uses 1, 1001 and 2001.
                                 for (std::uint32_t k = 0; k < layers; ++k)
                                   ForEachRandomArc(int32_t(n), seed + 1000 * k, empty, Arc, Final);
                               });
                               b = BuildOurs(5, [](auto Arc, auto Final) { ForEachSmallArc(Arc, Final); });
                             },
                             Compose, PeerCompose}));
  all.push_back(Compare("compose lexicon", {[](aMachine &a, aMachine &b) {
                                              // The identity knows only the 26 letters, so word
                                              // ends loop over the empty label; an arc with
                                              // boundary label 27 would find no match.
                                              a = Lexicon(FSMEpsilon);
                                              b = NewMachine();
                                              BuildIdentity(*b, 1, 26);
                                            },
                                            Compose, PeerCompose}));
  all.push_back(Compare("lookup lexicon",
                        {[](aMachine &a, aMachine &b) {
                           a = LookupInput();
                           // The input has a boundary between its words, so here the lexicon must
                           // loop over that same label.
                           b = Lexicon(wordBoundary);
                           b->makeImmutable();
                         },
                         [](anFSM &input, anFSM &lexicon) {
                           // Composition and best path count as one operation on both sides; the
                           // composed machine is freed on return.
                           aMachine composed = Compose(input, lexicon);
                           aMachine best = NewMachine();
                           FSMBestPath(*best, *composed);
                           return best;
                         },
                         [](const aPeerFst &input, const aPeerFst &lexicon, aPeerFst &made) {
                           aPeerFst composed;
                           fst::Compose(input, lexicon, &composed);
                           fst::ShortestPath(composed, &made);
                         },
                         true}));
  all.push_back(SymbolComparison());
  return all;
}

} // namespace

int main(int argc, char **argv) { return PeerMain(argc, argv, Comparisons()); }
