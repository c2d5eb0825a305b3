// Paragraph and phrase nodes: opening constructors, tone attachment, book
// marks, accessors, prints and XML.

#include <gtest/gtest.h>

#include <sstream>

#include "common/tree/phrases.h"
#include "cppbase/message_list.h"
#include "tree/tree_fixture.h"

namespace {

// Checks the nodes above the word, from accentual phrase to paragraph, in trees that a builder
// assembles from short words. Calls that must fail are matched by error number and kind, whereas
// book mark conflicts do not throw and are read from a message list attached to the tree before
// each test. Some tests write public fields directly, to break a link or to supply a value, and
// then check what the accessors, the print or the XML make of it.
class aPhraseTest : public ::testing::Test {
 protected:
  std::unique_ptr<aTTSTree> tree = MakeTree();
  // The builder takes a reference to the tree, so it must stay declared after it: members are
  // initialised in declaration order.
  aTreeBuilder build{*tree};
  aMessageList messages{true};

  void SetUp() override { tree->setMessageHandler(&messages); }

  // Addresses are switched off so that the text is the same on every run and can be compared
  // literally.
  static std::string print(const aTreeNode* node) {
    std::ostringstream out;
    node->print(out, "", false);
    return out.str();
  }
  // The template keeps the concrete node type, so the call uses the writeXML of the class that the
  // caller passes.
  template <class T>
  static std::string xml(const T* node) {
    std::ostringstream out;
    node->writeXML(out, 0);
    return out.str();
  }
};

TEST_F(aPhraseTest, OpeningConstructorsSetTheirFirstAndLast) {
  aMinorPhrase* minor = build.minorPhrase({"ta", "ki"});
  aWord* ta = minor->firstWordField;
  // The constructor is given a word and derives the first phoneme from it, so both fields must
  // point to the same node.
  EXPECT_EQ(minor->firstPhonemeField, ta->firstPhonemeField);
  EXPECT_EQ(minor->speechRenderingField, tree->speechRenderingForCurrentVoice());
  EXPECT_EQ(minor->bookMarkField, 0u);
  // The two silences belong to the phrase itself. Each knows which end it marks, and the final one
  // can find its way back to the phrase.
  EXPECT_TRUE(minor->initialSilence().isInitial());
  EXPECT_FALSE(minor->finalSilence().isInitial());
  EXPECT_EQ(minor->finalSilence().minorPhrase(), minor);
  EXPECT_EQ(build.major->minorPhraseCountField, 1);
  EXPECT_EQ(build.major->paragraphField, build.paragraph);
  anAccentualPhrase* accentual = ta->accentualPhraseField;
  // A new accentual phrase has no prominence yet, marked by NoProminence and not by 0, and takes
  // its first syllable from the word.
  EXPECT_EQ(accentual->prominenceField, NoProminence);
  EXPECT_EQ(accentual->firstSyllableField, ta->firstSyllableField);
}

TEST_F(aPhraseTest, WordWithoutPhonemesOrSyllablesIsRefusedCleanly) {
  aMinorPhrase* minor = build.minorPhrase({"ta"});
  // Created directly on the word level, this word has neither phonemes nor syllables, unlike the
  // words from the builder.
  aWord* bare = tree->wordLevel().createNode<aWord>(*tree, nullptr, tree.get(), aString("x"), 0u,
                                                    aString(), aString(), aWordFeatureSet(),
                                                    aWordFateSet());
  // A minor phrase needs the word's first phoneme and an accentual phrase its first syllable, so
  // each constructor fails with its own number.
  ExpectFailure(
      [&] {
        tree->minorPhraseLevel().createNode<aMinorPhrase>(
            *tree, nullptr, tree.get(), minor->firstIntermediatePhraseField, bare,
            static_cast<aSpeechRendering*>(nullptr));
      },
      29502, emptyListError);
  ExpectFailure(
      [&] {
        tree->accentualPhraseLevel().createNode<anAccentualPhrase>(*tree, nullptr, tree.get(),
                                                                   bare);
      },
      29503, emptyListError);
  // The refused nodes must be gone from their levels and must not stay linked behind the existing
  // phrase; only the nodes from the builder remain.
  EXPECT_EQ(tree->minorPhraseLevel().activeElements(), 1);
  EXPECT_EQ(tree->accentualPhraseLevel().activeElements(), 1);
  EXPECT_EQ(minor->nextNodeField, nullptr);
}

TEST_F(aPhraseTest, BookMarks) {
  aMinorPhrase* minor = build.minorPhrase({"ta"});
  // The first mark goes in silently, since the field held 0, which means no mark.
  minor->assignBookMark(5);
  EXPECT_EQ(messages.messageCount(), 0u);
  // Zero does not erase a mark: the 5 stays and message 25101 is reported.
  minor->assignBookMark(0);
  EXPECT_EQ(minor->bookMarkField, 5u);
  EXPECT_EQ(messages.lastMessage()->messageNumber(), 25101);
  // Repeating the mark already set is no conflict, so the count stays at the 1 message from the
  // previous call.
  minor->assignBookMark(5);
  EXPECT_EQ(messages.messageCount(), 1u);
  // A different mark wins over the old one, but message 25102 records the change, with the old 5
  // as insert 2 and the new 7 as insert 3.
  minor->assignBookMark(7);
  EXPECT_EQ(minor->bookMarkField, 7u);
  EXPECT_EQ(messages.lastMessage()->messageNumber(), 25102);
  EXPECT_EQ(messages.lastMessage()->insertImage(2), "5");
  EXPECT_EQ(messages.lastMessage()->insertImage(3), "7");
}

TEST_F(aPhraseTest, ToneAttachment) {
  aMinorPhrase* minor = build.minorPhrase({"ta"});
  // The tone type is checked before anything is attached, so a refused H% leaves the slot empty
  // and the next call can still fill it.
  anException refused =
      ExpectFailure([&] { minor->attachFinalBoundaryTone(accentHPercent, 1.0); }, 25104,
                    valueError);
  EXPECT_EQ(refused.message().insertImage(1), "H%");
  EXPECT_EQ(minor->finalBoundaryToneField, nullptr);
  // The prominence is stored as an integer with the fraction cut off, so 1536.9 becomes 1536. A
  // boundary tone belongs to the phrase and has no word.
  anAccent* tone = minor->attachFinalBoundaryTone(accentH, 1536.9);
  EXPECT_EQ(tone->prominenceField, 1536);
  EXPECT_EQ(tone->profileField, accentH);
  EXPECT_EQ(tone->wordField, nullptr);
  // Each slot is filled once. Low tone is a permitted type here, so the error comes from the slot
  // being taken.
  ExpectFailure([&] { minor->attachFinalBoundaryTone(accentL, 0); }, 25103, operationError);

  ExpectFailure([&] { minor->attachInitialBoundaryTone(accentH, 0); }, 25106, valueError);
  // The initial boundary takes L% where it refused plain H, and a negative prominence is raised to
  // 0.
  minor->attachInitialBoundaryTone(accentLPercent, -3.0);
  EXPECT_EQ(minor->initialBoundaryToneField->prominenceField, 0);
  ExpectFailure([&] { minor->attachInitialBoundaryTone(accentNone, 0); }, 25105, operationError);

  ExpectFailure([&] { minor->attachPhraseAccent(accentLPercent, 0); }, 25110, valueError);
  // Values too large for the field are limited to 65535, which is also the number that stands for
  // NoProminence.
  minor->attachPhraseAccent(accentNone, 1e9);
  EXPECT_EQ(minor->phraseAccentField->prominenceField, 65535);
  // A second phrase accent is refused as a valueError, while a second boundary tone gives an
  // operationError. Callers that sort failures by kind see the difference.
  ExpectFailure([&] { minor->attachPhraseAccent(accentH, 0); }, 25109, valueError);
}

TEST_F(aPhraseTest, SupplyMissingTonesFillsOnlyEmptySlots) {
  aMinorPhrase* minor = build.minorPhrase({"ta"});
  // One slot is filled beforehand, so the call has two accents to add and the level ends with 1 +
  // 2 = 3.
  anAccent* finalTone = minor->attachFinalBoundaryTone(accentL, 100);
  anAccent* phraseAccent = minor->supplyMissingTones();
  EXPECT_EQ(minor->finalBoundaryToneField, finalTone);
  // The supplied tones differ: the initial boundary gets prominence 0, but the phrase accent gets
  // NoProminence and is also the return value.
  EXPECT_EQ(minor->initialBoundaryToneField->profileField, accentNone);
  EXPECT_EQ(minor->initialBoundaryToneField->prominenceField, 0);
  EXPECT_EQ(phraseAccent, minor->phraseAccentField);
  EXPECT_EQ(phraseAccent->prominenceField, NoProminence);
  EXPECT_EQ(tree->accentLevel().activeElements(), 3);
}

TEST_F(aPhraseTest, NuclearAccentedWord) {
  aMinorPhrase* minor = build.minorPhrase({"ta"});
  ExpectFailure([&] { minor->assignNuclearAccentedWord(nullptr); }, 25107, NULLError);
  minor->assignNuclearAccentedWord(minor->firstWordField);
  // The nuclear word can be assigned only once; even naming the same word again is an error.
  ExpectFailure([&] { minor->assignNuclearAccentedWord(minor->firstWordField); }, 25108,
                operationError);
}

TEST_F(aPhraseTest, StrictAccessors) {
  aMinorPhrase* minor = build.minorPhrase({"ta"});
  aMajorPhrase* major = build.major;
  aParagraph* paragraph = build.paragraph;
  // The nodes are fetched before any link is cut, because the cases below clear the very fields
  // that lead to them.
  anIntermediatePhrase* intermediate = minor->firstIntermediatePhraseField;
  anAccentualPhrase* accentual = intermediate->firstAccentualPhraseField;
  // isLastInMajorPhrase has to ask the major phrase, so without that link it throws instead of
  // answering false.
  minor->majorPhraseField = nullptr;
  ExpectFailure([&] { minor->isLastInMajorPhrase(); }, 28006, noParentError);
  struct aCase {
    std::function<void()> clearAndAccess;
    uint16_t number;
    anExceptionKind kind;
    const char* text;
  };
  // Cleared fields stay null for the later cases. That does no harm, since each case starts from a
  // saved pointer and clears the field it then reads. The texts are compared exactly, so Null,
  // NULL and a missing full stop all matter.
  const aCase cases[] = {
      {[&] { paragraph->firstWordField = nullptr; paragraph->firstWord(); }, 28102,
       emptyListError, "firstWordField is Null."},
      {[&] { paragraph->lastMajorPhraseField = nullptr; paragraph->lastMajorPhrase(); }, 28103,
       emptyListError, "lastMajorPhraseField is NULL."},
      {[&] { major->paragraphField = nullptr; major->paragraph(); }, 27905, noParentError,
       "paragraphField is NULL"},
      {[&] { major->lastMinorPhraseField = nullptr; major->lastMinorPhrase(); }, 27903,
       emptyListError, "lastMinorPhraseField is Null."},
      {[&] { minor->firstWordField = nullptr; minor->firstWord(); }, 28003, emptyListError,
       "firstWordField is NULL."},
      {[&] { minor->lastIntermediatePhraseField = nullptr; minor->lastIntermediatePhrase(); },
       28004, emptyListError, "lastIntermediatePhraseField is NULL."},
      {[&] { intermediate->firstAccentualPhraseField = nullptr;
             intermediate->firstAccentualPhrase(); },
       27701, emptyListError, "firstAccentualPhraseField is Null."},
      {[&] { accentual->lastWordField = nullptr; accentual->lastWord(); }, 27505, emptyListError,
       "lastWordField is Null."},
      {[&] { paragraph->firstMajorPhraseField = nullptr; paragraph->firstMajorPhrase(); }, 28101,
       emptyListError, "firstMajorPhraseField is NULL."},
      {[&] { paragraph->lastWordField = nullptr; paragraph->lastWord(); }, 28104, emptyListError,
       "lastWordField is NULL."},
      {[&] { major->firstMinorPhraseField = nullptr; major->firstMinorPhrase(); }, 27901,
       emptyListError, "firstMinorPhraseField is NULL."},
      {[&] { major->firstWordField = nullptr; major->firstWord(); }, 27902, emptyListError,
       "firstWordField is NULL."},
      {[&] { major->lastWordField = nullptr; major->lastWord(); }, 27904, emptyListError,
       "lastWordField is NULL."},
      {[&] { minor->firstIntermediatePhraseField = nullptr; minor->firstIntermediatePhrase(); },
       28001, emptyListError, "firstIntermediatePhraseField is NULL."},
      {[&] { minor->firstPhonemeField = nullptr; minor->firstPhoneme(); }, 28002, emptyListError,
       "firstPhonemeField is NULL."},
      {[&] { minor->lastWordField = nullptr; minor->lastWord(); }, 28005, emptyListError,
       "lastWordField is NULL."},
      {[&] { intermediate->firstWordField = nullptr; intermediate->firstWord(); }, 27702,
       emptyListError, "firstWordField is Null."},
      {[&] { intermediate->lastAccentualPhraseField = nullptr;
             intermediate->lastAccentualPhrase(); },
       27703, emptyListError, "lastAccentualPhraseField is NULL."},
      {[&] { intermediate->lastWordField = nullptr; intermediate->lastWord(); }, 27704,
       emptyListError, "lastWordField is NULL."},
      {[&] { accentual->firstWordField = nullptr; accentual->firstWord(); }, 27502,
       emptyListError, "firstWordField is Null."},
  };
  for (const aCase& c : cases) {
    anException failure = ExpectFailure(c.clearAndAccess, c.number, c.kind);
    EXPECT_EQ(failure.message().messageText(), c.text);
  }
}

TEST_F(aPhraseTest, MajorPhraseBuffersPrintFivePerLine) {
  build.minorPhrase({"ta"});
  aMajorPhrase* major = build.major;
  // Seven values show the line break, with five on the first line and two on the second, and no
  // comma after the last.
  major->amplitudeBufferField = {1, -2, 3, 4, 5, 6, 7};
  // The capacity is part of the printed text, so it is reduced to the size to give 7 and 7.
  major->amplitudeBufferField.shrink_to_fit();
  const std::string text = print(major);
  EXPECT_NE(text.find("   amplitudeBufferField [of size 7 and capacity 7] is {\n"
                      "      [0] 1,   [1] -2,   [2] 3,   [3] 4,   [4] 5,\n"
                      "      [5] 6,   [6] 7\n"
                      "   } end amplitudeBufferField\n"
                      "   f0BufferField [of size 0 and capacity 0] is {\n"
                      "   } end f0BufferField\n"
                      "} // end major phrase node 1\n"),
            std::string::npos);
  EXPECT_NE(text.find("   firstWordField is node 1 (\"ta\");\n"), std::string::npos);
  // The number of minor phrases is kept in the node but left out of its print.
  EXPECT_EQ(text.find("minorPhraseCount"), std::string::npos);
}

TEST_F(aPhraseTest, ParagraphPrintAndXML) {
  build.minorPhrase({"ta"});
  // The whole print is compared, so a new, renamed or reordered field in the paragraph print must
  // be matched here.
  EXPECT_EQ(print(build.paragraph),
            "Paragraph node 1 {\n"
            "   previousNodeField is NULL;\n"
            "   nextNodeField is NULL;\n"
            "   firstMajorPhraseField is node 1;\n"
            "   lastMajorPhraseField is node 1;\n"
            "   firstWordField is node 1 (\"ta\");\n"
            "   lastWordField is node 1 (\"ta\");\n"
            "} // end of Paragraph node 1\n");
  const std::string text = xml(build.paragraph);
  EXPECT_EQ(text.rfind("<tts-para:aParagraph id = \"paragraphNode-1\"\n"
                       "                     next = \"NULL\">\n"
                       "   <tts-para:words first = \"wordNode-1\"\n"
                       "                   last = \"wordNode-1\"/>\n"
                       "   <tts-majphrase:aMajorPhrase id = \"majorPhraseNode-1\"\n",
                       0),
            0u);
  // An empty buffer still gets its opening and closing tags.
  EXPECT_NE(text.find("      <tts-majphrase:fzero>\n      </tts-majphrase:fzero>\n"),
            std::string::npos);
  // The initial silence is written as a phoneme element inside the phrase, and its next attribute
  // leads to the first real phoneme.
  EXPECT_NE(text.find("         <tts-minphrase:initialSilence>\n"
                      "            <tts-phon:aPhoneme next = \"phonemeNode-1\"\n"),
            std::string::npos);
  // The closing tag has 22 characters and the newline makes 23, so this checks that nothing
  // follows the end of the paragraph.
  EXPECT_EQ(text.substr(text.size() - 23), "</tts-para:aParagraph>\n");
}

TEST_F(aPhraseTest, MinorPhraseXMLWritesTonesPointsAndSilences) {
  aMinorPhrase* minor = build.minorPhrase({"ta", "ki"});
  minor->attachPhraseAccent(accentH, 1024);
  // 0.25 has an exact binary form, so the value can be expected as plain "0.25" below.
  minor->aspirationSourcePointsField.push_back({10, 0.25f});
  const std::string text = xml(minor);
  EXPECT_NE(text.find(">\n   <tts-minphrase:phraseAccent>\n"
                      "      <tts-accent:anAccent id = \"accentNode-1\"\n"),
            std::string::npos);
  // A tone that was never attached produces no element, in contrast to an empty list of source
  // points, which still writes its pair of tags.
  EXPECT_EQ(text.find("initialBoundaryTone>"), std::string::npos);
  // The range covers the four phonemes of "ta" and "ki"; the silences have no node numbers and lie
  // outside it.
  EXPECT_NE(text.find("<tts-minphrase:phonemes first = \"phonemeNode-1\"\n"), std::string::npos);
  EXPECT_NE(text.find("last = \"phonemeNode-4\"/>"), std::string::npos);
  EXPECT_NE(text.find("   <tts-minphrase:openQuotientSourcePoints>\n"
                      "   </tts-minphrase:openQuotientSourcePoints>\n"
                      "   <tts-minphrase:aspirationSourcePoints>\n"
                      "      <tts-aspirpt:anAspirationSourcePoint time = \"10\"\n"),
            std::string::npos);
  EXPECT_NE(text.find("value = \"0.25\"/>"), std::string::npos);
}

TEST_F(aPhraseTest, AccentualPhraseWithoutProminence) {
  aMinorPhrase* minor = build.minorPhrase({"ta"});
  anAccentualPhrase* accentual = minor->firstWordField->accentualPhraseField;
  // XML replaces NoProminence by the largest float value, while the print shows the stored 65535
  // with its name.
  EXPECT_NE(xml(accentual).find("prominence = \"3.402823466385289e+38\""), std::string::npos);
  EXPECT_NE(print(accentual).find("   prominenceField is 65535 (NoProminence);\n"),
            std::string::npos);
  // XML divides the stored integer by 1024, so 1536 is written as 1.5.
  accentual->prominenceField = 1536;
  EXPECT_NE(xml(accentual).find("prominence = \"1.5\""), std::string::npos);
}

TEST_F(aPhraseTest, MajorPhraseTimesComeFromTheSilences) {
  aMinorPhrase* first = build.minorPhrase({"ta"});
  aMinorPhrase* second = build.minorPhrase({"ki"});
  // Only the two outer silences get times. The major phrase must therefore take its start from the
  // first phrase's initial silence and its end from the last phrase's final silence, not from the
  // phonemes between them.
  first->initialSilence().startTimeField = 5;
  second->finalSilence().endTimeField = 900;
  EXPECT_EQ(build.major->startTime(), 5u);
  EXPECT_EQ(build.major->endTime(), 900u);
  EXPECT_TRUE(first->isFirstInMajorPhrase());
  EXPECT_TRUE(second->isLastInMajorPhrase());
  EXPECT_EQ(build.major->lastPhoneme(), second->lastPhoneme());
}

}  // namespace
