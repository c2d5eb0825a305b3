#pragma once
// The Mandarin intonation module (internal name "mandinton"; no control
// entry): F0 contours from the lexical tones of every major phrase.

#include <cstdint>
#include <memory>

#include "chanpack/module_contract.h"
#include "mdrnintn/mandarin_intonation.h"

class aPacket;
class aTTSTree;
class anInformationPacket;

class aMandarinIntonationDataBlock : public aTTSModuleDataBlock {
public:
  aMandarinIntonationDataBlock();
  ~aMandarinIntonationDataBlock() override;

  aMandarinIntonationProcessor &processor() { return *processorField; }
  // The tree last read from "-file", kept for the later modules.
  std::unique_ptr<aTTSTree> &storedTree() { return storedTreeField; }

private:
  std::unique_ptr<aMandarinIntonationProcessor> processorField;
  std::unique_ptr<aTTSTree> storedTreeField;
};

aModuleParameterBlock *MandarinIntonationSetup(int32_t argumentCount, char **arguments,
                                               anInformationPacket **information);
aPacket *MandarinIntonationModule(aModuleParameterBlock *block, aPacket *packet);
