/*
 * Translates part-of-speech tags to their printed text, the name of their constant and a
 * one-character word class, and a class back to a tag. One table serves all these lookups: a tag's
 * number is its row, and a linear search by class goes the other way. Apart from K_UNSET in the
 * constant names, values outside the table get the period's answer instead of an error.
 */
#include "engfe/tagging/part_of_speech_tag.h"

namespace {

struct aTagDefinition {
  const char *text;
  const char *constant;
  char wordClass;
};

// Rows must stand in the order of the aPartOfSpeechTag values; the constant column is only text
// and does not bind a row to its tag. A row too many fails to compile, but a row too few would
// leave null texts at the end. Class 0 is given to tags such as K_NONE that have no class letter.
constexpr aTagDefinition TagDefinitions[PartOfSpeechTagCount] = {
    {".", "K_PERIOD", '.'},      {"NN", "K_NN", 'n'},         {"IN", "K_IN", 'P'},
    {"AT", "K_AT", 'A'},         {"NP", "K_NP", 'C'},         {"JJ", "K_JJ", 'j'},
    {",", "K_COMMA", ','},       {"NNS", "K_NNS", 'n'},       {"CC", "K_CC", 'q'},
    {"RB", "K_RB", 'D'},         {"VB", "K_VB", 'v'},         {"VBN", "K_VBN", 'v'},
    {"VBD", "K_VBD", 'v'},       {"CS", "K_CS", 'S'},         {"PPS", "K_PPS", 'K'},
    {"VBG", "K_VBG", 'v'},       {"PP$", "K_PP_PS", 'R'},     {"CD", "K_CD", 'U'},
    {"PPSS", "K_PPSS", 'K'},     {"TO", "K_TO", 'F'},         {"MD", "K_MD", 'V'},
    {"PPO", "K_PPO", 'O'},       {"BEZ", "K_BEZ", 'c'},       {"BEDZ", "K_BEDZ", 'c'},
    {"AP", "K_AP", 'c'},         {"DT", "K_DT", 'T'},         {"''", "K_CLOSQ", 'n'},
    {"``", "K_OPENQ", 'n'},      {"QL", "K_QL", 'n'},         {"VBZ", "K_VBZ", 'v'},
    {"BE", "K_BE", 'B'},         {"RP", "K_RP", 'n'},         {"WDT", "K_WDT", 'i'},
    {"HVD", "K_HVD", 'e'},       {"$", "K_PS", 'O'},          {"BER", "K_BER", 'b'},
    {"*", "K_AST", 'D'},         {"WRB", "K_WRB", 'D'},       {"HV", "K_HV", 'g'},
    {"WPS", "K_WPS", 'w'},       {"--", "K_DASH", 'n'},       {"BED", "K_BED", 'v'},
    {"ABN", "K_ABN", 'n'},       {"DTI", "K_DTI", 'n'},       {"PN", "K_PN", 'K'},
    {"HVZ", "K_HVZ", 'f'},       {"BEN", "K_BEN", 'B'},       {"(", "K_OPENP", 'n'},
    {"DTS", "K_DTS", 'W'},       {")", "K_CLOSP", 'n'},       {"EX", "K_EX", 'R'},
    {"NR", "K_NR", 'R'},         {"DO", "K_DO", 'z'},         {":", "K_COLON", 'n'},
    {"DOD", "K_DOD", 'n'},       {"PPL", "K_PPL", 'n'},       {"DTX", "K_DTX", 'n'},
    {"BEG", "K_BEG", 'B'},       {"UH", "K_UH", 'n'},         {"DOZ", "K_DOZ", 'z'},
    {"BEM", "K_BEM", 'c'},       {"ABL", "K_ABL", 'n'},       {"PPLS", "K_PPLS", 'R'},
    {"WPO", "K_WPO", 'w'},       {"HVG", "K_HVG", 'g'},       {"QLP", "K_QLP", 'n'},
    {"WP$", "K_WP_PS", 'w'},     {"HVN", "K_HVN", 'e'},       {"WQL", "K_WQL", 'n'},
    {"ILLEGAL", "K_ILLEGAL", 0}, {"NONE", "K_NONE", 0},       {"SAIDVBD", "K_SAIDVBD", 'v'},
    {"ININ", "K_ININ", 'P'},     {"OFIN", "K_OFIN", 'P'},     {"TOIN", "K_TOIN", 'P'},
    {"FORIN", "K_FORIN", 'P'},   {"ONIN", "K_ONIN", 'P'},     {"RBR", "K_RBR", 'D'},
    {"RBT", "K_RBT", 'D'},       {"JJR", "K_JJR", 'j'},       {"JJT", "K_JJT", 'j'},
    {"NN$", "K_NN_PS", 'n'},     {"NNS$", "K_NNS_PS", 'n'},   {"NP$", "K_NP_PS", 'C'},
    {"PART", "K_PART", 0}};

bool IsTag(aPartOfSpeechTag Tag) { return Tag >= 0 && Tag < PartOfSpeechTagCount; }

} // namespace

char PartOfSpeechTagClass(aPartOfSpeechTag Tag) { return IsTag(Tag) ? TagDefinitions[Tag].wordClass : '.'; }

// Classes are shared, so this does not invert PartOfSpeechTagClass: K_VBZ has class 'v', and 'v'
// leads back to K_VB, the first row that has it. Reordering the rows would change such answers.
aPartOfSpeechTag PartOfSpeechTagFromClass(char Class) {
  for (int tag = 0; tag < PartOfSpeechTagCount; ++tag)
    if (TagDefinitions[tag].wordClass == Class) return static_cast<aPartOfSpeechTag>(tag);
  return K_PERIOD;
}

const char *PartOfSpeechTagImage(aPartOfSpeechTag Tag) { return IsTag(Tag) ? TagDefinitions[Tag].text : "."; }

const char *PartOfSpeechTagConstantImage(aPartOfSpeechTag Tag) {
  // Tested before the range check, so that a word without a tag shows under this name and not as
  // K_PERIOD.
  if (Tag == K_UNSET) return "K_UNSET";
  return IsTag(Tag) ? TagDefinitions[Tag].constant : "K_PERIOD";
}
