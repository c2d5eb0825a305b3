#pragma once
// The part-of-speech labels of the parts file and the built-in boundary and
// accent-marker labels, looked up in the front end's label set at set-up.

#include <cstdint>
#include <string_view>
#include <vector>

#include "cppbase/astring.h"
#include "fsm/fsmlabels.h"

class aMessageList;

// Set-up traces of the parts file and the built-in labels.
constexpr uint32_t labelSetupTrace = 0x100;
constexpr int32_t undefinedLabel = -1;

struct aPartsLabels {
  std::vector<int32_t> labels;  // ascending
  uint32_t names = 0;           // names in the file, found or not
  bool contains(int32_t label) const;
};

// The names of a parts file's bytes, looked up in the label set (43506 for
// a name it lacks).
aPartsLabels ParsePartsText(std::string_view text, const FSMLabelSet* labels, aMessageList& messages);
// Reads and parses the parts file (43502 to 43507).
aPartsLabels ReadPartsFile(const aString& path, const FSMLabelSet* labels, uint32_t debugFlags,
                           aMessageList& messages);

struct aBuiltinLabels {
  int32_t wordBoundary = undefinedLabel;
  int32_t minorBoundary = undefinedLabel;
  int32_t majorBoundary = undefinedLabel;
  int32_t accentualBoundary = undefinedLabel;
  int32_t intermediateBoundary = undefinedLabel;
  int32_t exclamationBoundary = undefinedLabel;
  int32_t questionBoundary = undefinedLabel;
  int32_t accentedMarker = undefinedLabel;
  int32_t unaccentedMarker = undefinedLabel;
  int32_t cliticizedMarker = undefinedLabel;
};

// The ten built-in labels (43508 to 43524); a label set without the word
// boundary "##" is refused with 43508.
aBuiltinLabels retrieveBuiltins(const FSMLabelSet* labels, const aString& labelFile, uint32_t debugFlags,
                                aMessageList& messages);
