/*
 * Checks the XML a tree writes of itself, as text. Each test builds a tree, either with MakeTree
 * and aTreeBuilder or directly from the aTTSTree constructor, sends it through writeXML into a
 * string stream, and compares the result with a stored document or searches it for fragments. Two
 * tests cover trouble instead: a paragraph list cut short and a stream that has already failed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "tree/tree_fixture.h"
#include "tree/tree_output_support.h"

namespace {

std::string XML(aTTSTree& tree, const char* documentType, unsigned indentation = 0) {
  std::ostringstream stream;
  tree.writeXML(stream, indentation, documentType);
  return stream.str();
}


TEST(TreeXMLTest, SmallTreeMatchesTheExpectedDocument) {
  auto tree = MakeTree(10);
  aTreeBuilder(*tree).minorPhrase({"at"});
  EXPECT_EQ(XML(*tree, "tree.dtd"), ReadExpectedText("tree_small.xml"));
}

TEST(TreeXMLTest, DocumentTypeDecidesTheProlog) {
  auto tree = MakeTree(10);
  const std::string document = XML(*tree, "tree.dtd");
  // rfind with position 0 can match only at the very start, so this is a prefix test: 0 means the
  // document opens with exactly this text.
  EXPECT_EQ(document.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                           "<!DOCTYPE tts-tree:tree SYSTEM \"tree.dtd\">\n<tts-tree:tree ",
                           0),
            0u);
  EXPECT_EQ(XML(*tree, nullptr).rfind("<tts-tree:tree ", 0), 0u);
  // Indentation moves the element and its end tag, not the prolog.
  const std::string indented = XML(*tree, "tree.dtd", 3);
  // With indentation 3 the DOCTYPE line still ends in "> and a newline, and the three spaces come
  // only before the tree element.
  EXPECT_NE(indented.find("\">\n   <tts-tree:tree "), std::string::npos);
  EXPECT_NE(indented.find("\n   </tts-tree:tree>\n"), std::string::npos);
}

TEST(TreeXMLTest, TreeWithoutInventoryWritesNoInventoryGroup) {
  aTTSTree tree(10, nullptr, femaleVoice);
  const std::string document = XML(tree, nullptr);
  EXPECT_EQ(document.find("phonemeInventory"), std::string::npos);
  EXPECT_NE(document.find("<tts-tree:speechRenderingNodes>"), std::string::npos);
  EXPECT_NE(document.find("gender = \"femaleVoice\""), std::string::npos);
  EXPECT_NE(document.find("</tts-tree:tree>\n"), std::string::npos);
}

TEST(TreeXMLTest, WritingAddsTheCurrentVoicesRenderingOnce) {
  aTTSTree tree(10, nullptr, maleVoice);
  ASSERT_EQ(tree.speechRenderingLevel().activeElements(), 0u);
  // The returned text is dropped; this call matters for its effect on the tree, whose rendering
  // count goes from 0 to 1. The second write must find that node and leave the count at 1.
  XML(tree, nullptr);
  EXPECT_EQ(tree.speechRenderingLevel().activeElements(), 1u);
  const std::string again = XML(tree, nullptr);
  EXPECT_EQ(tree.speechRenderingLevel().activeElements(), 1u);
  EXPECT_NE(again.find("id = \"speechRenderingNode-1\""), std::string::npos);
}

TEST(TreeXMLTest, SettingsBecomeAttributesInOrder) {
  aTTSTree tree(10, nullptr, maleVoice);
  tree.assignRateScalar(1100);
  tree.assignAdditionalAspiration(7);
  tree.setDebugPools(true);
  const std::string document = XML(tree, nullptr);
  const std::size_t rate = document.find("speechRate = \"1100\"");
  const std::size_t aspiration = document.find("additionalAspiration = \"7\"");
  const std::size_t pools = document.find("debugPools = \"true\"");
  ASSERT_NE(rate, std::string::npos);
  ASSERT_NE(aspiration, std::string::npos);
  ASSERT_NE(pools, std::string::npos);
  // Offsets in the text stand for attribute order, which is why the three ASSERTs must first rule
  // out npos.
  EXPECT_LT(rate, aspiration);
  EXPECT_LT(aspiration, pools);
  EXPECT_NE(document.find("defaultBaseLineNeutral = \"9472\""), std::string::npos);
}

TEST(TreeXMLTest, EveryParagraphIsWrittenInOrder) {
  auto tree = MakeTree(10);
  aTreeBuilder first(*tree);
  first.minorPhrase({"at"});
  aTreeBuilder second(*tree);
  second.minorPhrase({"it"});
  const std::string document = XML(*tree, nullptr);
  const std::size_t one = document.find("id = \"paragraphNode-1\"");
  const std::size_t two = document.find("id = \"paragraphNode-2\"");
  ASSERT_NE(one, std::string::npos);
  ASSERT_NE(two, std::string::npos);
  EXPECT_LT(one, two);
}

TEST(TreeXMLTest, ParagraphListEndingEarlyFailsWith29101) {
  auto tree = MakeTree(10);
  aTreeBuilder(*tree).minorPhrase({"at"});
  aTreeBuilder(*tree).minorPhrase({"it"});
  aTreeNode* first = tree->paragraphLevel().first();
  aTreeNode* second = first->nextNodeField;
  // Cuts the list after its first node, so following the links yields one paragraph although two
  // were added.
  first->nextNodeField = nullptr;
  ExpectFailure([&] { XML(*tree, nullptr); }, 29101, listError);
  // Relinks the second paragraph so the tree is whole again before it goes out of scope.
  first->nextNodeField = second;
}

TEST(TreeXMLTest, FailedStreamIsNotAnError) {
  auto tree = MakeTree(10);
  aTreeBuilder(*tree).minorPhrase({"at"});
  std::ostringstream stream;
  // With badbit set beforehand, insertions write nothing, so the string stays empty. An exception
  // out of writeXML would fail the test.
  stream.setstate(std::ios::badbit);
  tree->writeXML(stream, 0, "tree.dtd");
  EXPECT_TRUE(stream.bad());
  EXPECT_TRUE(stream.str().empty());
}

}  // namespace
