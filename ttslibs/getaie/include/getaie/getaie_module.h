#pragma once
// The unit-selection module: a tree module that stores acoustic inventory
// selection items on every phoneme and silence (internal module name
// "getaie"; no control entry).

#include <cstdint>
#include <memory>

#include "chanpack/module_contract.h"
#include "getaie/index_table_resource.h"
#include "getaie/substitution_rules_resource.h"

class aPacket;
class aTTSTree;
class anInformationPacket;

class aGetAIEDataBlock : public aTTSModuleDataBlock {
 public:
  aGetAIEDataBlock();
  ~aGetAIEDataBlock() override;

  anIndexTableResource& indexTables() { return indexTablesField; }
  aSubstitutionRulesResource& substitutionRules() { return substitutionRulesField; }
  // "-dtg": trace the tree file reader and writer.
  uint8_t traceFlag() const { return traceFlagField; }
  void setTraceFlag(uint8_t Flag) { traceFlagField = Flag; }
  // Milliseconds; 0 = no cutting.
  uint32_t longPhonemeLimit() const { return longPhonemeLimitField; }
  void setLongPhonemeLimit(uint32_t Limit) { longPhonemeLimitField = Limit; }
  // The tree last read from "-file", kept for the later modules.
  std::unique_ptr<aTTSTree>& storedTree() { return storedTreeField; }

 private:
  anIndexTableResource indexTablesField;
  uint8_t traceFlagField = 0;
  aSubstitutionRulesResource substitutionRulesField;
  uint32_t longPhonemeLimitField = 0;
  std::unique_ptr<aTTSTree> storedTreeField;
};

// The setup contract: a new aGetAIEDataBlock, or null after a command-line
// error, a missing index file name, tables that do not load, or "-help".
// "-s" reads its rules against the phoneme inventory of the tree that a
// front end's setup left in the information packet.
aModuleParameterBlock* GetAIESetup(int32_t argumentCount, char** arguments, anInformationPacket** information);
// The module contract: the same tree packet, or null for any other packet.
aPacket* GetAIEModule(aModuleParameterBlock* block, aPacket* packet);
