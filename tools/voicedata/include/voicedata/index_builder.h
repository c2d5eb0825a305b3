#pragma once
// Writes the unit selector's index file (a symbol tree whose paths spell
// unit names) and context file (per unit, neighbour-set variants), both
// little-endian; the readers detect the order.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct aUnitPlace {
  uint32_t offset = 0;
  uint16_t length = 0;
  uint16_t levels = 0;
};

class aUnitIndexBuilder {
 public:
  // The unit spelled by Symbols; a later place for the same name wins.
  void addUnit(std::string_view Symbols, const aUnitPlace& Place);
  // A variant of the unit Symbols used when the phoneme after the unit is
  // one of RightSet. The unit itself must have been added.
  bool addRightVariant(std::string_view Symbols, std::string_view RightSet, const aUnitPlace& Place);
  // The plain unit of the two-phone name Pair also under the name with
  // Boundary between its phones, ahead of the plain name: the selector then
  // takes it where a word boundary falls inside the pair, so that a variant
  // made for one word (a cluster) never serves across two. The unit must
  // have been added.
  bool addAcrossBoundary(std::string_view Pair, char Boundary);

  bool hasUnit(std::string_view Symbols) const;
  size_t unitCount() const;

  std::vector<uint8_t> indexFile() const;
  std::vector<uint8_t> contextFile() const;

 private:
  struct aVariant {
    std::string rightSet;
    aUnitPlace place;
  };
  struct aNode {
    char symbol = 0;
    aUnitPlace place;
    std::vector<size_t> children;
    std::vector<aVariant> variants;
    bool alias = false;  // a second name of a unit already counted
  };
  // The node of Symbols, made when Make is set; 0 (the node above the top)
  // when it is missing. A node made for Boundary goes first among its
  // siblings.
  size_t node(std::string_view Symbols, bool Make, char Boundary = 0);
  size_t find(std::string_view Symbols) const;

  std::vector<aNode> nodesField{aNode{}};
};
