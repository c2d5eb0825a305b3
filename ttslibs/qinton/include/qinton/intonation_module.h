#pragma once
// The intonation module (internal name "intonation"; no control entry):
// appends F0 targets to every major phrase of a tree, from the shared
// intonation model or from a "-f0file" of ready-made targets.

#include <array>
#include <cstdint>
#include <memory>

#include "chanpack/module_contract.h"
#include "cppbase/shared_resource.h"
#include "qinton/accent_groups.h"
#include "qinton/intonation_model.h"

class aPacket;
class aTTSTree;
class anInformationPacket;
class aResourceHolder;
struct aTreeModuleDescription;

// -d0 -dg -do -dp -dc -dd -du -dr -de -di -dn -da, in this order. Kept, not consulted.
enum anIntonationDebugFlag : uint32_t {
  DebugFZero, DebugAccentGroup, DebugOveralls, DebugPhraseCurve, DebugAccentCurve, DebugFZeroDeviation,
  DebugAugmentedPhraseCurve, DebugFZeroRescale, DebugPredictNiso, DebugImposeNiso, DebugNisoHat, DebugAnchors
};
using anIntonationDebugFlags = std::array<bool, 12>;

class anIntonationDataBlock : public aTTSModuleDataBlock {
public:
  // Binds the shared model named by the directory and the parameter file:
  // 15401 for an empty directory, 40309 when the name cannot be made
  // absolute, the model's own message when it cannot be built.
  anIntonationDataBlock(const anIntonationFileNames &Files, const aString &F0FileName,
                        const anIntonationDebugFlags &DebugFlags);
  ~anIntonationDataBlock() override;

  const anIntonationModel &model() const { return *modelField; }
  aPhraseRegisters &registers() { return registersField; }
  anIntonationWorkspace &workspace() { return workspaceField; }
  const aString &f0FileName() const { return f0FileNameField; }
  // The key of the shared model: the absolute path of the parameter file
  // in the data folder.
  const aString &resourceName() const { return resourceNameField; }
  bool debugFlag(anIntonationDebugFlag Flag) const { return debugFlagsField[Flag]; }
  // The tree last read from "-file", kept for the later modules.
  std::unique_ptr<aTTSTree> &storedTree() { return storedTreeField; }

private:
  anIntonationDebugFlags debugFlagsField;
  aReadOnlySharedResource resourceField;
  aResourceHolder *holderField = nullptr;
  aString resourceNameField;
  anIntonationFileNames filesField;
  const anIntonationModel *modelField = nullptr;
  aPhraseRegisters registersField;
  anIntonationWorkspace workspaceField;
  aString f0FileNameField;
  std::unique_ptr<aTTSTree> storedTreeField;
};

aModuleParameterBlock *IntonationSetup(int32_t argumentCount, char **arguments, anInformationPacket **information);
aPacket *IntonationModule(aModuleParameterBlock *block, aPacket *packet);
// The messages the module entry posts under its own name.
const aTreeModuleDescription &IntonationModuleDescription();

// The intonation walk: accent groups and targets of every major phrase.
void IntonateMajorPhrases(anIntonationDataBlock &Block, aTTSTree &Tree);

// Appends the targets of a "-f0file" (whitespace-separated integers; a
// negative one moves to the next major phrase). A file that cannot be
// opened is noted on the standard error stream and adds nothing.
void ReadTargetsFile(const aString &FileName, aTTSTree &Tree);
