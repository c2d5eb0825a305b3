#pragma once
// The multilingual duration module (internal name "duration"; no control
// entry): durations and times of every phoneme and silence of a tree from a
// language's duration information file.

#include <cstdint>
#include <memory>

#include "chanpack/module_contract.h"
#include "cppbase/shared_resource.h"
#include "mldur/duration_calculation.h"

class aPacket;
class aTTSTree;
class anInformationPacket;
class aMessageList;
class aResourceHolder;

// The binding of a data block to the shared information of its file.
class anMLDurationInformationResource {
public:
  // False when the path has no absolute form or the file held no tree; a
  // failing load throws its message, the reader's own going to Messages
  // (when given) before the one naming the file.
  bool bind(const aString &InformationPath, aMessageList *Messages = nullptr);
  const anMLDurationInformation *information() const;
  const aString &resourceName() const { return resourceNameField; }

private:
  aReadOnlySharedResource handleField;
  aResourceHolder *holderField = nullptr;
  aString resourceNameField; // the absolute path of the file
  aString pathField;
};

class aMultilingualDurDataBlock : public aTTSModuleDataBlock {
public:
  explicit aMultilingualDurDataBlock(const aString &InformationPath);
  ~aMultilingualDurDataBlock() override;

  bool bindInformation(aMessageList *Messages = nullptr);

  uint32_t majorSilence() const { return majorSilenceField; }
  void setMajorSilence(uint32_t Milliseconds) { majorSilenceField = Milliseconds; }
  uint32_t minorSilence() const { return minorSilenceField; }
  void setMinorSilence(uint32_t Milliseconds) { minorSilenceField = Milliseconds; }
  bool debug() const { return debugField; }
  void setDebug(bool On) { debugField = On; }
  const anMLDurationNode *decisionTree() const { return context->information->root.get(); }
  anMLDurationContext &calculation() { return *context; }
  const anMLDurationInformationResource &resource() const { return resourceField; }
  // The tree last read from "-file", kept for the later modules.
  std::unique_ptr<aTTSTree> &storedTree() { return storedTreeField; }

private:
  aString informationPathField;
  uint32_t majorSilenceField = 150;
  uint32_t minorSilenceField = 50;
  bool debugField = false;
  std::unique_ptr<anMLDurationContext> context;
  anMLDurationInformationResource resourceField;
  std::unique_ptr<aTTSTree> storedTreeField;
};

aModuleParameterBlock *MultiLingualDurSetup(int32_t argumentCount, char **arguments, anInformationPacket **information);
aPacket *MultiLingualDurModule(aModuleParameterBlock *block, aPacket *packet);

// Durations and times of the whole tree from 0 ms on; the silences of each
// minor phrase get Minor ms, those that open or close a major phrase Major
// ms more, unless they have durations already. Silences and phonemes that
// would end past maximumSentenceMilliseconds get no time, with Warning 42813
// to the tree's message handler. A tree whose nodes are linked amiss (from a
// tree file) is refused whole with Error 42809 as anException, untimed.
void ComputeMLDurations(aTTSTree &Tree, anMLDurationContext &Context, uint32_t Minor, uint32_t Major, bool Debug);
// Every operand of the decision tree's levels to the standard error stream.
void DumpMLDurationOperands(const anMLDurationNode &Node);
