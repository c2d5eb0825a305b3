// Trees whose nodes are linked amiss, as a tree file may give them: the
// module refuses them with error 42809 naming what is wrong, before it
// times anything.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../../qinton/tests/intonation_tree.h"
#include "cppbase/exception.h"
#include "cppbase/message.h"
#include "mldur/duration_module.h"

namespace {

// Builds a model that is a single leaf, with no decisions to take: factor 0 has one level, the
// string "a", worth 0.1 s. The leaf has no level for "t", so an exact time can be expected of the
// "a" phonemes only.
std::unique_ptr<anMLDurationNode> PhoneLeaf() {
  auto leaf = std::make_unique<anMLDurationNode>();
  leaf->type = leafDurationNode;
  anMLDurationParameter a;
  a.level.itemCount = 1;
  a.level.items[0].setString("a");
  a.value = 0.1;
  leaf->leafFactors.push_back({0, {a}});
  return leaf;
}

// T has to be the node type of the level passed in, since the static_cast does not check it.
template <typename T> std::vector<T *> Nodes(aTTSTreeLevel &Level) {
  std::vector<T *> nodes;
  for (aTreeNode *node = Level.first(); node != nullptr; node = node->nextNodeField)
    nodes.push_back(static_cast<T *>(node));
  return nodes;
}

// Minor phrases "ta a" | "a" of one major phrase, every time unset, and a
// model of the phone alone.
struct aFixture {
  aFixture() {
    information.calculationMethod = 2;
    information.factorMap = {0};
    information.root = PhoneLeaf();
    tree.minorPhrase({Plain("ta"), Plain("a")});
    tree.minorPhrase({Plain("a")});
    major = tree.firstMajor();
    // The lists are gathered while the links are whole, so that nodes can still be reached after a
    // test breaks them. Indices run through the whole tree: phonemes 0 and 1 are the "t" and "a"
    // of "ta", 2 is the second word's "a", and 3 that of the second minor phrase.
    minors = Nodes<aMinorPhrase>(tree.tree->minorPhraseLevel());
    words = Nodes<aWord>(tree.tree->wordLevel());
    syllables = Nodes<aSyllable>(tree.tree->syllableLevel());
    phonemes = Nodes<aPhoneme>(tree.tree->phonemeLevel());
    for (aPhoneme *p : phonemes) p->durationField = p->closureDurationField = p->burstDurationField = UndefinedTiming;
    for (aMinorPhrase *minor : minors) minor->initialSilence().durationField = minor->finalSilence().durationField = UndefinedTiming;
    for (aWord *word : words) word->speechRateField = 1024;
  }

  // The message of the refusal, "" when none came.
  template <typename Run> std::string refusal(Run run) {
    try {
      run();
    } catch (const anException &failure) {
      // Number and first insert are joined as "42809 word 1 of ...", the form the tests compare
      // with. An exception of another type is not caught here and fails the test.
      const aMessage &message = failure.message();
      return std::to_string(message.messageNumber()) + " " + message.insertImage(1);
    }
    return "";
  }

  bool untimed() const {
    for (const aPhoneme *p : phonemes)
      if (p->durationField != UndefinedTiming) return false;
    for (const aMinorPhrase *minor : minors)
      if (minor->initialSilence().durationField != UndefinedTiming || minor->finalSilence().durationField != UndefinedTiming)
        return false;
    return true;
  }

  anMLDurationInformation information;
  anIntonationTreeBuilder tree;
  aMajorPhrase *major = nullptr;
  std::vector<aMinorPhrase *> minors;
  std::vector<aWord *> words;
  std::vector<aSyllable *> syllables;
  std::vector<aPhoneme *> phonemes;
};

TEST(MalformedTreeTest, EveryBrokenLinkIsRefusedByNameBeforeAnythingIsTimed) {
  struct aCase {
    const char *name;
    std::function<void(aFixture &)> breakLinks;
    const char *fault;
  };
  // The first two cases look alike but are refused differently. The tree's last word has no
  // phoneme after its own, so the walk runs out before it meets the last one. From the "a" of the
  // swapped "ta", the walk goes on to the next word's "a", which is reported as phoneme 2 outside
  // the word's syllables.
  const aCase cases[] = {
      {"last phoneme of the tree's last word before its first",
       [](aFixture &t) { t.words[2]->lastPhonemeField = t.phonemes[2]; },
       "word 1 of minor phrase 2 of major phrase 1: the last of its phonemes does not follow the first"},
      {"first and last phoneme of a word swapped",
       [](aFixture &t) { std::swap(t.words[0]->firstPhonemeField, t.words[0]->lastPhonemeField); },
       "word 1 of minor phrase 1 of major phrase 1: its phoneme 2 is not in its syllables, or not in their order"},
      {"word without a first phoneme", [](aFixture &t) { t.words[0]->firstPhonemeField = nullptr; },
       "word 1 of minor phrase 1 of major phrase 1: it has no first or no last of its phonemes"},
      {"word claimed by another minor phrase", [](aFixture &t) { t.words[2]->minorPhraseField = t.minors[0]; },
       "word 1 of minor phrase 2 of major phrase 1 belongs to another minor phrase"},
      {"minor phrases of the major phrase reversed",
       [](aFixture &t) { std::swap(t.major->firstMinorPhraseField, t.major->lastMinorPhraseField); },
       "major phrase 1: the last of its minor phrases does not follow the first"},
      {"minor phrase without its major phrase", [](aFixture &t) { t.minors[1]->majorPhraseField = nullptr; },
       "minor phrase 2 of major phrase 1 belongs to another major phrase"},
      {"word given another word's syllable",
       [](aFixture &t) { t.words[1]->firstSyllableField = t.words[1]->lastSyllableField = t.syllables[0]; },
       "word 2 of minor phrase 1 of major phrase 1: its syllable 1 belongs to another word"},
      {"words sharing a phoneme without syllable",
       [](aFixture &t) {
         // Word 1 now claims three phonemes, so the words together claim 3 + 1 + 1 = 5 where the
         // tree has 4. The refusal names the last word, not one of the two that share. The
         // syllable link is cleared because a phoneme still tied to another word's syllable is
         // refused for that instead, as in the swapped case.
         t.words[0]->lastPhonemeField = t.phonemes[2];
         t.phonemes[2]->syllableField = nullptr;
       },
       "word 1 of minor phrase 2 of major phrase 1: its phonemes overlap those of another"},
  };
  for (const aCase &c : cases) {
    SCOPED_TRACE(c.name);
    aFixture fresh;
    c.breakLinks(fresh);
    anMLDurationContext context(fresh.information);
    EXPECT_EQ(fresh.refusal([&] { ComputeMLDurations(*fresh.tree.tree, context, 50, 150, false); }),
              std::string("42809 ") + c.fault);
    // The fault may lie in the second minor phrase, and the first must be untouched even then, so
    // the links have to be checked through before the first time is set.
    EXPECT_TRUE(fresh.untimed());
  }
}

// The walk over one word, called on its own, stops where the word's
// phonemes lead off it (here into the minor phrase's final silence).
TEST(MalformedTreeTest, AWordWalkThatLeavesItsWordIsRefused) {
  aFixture t;
  std::swap(t.words[0]->firstPhonemeField, t.words[0]->lastPhonemeField);
  anMLDurationContext context(t.information);
  EXPECT_EQ(t.refusal([&] { MLWordDurations(*t.words[0], 0, 1.0, context); }),
            "42809 the phonemes of the word \"ta\" do not run from its first to its last");
  // Had the walk gone on past the word, the silence would have been given a time as if it were one
  // of its phonemes.
  EXPECT_EQ(t.minors[0]->finalSilence().durationField, UndefinedTiming);
}

// A sound tree is timed as before.
TEST(MalformedTreeTest, TheSoundFixtureIsTimed) {
  aFixture t;
  anMLDurationContext context(t.information);
  EXPECT_EQ(t.refusal([&] { ComputeMLDurations(*t.tree.tree, context, 50, 150, false); }), "");
  // Phoneme 1 is the "a" of "ta": 0.1 s from the leaf at rate 1024 gives 100 ms.
  EXPECT_EQ(t.phonemes[1]->durationField, 100u);
}

} // namespace
