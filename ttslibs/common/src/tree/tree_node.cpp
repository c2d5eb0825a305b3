// The node base: link accessors, the shared parts of the debug print and the
// images of the node enumerations.

#include "common/tree/tree_node.h"

#include <cctype>
#include <iostream>
#include <limits>
#include <sstream>

#include "common/tree/tts_tree.h"
#include "cppbase/images.h"
#include "tree/tts_tree_raise.h"

namespace {

const char* const sourceFile = "ttslibs/common/treenode";

// Indexed by the numeric value of aTreeNodeKind, so the order must follow the enumeration. Slot 0
// has no name. The entries run parallel to treeLevelNames: index 9 is "phonemeNode" here and
// "phoneme" there, so a new kind needs an entry at the same index in both.
const char* const treeNodeKindNames[] = {
    nullptr,           "textNode",         "paragraphNode",        "majorPhraseNode",
    "minorPhraseNode", "intermediatePhraseNode", "accentualPhraseNode", "wordNode",
    "syllableNode",    "phonemeNode",      "AIESelectionItemNode", "accentNode",
    "speechRenderingNode", "internalFieldsNode", "phonemeDefinitionNode", "phonemeInventoryNode"};

const char* const treeLevelNames[] = {
    nullptr,        "text",         "paragraph",  "major phrase",
    "minor phrase", "intermediate phrase", "accentual phrase", "word",
    "syllable",     "phoneme",      "acoustic inventory element selection item",
    "accent",       "speech rendering", "internal fields", "phoneme definition",
    "phoneme inventory"};

const char* const stressLevelNames[] = {nullptr, "unstressed", "tertiaryStress",
                                        "secondaryStress", "primaryStress"};

// Unlike most of the neighbouring tables, this one has a real name at index 0, so segment value 0
// reads "noSegment".
const char* const segmentNames[] = {"noSegment",      "headSegment", "onsetSegment",
                                    "nucleusSegment", "codaSegment", "tailSegment"};

const char* const selectionKindNames[] = {nullptr,
                                          "readFromPreviousElement",
                                          "stepIntoMultiPhoneElement",
                                          "singleSilenceElement",
                                          "insertionStringElement",
                                          "insertionStringBurstElement",
                                          "phonemeFollowedBySilenceElement",
                                          "silenceFollowedByPhonemeElement",
                                          "completedElement",
                                          "fricativeElement"};

const char* const voiceGenderNames[] = {nullptr, "femaleVoice", "maleVoice", "neutralVoice"};

// The digit profiles start at index 12, not at their own value: index 12 reads "0" and index 21
// reads "9".
const char* const accentProfileNames[] = {
    nullptr, "L",  "L%", "L+H*", "L*", "L*+H", "H",  "H%", "H+L", "H*", "H*+L", "H*+H", "0",
    "1",     "2",  "3",  "4",    "5",  "6",    "7",  "8",  "9",   "*",  "-",    "[none]"};

// The table length N is deduced from the array, so a name added to a table widens the accepted
// range without a separate count to maintain.
template <std::size_t N>
std::string Image(const char* typeName, const char* const (&names)[N], uint32_t value) {
  return EnumerationImage(typeName, names, static_cast<uint32_t>(N), value);
}

}  // namespace

std::string TreeNodeKindImage(aTreeNodeKind kind) {
  return Image("aTreeNodeKind", treeNodeKindNames, kind);
}

std::string StressLevelImage(aStressLevel level) {
  return Image("aStressLevel", stressLevelNames, level);
}

std::string SegmentImage(aSegment segment) { return Image("aSegment", segmentNames, segment); }

std::string AIESelectionKindImage(anAIESelectionKind kind) {
  return Image("anAIESelectionKind", selectionKindNames, kind);
}

std::string AccentProfileImage(anAccentProfile profile) {
  return Image("anAccentProfile", accentProfileNames, profile);
}

std::string VoiceGenderImage(aVoiceGender gender) {
  return Image("aVoiceGender", voiceGenderNames, gender);
}

// Looks the level name up and reshapes it in one pass. For "minor phrase", capitalize alone gives
// "Minor Phrase", joinWords alone "minorPhrase", both together "MinorPhrase", and neither returns
// the table text unchanged.
std::string TreeLevelName(aTreeNodeKind kind, bool capitalize, bool joinWords) {
  // Kind 0 and values beyond the table read like the kind image does.
  std::string name = Image("aTreeNodeKind", treeLevelNames, kind);
  if (!capitalize && !joinWords) return name;
  std::string shaped;
  bool upperNext = capitalize;
  for (char c : name) {
    if (c == ' ') {
      // A letter after a blank becomes upper case even when capitalize is false; that is what
      // produces the camel case of "minorPhrase". The flag itself decides just the first letter.
      upperNext = true;
      if (!joinWords) shaped += c;
      continue;
    }
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    shaped += upperNext ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upperNext = false;
  }
  return shaped;
}

// Tests run from the strongest level down, so a set with several stress features yields the
// strongest of them. A set with none of the four yields unstressed.
aStressLevel StressLevelFromFeatures(const aPhonemeFeatureSet& features) {
  if (features.contains(isPrimaryStress)) return primaryStress;
  if (features.contains(isSecondaryStress)) return secondaryStress;
  if (features.contains(isTertiaryStress)) return tertiaryStress;
  // A bare isStressed counts as primary stress, but it must be tested last: a set holding
  // isStressed and isSecondaryStress has to give secondaryStress.
  if (features.contains(isStressed)) return primaryStress;
  return unstressed;
}

// The tree pointer may be null; showAddresses and debugNodes check for that and then treat the
// tree's flags as off.
aTreeNode::aTreeNode(aTTSTree* tree) : treeField(tree) {}

aTreeNode::~aTreeNode() = default;

// Being at the end is an error here, not a null result. Loops that want to stop at null read
// nextNodeField directly.
aTreeNode* aTreeNode::nextNode() const {
  if (nextNodeField == nullptr)
    RaiseTreeFailure(29101, listError, "nextNode was invoked for the last node.", sourceFile,
                     __LINE__);
  return nextNodeField;
}

// Mirrors nextNode: the first node raises a list error, so null is never returned.
aTreeNode* aTreeNode::previousNode() const {
  if (previousNodeField == nullptr)
    RaiseTreeFailure(29102, listError, "previousNode was invoked for the first node.",
                     sourceFile, __LINE__);
  return previousNodeField;
}

// The argument can switch addresses on but not off: with false, the flag of the owning tree still
// decides.
bool aTreeNode::showAddresses(bool printAddresses) const {
  return printAddresses || (treeField != nullptr && treeField->printAddresses());
}

bool aTreeNode::debugNodes() const { return treeField != nullptr && treeField->debugNodes(); }

// Names a neighbour by its number, without printing its contents, so a node's dump does not run on
// through the links. Node 7 reads "node 7", and a null link reads "NULL".
std::string aTreeNode::nodeReference(const aTreeNode* node, bool show) {
  if (node == nullptr) return "NULL";
  std::string text = "node " + UnsignedImage(node->nodeIdField);
  if (show) text += " at " + AddressImage(node);
  return text;
}

// Joins kind and number, for example "wordNode-7", so nodes of different kinds with equal numbers
// get different references.
std::string aTreeNode::xmlReference(const aTreeNode* node) {
  if (node == nullptr) return "NULL";
  return TreeNodeKindImage(node->nodeKindField) + "-" + UnsignedImage(node->nodeIdField);
}

// Writes the link fields common to the node kinds. The tree pointer appears just when addresses
// are shown, since it has no number to print in its place.
void aTreeNode::print(std::ostream& stream, const std::string& indentation,
                      bool printAddresses) const {
  const bool show = showAddresses(printAddresses);
  if (show) stream << indentation << "treeField is " << AddressImage(treeField) << ";\n";
  stream << indentation << "previousNodeField is " << nodeReference(previousNodeField, show)
         << ";\n";
  stream << indentation << "nextNodeField is " << nodeReference(nextNodeField, show) << ";\n";
}

// The number follows the heading text directly, so the heading must end in its own blank. The
// opening brace is added here.
void aTreeNode::printHeading(std::ostream& stream, const std::string& indentation,
                             const char* heading, bool show) const {
  stream << indentation << heading << nodeIdField;
  if (show) stream << " at " << AddressImage(this);
  stream << " {\n";
}

// Unlike printHeading, this adds no brace; the closing text has to bring it along with its
// trailing blank.
void aTreeNode::printClosing(std::ostream& stream, const std::string& indentation,
                             const char* closing, bool show) const {
  stream << indentation << closing << nodeIdField;
  if (show) stream << " at " << AddressImage(this);
  stream << '\n';
}

// Reads the debug flag through treeField, so a node that has a tree must be destroyed while that
// tree can still be read.
void aTreeNode::traceDestructor(const char* traceName) const {
  if (debugNodes())
    std::cerr << '[' << traceName << ".destructor] Entered for node " << nodeIdField << '.'
              << std::endl;
}

// Appends "Field" to the name, so callers pass the bare name: "stress" prints as "stressField is
// ...".
void PrintNodeField(std::ostream& stream, const std::string& inner, const char* name,
                    const std::string& value) {
  stream << inner << name << "Field is " << value << ";\n";
}

// Prominence is a fixed-point number with 1024 standing for 1.0, so 1536 reads "1536 (1.5)".
// NoProminence is a marker, not a quantity, and is caught before the division.
std::string ProminenceImage(uint16_t prominence) {
  std::string text = UnsignedImage(prominence);
  if (prominence == NoProminence) return text + " (NoProminence)";
  // A fresh string stream gives the default number format, whatever flags the target stream has.
  std::ostringstream quotient;
  quotient << prominence / 1024.0;
  return text + " (" + quotient.str() + ")";
}

// Same scale as ProminenceImage. NoProminence maps to the largest float, held in a double, which
// no real quotient can reach: a 16-bit value divided by 1024 stays below 64.
double ProminenceXMLValue(uint16_t prominence) {
  if (prominence == NoProminence) return std::numeric_limits<float>::max();
  return prominence / 1024.0;
}
