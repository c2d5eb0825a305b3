// Syllable, accent and selection-item nodes: link completion, the sonorant
// span, prints and XML elements.

#include <gtest/gtest.h>

#include <sstream>

#include "common/tree/aie_datum.h"
#include "common/tree/aie_selection_item.h"
#include "common/tree/syllable.h"
#include "tree/tree_fixture.h"

namespace {

class aSyllableTest : public ::testing::Test {
 protected:
  std::unique_ptr<aTTSTree> tree = MakeTree();
  aTreeBuilder build{*tree};
  // It takes node 1 on the word, syllable and phoneme levels, which is why the first phrase built
  // in a test starts at node 2.
  aWord* word = build.word("t");  // a host word; its phoneme is not used

  // Consecutive phonemes of the given symbols, not yet in any syllable.
  std::vector<aPhoneme*> phonemes(const std::string& symbols) {
    std::vector<aPhoneme*> made;
    for (char symbol : symbols)
      made.push_back(tree->phonemeLevel().createNode<aPhoneme>(*tree, nullptr, tree.get(), symbol));
    return made;
  }
  // Starts without any onset, nucleus or coda, so a test sets just the links it is about.
  aSyllable* syllable() {
    return tree->syllableLevel().createNode<aSyllable>(*tree, nullptr, tree.get(), word);
  }
  static std::string print(const aTreeNode* node) {
    std::ostringstream out;
    node->print(out, "", false);
    return out.str();
  }
};

// With an onset but no nucleus, completeLinks() moves the whole span, here "tan", into the nucleus
// and clears the onset. The other links are then derived from the nucleus: the vowel is the "a"
// found inside it, and the sonorant span covers all of it, the stop included.
TEST_F(aSyllableTest, OnsetOnlyBecomesTheNucleus) {
  std::vector<aPhoneme*> p = phonemes("tan");
  aSyllable* s = syllable();
  s->onsetStartField = p[0];
  s->onsetEndField = p[2];
  s->completeLinks();
  EXPECT_EQ(s->onsetStartField, nullptr);
  EXPECT_EQ(s->nucleusStartField, p[0]);
  EXPECT_EQ(s->nucleusEndField, p[2]);
  EXPECT_EQ(s->sonorantStartField, p[0]);
  EXPECT_EQ(s->sonorantEndField, p[2]);
  EXPECT_EQ(s->vowelField, p[1]);
  EXPECT_EQ(s->firstPhonemeField, p[0]);
  EXPECT_EQ(s->lastPhonemeField, p[2]);
}

TEST_F(aSyllableTest, CompleteLinksKeepsGivenEndsAndVowel) {
  std::vector<aPhoneme*> p = phonemes("tak");
  aSyllable* s = syllable();
  s->onsetStartField = s->onsetEndField = p[0];
  s->nucleusStartField = s->nucleusEndField = p[1];
  s->codaStartField = s->codaEndField = p[2];
  // One end given in advance is enough to keep completeLinks() from filling in either.
  s->firstPhonemeField = p[0];
  s->completeLinks();
  // Stays empty although the coda could supply it, because the first phoneme was already set.
  EXPECT_EQ(s->lastPhonemeField, nullptr);
  EXPECT_EQ(s->vowelField, p[1]);

  aSyllable* full = syllable();
  full->onsetStartField = full->onsetEndField = p[0];
  full->nucleusStartField = full->nucleusEndField = p[1];
  full->codaStartField = full->codaEndField = p[2];
  full->completeLinks();
  // With neither end given, the first comes from the start of the onset and the last from the end
  // of the coda.
  EXPECT_EQ(full->firstPhonemeField, p[0]);
  EXPECT_EQ(full->lastPhonemeField, p[2]);
}

TEST_F(aSyllableTest, NucleusWithoutVowelLeavesVowelEmpty) {
  std::vector<aPhoneme*> p = phonemes("nt");
  aSyllable* s = syllable();
  s->nucleusStartField = p[0];
  s->nucleusEndField = p[1];
  s->completeLinks();
  // A nucleus with no vowel in it, such as "nt", is no error; the link just stays empty.
  EXPECT_EQ(s->vowelField, nullptr);
}

TEST_F(aSyllableTest, CompleteLinksRefusals) {
  aSyllable* s = syllable();
  // Neither an onset nor a nucleus is there to work from. The two methods refuse this with
  // different numbers.
  ExpectFailure([&] { s->completeLinks(); }, 26902, valueError);
  ExpectFailure([&] { s->recomputeSonorantSpan(); }, 26903, valueError);
  aSyllable* orphan = tree->syllableLevel().createNode<aSyllable>(*tree, nullptr, tree.get(),
                                                                   static_cast<aWord*>(nullptr));
  // This syllable has no spans either, yet the missing word is what gets reported, so the word is
  // checked first.
  ExpectFailure([&] { orphan->completeLinks(); }, 26901, NULLError);
}

TEST_F(aSyllableTest, SpanThatRunsOffTheLevelThrows) {
  std::vector<aPhoneme*> p = phonemes("tt");
  aSyllable* s = syllable();
  // The second phoneme is the last on its level, so the walk from here to the nucleus end finds no
  // next phoneme and throws instead of following a null pointer.
  s->nucleusStartField = p[1];
  s->nucleusEndField = p[0];  // never reached walking forward
  ExpectFailure([&] { s->completeLinks(); }, 29101, listError);
}

TEST_F(aSyllableTest, SonorantSpanExtendsOverSonorantCoda) {
  std::vector<aPhoneme*> p = phonemes("tant");
  aSyllable* s = syllable();
  s->onsetStartField = s->onsetEndField = p[0];
  s->nucleusStartField = s->nucleusEndField = p[1];
  s->codaStartField = p[2];
  s->codaEndField = p[3];
  // The span begins at the nucleus and goes on into the coda as long as the phonemes are sonorant:
  // in "tant" it takes in the "n" and stops before the final "t". The vowel link is set on the
  // way.
  s->recomputeSonorantSpan();
  EXPECT_EQ(s->sonorantStartField, p[1]);
  EXPECT_EQ(s->sonorantEndField, p[2]);
  EXPECT_EQ(s->vowelField, p[1]);
}

TEST_F(aSyllableTest, StrictAccessorsAndQueries) {
  aSyllable* s = syllable();
  struct aCase {
    std::function<void()> access;
    uint16_t number;
  };
  // A new syllable has none of these links. Each accessor throws with its own number instead of
  // returning null, so the number tells which link was missing.
  const aCase cases[] = {
      {[&] { s->codaEnd(); }, 28802},      {[&] { s->firstPhoneme(); }, 28804},
      {[&] { s->lastPhoneme(); }, 28805},  {[&] { s->nucleusEnd(); }, 28806},
      {[&] { s->nucleusStart(); }, 28807}, {[&] { s->onsetEnd(); }, 28808},
      {[&] { s->onsetStart(); }, 28809},   {[&] { s->sonorantEnd(); }, 28810},
      {[&] { s->sonorantStart(); }, 28811}};
  for (const aCase& c : cases) ExpectFailure(c.access, c.number, emptyListError);
  // Cleared by hand because syllable() always gives a word. A missing parent is a different kind
  // of error from an empty list.
  s->wordField = nullptr;
  ExpectFailure([&] { s->word(); }, 28812, noParentError);

  aMinorPhrase* phrase = build.minorPhrase({"ta", "ki"});
  aSyllable* last = phrase->lastWordField->firstSyllableField;
  EXPECT_TRUE(last->isLastInWord());
  EXPECT_TRUE(last->isLastInMinorPhrase());
  // Holds because this minor phrase is also the last of its major phrase.
  EXPECT_TRUE(last->isLastInMajorPhrase());
  EXPECT_FALSE(phrase->firstWordField->firstSyllableField->isLastInMinorPhrase());
  EXPECT_EQ(last->minorPhrase(), phrase);
}

TEST_F(aSyllableTest, PrintShowsWordAndPhonemeSymbols) {
  aMinorPhrase* phrase = build.minorPhrase({"ta"});
  aSyllable* s = phrase->firstWordField->firstSyllableField;
  const std::string text = print(s);
  // Node 2, since the fixture's host word already holds the first syllable. Next to a node number
  // the print shows the spelling or the symbol.
  EXPECT_EQ(text.rfind("Syllable node 2 {\n", 0), 0u);
  EXPECT_NE(text.find("   wordField is node 2 (\"ta\");\n"), std::string::npos);
  EXPECT_NE(text.find("   firstPhonemeField is node 2 (\"t\");\n"), std::string::npos);
  // The builder puts both phonemes of "ta" into the nucleus, so the onset is empty.
  EXPECT_NE(text.find("   onsetStartField is NULL;\n"), std::string::npos);
  EXPECT_NE(text.find("   stressLevelField is unstressed;\n"), std::string::npos);
  // The closing line is 25 characters long with its line break.
  EXPECT_EQ(text.substr(text.size() - 25), "} // end syllable node 2\n");
}

TEST_F(aSyllableTest, XMLHoldsTheConstituents) {
  aMinorPhrase* phrase = build.minorPhrase({"ta"});
  aSyllable* s = phrase->firstWordField->firstSyllableField;
  std::ostringstream out;
  s->writeXML(out, 0);
  const std::string text = out.str();
  // An empty onset or coda is still written as a pair of tags, so the three parts always appear in
  // order.
  EXPECT_NE(text.find("   <tts-syl:Onset>\n   </tts-syl:Onset>\n   <tts-syl:Nucleus>\n"
                      "      <tts-phon:aPhoneme id = \"phonemeNode-2\"\n"),
            std::string::npos);
  EXPECT_NE(text.find("   </tts-syl:Nucleus>\n   <tts-syl:Coda>\n   </tts-syl:Coda>\n"
                      "</tts-syl:aSyllable>\n"),
            std::string::npos);
  // A stop carries its closure and burst; a vowel does not.
  EXPECT_EQ(text.find("burstDuration"), text.rfind("burstDuration"));
  // Needed next to the check above, which compares the first match with the last and would also
  // hold if the text were missing from both searches.
  EXPECT_NE(text.find("burstDuration = \"4294967295\""), std::string::npos);
}

TEST_F(aSyllableTest, AccentPrintAndXML) {
  anAccent* accent = tree->accentLevel().createNode<anAccent>(*tree, nullptr, tree.get(), accentHStar,
                                                              NoProminence);
  std::string text = print(accent);
  EXPECT_NE(text.find("   profileField is \"H*\";\n"), std::string::npos);
  EXPECT_NE(text.find("   prominenceField is 65535 (NoProminence);\n"), std::string::npos);
  accent->prominenceField = 512;
  // Prominence is stored in units of 1/1024, so 512 is shown as 0.5. The value 65535 is printed by
  // name and not as a fraction.
  EXPECT_NE(print(accent).find("   prominenceField is 512 (0.5);\n"), std::string::npos);
  // The accent was made without a word, syllable or phoneme, and each of the three accessors
  // reports that with its own number. The XML below writes the same gaps as "NULL".
  ExpectFailure([&] { accent->word(); }, 27603, noParentError);
  ExpectFailure([&] { accent->syllable(); }, 27602, noParentError);
  ExpectFailure([&] { accent->phoneme(); }, 27601, noParentError);

  accent->prominenceField = NoProminence;
  std::ostringstream xml;
  accent->writeXML(xml, 0);
  // An accent without prominence is written as the largest float value, not as 65535 / 1024.
  EXPECT_EQ(xml.str(),
            "<tts-accent:anAccent id = \"accentNode-1\"\n"
            "                     prominence = \"3.402823466385289e+38\"\n"
            "                     profile = \"H*\"\n"
            "                     phoneme = \"NULL\"\n"
            "                     syllable = \"NULL\"\n"
            "                     word = \"NULL\"/>\n");
}

TEST_F(aSyllableTest, SelectionItemPrintXMLAndTrace) {
  aPhoneme* phoneme = word->firstPhonemeField;
  auto* item = tree->acousticInventoryElementSelectionItemLevel().createNode<anAIESelectionItem>(
      *tree, nullptr, tree.get(), phoneme, aString("unit"), completedElement, uint16_t{3},
      aReadActionSet(), anAIEDatum(2, 40, 1000));
  const std::string text = print(item);
  // The text is compared up to the datum's address, which differs from run to run; the checks
  // after it pick up again behind the address.
  EXPECT_EQ(text.rfind("Acoustic inventory element selection item node 1 {\n"
                       "   previousNodeField is NULL;\n"
                       "   nextNodeField is NULL;\n"
                       "   Acoustic inventory element datum at 0x",
                       0),
            0u);
  // Shows the order of the datum's arguments: levels 2, length 40, offset 1000.
  EXPECT_NE(text.find("         inventoryLevelsField is 2;\n         lengthField is 40;\n"
                      "         offsetField is 1000;\n   } // end acoustic inventory element datum at 0x"),
            std::string::npos);
  EXPECT_NE(text.find("   nameField is \"unit\";\n   phonemeField is node 1;\n"
                      "   readActionSetField is { };\n   selectionKindField is completedElement;\n"
                      "   stateLevelsField is 3;\n"),
            std::string::npos);

  std::ostringstream xml;
  item->writeXML(xml, 0);
  // The datum's element starts at the left margin, although it is written inside the item.
  EXPECT_NE(xml.str().find("selectionName = \"unit\">\n<tts-aiedatum:anInventoryDatum offset = \"1000\"\n"),
            std::string::npos);

  // A second item without a phoneme, to show that the destructor's trace leaves such an item out.
  tree->acousticInventoryElementSelectionItemLevel().createNode<anAIESelectionItem>(
      *tree, nullptr, tree.get(), static_cast<aPhoneme*>(nullptr), fricativeElement, uint16_t{0},
      aReadActionSet(), anAIEDatum());
  tree->setDebugNodes(true);
  // The trace goes to the standard error stream while clear() destroys the nodes, so capturing has
  // to begin before that call.
  testing::internal::CaptureStderr();
  tree->clear(false, false);
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_NE(trace.find("[AIESelectionItem.destructor] Entered for node 1;\n    phoneme is 0x"),
            std::string::npos);
  // Only the item with a phoneme is traced, so node 2 must not appear.
  EXPECT_EQ(trace.find("Entered for node 2;"), std::string::npos);
}

TEST(AIEDatum, UnframedPrintAndCopyFromAnyDatum) {
  anAIEDatum datum(1, 2, 3);
  std::ostringstream out;
  datum.print(out, "  ", false);
  // Without the frame there is no heading and so no address, which lets the whole text be
  // compared.
  EXPECT_EQ(out.str(), "     inventoryLevelsField is 1;\n     lengthField is 2;\n     offsetField is 3;\n");
  // The cast selects the constructor that takes any datum through the abstract base, instead of
  // the ordinary copy constructor.
  anAIEDatum copy(static_cast<const anAbstractAIEDatum&>(datum));
  EXPECT_EQ(copy.offset(), 3u);
  EXPECT_EQ(copy.length(), 2);
  EXPECT_EQ(copy.inventoryLevels(), 1);
}

}  // namespace
