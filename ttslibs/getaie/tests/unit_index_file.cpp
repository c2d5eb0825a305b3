// Index files written from unit names, kept apart from the tree tests'
// headers.
#include "unit_index_file.h"

#include "selection_files.h"

namespace {


// 100 * (its place in the list + 1), length 10, one level; the nodes between
// hold no unit.
std::vector<anIndexRecord> IndexFromUnits(const std::vector<std::string>& Units) {
  struct aNode {
    char symbol;
    uint32_t offset = 0;
    std::vector<size_t> children;
  };
  std::vector<aNode> nodes(1, aNode{0, 0, {}});  // node 0: above the top level
  for (size_t u = 0; u < Units.size(); ++u) {
    size_t at = 0;
    for (size_t i = 0; i < Units[u].size(); i += 2) {
      size_t next = 0;
      for (size_t child : nodes[at].children)
        if (nodes[child].symbol == Units[u][i]) next = child;
      if (next == 0) {
        next = nodes.size();
        nodes.push_back(aNode{Units[u][i], 0, {}});
        nodes[at].children.push_back(next);
      }
      at = next;
    }
    nodes[at].offset = static_cast<uint32_t>(100 * (u + 1));
  }
  // Preorder numbering puts the first top node at record 0.
  std::vector<anIndexRecord> records;
  auto emit = [&](auto&& self, size_t parent) -> uint32_t {
    uint32_t first = 0, previous = UINT32_MAX;
    for (size_t child : nodes[parent].children) {
      const auto at = static_cast<uint32_t>(records.size());
      const aNode& n = nodes[child];
      records.push_back({n.symbol, 0, 0, n.offset, static_cast<uint16_t>(n.offset != 0 ? 10 : 0),
                         static_cast<uint16_t>(n.offset != 0 ? 1 : 0)});
      if (previous == UINT32_MAX) first = at; else records[previous].sibling = at;
      previous = at;
      const uint32_t kids = self(self, child);
      records[at].child = kids;
    }
    return first;
  };
  emit(emit, 0);
  return records;
}

}  // namespace

std::string SaveUnitIndexFile(const std::vector<std::string>& Units, const std::string& FileName) {
  const std::string path = FreshTestFolder() + "/" + FileName;
  IndexFile(IndexFromUnits(Units)).save(path);
  return path;
}
