// The word node: constructors, book mark and part of speech, position
// queries, strict accessors, print and XML; the part-of-speech texts.

#include <gtest/gtest.h>

#include <sstream>

#include "common/tree/word.h"
#include "cppbase/message_list.h"
#include "tree/tree_fixture.h"

namespace {

// Builds words on a small tree and checks what they store, what they refuse and what they print.
// Each test of the fixture gets a fresh tree, a builder working on it and a message list attached
// in SetUp, so warnings can be counted. Words come from the builder, with a syllable and the
// tree's scalings, or from frontEndWord, which passes its own values and leaves the word outside
// any phrase. The last two tests need no tree; they check part-of-speech abbreviations and the
// texts of enumerators.
class aWordTest : public ::testing::Test {
 protected:
  std::unique_ptr<aTTSTree> tree = MakeTree();
  aTreeBuilder build{*tree};
  aMessageList messages{true};

  void SetUp() override { tree->setMessageHandler(&messages); }

  // The four numbers differ, so a swapped argument would show: 1 comes back as additional
  // aspiration, 2 as spectral tilt, 4 as speech rate.
  aWord* frontEndWord(const char* orthography, uint32_t bookMark = 0) {
    return tree->wordLevel().createNode<aWord>(
        *tree, nullptr, tree.get(), aString(orthography), 7u, aWordFeatureSet(), aWordFateSet(),
        aWordSyntaxSet(), aString("lemma"), uint16_t{1}, uint16_t{2}, uint16_t{3}, uint16_t{4},
        verbPartOfSpeech, aString("VB"), bookMark);
  }

  std::string print(const aWord* word) {
    std::ostringstream out;
    word->print(out, "", false);
    return out.str();
  }
};

TEST_F(aWordTest, AppendingConstructorTakesTheTreeScalings) {
  tree->assignRateScalar(1229);
  tree->assignPitchScaling(900);
  tree->assignAdditionalAspiration(100);
  aWord* word = build.word("ta");
  EXPECT_EQ(word->speechRateField, 1229);
  EXPECT_EQ(word->pitchScalingField, 900);
  EXPECT_EQ(word->additionalAspirationField, 100);
  EXPECT_EQ(word->partOfSpeechField, unassignedPartOfSpeech);
  EXPECT_EQ(word->bookMarkField, 0u);
}

TEST_F(aWordTest, FrontEndConstructorStoresAnyBookMark) {
  EXPECT_EQ(frontEndWord("a", 0)->bookMarkField, 0u);
  aWord* word = frontEndWord("b", 42);
  EXPECT_EQ(word->bookMarkField, 42u);
  EXPECT_EQ(word->speechRateField, 4);
  EXPECT_EQ(word->partOfSpeechField, verbPartOfSpeech);
  EXPECT_EQ(messages.messageCount(), 0u);
}

// Each of the three constructors has its own number for an empty orthography. The check has to
// come before the node joins the level, or a half-made word would stay there. The first word shows
// this: it must still be the last one, without a successor.
TEST_F(aWordTest, EmptyOrthographyLeavesTheLevelUntouched) {
  aWord* first = build.word("ta");
  ExpectFailure(
      [&] {
        tree->wordLevel().createNode<aWord>(*tree, nullptr, tree.get(), aString(), 0u, aString(),
                                            aString(), aWordFeatureSet(), aWordFateSet());
      },
      27401, emptyStringError);
  ExpectFailure([&] { frontEndWord(""); }, 27402, emptyStringError);
  anException complete = ExpectFailure(
      [&] {
        tree->wordLevel().createNode<aWord>(
            *tree, nullptr, tree.get(), aString(), 0u, nullptr, nullptr, nullptr, nullptr,
            nullptr, uint8_t{0}, nullptr, nullptr, uint8_t{0}, aWordFeatureSet(), aWordFateSet(),
            aWordSyntaxSet(), aString(), uint16_t{0}, uint16_t{0}, uint16_t{0}, uint16_t{0},
            nullptr, nullptr, unassignedPartOfSpeech, aString(), 0u, aString());
      },
      27403, emptyStringError);
  EXPECT_EQ(complete.message().messageText(),
            "[word.constructor] Orthography is the empty string.");
  EXPECT_EQ(tree->wordLevel().activeElements(), 1);
  EXPECT_EQ(tree->wordLevel().last(), first);
  EXPECT_EQ(first->nextNodeField, nullptr);
}

// A marked word refuses 0 with warning 27404 and keeps its 7. The same mark again does nothing. A
// different mark is stored, and warning 27405 names the old 7 and the new 9.
TEST_F(aWordTest, BookMarkAssignment) {
  aWord* word = frontEndWord("seven", 7);
  word->assignBookMark(0);
  EXPECT_EQ(word->bookMarkField, 7u);
  ASSERT_EQ(messages.messageCount(), 1u);
  EXPECT_EQ(messages.lastMessage()->messageNumber(), 27404);
  EXPECT_EQ(messages.lastMessage()->severity(), warningSeverity);
  EXPECT_EQ(messages.lastMessage()->insertImage(2), "seven");
  word->assignBookMark(7);
  EXPECT_EQ(messages.messageCount(), 1u);
  word->assignBookMark(9);
  EXPECT_EQ(word->bookMarkField, 9u);
  ASSERT_EQ(messages.messageCount(), 2u);
  EXPECT_EQ(messages.lastMessage()->messageNumber(), 27405);
  EXPECT_EQ(messages.lastMessage()->insertImage(3), "7");
  EXPECT_EQ(messages.lastMessage()->insertImage(4), "9");
}

// The builder's word has mark 0, meaning none, so nothing is lost and no warning is due.
TEST_F(aWordTest, FirstBookMarkIsSilent) {
  aWord* word = build.word("ta");
  word->assignBookMark(3);
  EXPECT_EQ(word->bookMarkField, 3u);
  EXPECT_EQ(messages.messageCount(), 0u);
}

TEST_F(aWordTest, WithoutAMessageListTheWarningFailsAndNothingChanges) {
  aWord* word = frontEndWord("x", 5);
  // Replacing a value needs a list for the warning. Without one the call fails with 29201, and
  // since the old value must survive, the warning has to go out before the new value is stored.
  tree->setMessageHandler(nullptr);
  ExpectFailure([&] { word->assignBookMark(6); }, 29201, NULLError);
  EXPECT_EQ(word->bookMarkField, 5u);
  ExpectFailure([&] { word->assignPartOfSpeech(nounPartOfSpeech); }, 29201, NULLError);
  EXPECT_EQ(word->partOfSpeechField, verbPartOfSpeech);
}

// Leaving the unassigned state is silent, and so is repeating a value; only noun to adverb is
// reported, with the enumerator names as inserts, old before new.
TEST_F(aWordTest, PartOfSpeechAssignment) {
  aWord* word = build.word("ta");
  word->assignPartOfSpeech(nounPartOfSpeech);
  word->assignPartOfSpeech(nounPartOfSpeech);
  EXPECT_EQ(messages.messageCount(), 0u);
  word->assignPartOfSpeech(adverbPartOfSpeech);
  EXPECT_EQ(word->partOfSpeechField, adverbPartOfSpeech);
  ASSERT_EQ(messages.messageCount(), 1u);
  EXPECT_EQ(messages.lastMessage()->messageNumber(), 27406);
  EXPECT_EQ(messages.lastMessage()->insertImage(3), "nounPartOfSpeech");
  EXPECT_EQ(messages.lastMessage()->insertImage(4), "adverbPartOfSpeech");
}

// Both phrases lie in one major phrase and one paragraph: ki ends its minor phrase but not the
// major phrase, and na opens its minor phrase but not the paragraph.
TEST_F(aWordTest, PositionQueries) {
  aMinorPhrase* first = build.minorPhrase({"ta", "ki"});
  aMinorPhrase* second = build.minorPhrase({"na"});
  aWord* ta = first->firstWordField;
  aWord* ki = first->lastWordField;
  aWord* na = second->firstWordField;
  EXPECT_TRUE(ta->isFirstInMinorPhrase());
  EXPECT_FALSE(ki->isFirstInMinorPhrase());
  EXPECT_TRUE(ki->isLastInMinorPhrase());
  EXPECT_FALSE(ki->isLastInMajorPhrase());
  EXPECT_TRUE(na->isLastInMajorPhrase());
  EXPECT_TRUE(ta->isFirstInParagraph());
  EXPECT_FALSE(na->isFirstInParagraph());
}

// The minor phrase is asked first, and only its last word leads up to the major phrase. With that
// link cut, ta still gets its answer while ki fails with 28006.
TEST_F(aWordTest, LastInMajorPhraseNeedsNoMajorPhraseWhenNotLastInMinor) {
  aMinorPhrase* phrase = build.minorPhrase({"ta", "ki"});
  phrase->majorPhraseField = nullptr;
  EXPECT_FALSE(phrase->firstWordField->isLastInMajorPhrase());
  ExpectFailure([&] { phrase->lastWordField->isLastInMajorPhrase(); }, 28006, noParentError);
}

// A word without phrase, phonemes or syllables holds null in those fields; the accessors throw
// instead of returning null, each with a number of its own.
TEST_F(aWordTest, StrictAccessors) {
  aWord* word = frontEndWord("x");
  ExpectFailure([&] { word->minorPhrase(); }, 29507, noParentError);
  ExpectFailure([&] { word->firstPhoneme(); }, 29502, emptyListError);
  ExpectFailure([&] { word->lastPhoneme(); }, 29505, emptyListError);
  ExpectFailure([&] { word->firstSyllable(); }, 29503, emptyListError);
  // Both syllable accessors judge by the first syllable.
  word->lastSyllableField = build.word("ta")->firstSyllableField;
  // The borrowed syllable fills only the last pointer; firstSyllableField stays null, so the list
  // still counts as empty.
  ExpectFailure([&] { word->lastSyllable(); }, 29506, emptyListError);
}

TEST_F(aWordTest, PrintsEveryField) {
  aWord* word = frontEndWord("seven", 7);
  // 512 prints as its share of 1024, 0.5, while 1024 in pitchScalingField prints a name. The
  // fields left at 1 and 2 show the rounding to six digits: 1 / 1024 is 0.000976562.
  word->speechRateField = 512;
  word->pitchScalingField = 1024;
  word->speechControlTextField = "\\!br";
  EXPECT_EQ(print(word),
            "Word node 1 {\n"
            "   previousNodeField is NULL;\n"
            "   nextNodeField is NULL;\n"
            "   orthographyField is \"seven\";\n"
            "   positionField is 7;\n"
            "   minorPhraseField is NULL;\n"
            "   intermediatePhraseField is NULL;\n"
            "   accentualPhraseField is NULL;\n"
            "   firstSyllableField is NULL;\n"
            "   lastSyllableField is NULL;\n"
            "   syllableCountField is 0;\n"
            "   firstPhonemeField is NULL;\n"
            "   lastPhonemeField is NULL;\n"
            "   phonemeCountField is 0;\n"
            "   wordFeatureSetField is { };\n"
            "   fateSetField is { };\n"
            "   syntaxSetField is { };\n"
            "   lemmaField is \"lemma\";\n"
            "   additionalAspirationField is 1 (0.000976562);\n"
            "   additionalSpectralTiltField is 2 (0.00195312);\n"
            "   pitchScalingField is 1024 (NoPitchScaling);\n"
            "   speechRateField is 512 (0.5);\n"
            "   accentedSyllableField is NULL;\n"
            "   accentField is NULL;\n"
            "   partOfSpeechField is verbPartOfSpeech;\n"
            "   partOfSpeechStringField is \"VB\";\n"
            "   bookMarkField is 7;\n"
            "   speechControlTextField is \"\\!br\";\n"
            "} // end word node 1\n");
}

// Five rates print a name; a value between them prints its ratio, 1536 / 1024 = 1.5. Larger
// numbers mean slower speech.
TEST_F(aWordTest, NamedSpeechRatesAndSetsThatHoldMembers) {
  aWord* word = build.word("ta");
  word->fateSetField.insert(isAccentedFate);
  const std::pair<uint16_t, const char*> rates[] = {
      {102, "102 (fastest)"}, {819, "819 (fast)"},       {1024, "1024 (normal)"},
      {1229, "1229 (slow)"},  {2048, "2048 (slowest)"}, {1536, "1536 (1.5)"}};
  for (const auto& [rate, text] : rates) {
    word->speechRateField = rate;
    EXPECT_NE(print(word).find(std::string("speechRateField is ") + text + ";\n"),
              std::string::npos);
  }
  EXPECT_NE(print(word).find("fateSetField is { };"), std::string::npos);
}

TEST_F(aWordTest, XMLWithAndWithoutSyllables) {
  aWord* bare = frontEndWord("x");
  std::ostringstream out;
  bare->writeXML(out, 0);
  const std::string text = out.str();
  EXPECT_EQ(text.rfind("<tts-word:aWord id = \"wordNode-1\"\n", 0), 0u);
  EXPECT_NE(text.find("partOfSpeech = \"verbPartOfSpeech\""), std::string::npos);
  EXPECT_NE(text.find("speechRate = \"0.00390625\""), std::string::npos);
  // Without syllables there is still a separate end tag on the next line, not the short form.
  EXPECT_NE(text.find("position = \"7\">\n</tts-word:aWord>\n"), std::string::npos);

  aMinorPhrase* phrase = build.minorPhrase({"ta"});
  std::ostringstream with;
  phrase->firstWordField->writeXML(with, 3);
  // The syllable is indented by 3 more than the 3 given to the word. Its number is 1 because the
  // first word brought no syllable and levels count separately.
  EXPECT_NE(with.str().find("\n      <tts-syl:aSyllable id = \"syllableNode-1\"\n"),
            std::string::npos);
  EXPECT_NE(with.str().find("minorPhrase = \"minorPhraseNode-1\""), std::string::npos);
}

// Only the first length characters count and they must form a whole entry: adv with length 2 is
// read as ad and matches nothing. Both the short form and the full word work for adjective.
TEST(PartOfSpeech, AbbreviationsMatchWholeAndIgnoreCase) {
  struct aCase {
    const char* text;
    std::size_t length;
    aPartOfSpeech expected;
  };
  const aCase cases[] = {{"ADJ", 3, adjectivePartOfSpeech}, {"adjective", 3, adjectivePartOfSpeech},
                         {"adv", 2, unassignedPartOfSpeech}, {"adv", 0, unassignedPartOfSpeech},
                         {"n", 1, nounPartOfSpeech},         {"Prep", 4, prepositionPartOfSpeech},
                         {"interj", 6, interjectionPartOfSpeech}, {"xyz", 3, unassignedPartOfSpeech}};
  for (const aCase& c : cases)
    EXPECT_EQ(PartOfSpeechFromAbbreviation(c.text, c.length), c.expected) << c.text;
}

// A number that is no enumerator still gets a text, with the type name and the number between
// question marks.
TEST(PartOfSpeech, Images) {
  EXPECT_EQ(PartOfSpeechImage(unassignedPartOfSpeech), "unassignedPartOfSpeech");
  EXPECT_EQ(PartOfSpeechImage(prepositionPartOfSpeech), "prepositionPartOfSpeech");
  EXPECT_EQ(PhonemePlacementMethodImage(placeByRule), "placeByRule");
  EXPECT_EQ(PhonemePlacementMethodImage(aPhonemePlacementMethod(0)),
            "??? aPhonemePlacementMethod = 0 ???");
}

}  // namespace
