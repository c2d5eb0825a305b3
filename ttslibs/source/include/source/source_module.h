#pragma once
// The source module: a tree module that fills the voice-source contours of
// every minor phrase (internal module name "source"; no control entry).

#include <cstdint>
#include <memory>

#include "chanpack/module_contract.h"

class aPacket;
class aTTSTree;
class anInformationPacket;

class aSourceDataBlock : public aTTSModuleDataBlock {
 public:
  aSourceDataBlock();
  ~aSourceDataBlock() override;

  // "-dts": trace the tree file reader and writer.
  uint8_t getTraceFlag() const { return traceFlagField; }
  void setTraceFlag(uint8_t flag) { traceFlagField = flag; }

  // The tree last read from the "-file" input; the module owns it and keeps
  // it alive for the later modules until the next packet replaces it.
  std::unique_ptr<aTTSTree>& storedTree() { return storedTreeField; }

 private:
  uint8_t traceFlagField = 0;
  std::unique_ptr<aTTSTree> storedTreeField;
};

// The setup contract: a new aSourceDataBlock, or null after a command-line
// error, a missing input file or "-help".
aModuleParameterBlock* SourceSetup(int32_t argumentCount, char** arguments,
                                   anInformationPacket** information);
// The module contract: the same tree packet, or null for any other packet.
aPacket* SourceModule(aModuleParameterBlock* block, aPacket* packet);
