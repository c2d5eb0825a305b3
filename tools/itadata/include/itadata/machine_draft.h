#pragma once
// A machine under construction, kept as plain arrays until it is written
// in the binary machine file format through the finite-state class library.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

class aStandardFSM;

struct aDraftArc {
  std::uint16_t input;
  std::uint16_t output;
  float cost;
  std::uint32_t target;
};

class aMachineDraft {
 public:
  static constexpr float notFinal = std::numeric_limits<float>::infinity();

  std::uint32_t addState();
  void addArc(std::uint32_t From, std::uint16_t Input, std::uint16_t Output, std::uint32_t To, float Cost = 0.0F);
  // A chain From -> To reading Input (epsilon when 0) and writing the labels
  // of Outputs one an arc; the cost goes on the first arc.
  void addChain(std::uint32_t From, std::uint16_t Input, const std::vector<std::uint16_t> &Outputs, std::uint32_t To,
                float Cost = 0.0F);
  void makeFinal(std::uint32_t State, float Cost = 0.0F) { finals[State] = Cost; }
  void clearArcs(std::uint32_t State) { arcs[State].clear(); }
  void setStart(std::uint32_t State) { start = State; }

  // States from First on form a graph without cycles whose arcs may lead
  // back below First: equal states there (same finality, same arcs to equal
  // targets) are merged and the unreachable ones dropped.
  void mergeEquivalentFrom(std::uint32_t First);

  std::uint32_t stateCount() const { return static_cast<std::uint32_t>(arcs.size()); }
  std::size_t arcCount() const;
  const std::vector<aDraftArc> &arcsOf(std::uint32_t State) const { return arcs[State]; }
  bool isFinal(std::uint32_t State) const { return finals[State] != notFinal; }
  std::uint32_t startState() const { return start; }

  void fill(aStandardFSM &Machine) const;
  // Written through the library's writer; false when the file cannot be made.
  bool write(const std::string &Path) const;

 private:
  std::vector<std::vector<aDraftArc>> arcs;
  std::vector<float> finals;
  std::uint32_t start = 0;
};
