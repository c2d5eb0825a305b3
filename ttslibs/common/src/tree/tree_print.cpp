// Debug dump of a whole tree: its own fields, its speech-control queues, a
// summary of every level and, by node kind, the inventory and the nodes.

#include <ostream>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/tree_print.h"
#include "common/tree/tts_tree.h"
#include "cppbase/images.h"

namespace {

const char* TrueFalse(bool value) { return value ? "true" : "false"; }

// Numbers in the default stream format whatever the caller left set:
// six significant digits, no trailing zeros.
class aDefaultNumberFormat {
 public:
  // Saves flags and precision in the initialiser list, before the body changes them. Assigning the
  // whole flag set also turns off hex, fixed and showpos, which setting single flags would leave
  // on.
  explicit aDefaultNumberFormat(std::ostream& stream)
      : streamField(stream), flagsField(stream.flags()), precisionField(stream.precision()) {
    stream.flags(std::ios::dec | std::ios::skipws);
    stream.precision(6);
  }
  // Restores the caller's format when the scope ends, also when a print call inside it throws.
  ~aDefaultNumberFormat() {
    streamField.flags(flagsField);
    streamField.precision(precisionField);
  }
  // A copy would restore the same stream a second time, possibly after the caller had changed its
  // format again.
  aDefaultNumberFormat(const aDefaultNumberFormat&) = delete;
  aDefaultNumberFormat& operator=(const aDefaultNumberFormat&) = delete;

 private:
  // Held by reference, so the stream must outlive this object.
  std::ostream& streamField;
  std::ios::fmtflags flagsField;
  std::streamsize precisionField;
};

// Pitch lines are stored as 102.4 units per hertz: a value of 1024 prints as "1024 (10Hz);".
void PrintLine(std::ostream& stream, const std::string& inner, const char* label, uint16_t value) {
  stream << inner << label << value << " (" << static_cast<float>(value) / 102.4f << "Hz);"
         << std::endl;
}

// Ratios are stored with 1024 as 1.0, so 512 prints as "512 (0.5);".
void PrintRatio(std::ostream& stream, const std::string& inner, const char* label, uint16_t value) {
  stream << inner << label << value << " (" << static_cast<float>(value) / 1024.0f << ");"
         << std::endl;
}

// Larger values mean slower speech, from 2048 (twice normal) down to 102 (about a tenth). Names
// match exact values; 1228 has none and yields null, which tells the caller to print the ratio
// instead.
const char* SpeechRateName(uint16_t rate) {
  switch (rate) {
    case 2048: return "slowest";
    case 1229: return "slow";
    case 1024: return "normal";
    case 819: return "fast";
    case 102: return "fastest";
    default: return nullptr;
  }
}

// An empty queue takes one line without braces. Null entries are skipped, so a queue that holds
// nothing else prints as an empty pair of braces.
void PrintQueue(std::ostream& stream, const std::string& inner, const std::string& queueIndentation,
                const char* name, const std::vector<aSpeechControl*>& queue) {
  stream << inner << name << " is ";
  if (queue.empty()) {
    stream << "empty;" << std::endl;
    return;
  }
  stream << '{' << std::endl;
  for (const aSpeechControl* control : queue)
    if (control != nullptr) control->print(stream, queueIndentation, true);
  stream << inner << "} // end " << name << std::endl;
}

}  // namespace

// Writes the fields, the queues and the level summaries whatever kinds holds; the set selects just
// the inventory and node dumps that follow. Those come after the closing line of the tree block,
// not inside it.
void aTTSTree::print(std::ostream& stream, const aTreeNodeKindSet& kinds,
                     const std::string& indentation) const {
  // Lives to the end of the function, so the nested prints of queues, levels and nodes start from
  // the same number format.
  aDefaultNumberFormat format(stream);
  const std::string inner = indentation + "   ";
  const std::string queueIndentation = inner + "   ";
  // Built once for the opening and the closing line, so both carry the same text. It is empty when
  // addresses are off.
  const std::string address = printAddressesField ? " at " + AddressImage(this) : std::string();

  stream << indentation << "TTS Tree" << address << " {" << std::endl;
  stream << inner << "isValidTreeField is " << TrueFalse(isValidTreeField) << ';' << std::endl;
  stream << inner << "debugNodesField is " << TrueFalse(debugNodesField) << ';' << std::endl;
  stream << inner << "debugPoolsField is " << TrueFalse(debugPoolsField) << ';' << std::endl;
  stream << inner << "debugSpeechControlsField is " << TrueFalse(debugSpeechControlsField) << ';'
         << std::endl;
  stream << inner << "debugTreeBuildField is " << TrueFalse(debugTreeBuildField) << ';' << std::endl;
  stream << inner << "printAddressesField is " << TrueFalse(printAddressesField) << ';' << std::endl;
  stream << inner << "inventoryField is ";
  // Addresses change from run to run; with them off the line shows just whether an inventory is
  // present, so dumps can be compared.
  if (printAddressesField)
    stream << "at " << AddressImage(inventoryField);
  else
    stream << (inventoryField == nullptr ? "NULL" : "NON-NULL");
  stream << ';' << std::endl;
  stream << inner << "nodeCountField is " << nodeCountField << ';' << std::endl;
  currentVoiceField.print(stream, inner, true, false);

  // The three default lines are arrays indexed by voice gender and filled by the constructor. They
  // are printed separately from the current voice, which may differ from them.
  PrintLine(stream, inner, "defaultBaseLineField[femaleVoice] is ", defaultBaseLineField[femaleVoice]);
  PrintLine(stream, inner, "defaultBaseLineField[maleVoice] is ", defaultBaseLineField[maleVoice]);
  PrintLine(stream, inner, "defaultBaseLine[neutralVoice] is ", defaultBaseLineField[neutralVoice]);
  PrintLine(stream, inner, "defaultReferenceLineField[femaleVoice] is ",
            defaultReferenceLineField[femaleVoice]);
  PrintLine(stream, inner, "defaultReferenceLineField[maleVoice] is ",
            defaultReferenceLineField[maleVoice]);
  PrintLine(stream, inner, "defaultReferenceLineField[neutralVoice] is ",
            defaultReferenceLineField[neutralVoice]);
  PrintLine(stream, inner, "defaultTopLineField[femaleVoice] is ", defaultTopLineField[femaleVoice]);
  PrintLine(stream, inner, "defaultTopLineField[maleVoice] is ", defaultTopLineField[maleVoice]);
  PrintLine(stream, inner, "defaultTopLineField[neutralVoice] is ", defaultTopLineField[neutralVoice]);

  PrintRatio(stream, inner, "additionalAspirationField is ", additionalAspirationField);
  PrintRatio(stream, inner, "additionalSpectralTiltField is ", additionalSpectralTiltField);
  // 1024 is the neutral factor and is printed by name; another value, say 2048, goes through
  // PrintRatio and reads "2048 (2);".
  if (pitchScalingField == 1024)
    stream << inner << "pitchScalingField is " << pitchScalingField << " (NoPitchScaling);"
           << std::endl;
  else
    PrintRatio(stream, inner, "pitchScalingField is ", pitchScalingField);
  // A null name means the rate is not one of the presets, and the plain ratio is printed.
  if (const char* rateName = SpeechRateName(speechRateField))
    stream << inner << "speechRateField is " << speechRateField << " (" << rateName << ");"
           << std::endl;
  else
    PrintRatio(stream, inner, "speechRateField is ", speechRateField);

  // The printed names differ from the field names: wordQueueField, for example, appears as
  // wordSpeechControlQueueField.
  PrintQueue(stream, inner, queueIndentation, "wordSpeechControlQueueField", wordQueueField);
  PrintQueue(stream, inner, queueIndentation, "minorPhraseSpeechControlQueueField", minorQueueField);
  PrintQueue(stream, inner, queueIndentation, "majorPhraseSpeechControlQueueField", majorQueueField);

  // The same eleven levels, in the same order, as in the constructor. This one list drives both
  // the summaries and the node dumps, so a level missing from it would appear in neither.
  const aTTSTreeLevel* const levels[] = {
      &paragraphLevelField, &majorPhraseLevelField, &minorPhraseLevelField,
      &intermediatePhraseLevelField, &accentualPhraseLevelField, &wordLevelField,
      &syllableLevelField, &phonemeLevelField, &acousticInventoryElementSelectionItemLevelField,
      &accentLevelField, &speechRenderingLevelField};
  for (const aTTSTreeLevel* level : levels) level->print(stream, inner, printAddressesField);
  stream << indentation << "} // end of TTS Tree" << address << std::endl;

  // The inventory is not a level, so it needs its own test. The tree can exist without one, hence
  // the null check.
  if (kinds.contains(phonemeInventoryNode) && inventoryField != nullptr)
    inventoryField->print(stream, inner, printAddressesField);
  // Nodes come out level by level in the order of the list, not nested: with words and phonemes
  // selected, the whole word level precedes the first phoneme.
  for (const aTTSTreeLevel* level : levels)
    if (kinds.contains(level->kind()) && level->first() != nullptr) level->printNodes(stream, inner);
}
