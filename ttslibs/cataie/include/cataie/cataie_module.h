#pragma once
// The "cataie" module's data block, set-up and control entries: the
// channel's binding to the shared inventory, the bookmark mask, and the
// frame stream's version and byte order.

#include <cstdint>
#include <memory>

#include "cataie/inventory.h"
#include "chanpack/module_contract.h"

class aPacket;
class aTTSTree;
class anEngineControlPacket;
class anInformationPacket;

class aCatAIEDataBlock : public aTTSModuleDataBlock {
 public:
  static constexpr uint32_t defaultBookmarkMask = 1;
  static constexpr uint32_t largestBookmarkMask = 0x1FFFFF;

  aCatAIEDataBlock();
  ~aCatAIEDataBlock() override;

  aCatAIEInventoryResource& inventory() { return inventoryField; }
  uint32_t bookmarkMask() const { return bookmarkMaskField; }
  void setBookmarkMask(uint32_t Mask) { bookmarkMaskField = Mask; }
  bool treeDump() const { return treeDumpField; }
  void setTreeDump(bool Dump) { treeDumpField = Dump; }
  bool hostByteOrder() const { return hostByteOrderField; }
  void setHostByteOrder(bool Host) { hostByteOrderField = Host; }
  int32_t streamVersion() const { return streamVersionField; }
  void setStreamVersion(int32_t Version) { streamVersionField = Version; }
  // The tree last read from "-file"; it stays alive for the later modules
  // until the next packet's tree replaces it.
  std::unique_ptr<aTTSTree>& storedTree() { return storedTreeField; }

 private:
  aCatAIEInventoryResource inventoryField;
  uint32_t bookmarkMaskField = defaultBookmarkMask;
  bool treeDumpField = false;
  bool hostByteOrderField = true;
  int32_t streamVersionField = 2;
  std::unique_ptr<aTTSTree> storedTreeField;
};

// A new data block bound to the inventory ("-i") and code book ("-c"), or
// null after an argument error, "-help" or a failed binding.
aModuleParameterBlock* CatAIESetup(int32_t ArgumentCount, char** Arguments, anInformationPacket** Information);
// A new frames packet (type 14) for a tree packet (type 16), or null for
// any other packet and after a failure (reported to the packet's list).
aPacket* CatAIEModule(aModuleParameterBlock* Block, aPacket* Packet);
// The bookmark-mask commands.
anEngineControlPacket* CatAIEControl(aModuleParameterBlock* Block, anEngineControlPacket* Packet);
