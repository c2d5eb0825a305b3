#pragma once
// The English duration module (internal module name "dur"; no control entry).

#include <cstdint>
#include <memory>

#include "chanpack/module_contract.h"
#include "edur/duration_model.h"

class aPacket;
class aTTSTree;
class anInformationPacket;

class aDurDataBlock : public aTTSModuleDataBlock {
 public:
  aDurDataBlock();
  ~aDurDataBlock() override;

  aDurationContext& context() { return contextField; }

  // The tree last read from the "-file" input; the module owns it and keeps
  // it alive for the later modules until the next packet replaces it.
  std::unique_ptr<aTTSTree>& storedTree() { return storedTreeField; }

 private:
  aDurationContext contextField;
  std::unique_ptr<aTTSTree> storedTreeField;
};

// The setup contract: a new aDurDataBlock, or null after a command-line
// error, a missing input file or "-help".
aModuleParameterBlock* DurSetup(int32_t argumentCount, char** arguments,
                                anInformationPacket** information);
// The module contract: the same tree packet, or null for any other packet
// and for a tree packet without a tree.
aPacket* DurModule(aModuleParameterBlock* block, aPacket* packet);
