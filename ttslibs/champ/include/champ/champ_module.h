#pragma once
// The amplitude profile module (internal module name "champ"; no control entry).

#include <cstdint>
#include <memory>

#include "champ/champ.h"
#include "chanpack/module_contract.h"

class aPacket;
class aTTSTree;
class anInformationPacket;

class aChampParameterBlock : public aTTSModuleDataBlock {
 public:
  aChampParameterBlock();
  ~aChampParameterBlock() override;

  aChamp& champ() { return *champField; }

  // The tree last read from the "-file" input; the module owns it and keeps
  // it alive for the later modules until the next packet replaces it.
  std::unique_ptr<aTTSTree>& storedTree() { return storedTreeField; }

 private:
  std::unique_ptr<aChamp> champField;
  std::unique_ptr<aTTSTree> storedTreeField;
};

// The setup contract: a new aChampParameterBlock, or null after a
// command-line error, a missing input file or "-help".
aModuleParameterBlock* ChampSetup(int32_t argumentCount, char** arguments,
                                  anInformationPacket** information);
// The module contract: the same tree packet, or null for any other packet
// and for a tree packet without a tree.
aPacket* ChampModule(aModuleParameterBlock* block, aPacket* packet);
