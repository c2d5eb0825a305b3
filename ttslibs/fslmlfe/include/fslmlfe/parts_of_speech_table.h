#pragma once
// Which output labels of the lexical analysis are parts of speech: the
// symbols of a parts definition file, turned into label values through the
// front end's label map.

#include <cstdint>
#include <vector>

#include "cppbase/astring.h"
#include "ovfsl/symbol_map.h"

class aMessageList;

class anFSLMLFEPartsOfSpeechTable {
 public:
  // Reads Path; a file that cannot be read, holds no symbol (49306) or no
  // symbol of LabelMap (49308) throws. Unknown symbols are warned about.
  anFSLMLFEPartsOfSpeechTable(const aString& Path, const anFSMSymbolMap& LabelMap,
                              aMessageList* Messages, bool Trace);
  anFSLMLFEPartsOfSpeechTable(const anFSLMLFEPartsOfSpeechTable&) = delete;
  anFSLMLFEPartsOfSpeechTable& operator=(const anFSLMLFEPartsOfSpeechTable&) = delete;

  bool contains(uint16_t Label) const;
  uint32_t numberOfLabels() const { return static_cast<uint32_t>(labelsField.size()); }

 private:
  void read(const aString& Path, const anFSMSymbolMap& LabelMap, aMessageList* Messages, bool Trace);

  std::vector<uint16_t> labelsField;  // ascending, repeats kept
};
