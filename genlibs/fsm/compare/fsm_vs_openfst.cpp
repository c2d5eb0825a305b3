// The procedural library's operations beside OpenFst's on the same machines:
// random machines of 1k to 400k states, chains of 100k to 800k states (the
// growth of composition) and the dictionary lexicon composed with a phone
// identity (L∘G). See peer_harness.h for the modes.
#include <cmath>
#include <cstdlib>
#include <memory>

#include "../bench/dictionary_words.h"
#include "../tests/reproducer_machines.h"
#include "fsm/fsmalgorithms.h"
#include "fsm/fsmprops.h"
#include "fsm/fsmstates.h"
#include "peer_harness.h"

namespace {

// Times and sizes the same operations in two libraries by pairing two sets of closures per table
// row. Add wraps an input maker and two operations into an aPeerComparison, and PeerMain later
// calls prepare, run, summary, clear and dispose on each side. Registering a row builds no
// machine; inputs appear only in prepare. Calls into our library share this one status, whose
// message main releases at the end.
FSMStatus status{nullptr, 0, 0};

// Builds one of our machines from an arc walker of peer_harness.h.
template <typename Walk>
FSM* BuildOurs(int32_t States, bool Acceptor, Walk W) {
  // States are added before the walk because arcs and final costs refer to states by number. The
  // walker passes the target second, while FSMArc holds it last.
  FSM* fsm = FSMNew(Acceptor ? FSMAccep : FSMTrans, &FSMBasicClass, &status);
  fsm->cls->addstates(fsm, States, &status);
  W([fsm](int32_t from, int32_t to, int32_t in, int32_t out, float cost) {
      const FSMArc arc{in, out, cost, to};
      fsm->cls->addarcs(fsm, from, &arc, 1, &status);
    },
    [fsm](int32_t state, float cost) { fsm->cls->setfinal(fsm, state, cost, &status); });
  fsm->cls->setstart(fsm, 0, &status);
  return fsm;
}

// Copies one of our machines into OpenFst's form (state numbers kept).
void ToPeer(FSM* Fsm, aPeerFst& Peer) {
  const int32_t n = Fsm->cls->numstates(Fsm, &status);
  // Reads through each borrowed arc pointer before asking for the next state's arcs.
  BuildPeer(Peer, n, [Fsm, n](auto Arc, auto Final) {
    for (int32_t s = 0; s < n; ++s) {
      const FSMArc* arcs = nullptr;
      const int32_t count = Fsm->cls->arcs(Fsm, s, &arcs, &status);
      for (int32_t i = 0; i < count; ++i) Arc(s, arcs[i].nextstate, arcs[i].ilabel, arcs[i].olabel, arcs[i].cost);
      const double cost = Fsm->cls->final(Fsm, s, &status);
      // A non-finite cost marks a state that is not final; leaving it out keeps OpenFst's default,
      // which is also non-final.
      if (std::isfinite(cost)) Final(s, static_cast<float>(cost));
    }
  });
  // BuildPeer has already set state 0 as start, so the machine's real start must be written after
  // it.
  Peer.SetStart(Fsm->cls->start(Fsm, &status));
}

std::string OurSummary(FSM* Fsm) {
  if (Fsm == nullptr) return "nothing";
  return std::to_string(Fsm->cls->numstates(Fsm, &status)) + " states " + std::to_string(ArcCount(Fsm, &status)) +
         " arcs";
}

// Our cost of the single path of a best-path result.
std::string OurPathCost(FSM* Path) {
  // Going through OpenFst's form lets PeerPathCost compute and round both sides' costs alike. Path
  // must not be null here.
  aPeerFst peer;
  ToPeer(Path, peer);
  return PeerPathCost(peer);
}

// Nulling the caller's pointer makes a repeated Free harmless.
void Free(FSM*& Fsm) {
  if (Fsm != nullptr) FSMFree(Fsm, &status);
  Fsm = nullptr;
}

// Inputs and result of one side; Build makes the inputs.
struct anOurSide {
  // The closures receive their side as an argument, so they need not capture the shared pointer
  // that owns them, which would form a cycle.
  std::function<void(anOurSide&)> build;
  std::function<FSM*(anOurSide&)> operation;
  std::function<std::string(FSM*)> describe = OurSummary;
  FSM* first = nullptr;
  FSM* second = nullptr;
  FSM* made = nullptr;
};

struct aTheirSide {
  std::function<void(aTheirSide&)> build;
  std::function<void(aTheirSide&)> operation;
  std::function<std::string(const aPeerFst&)> describe = PeerSummary;
  aPeerFst first, second, made;
};

aPeerComparison Compare(const std::string& Name, std::shared_ptr<anOurSide> Ours, std::shared_ptr<aTheirSide> Theirs) {
  aPeerComparison c;
  c.name = Name;
  // Each lambda holds its own shared pointer, keeping the side alive as long as the comparison.
  // Since run overwrites made without freeing it, clear must come between two runs.
  c.ours = {[Ours] { Ours->build(*Ours); }, [Ours] { Ours->made = Ours->operation(*Ours); },
            [Ours] { return Ours->describe(Ours->made); }, [Ours] { Free(Ours->made); },
            [Ours] {
              Free(Ours->first);
              Free(Ours->second);
            }};
  c.theirs = {[Theirs] { Theirs->build(*Theirs); }, [Theirs] { Theirs->operation(*Theirs); },
              [Theirs] { return Theirs->describe(Theirs->made); }, [Theirs] { Theirs->made = aPeerFst(); },
              [Theirs] {
                Theirs->first = aPeerFst();
                Theirs->second = aPeerFst();
              }};
  return c;
}

// Our inputs made by Make, copied for OpenFst (left sorted on outputs,
// right on inputs, as its composition needs).
std::shared_ptr<aTheirSide> PeerOf(std::function<void(anOurSide&)> Make,
                                   std::function<void(aTheirSide&)> Operation) {
  auto theirs = std::make_shared<aTheirSide>();
  theirs->build = [Make](aTheirSide& t) {
    // Builds a second, temporary set of inputs with the same maker, so neither side depends on the
    // other's lifetime. Copying and sorting happen in prepare and stay out of the timing.
    anOurSide ours;
    Make(ours);
    ToPeer(ours.first, t.first);
    fst::ArcSort(&t.first, fst::OLabelCompare<fst::StdArc>());
    // Single-operand operations leave second null.
    if (ours.second != nullptr) {
      ToPeer(ours.second, t.second);
      fst::ArcSort(&t.second, fst::ILabelCompare<fst::StdArc>());
    }
    Free(ours.first);
    Free(ours.second);
  };
  theirs->operation = std::move(Operation);
  return theirs;
}

void Add(std::vector<aPeerComparison>& All, const std::string& Name, std::function<void(anOurSide&)> Make,
         std::function<FSM*(anOurSide&)> Ours, std::function<void(aTheirSide&)> Theirs, bool PathCost = false) {
  auto ours = std::make_shared<anOurSide>();
  ours->build = Make;
  ours->operation = std::move(Ours);
  auto theirs = PeerOf(Make, std::move(Theirs));
  // Best-path rows compare costs rather than sizes, since equally cheap paths may differ in their
  // number of arcs.
  if (PathCost) {
    ours->describe = OurPathCost;
    theirs->describe = PeerPathCost;
  }
  All.push_back(Compare(Name, ours, theirs));
}

// The seed is fixed at 1, so both sides' separate calls yield the same machine for the same N and
// Empty.
FSM* Random(int32_t N, bool Empty) {
  return BuildOurs(N, false, [N, Empty](auto Arc, auto Final) { ForEachRandomArc(N, 1, Empty, Arc, Final); });
}

FSM* Small() { return BuildOurs(5, false, [](auto Arc, auto Final) { ForEachSmallArc(Arc, Final); }); }

// The random machine's input side without costs or empty labels.
FSM* RandomAcceptor(int32_t N) {
  // Repeats the input label as output, as an acceptor requires, and drops arc and final costs.
  return BuildOurs(N, true, [N](auto Arc, auto Final) {
    ForEachRandomArc(
        N, 1, false, [&Arc](int32_t from, int32_t to, int32_t in, int32_t, float) { Arc(from, to, in, in, 0.0f); },
        [&Final](int32_t state, float) { Final(state, 0.0f); });
  });
}

// The word list is read once and kept, but each call makes a new machine that the caller must
// free.
FSM* Lexicon() {
  static const std::vector<aLexiconWord> words = DictionaryWords();
  return MakeLexicon(words, &status);
}

// The lexicon's words as a deterministic acceptor of letters: its input side
// without costs, empty arcs removed, determinized.
FSM* WordMachine() {
  // Costs go before determinization, so that subsets of states need not carry leftover costs.
  FSM* inputSide = FSMZeroCosts(FSMProject(Lexicon(), 1, 1, &status), &status);
  FSM* noEpsilons = FSMRmEpsilon(inputSide, 0, &status);
  FSM* words = FSMDeterminize(noEpsilons, 0, &status);
  Free(noEpsilons);
  Free(inputSide);
  return words;
}

// The upper label is inclusive, hence the minus one.
FSM* Phones() { return MakeIdentity(phoneBase, phoneBase + phoneCount - 1, &status); }

void PeerCompose(aTheirSide& T) { fst::Compose(T.first, T.second, &T.made); }
void PeerBestPath(aTheirSide& T) { fst::ShortestPath(T.first, &T.made); }
void PeerDeterminize(aTheirSide& T) { fst::Determinize(T.first, &T.made); }
void PeerMinimize(aTheirSide& T) {
  // Minimize works in place, so it gets a copy and T.first stays intact for the next repeat.
  T.made = T.first;
  fst::Minimize(&T.made);
}
// Labels and costs folded into one label, determinized, minimized, unfolded.
void PeerCompact(aTheirSide& T) {
  // The same mapper must serve Encode and Decode, as it holds the table from folded labels back to
  // label pairs and costs.
  fst::EncodeMapper<fst::StdArc> codes(fst::kEncodeLabels | fst::kEncodeWeights, fst::ENCODE);
  aPeerFst encoded(T.first);
  fst::Encode(&encoded, &codes);
  fst::Determinize(encoded, &T.made);
  fst::Minimize(&T.made);
  fst::Decode(&T.made, codes);
}

std::vector<aPeerComparison> Comparisons() {
  std::vector<aPeerComparison> all;
  const auto compose = [](anOurSide& s) { return FSMCompose(s.first, s.second, 0, &status); };
  for (int32_t n : {1000, 10000, 100000, 400000}) {
    // The size ends the row's name. The time mode matches substrings, so "random 1000" also
    // selects 10000 and 100000; the memory mode needs the whole name.
    const std::string size = std::to_string(n);
    for (bool empty : {false, true})
      Add(all, std::string(empty ? "compose random eps " : "compose random ") + size,
          [n, empty](anOurSide& s) {
            s.first = Random(n, empty);
            s.second = Small();
          },
          compose, PeerCompose);
    Add(all, "bestpath random " + size, [n](anOurSide& s) { s.first = Random(n, false); },
        [](anOurSide& s) { return FSMBestPath(s.first, &status); }, PeerBestPath, true);
    // Uses the acceptor without costs because determinizing a cyclic machine with outputs or costs
    // need not terminate.
    Add(all, "determinize random " + size, [n](anOurSide& s) { s.first = RandomAcceptor(n); },
        [](anOurSide& s) { return FSMDeterminize(s.first, 0, &status); }, PeerDeterminize);
    Add(all, "compact random " + size, [n](anOurSide& s) { s.first = Random(n, false); },
        [](anOurSide& s) { return FSMCompact(s.first, 0, &status); }, PeerCompact);
  }
  // Sizes double, so linear growth shows as doubling times.
  for (int32_t n : {100000, 200000, 400000, 800000})
    Add(all, "compose chain " + std::to_string(n),
        [n](anOurSide& s) {
          s.first = MakeChain(n, &status);
          s.second = MakeIdentity(1, 26, &status);
        },
        compose, PeerCompose);
  Add(all, "compose lexicon",
      [](anOurSide& s) {
        s.first = Lexicon();
        s.second = Phones();
      },
      compose, PeerCompose);
  Add(all, "bestpath lexicon",
      [](anOurSide& s) {
        FSM* lexicon = Lexicon();
        FSM* phones = Phones();
        // Composing here keeps it untimed; the operands are freed at once and only the result
        // remains as input.
        s.first = FSMCompose(lexicon, phones, 0, &status);
        FSMFree(phones, &status);
        FSMFree(lexicon, &status);
      },
      [](anOurSide& s) { return FSMBestPath(s.first, &status); }, PeerBestPath, true);
  // WordMachine's result is already deterministic, which OpenFst's Minimize expects by default.
  Add(all, "minimize lexicon words", [](anOurSide& s) { s.first = WordMachine(); },
      [](anOurSide& s) { return FSMMinimize(s.first, 0, &status); }, PeerMinimize);
  Add(all, "compact lexicon", [](anOurSide& s) { s.first = Lexicon(); },
      [](anOurSide& s) { return FSMCompact(s.first, 0, &status); }, PeerCompact);
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  const int result = PeerMain(argc, argv, Comparisons());
  // Runs after the comparisons are destroyed; freeing a null message is allowed.
  std::free(status.message);
  return result;
}
