/*
 * Checks how a walk over a small phrase tree turns its levels into bookmarks, samples and trace
 * text. Each test builds phrases in its own fixture, picks bookmark kinds by mask, then calls
 * either internalProcessMinor, which leaves holders placed by phoneme record, or synthesizeTree,
 * which writes samples to a stream and bookmarks with byte locations to a list. Helpers turn
 * either result into strings such as 200@1, so kind, place and order are compared at once. A
 * fixture keeps one block, so what one tree leaves pending can reach the next.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "walk_fixture.h"

namespace {

// Takes mask bit numbers, which must be below 32. For the kinds used here from 3 up, the printed
// type is two bits higher: 7 selects 200 and 13 selects 8000, while 0 and 2 select 1 and 4.
uint32_t Kinds(std::initializer_list<unsigned> kinds) {
  uint32_t mask = 0;
  for (unsigned k : kinds) mask |= 1u << k;
  return mask;
}

// "8000", "1=9" (a number), "4=a" (a phoneme byte), in hexadecimal type.
std::string ElementImage(const aBookMarkElement& e) {
  std::ostringstream s;
  s << std::hex << e.type();
  if (e.type() == userNumberBookMark) s << '=' << std::dec << e.number();
  if (e.type() == phonemeBookMark) s << '=' << char(e.phoneme());
  return s.str();
}

std::vector<std::string> HolderImages(aResLPCCatSynthDataBlock& block) {
  std::vector<std::string> images;
  for (const auto& h : block.holders()) images.push_back(ElementImage(h->element) + "@" + std::to_string(h->position));
  return images;
}

std::vector<std::string> PointImages(const aBookMarkList& list) {
  std::vector<std::string> images;
  for (const auto& p : list) images.push_back(ElementImage(p->element()) + "@" + std::to_string(p->location()));
  return images;
}

// Record 0 is the initial silence. An end stands at the index of the following record, so in "an"
// place 1 holds 40, closing the silence, before 20, opening the a. Silences give no 4= entry.
TEST(ResLPCTreeWalkTest, HoldersOfEveryLevelAtTheirRecordPositions) {
  struct Case {
    const char* name;
    uint32_t mask;
    std::string word;
    std::vector<std::string> holders;
  };
  const Case cases[] = {
      {"phrases, words, syllables and numbers",
       Kinds({0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}),
       "a",
       {"8000@0", "2000@1", "800@1", "1=7@1", "200@1", "80@1", "100@2", "400@2", "1000@2", "4000@2", "1=9@3",
        "10000@3"}},
      {"phonemes, silences included",
       Kinds({2, 3, 4}),
       "an",
       {"20@0", "40@1", "20@1", "4=a@1", "40@2", "20@2", "4=n@2", "40@3", "20@3", "40@4"}},
      {"number bookmarks only", Kinds({0}), "a", {"1=7@1", "1=9@3"}},
  };
  for (const Case& c : cases) {
    aWalkFixture f(c.mask);
    aMinorPhrase* minor = f.phrase({c.word});
    // Both numbers are set in every case, so only the mask decides whether they appear. The word's
    // 7 comes at its first record, the phrase's 9 after the final silence.
    minor->bookMarkField = 9;
    minor->firstWordField->bookMarkField = 7;
    f.block().internalProcessMinor(*minor);
    EXPECT_EQ(HolderImages(f.block()), c.holders) << c.name;
  }
}

TEST(ResLPCTreeWalkTest, PiecesOfOneTokenShareOneWordStart) {
  aWalkFixture f(Kinds({7}));
  aMinorPhrase* minor = f.phrase({"a", "n", "h"});
  auto* second = static_cast<aWord*>(minor->firstWordField->nextNodeField);
  // An equal position makes "a" and "n" one token: record 2 gives no word start, while "h" at
  // record 3 does.
  second->positionField = minor->firstWordField->positionField;
  f.block().internalProcessMinor(*minor);
  EXPECT_EQ(HolderImages(f.block()), (std::vector<std::string>{"200@1", "200@3"}));
}

TEST(ResLPCTreeWalkTest, PhraseNumberComesOutAtTheNextPhrasesFirstPitchmark) {
  aWalkFixture f(Kinds({0, 13}));
  // Two silences and one phoneme of 20 ms each fill 0 to 60 ms, hence the next phrase's start at
  // 60.
  f.phrase({"a"}, 0)->bookMarkField = 9;
  f.phrase({"n"}, 60);
  std::ostringstream out;
  aBookMarkList list;
  f.block().synthesizeTree(*f.tree, out, list);
  ASSERT_EQ(list.size(), 3u);
  // Read from the result, since the test fixes no exact pitchmark; the third entry must then share
  // this location.
  const uint32_t second = list[1]->location();
  EXPECT_EQ(PointImages(list), (std::vector<std::string>{"8000@0", "1=9@" + std::to_string(second),
                                                         "8000@" + std::to_string(second)}));
  EXPECT_GT(second, 0u);
  EXPECT_LT(second, out.str().size());
  EXPECT_EQ(second % 2, 0u) << "a byte position of 16-bit samples";
  EXPECT_TRUE(f.messageNumbers().empty());
  EXPECT_EQ(f.block().synthesizer().pendingBookmarks(), 0u);
}

// A number after the tree's last words has no later frame to wait for: it
// stands at the end of the tree's samples, in the tree's own list.
TEST(ResLPCTreeWalkTest, ANumberAfterTheLastWordsEndsTheTreesSamples) {
  aWalkFixture f(Kinds({0}));
  f.phrase({"a"}, 0);
  f.phrase({"n"}, 60)->bookMarkField = 9;
  std::ostringstream out;
  aBookMarkList list;
  f.block().synthesizeTree(*f.tree, out, list);
  EXPECT_EQ(PointImages(list), (std::vector<std::string>{"1=9@" + std::to_string(out.str().size())}));
  EXPECT_GT(out.str().size(), 0u);
  EXPECT_EQ(f.block().synthesizer().pendingBookmarks(), 0u);
}

TEST(ResLPCTreeWalkTest, MajorPhraseEndsWaitForTheNextPhraseEvenInTheNextTree) {
  aWalkFixture f(Kinds({15, 16}));
  f.phrase({"a"}, 0);
  f.phrase({"n"}, 0, 20, true);
  std::ostringstream first, second;
  aBookMarkList firstList, secondList;
  f.block().synthesizeTree(*f.tree, first, firstList);
  // Two starts but one end: the second end is still pending in the block.
  ASSERT_EQ(firstList.size(), 3u);
  const std::string at = "@" + std::to_string(firstList[1]->location());
  EXPECT_EQ(PointImages(firstList), (std::vector<std::string>{"20000@0", "40000" + at, "20000" + at}));
  // The second major phrase's end leaves with the next tree, at its start.
  f.block().synthesizeTree(*f.tree, second, secondList);
  ASSERT_GE(secondList.size(), 2u);
  EXPECT_EQ(PointImages(secondList)[0], "40000@0");
  EXPECT_EQ(PointImages(secondList)[1], "20000@0");
  EXPECT_EQ(first.str().size(), second.str().size()) << "the same tree again";
}

TEST(ResLPCTreeWalkTest, FailedMinorPhraseCostsOnlyItself) {
  aWalkFixture f(Kinds({13}));
  aMinorPhrase* broken = f.phrase({"a"}, 0);
  f.phrase({"n"}, 60);
  std::ostringstream whole;
  {
    // The reference is the same phrase with the same start time, synthesized alone.
    aWalkFixture g(Kinds({13}));
    g.phrase({"n"}, 60);
    aBookMarkList list;
    g.block().synthesizeTree(*g.tree, whole, list);
  }
  broken->firstIntermediatePhraseField = nullptr;
  std::ostringstream out;
  aBookMarkList list;
  f.block().synthesizeTree(*f.tree, out, list);
  EXPECT_EQ(f.messageNumbers(), std::vector<uint32_t>{28001});
  // The broken phrase's start and the initial silence made before the
  // failure are not lost: they come with the next phrase.
  EXPECT_EQ(PointImages(list), (std::vector<std::string>{"8000@0", "8000@0"}));
  EXPECT_EQ(out.str().size(), whole.str().size()) << "only the second phrase sounds";
  // Without this, two empty outputs would pass the size comparison.
  EXPECT_FALSE(out.str().empty());
}

TEST(ResLPCTreeWalkTest, ProgressTracesOfThePitchmarkStep) {
  aWalkFixture f;
  // Set before the first block() call, which builds the block from these settings.
  f.settings.debugFlags = 1;
  f.phrase({"a"});
  std::ostringstream out;
  aBookMarkList list;
  f.block().synthesizeTree(*f.tree, out, list);
  const std::string trace = f.trace.str();
  EXPECT_NE(trace.find("Processing phoneme - *\nProcessing phoneme - a\nProcessing phoneme - *\n"
                       "Establishing pitchmarks...\nPerforming smoothing...\n"
                       "Passing synthesis info to synthesizer...\n"),
            std::string::npos)
      << trace;
  EXPECT_NE(trace.find("Completed passing pitchmarks.\n"), std::string::npos);
}

}  // namespace
