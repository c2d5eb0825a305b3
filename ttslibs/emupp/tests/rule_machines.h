// Rule machine files for tests, fuzz targets and channels that run the
// e-mail reader without the real rules: one state with a loop per label.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../../genlibs/fsm/tests/rifsm_writer.h"
#include "emupp/text_region.h"
#include "emupp/vav_data_block.h"

// A row-indexed machine of one final state with a loop for each label.
inline std::string LoopMachine(uint32_t firstLabel, uint32_t lastLabel) {
  aRiFsmFile f;
  f.type = 1;
  f.rows.emplace_back();
  for (uint32_t label = firstLabel; label <= lastLabel; ++label) f.rows[0].push_back({label, label, 0});
  f.finals = {0};
  f.costs = {0.0f};
  const std::vector<unsigned char> bytes = f.bytes();
  return std::string(bytes.begin(), bytes.end());
}

// Every rule file of a language in dir: the block grammar keeps each line's
// best content model, every other rule is a loop on label 1.
inline void WriteLoopRules(const std::filesystem::path& dir, aLanguage language) {
  for (const char* rule : dataBlockRuleNames) {
    const bool grammar = std::string(rule).rfind("NGRAMMAR", 0) == 0;
    std::ofstream(dir / RuleFileName(language, rule), std::ios::binary)
        << (grammar ? LoopMachine(graphicRegion, itemStartRegion) : LoopMachine(1, 1));
  }
  for (const char* rule : signatureRuleNames)
    std::ofstream(dir / RuleFileName(language, rule), std::ios::binary) << LoopMachine(1, 1);
}
