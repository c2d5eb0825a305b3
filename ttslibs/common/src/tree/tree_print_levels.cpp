// Debug print of one node level: the pool summary and the node dump.

#include <ostream>

#include "common/tree/tree_level.h"
#include "common/tree/tts_tree.h"
#include "cppbase/images.h"

namespace {

const char* TrueFalse(bool value) { return value ? "true" : "false"; }

// "is NULL", "points to <address>" or "is NON-NULL".
std::string PoolPointerImage(const void* pointer, bool printAddresses) {
  // Null is reported the same way with or without addresses, so an unset pointer stays
  // recognisable in both forms.
  if (pointer == nullptr) return "is NULL";
  return printAddresses ? "points to " + AddressImage(pointer) : "is NON-NULL";
}

// Reads just the number of the node, giving "node 7" or, with addresses, "node 7 at" and the
// address. An empty level has null ends and reads "NULL".
std::string NodeImage(const aTreeNode* node, bool printAddresses) {
  if (node == nullptr) return "NULL";
  std::string image = "node " + UnsignedImage(node->nodeIdField);
  if (printAddresses) image += " at " + AddressImage(node);
  return image;
}

}  // namespace

// Summarises the bookkeeping of the level without visiting its nodes: the two ends of the list,
// the counters and the state of the pools.
void aTTSTreeLevel::print(std::ostream& stream, const std::string& indentation,
                          bool printAddresses) const {
  // Derives the label from the node kind, so that it matches the tree's field name: a minor phrase
  // level gives "minorPhraseLevelField". The closing line reuses it.
  const std::string name = TreeLevelName(kindField, false, true) + "LevelField";
  const std::string inner = indentation + "   ";
  stream << indentation << name << " {" << std::endl;
  stream << inner << "endMarkerField is " << TrueFalse(endMarkerField) << ';' << std::endl;
  stream << inner << "renumberNodesField is " << TrueFalse(renumberNodesField) << ';' << std::endl;
  stream << inner << "firstElementField is " << NodeImage(firstElementField, printAddresses) << ';'
         << std::endl;
  stream << inner << "lastElementField is " << NodeImage(lastElementField, printAddresses) << ';'
         << std::endl;
  stream << inner << "activeElementsField is " << activeElementsField << ';' << std::endl;
  stream << inner << "idGeneratorField is " << idGeneratorField << ';' << std::endl;
  stream << inner << "poolSizeField is " << poolSizeField << ';' << std::endl;
  stream << inner << "elementSizeField is " << elementSizeField << ';' << std::endl;
  stream << inner << "poolElementsField is " << poolElementsField << ';' << std::endl;
  stream << inner << "nextPoolElementField "
         << PoolPointerImage(nextPoolElementField, printAddresses) << ';' << std::endl;
  stream << inner << "nextPoolField is " << nextPoolField << ';' << std::endl;
  stream << inner << "poolListField is [ ";
  // Every entry brings its own trailing blank, so an empty list reads "[ ];".
  for (const char* block : poolListField) {
    if (printAddresses)
      stream << AddressImage(block) << ' ';
    else
      stream << (block == nullptr ? "NULL " : "NON-NULL ");
  }
  stream << "];" << std::endl;
  stream << inner << "freeListField " << PoolPointerImage(freeListField, printAddresses) << ';'
         << std::endl;
  stream << indentation << "} // end " << name << std::endl;
}

void aTTSTreeLevel::printNodes(std::ostream& stream, const std::string& indentation) const {
  // Only phonemes show their addresses in a node dump, and only when their
  // tree asks for addresses.
  for (const aTreeNode* node = firstElementField; node != nullptr; node = node->nextNodeField) {
    // A node without a tree is printed with false here, and the null test must come before the
    // tree is asked.
    const bool addresses =
        kindField == phonemeNode && node->treeField != nullptr && node->treeField->printAddresses();
    node->print(stream, indentation, addresses);
  }
}
