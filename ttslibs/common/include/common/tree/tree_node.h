#pragma once
// The base of every utterance-tree node, the small enumerations the nodes
// carry, and their text images.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "common/phonemes/phoneme_features.h"

class aTTSTree;

// A start time, end time or duration that has not been computed yet.
constexpr uint32_t UndefinedTiming = 0xFFFFFFFFu;
// A 16-bit prominence (1024 = 1.0) that was never given.
constexpr uint16_t NoProminence = 65535;

enum aTreeNodeKind : uint32_t {
  textNode = 1,
  paragraphNode = 2,
  majorPhraseNode = 3,
  minorPhraseNode = 4,
  intermediatePhraseNode = 5,
  accentualPhraseNode = 6,
  wordNode = 7,
  syllableNode = 8,
  phonemeNode = 9,
  AIESelectionItemNode = 10,
  accentNode = 11,
  speechRenderingNode = 12,
  internalFieldsNode = 13,
  phonemeDefinitionNode = 14,
  phonemeInventoryNode = 15
};

enum aStressLevel : uint32_t {
  unstressed = 1,
  tertiaryStress = 2,
  secondaryStress = 3,
  primaryStress = 4
};

enum aSegment : uint32_t {
  noSegment = 0,
  headSegment = 1,
  onsetSegment = 2,
  nucleusSegment = 3,
  codaSegment = 4,
  tailSegment = 5
};

enum anAIESelectionKind : uint32_t {
  readFromPreviousElement = 1,
  stepIntoMultiPhoneElement = 2,
  singleSilenceElement = 3,
  insertionStringElement = 4,
  insertionStringBurstElement = 5,
  phonemeFollowedBySilenceElement = 6,
  silenceFollowedByPhonemeElement = 7,
  completedElement = 8,
  fricativeElement = 9
};

enum aVoiceGender : uint32_t {
  femaleVoice = 1,
  maleVoice = 2,
  neutralVoice = 3
};

enum anAccentProfile : uint32_t {
  accentL = 1,
  accentLPercent = 2,
  accentLPlusHStar = 3,
  accentLStar = 4,
  accentLStarPlusH = 5,
  accentH = 6,
  accentHPercent = 7,
  accentHPlusL = 8,
  accentHStar = 9,
  accentHStarPlusL = 10,
  accentHStarPlusH = 11,
  accentDigit0 = 12,
  accentDigit1 = 13,
  accentDigit2 = 14,
  accentDigit3 = 15,
  accentDigit4 = 16,
  accentDigit5 = 17,
  accentDigit6 = 18,
  accentDigit7 = 19,
  accentDigit8 = 20,
  accentDigit9 = 21,
  accentStar = 22,
  accentDash = 23,
  accentNone = 24
};

// Images: the table text of a value; a value beyond the table gives
// "??? <type> = <n> ???".
std::string TreeNodeKindImage(aTreeNodeKind kind);
std::string StressLevelImage(aStressLevel level);
std::string SegmentImage(aSegment segment);
std::string AIESelectionKindImage(anAIESelectionKind kind);
std::string AccentProfileImage(anAccentProfile profile);
std::string VoiceGenderImage(aVoiceGender gender);

// The level name of a kind ("major phrase"), shaped for messages:
// capitalize upper-cases the first character, and with either option every
// character after a blank; joinWords removes the blanks.
std::string TreeLevelName(aTreeNodeKind kind, bool capitalize, bool joinWords);

// The stress a phoneme's features imply.
aStressLevel StressLevelFromFeatures(const aPhonemeFeatureSet& features);

class aTreeNode {
 public:
  // The level sets kind, identifier and both links; the constructor sets the
  // tree alone and leaves the other four as the level left them.
  aTreeNodeKind nodeKindField;
  uint16_t nodeIdField;
  aTTSTree* treeField;
  aTreeNode* previousNodeField;
  aTreeNode* nextNodeField;

  explicit aTreeNode(aTTSTree* tree);
  aTreeNode(const aTreeNode&) = delete;
  aTreeNode& operator=(const aTreeNode&) = delete;
  virtual ~aTreeNode();

  // Writes the base lines (tree, previous and next node) at `indentation`;
  // every class's print calls it after its heading.
  virtual void print(std::ostream& stream, const std::string& indentation,
                     bool printAddresses) const;

  aTreeNodeKind nodeKind() const { return nodeKindField; }
  uint16_t nodeId() const { return nodeIdField; }
  aTTSTree* tree() const { return treeField; }

  // Throw 29101 / 29102 at the ends of the level.
  aTreeNode* nextNode() const;
  aTreeNode* previousNode() const;

  // The argument or the tree's printAddresses flag.
  bool showAddresses(bool printAddresses) const;

  // "NULL", or "node <id>" with " at <address>" when show is set.
  static std::string nodeReference(const aTreeNode* node, bool show);
  // The XML reference text: "<kind image>-<id>", or "NULL".
  static std::string xmlReference(const aTreeNode* node);

 protected:
  // "<indentation><heading><id>[ at <address>] {" and a line end.
  void printHeading(std::ostream& stream, const std::string& indentation,
                    const char* heading, bool show) const;
  // "<indentation><closing><id>[ at <address>]" and a line end.
  void printClosing(std::ostream& stream, const std::string& indentation,
                    const char* closing, bool show) const;
  // The destructor trace "[<name>.destructor] Entered for node <id>." when
  // the tree's debugNodes flag is set.
  void traceDestructor(const char* traceName) const;
  bool debugNodes() const;
};

// "<inner><name>Field is <value>;" and a line end.
void PrintNodeField(std::ostream& stream, const std::string& inner,
                    const char* name, const std::string& value);
// A 16-bit prominence as its number and " (NoProminence)" or " (<value/1024>)".
std::string ProminenceImage(uint16_t prominence);
// A prominence as the XML real: value / 1024, or the largest finite float.
double ProminenceXMLValue(uint16_t prominence);
