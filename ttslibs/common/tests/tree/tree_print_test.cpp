/*
 * Checks the text dump of a tree: a summary of its fields, voice, queues and levels, followed by
 * the nodes of the requested kinds. Dump prints into a string, and the other helpers split that
 * string into lines, look for an exact line, mask the slot sizes or match a pattern that contains
 * addresses. The small tree is compared as a whole with a stored text, while the other tests look
 * for single lines, counts or positions. Trees without an inventory serve several checks of the
 * summary, and trees built from words serve the node dumps and addresses.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/tree/tree_print.h"
#include "controls/tree_speech_control_fixture.h"
#include "tree/tree_fixture.h"
#include "tree/tree_output_support.h"

namespace {

std::string Dump(const aTTSTree& tree, aTreeNodeKindSet kinds, const std::string& indentation = "") {
  std::ostringstream stream;
  tree.print(stream, kinds, indentation);
  return stream.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Compares whole lines, so the indentation is part of the check, and a line that only contains the
// wanted text does not count.
bool HasLine(const std::string& text, const std::string& line) {
  for (const std::string& l : Lines(text))
    if (l == line) return true;
  return false;
}



// Slot sizes follow the node classes' layout, which is not what the dump is about.
std::string WithoutSlotSizes(const std::string& text) {
  const std::string field = "elementSizeField is ";
  std::string result;
  for (const std::string& line : Lines(text)) {
    const std::size_t at = line.find(field);
    // Everything from the field name on is replaced, while the indentation stays. For example, "
    // elementSizeField is 96;" becomes "   elementSizeField is #;", so a wrong depth still shows
    // up in the comparison.
    result += at == std::string::npos ? line : line.substr(0, at) + field + "#;";
    result += '\n';
  }
  return result;
}

// Whether text holds `pattern`, where each "@" stands for an address: "0x"
// and hexadecimal digits.
bool ContainsWithAddresses(const std::string& text, const std::string& pattern) {
  // Each position of the text is tried as the start of the pattern. An "@" takes all the
  // hexadecimal digits it can and gives none back, so a pattern must not put a hexadecimal digit
  // right after it: "@a" could not match.
  for (std::size_t start = 0; start < text.size(); ++start) {
    std::size_t t = start, p = 0;
    while (p < pattern.size() && t < text.size()) {
      if (pattern[p] == '@') {
        if (text.compare(t, 2, "0x") != 0) break;
        t += 2;
        const std::size_t digits = t;
        while (t < text.size() && std::isxdigit(static_cast<unsigned char>(text[t]))) ++t;
        // A bare "0x" without digits is not accepted as an address.
        if (t == digits) break;
        ++p;
      } else if (pattern[p] == text[t]) {
        ++p;
        ++t;
      } else {
        break;
      }
    }
    // Only a pattern used up to its end counts. If the text runs out first, p stays short of the
    // size and the next start is tried.
    if (p == pattern.size()) return true;
  }
  return false;
}

TEST(TreePrintTest, SmallTreeDumpMatchesTheExpectedText) {
  auto tree = MakeTree(10);
  aTreeBuilder(*tree).minorPhrase({"at"});
  aTreeNodeKindSet kinds;
  for (aTreeNodeKind kind : {paragraphNode, wordNode, syllableNode, phonemeNode}) kinds.insert(kind);
  const std::string dump = Dump(*tree, kinds, "  ");
  EXPECT_EQ(WithoutSlotSizes(dump),
            ReadExpectedText("tree_dump_small.txt"));
  // The slot sizes shown are the levels' own.
  EXPECT_TRUE(HasLine(dump, "        elementSizeField is " +
                                std::to_string(tree->wordLevel().elementSize()) + ";"));
}

TEST(TreePrintTest, FreshTreeWithoutInventory) {
  // The missing inventory is what makes the summary report an invalid tree and a NULL inventory
  // field.
  aTTSTree tree(31, nullptr, maleVoice);
  const std::string dump = Dump(tree, aTreeNodeKindSet());
  const std::vector<std::string> lines = Lines(dump);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "TTS Tree {");
  EXPECT_EQ(lines.back(), "} // end of TTS Tree");
  // The frequency lines are stored as the value in hertz times 102.4, so 6656 prints as 65Hz and
  // 9472 as 92.5Hz.
  for (const char* line :
       {"   isValidTreeField is false;", "   inventoryField is NULL;", "   nodeCountField is 0;",
        "   defaultBaseLineField[maleVoice] is 6656 (65Hz);",
        "   defaultBaseLine[neutralVoice] is 9472 (92.5Hz);",
        "   additionalAspirationField is 0 (0);", "   pitchScalingField is 1024 (NoPitchScaling);",
        "   speechRateField is 1024 (normal);", "   wordSpeechControlQueueField is empty;",
        "   minorPhraseSpeechControlQueueField is empty;",
        "   majorPhraseSpeechControlQueueField is empty;", "   Voice object {"})
    EXPECT_TRUE(HasLine(dump, line)) << line;
  // The brace in the searched text limits the count to opening lines, since a closing line ends
  // with the field name. Each of the eleven levels must then also show an empty pool, because no
  // node has been made yet.
  EXPECT_EQ(CountOf(dump, "LevelField {"), 11u);
  EXPECT_EQ(CountOf(dump, "nextPoolElementField is NULL;"), 11u);
  EXPECT_EQ(CountOf(dump, "poolListField is [ ];"), 11u);
  EXPECT_TRUE(HasLine(dump, "   acousticInventoryElementSelectionItemLevelField {"));
  EXPECT_TRUE(HasLine(dump, "   } // end speechRenderingLevelField"));
}

TEST(TreePrintTest, ScalingsPrintTheirNamesOrRatios) {
  struct aCase {
    uint16_t rate;
    const char* rateLine;
  };
  // Scalings are fractions of 1024, and a larger rate value means slower speech. Certain values
  // print a name, such as 819 for fast; others print the ratio with six significant digits, so
  // 1100 / 1024 = 1.07421875 appears as 1.07422.
  const aCase cases[] = {{2048, "speechRateField is 2048 (slowest);"},
                         {1229, "speechRateField is 1229 (slow);"},
                         {1024, "speechRateField is 1024 (normal);"},
                         {819, "speechRateField is 819 (fast);"},
                         {102, "speechRateField is 102 (fastest);"},
                         {1100, "speechRateField is 1100 (1.07422);"}};
  for (const aCase& c : cases) {
    aTTSTree tree(0, nullptr, femaleVoice);
    tree.assignRateScalar(c.rate);
    // These have no name of their own and print as ratios: 512 / 1024 = 0.5, and 256 / 1024 = 0.25
    // for the tilt below.
    tree.assignPitchScaling(512);
    tree.assignAdditionalSpectralTilt(256);
    const std::string dump = Dump(tree, aTreeNodeKindSet());
    EXPECT_TRUE(HasLine(dump, std::string("   ") + c.rateLine)) << c.rateLine;
    EXPECT_TRUE(HasLine(dump, "   pitchScalingField is 512 (0.5);"));
    EXPECT_TRUE(HasLine(dump, "   additionalSpectralTiltField is 256 (0.25);"));
  }
}

TEST(TreePrintTest, CallersNumberFormatIsNeitherUsedNorLost) {
  aTTSTree tree(0, nullptr, neutralVoice);
  std::ostringstream stream;
  // With the caller's fixed format and two digits, 92.5 would come out as 92.50. The print has to
  // use its own format and then put the caller's flags and precision back.
  stream.setf(std::ios::fixed);
  stream.precision(2);
  tree.print(stream, aTreeNodeKindSet(), "");
  EXPECT_TRUE(HasLine(stream.str(), "   defaultBaseLine[neutralVoice] is 9472 (92.5Hz);"));
  EXPECT_TRUE(stream.flags() & std::ios::fixed);
  EXPECT_EQ(stream.precision(), 2);
}

TEST(TreePrintTest, AddressesAppearOnlyWhenTheTreeAsks) {
  auto tree = MakeTree(10);
  aTreeBuilder(*tree).minorPhrase({"at"});
  tree->setPrintAddresses(true);
  const std::string dump = Dump(*tree, EveryTreeNodeKind());
  const std::vector<std::string> lines = Lines(dump);
  // Splitting into lines drops the line end, so it is added again to let the pattern check that
  // nothing follows the brace.
  EXPECT_TRUE(ContainsWithAddresses(lines.front() + "\n", "TTS Tree at @ {\n"));
  for (const char* pattern :
       {"\n   inventoryField is at @;\n", "\n} // end of TTS Tree at @\n",
        "firstElementField is node 1 at @;", "nextPoolElementField points to @;",
        "poolListField is [ @ ];", "\n   Phoneme node 1 at @ {\n"})
    EXPECT_TRUE(ContainsWithAddresses(dump, pattern)) << pattern;

  // The same tree is printed again with the flag off. Pointers that are set then read NON-NULL,
  // which still tells them from NULL while keeping the dump free of addresses.
  tree->setPrintAddresses(false);
  const std::string plain = Dump(*tree, EveryTreeNodeKind());
  EXPECT_EQ(plain.find(" at 0x"), std::string::npos);
  EXPECT_TRUE(HasLine(plain, "   inventoryField is NON-NULL;"));
  EXPECT_TRUE(HasLine(plain, "      poolListField is [ NON-NULL ];"));
}

TEST(TreePrintTest, NodeKindsChooseWhatFollowsTheSummary) {
  aTTSTree bare(0, nullptr, maleVoice);
  // Even with each kind requested, a tree without nodes or inventory has nothing to add after the
  // summary.
  const std::string bareDump = Dump(bare, EveryTreeNodeKind());
  EXPECT_EQ(Lines(bareDump).back(), "} // end of TTS Tree");

  auto tree = MakeTree(10);
  aTreeBuilder(*tree).minorPhrase({"at", "it"});
  const std::string words = Dump(*tree, aTreeNodeKindSet(wordNode));
  // The search starts at the end of the summary, so nothing the summary says about levels or the
  // inventory can add to the counts or spoil the checks for absent text.
  const std::string afterSummary = words.substr(words.find("} // end of TTS Tree"));
  EXPECT_EQ(CountOf(afterSummary, "Word node "), 2u);
  EXPECT_EQ(afterSummary.find("Syllable node"), std::string::npos);
  EXPECT_EQ(afterSummary.find("Phoneme inventory"), std::string::npos);
  // Kinds outside the levels ask for nothing.
  EXPECT_EQ(Lines(Dump(*tree, aTreeNodeKindSet(textNode))).back(), "} // end of TTS Tree");

  const std::string inventory = Dump(*tree, aTreeNodeKindSet(phonemeInventoryNode));
  EXPECT_NE(inventory.find("} // end of TTS Tree\n   Phoneme inventory {"), std::string::npos);
  // Asking for selection items on a tree that has none prints no node dump.
  EXPECT_EQ(Lines(Dump(*tree, aTreeNodeKindSet(AIESelectionItemNode))).back(),
            "} // end of TTS Tree");
}

TEST(TreePrintTest, QueuedControlsPrintInsideTheirQueue) {
  // The log is declared before the tree and therefore outlives it. The tree deletes the queued
  // control when it is destroyed, and the control still writes to the log at that point.
  aControlLog log;
  auto tree = MakeTree(10);
  tree->appendSpeechControl(new aLoggingControl("\\!wait", wordSpeechControlScope, &log));
  ASSERT_EQ(tree->wordQueue().size(), 1u);
  const std::string dump = Dump(*tree, aTreeNodeKindSet());
  const std::size_t open = dump.find("   wordSpeechControlQueueField is {\n");
  const std::size_t close = dump.find("   } // end wordSpeechControlQueueField\n");
  ASSERT_NE(open, std::string::npos);
  ASSERT_NE(close, std::string::npos);
  EXPECT_LT(open, close);
  // The control prints itself three blanks deeper than the queue's line.
  EXPECT_NE(dump.substr(open, close - open).find("\n      "), std::string::npos);
  EXPECT_TRUE(HasLine(dump, "   minorPhraseSpeechControlQueueField is empty;"));
}

}  // namespace
