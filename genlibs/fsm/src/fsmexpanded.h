#pragma once
// A machine expanded state by state into one block of arcs (a lazy
// operation's states computed once each), and the trimmed basic machine made
// from it.
#include <cstdint>
#include <vector>

#include "fsm/fsm.h"

namespace fsmexpanded {

class anExpansion {
 public:
  anExpansion() = default;
  anExpansion(const anExpansion&) = delete;
  anExpansion& operator=(const anExpansion&) = delete;
  ~anExpansion();

  // Arcs go to the state being expanded; EndState closes it. States are
  // expanded in their own numbering's order. false: storage refused.
  bool Add(const FSMArc& arc);
  bool EndState(float final);

  int32_t States() const { return static_cast<int32_t>(finals.size()); }

  // The states reached from Start that reach a final state, in the order of
  // their numbers, as a basic machine of Type that takes over the arc block
  // (the expansion is spent); Label gives a state's label. Null when storage
  // is refused (status set).
  FSM* Trimmed(int32_t Start, int32_t Type, int32_t (*Label)(void*, int32_t), void* LabelData, FSMStatus* status);

 private:
  FSMArc* arcs = nullptr;
  int64_t count = 0;
  int64_t capacity = 0;
  std::vector<int64_t> ends;  // state s's arcs end at arcs[ends[s]]
  std::vector<float> finals;

  bool backward = false;  // an arc leads to a state numbered below its source

  int64_t begin(int32_t state) const { return state == 0 ? 0 : ends[static_cast<size_t>(state) - 1]; }
  bool markUseful(int32_t Start, std::vector<int32_t>& number);
  void markUsefulForward(int32_t Start, std::vector<int32_t>& number);
};

}  // namespace fsmexpanded
