// How a warning names a sentence: its words' spellings, at most 40 bytes
// of them, what a terminal would take as a control byte escaped.
#include "common/tree/sentence_length.h"

#include "tree_fixture.h"

namespace {

TEST(SentenceExcerptTest, TheWordsUpToTheBoundWithControlBytesEscaped) {
  // Exactly as long as the bound, so one more byte is the smallest excess.
  const std::string forty(40, 'a');
  // The dots come on top of the 40 bytes, and the space between words counts towards them: 20 + 1
  // + 19 is 40 and fits, while 20 + 1 + 20 is 41, so the last byte is dropped and "..." added.
  // When the first word fills the bound, no space is left before the dots. Bytes 01, 7F and 9B are
  // escaped in upper-case hexadecimal; E0 passes unchanged. The split literals keep the letter
  // after a hexadecimal escape from being read as one of its digits.
  const struct {
    std::vector<std::string> words;
    std::string excerpt;
  } cases[] = {
      {{}, ""},
      {{"Piove"}, "Piove"},
      {{"Hello", "there"}, "Hello there"},
      {{forty}, forty},
      {{forty + "b"}, forty + "..."},
      {{forty, "b", "c"}, forty + "..."},
      {{std::string(20, 'a'), std::string(19, 'b')}, std::string(20, 'a') + " " + std::string(19, 'b')},
      {{std::string(20, 'a'), std::string(20, 'b')}, std::string(20, 'a') + " " + std::string(19, 'b') + "..."},
      {{"a\x01" "b", "\x7f", "\x9b" "c", "citt\xe0"}, "a\\x01b \\x7F \\x9Bc citt\xe0"},
  };
  for (const auto& c : cases) {
    // A new tree for each case, as the excerpt takes in the words of the whole tree.
    aTTSTree tree(100, MakeInventory(), maleVoice);
    uint32_t position = 0;
    // Only spelling and position are given: the excerpt needs no syllables, phonemes or phrases.
    // The empty list adds no word and must give an empty text.
    for (const std::string& word : c.words)
      tree.wordLevel().createNode<aWord>(tree, nullptr, &tree, aString(word.c_str()), position++, aString(),
                                         aString(), aWordFeatureSet(), aWordFateSet());
    EXPECT_EQ(SentenceExcerpt(tree), c.excerpt) << c.excerpt;
  }
}

}  // namespace

namespace {

// Stands for a time not given. It is the largest 32-bit value, so U - 1 is the largest that still
// counts as a time.
constexpr uint32_t U = UndefinedTiming;
constexpr uint32_t bound = maximumSentenceMilliseconds;

// The sounds of two minor phrases ("ta", "ni") in the order spoken: each
// silence and phoneme, its duration (a stop's as closure and burst) and
// its end.
struct aSounds {
  std::unique_ptr<aTTSTree> tree = MakeTree();
  std::vector<aSilencePhoneme*> silences;
  std::vector<aPhoneme*> phonemes;

  aSounds() {
    aTreeBuilder build(*tree);
    for (const char* word : {"ta", "ni"}) {
      aMinorPhrase* minor = build.minorPhrase({word});
      silences.push_back(&minor->initialSilence());
      silences.push_back(&minor->finalSilence());
      // The phonemes of both phrases lie on one chain, so the loop ends at the last phoneme of
      // this phrase's last word and not at the end of the chain. The test comes after the push so
      // that this phoneme is included.
      for (aPhoneme* p = minor->firstPhonemeField;; p = static_cast<aPhoneme*>(p->nextNodeField)) {
        phonemes.push_back(p);
        if (p == minor->lastWordField->lastPhonemeField) break;
      }
    }
  }
  // Durations in order: silence, t (closure, burst), a, silence, silence, n, i, silence.
  void give(const std::vector<uint32_t>& d) {
    const auto silence = [&](aSilencePhoneme* s, uint32_t value) { s->durationField = value; };
    silence(silences[0], d[0]);
    phonemes[0]->closureDurationField = d[1];
    phonemes[0]->burstDurationField = d[2];
    // The sum is made in 32 bits and can wrap: a closure of U - 10 and a burst of 20 leave 9 here,
    // which looks like a short sound although its parts are far too long.
    phonemes[0]->durationField = d[1] == U ? U : d[1] + d[2];
    phonemes[1]->durationField = d[3];
    silence(silences[1], d[4]);
    silence(silences[2], d[5]);
    phonemes[2]->durationField = d[6];
    phonemes[3]->durationField = d[7];
    silence(silences[3], d[8]);
  }
  // Gives the values back in the order that give() takes them, so a case can compare the two lists
  // directly. The stop is read through its closure and burst; its own duration is not in the list.
  std::vector<uint32_t> taken() const {
    return {silences[0]->durationField, phonemes[0]->closureDurationField, phonemes[0]->burstDurationField,
            phonemes[1]->durationField,  silences[1]->durationField,        silences[2]->durationField,
            phonemes[2]->durationField,  phonemes[3]->durationField,        silences[3]->durationField};
  }
};

// A sound that ends exactly at the bound is kept: bound - 100 + 20 + 5 + 75. With 76 the vowel
// ends one past it, so it and the later sounds become 0, and what came before keeps its time. An
// undefined time stays undefined and is no reason to cut. In the case of the wrapping stop both
// parts become 0, although their 32-bit sum is only 9.
TEST(SentenceBoundTest, FromTheFirstSoundEndingPastTheBoundEverySoundGetsNoTime) {
  const struct {
    const char* what;
    std::vector<uint32_t> given, kept;
    bool cut;
  } cases[] = {
      {"within the bound", {10, 20, 5, 80, 100, 0, 60, 70, 200}, {10, 20, 5, 80, 100, 0, 60, 70, 200}, false},
      {"no times given", {U, U, U, U, U, U, U, U, U}, {U, U, U, U, U, U, U, U, U}, false},
      {"ending at the bound", {bound - 100, 20, 5, 75, U, 0, 0, 0, 0}, {bound - 100, 20, 5, 75, U, 0, 0, 0, 0}, false},
      {"a millisecond past it", {bound - 100, 20, 5, 76, U, 0, 0, 7, 9}, {bound - 100, 20, 5, 0, U, 0, 0, 0, 0}, true},
      {"a silence escape first", {2147483647, 20, 5, 80, 100, 0, 60, 70, 200}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
      {"the largest escape last", {10, 20, 5, 80, 100, 0, 60, 70, U - 1}, {10, 20, 5, 80, 100, 0, 60, 70, 0}, true},
      {"a stop whose parts wrap", {0, U - 10, 20, 80, U, U, 60, 70, 200}, {0, 0, 0, 0, U, U, 0, 0, 0}, true},
      {"a silence of the second phrase", {10, 20, 5, 80, 100, bound, 60, 70, 200},
       {10, 20, 5, 80, 100, 0, 0, 0, 0}, true},
  };
  for (const auto& c : cases) {
    aSounds sounds;
    sounds.give(c.given);
    EXPECT_EQ(KeepWithinSentenceBound(*sounds.tree), c.cut) << c.what;
    EXPECT_EQ(sounds.taken(), c.kept) << c.what;
  }
}

TEST(SentenceBoundTest, TimesGivenPastTheBoundAreMovedToWhereItWasMet) {
  aSounds sounds;
  sounds.give({10, 20, 5, 80, 100, 0, 60, 70, 200});
  // A tree of a file may give ends its durations do not add up to.
  sounds.phonemes[2]->startTimeField = 100;
  sounds.phonemes[2]->endTimeField = bound + 1;
  sounds.phonemes[3]->startTimeField = bound + 1;
  sounds.phonemes[3]->endTimeField = U;
  EXPECT_TRUE(KeepWithinSentenceBound(*sounds.tree));
  EXPECT_EQ(sounds.taken(), (std::vector<uint32_t>{10, 20, 5, 80, 100, 0, 0, 0, 0}));
  EXPECT_EQ(sounds.phonemes[2]->startTimeField, 100u);
  // The sounds before this one add up to 10 + 20 + 5 + 80 + 100 + 0 = 215, so times past the bound
  // are moved there. The start of 100 was not past it and stays.
  EXPECT_EQ(sounds.phonemes[2]->endTimeField, 215u);
  EXPECT_EQ(sounds.phonemes[3]->startTimeField, 215u);
  // An undefined time is left undefined and not moved, even on a sound that was cut.
  EXPECT_EQ(sounds.phonemes[3]->endTimeField, U);
  // The first call left no time past the bound, so a second one finds nothing to change.
  EXPECT_FALSE(KeepWithinSentenceBound(*sounds.tree)) << "a tree within the bound is left as it is";
}

}  // namespace
