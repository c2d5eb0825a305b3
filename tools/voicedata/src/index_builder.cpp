/*
 * Collects units in a tree with one node per symbol and turns it into two little-endian tables:
 * linked index records and a context table for right-hand variants. Node 0 is the root, so 0
 * doubles as "not found", and a place with offset 0 means no unit. Plain units must be added
 * before the variants and boundary aliases that build on them. indexFile() works out the record
 * numbers that contextFile() assigns, so both must walk the nodes in the same order, with nothing
 * added between the two calls.
 */
#include "voicedata/index_builder.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace {

// Symbol at byte 0, length at 2, levels at 4, first child at 8, next sibling at 12, offset at 16,
// first context record at 20; the other bytes stay 0.
constexpr size_t indexRecordSize = 24;
constexpr size_t contextRecordSize = 20;

void PutShort(uint8_t* At, uint16_t Value) {
  At[0] = static_cast<uint8_t>(Value);
  At[1] = static_cast<uint8_t>(Value >> 8);
}

void PutLong(uint8_t* At, uint32_t Value) {
  for (int i = 0; i < 4; ++i) At[i] = static_cast<uint8_t>(Value >> (8 * i));
}

}  // namespace

size_t aUnitIndexBuilder::find(std::string_view Symbols) const {
  size_t at = 0;
  for (char symbol : Symbols) {
    size_t next = 0;
    for (size_t child : nodesField[at].children)
      if (nodesField[child].symbol == symbol) next = child;
    if (next == 0) return 0;
    at = next;
  }
  return at;
}

size_t aUnitIndexBuilder::node(std::string_view Symbols, bool Make, char Boundary) {
  if (!Make) return find(Symbols);
  size_t at = 0;
  for (char symbol : Symbols) {
    size_t next = 0;
    for (size_t child : nodesField[at].children)
      if (nodesField[child].symbol == symbol) next = child;
    if (next == 0) {
      next = nodesField.size();
      aNode made;
      made.symbol = symbol;
      nodesField.push_back(made);
      // Taken only after push_back, which may move the nodes and leave an earlier reference
      // dangling.
      std::vector<size_t>& children = nodesField[at].children;
      // The selector takes the first sibling that matches.
      children.insert(symbol == Boundary && Boundary != 0 ? children.begin() : children.end(), next);
    }
    at = next;
  }
  return at;
}

void aUnitIndexBuilder::addUnit(std::string_view Symbols, const aUnitPlace& Place) {
  if (Symbols.empty()) return;
  nodesField[node(Symbols, true)].place = Place;
}

// Fails unless the plain unit is already there. An empty set is refused because set offset 0 marks
// the left entry, which holds any neighbour.
bool aUnitIndexBuilder::addRightVariant(std::string_view Symbols, std::string_view RightSet, const aUnitPlace& Place) {
  const size_t at = node(Symbols, false);
  if (at == 0 || nodesField[at].place.offset == 0 || RightSet.empty()) return false;
  nodesField[at].variants.push_back(aVariant{std::string(RightSet), Place});
  return true;
}

bool aUnitIndexBuilder::addAcrossBoundary(std::string_view Pair, char Boundary) {
  const size_t plain = Pair.size() == 2 ? find(Pair) : 0;
  if (plain == 0 || nodesField[plain].place.offset == 0) return false;
  // A copy, since node() may grow nodesField and move the source. With boundary '#', "tr" gets the
  // path t, #, r to the same place.
  const aUnitPlace place = nodesField[plain].place;
  const size_t at = node(std::string{Pair[0], Boundary, Pair[1]}, true, Boundary);
  nodesField[at].place = place;
  nodesField[at].alias = true;
  return true;
}

bool aUnitIndexBuilder::hasUnit(std::string_view Symbols) const {
  const size_t at = find(Symbols);
  return at != 0 && nodesField[at].place.offset != 0;
}

size_t aUnitIndexBuilder::unitCount() const {
  size_t count = 0;
  for (const aNode& n : nodesField) count += n.place.offset != 0 && !n.alias ? 1 : 0;
  return count;
}

std::vector<uint8_t> aUnitIndexBuilder::contextFile() const {
  // Record 0 can never be a link target: it stays empty. Pool offset 0
  // means no set: the pool starts with one NUL.
  std::vector<uint8_t> records(contextRecordSize, 0);
  std::string pool(1, '\0');
  std::map<std::string, uint32_t> sets;
  // Equal sets share one pool entry. If the first set is "aei" it gets offset 1, and the next new
  // one gets 5.
  auto setOffset = [&](const std::string& Set) {
    auto [it, added] = sets.emplace(Set, static_cast<uint32_t>(pool.size()));
    if (added) pool += Set + '\0';
    return it->second;
  };
  auto append = [&](uint32_t Set, const aUnitPlace& Place) {
    const size_t at = records.size();
    records.resize(at + contextRecordSize, 0);
    PutLong(&records[at], Set);
    PutShort(&records[at + 4], Place.length);
    PutShort(&records[at + 6], Place.levels);
    PutLong(&records[at + 8], Place.offset);
    return static_cast<uint32_t>(at / contextRecordSize);
  };
  for (const aNode& n : nodesField) {
    if (n.variants.empty()) continue;
    // One left entry that holds any neighbour, owning the right variants.
    const uint32_t left = append(0, n.place);
    uint32_t previous = left;
    for (const aVariant& v : n.variants) {
      const uint32_t right = append(setOffset(v.rightSet), v.place);
      // The address is worked out after append(), which may have moved the records. Two variants
      // on the first such node give a chain of records 1, 2, 3; the last link stays 0 and ends it.
      PutLong(&records[previous * contextRecordSize + 16], right);
      previous = right;
    }
  }
  // Header in front: record count and pool size.
  uint8_t header[8];
  PutLong(&header[0], static_cast<uint32_t>(records.size() / contextRecordSize));
  PutLong(&header[4], static_cast<uint32_t>(pool.size()));
  std::vector<uint8_t> file(header, header + sizeof header);
  file.reserve(sizeof header + records.size() + pool.size());
  std::copy(records.begin(), records.end(), std::back_inserter(file));
  std::copy(pool.begin(), pool.end(), std::back_inserter(file));
  return file;
}

std::vector<uint8_t> aUnitIndexBuilder::indexFile() const {
  // The first context record of each node with variants, in node order as
  // contextFile() writes them.
  std::vector<uint32_t> firstContext(nodesField.size(), 0);
  uint32_t next = 1;
  for (size_t i = 0; i < nodesField.size(); ++i) {
    if (nodesField[i].variants.empty()) continue;
    firstContext[i] = next;
    // One left entry plus the variants: after a node with two variants at record 1, the next such
    // node starts at 4.
    next += static_cast<uint32_t>(1 + nodesField[i].variants.size());
  }
  // Preorder numbering puts the first top node at record 0.
  std::vector<uint8_t> file;
  // Returns the record of Parent's first child, or 0 for none; no link ever needs to point at
  // record 0. Units ab, ac and d give records a 0, b 1, c 2, d 3, so a links to child 1 and
  // sibling 3.
  auto emit = [&](auto&& self, size_t Parent) -> uint32_t {
    uint32_t first = 0;
    size_t previous = SIZE_MAX;
    for (size_t child : nodesField[Parent].children) {
      const size_t at = file.size();
      const auto record = static_cast<uint32_t>(at / indexRecordSize);
      const aNode& n = nodesField[child];
      file.resize(at + indexRecordSize, 0);
      file[at] = static_cast<uint8_t>(n.symbol);
      PutShort(&file[at + 2], n.place.length);
      PutShort(&file[at + 4], n.place.levels);
      PutLong(&file[at + 16], n.place.offset);
      PutLong(&file[at + 20], firstContext[child]);
      if (previous == SIZE_MAX)
        first = record;
      else
        PutLong(&file[previous + 12], record);
      previous = at;
      // Finished before the address in file is taken, because the recursion resizes file.
      const uint32_t kids = self(self, child);
      PutLong(&file[at + 8], kids);
    }
    return first;
  };
  emit(emit, 0);
  return file;
}
