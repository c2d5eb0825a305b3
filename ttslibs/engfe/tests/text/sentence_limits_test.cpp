// Sentence limits and boundaries: cutting long sentences, yes/no questions,
// sentences of escapes alone, first-word tags and phrase boundaries.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/controls/speech_control.h"
#include "engfe/text/englex_services.h"
#include "text/word_list_fixture.h"

namespace {

using aWords = std::vector<std::string>;
using aSentenceList = std::vector<aWords>;

// What the fake speech controls saw.
struct aControlLog {
  // Texts handed to the control factory, in call order. An empty list shows that no control was
  // made at all.
  std::vector<std::string> created;
  std::vector<std::string> executed;
  // Each entry is the control's text, a blank and the image of its scope, as ReportFake joins
  // them.
  std::vector<std::string> rejected;
  // Counted in the destructor of the fake, so it tells when the owner of a control has let it go.
  int deleted = 0;
};
// Global because MakeFakeControl and ReportFake are plain functions that are handed no test
// object. SetUp replaces it, so no test sees the entries of another.
aControlLog theLog;

class aFakeControl : public aSpeechControl {
 public:
  aFakeControl(const char* text, aSpeechControlScope scope) : aSpeechControl(text, std::strlen(text), scope) {}
  ~aFakeControl() override { ++theLog.deleted; }
  void execute(aTTSTree&, aVoice&) override { theLog.executed.emplace_back(text().text()); }
};

// "\Vol=..." is carried out at once; anything else is unknown.
std::unique_ptr<aSpeechControl> MakeFakeControl(const char* text) {
  theLog.created.emplace_back(text);
  // The prefix is five characters and case counts: "\Vol=50\" gets the permanent scope, "\Spd=5\"
  // the unknown one and so the way to ReportFake.
  const bool known = std::strncmp(text, "\\Vol=", 5) == 0;
  return std::make_unique<aFakeControl>(text, known ? permanentSpeechControlScope : unknownSpeechControlScope);
}

void ReportFake(aSpeechControl&, aSpeechControlScope scope, const char* text, aMessageList&) {
  theLog.rejected.emplace_back(std::string(text) + " " + SpeechControlScopeImage(scope));
}

class SentenceLimitsTest : public aWordListFixture {
 protected:
  void SetUp() override {
    // The base builds the front end that lex() reaches into, so it must run before the services
    // are set. A later call of build() would make a new front end without these fakes.
    aWordListFixture::SetUp();
    theLog = aControlLog{};
    lex().services.createSpeechControl = MakeFakeControl;
    lex().services.reportRejectedSpeechControl = ReportFake;
  }

  // The i-th of the words, all letters.
  static std::string Name(int i) { return std::string{'q', char('a' + i / 26), char('a' + i % 26)}; }

  // count words "qab" "qac" ... with the extra text after the word numbered after.
  static std::string Words(int count, int after, const std::string& extra) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
      text += Name(i);
      // The extra text goes before the blank, so a comma stands close to its word: Words(94, 50,
      // ",") holds "qby, qbz".
      if (i == after) text += extra;
      text += ' ';
    }
    // The closing "end." is one word more than count, so Words(94, ...) makes 95 words and
    // Words(89, ...) makes 90.
    return text + "end.";
  }

  // Both ends are included: Numbered(51, 94) gives 44 words.
  static aWords Numbered(int from, int to) {
    aWords words;
    for (int i = from; i <= to; ++i) words.push_back(Name(i));
    return words;
  }

  static aWords Join(aWords a, const aWords& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
};

// The 95 words are cut after the 50th. The comma itself is gone from the result: the first
// sentence closes with the escape "\!/" and a period of its own, and the second keeps the period
// of the text.
TEST_F(SentenceLimitsTest, ALongSentenceIsCutAtItsLastComma) {
  const aSentenceList result = sentences(Words(94, 50, ","));
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[0], Join(Numbered(1, 50), {"\\!/", "."}));
  EXPECT_EQ(result[1], Join(Numbered(51, 94), {"end", "."}));
}

TEST_F(SentenceLimitsTest, EscapesAfterTheCutBeginTheNextSentence) {
  const aSentenceList result = sentences(Words(94, 50, ", \\Mrk=7\\"));
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[0], Join(Numbered(1, 50), {"\\!/", "."}));
  EXPECT_EQ(result[1], Join(Join({"\\Mrk=7\\"}, Numbered(51, 94)), {"end", "."}));
}

// 89 numbered words and "end" make 90, which still pass whole. The 92 entries are these, the comma
// and the period, so the comma stays when there is no cut.
TEST_F(SentenceLimitsTest, NinetyWordsAreNotCut) {
  const aSentenceList result = sentences(Words(89, 10, ","));
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0].size(), 92u);
}

TEST_F(SentenceLimitsTest, WithoutACommaTheLongestLateWordIsTheCut) {
  // Two equally long words among the 81st to 90th: the later one wins; the
  // comma comes too late to count.
  std::string text;
  // "elephants" has nine letters and the other words three, so only the 84th and the 87th compete
  // for the cut. The comma follows the 92nd word.
  for (int i = 1; i <= 95; ++i) {
    text += i == 84 || i == 87 ? "elephants" : Name(i);
    text += i == 92 ? ", " : " ";
  }
  // White words are dropped so that the steps along last below go from word to word.
  list(text + ".", true);
  lex().limitSentenceLength();
  // Read backwards from the end: the new period, the cut escape, then the 87th word. The 86th
  // before it tells the second "elephants" from the first, which follows the 83rd.
  EXPECT_STREQ(lex().lastWord->orthography, ".");
  EXPECT_STREQ(lex().lastWord->last->orthography, "\\!/");
  EXPECT_STREQ(lex().lastWord->last->last->orthography, "elephants");
  EXPECT_EQ(lex().lastWord->last->last->last->orthography, Name(86));
  // The rest of the sentence is not lost: it waits in heldBack, beginning with the word after the
  // cut.
  ASSERT_NE(lex().heldBack, nullptr);
  EXPECT_EQ(lex().heldBack->orthography, Name(88));
  EXPECT_EQ(lex().lastWord->type, uint32_t{PUNCTUATION});
  EXPECT_EQ(lex().lastWord->tokflags, uint32_t{PUNCT | PERIOD});
}

// The tags are set by hand, as list() runs no tagger. The cases show that a question word at the
// start, after a preposition or after an opening "So," keeps the marker away, while "In time?" and
// "Now, is it?" get it.
TEST_F(SentenceLimitsTest, YesNoQuestionsGetTheirMarker) {
  const struct {
    const char* text;
    std::vector<aPartOfSpeechTag> tags;
    bool marked;
  } cases[] = {
      {"Is it raining?", {K_BEZ, K_PPS, K_VBG}, true},
      {"Why is it raining?", {K_WRB, K_BEZ, K_PPS, K_VBG}, false},
      {"In which room?", {K_IN, K_WDT, K_NN}, false},
      {"In time?", {K_IN, K_NN}, true},
      {"So, where is it?", {K_RB, K_COMMA, K_WRB, K_BEZ, K_PPS}, false},
      {"So it is?", {K_RB, K_PPS, K_BEZ}, true},
      {"Now, is it?", {K_RB, K_COMMA, K_BEZ, K_PPS}, true},
      {"?", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    list(c.text, true);
    std::size_t i = 0;
    // Tags go along the full chain, so a comma needs one too. The closing question mark gets none,
    // because the tags run out before it.
    for (aCDSWord* w = lex().firstWord; w != nullptr && i < c.tags.size(); w = w->next) w->fpart = c.tags[i++];
    lex().markYesNoQuestion();
    const aCDSWord* last = lex().lastRWord;
    // The marker is an escape put directly before the last word of the sentence.
    const bool marked = last->last != nullptr && std::strcmp(last->last->orthography, "\\!?") == 0;
    EXPECT_EQ(marked, c.marked);
    if (marked) {
      EXPECT_EQ(last->last->type, uint32_t{ESCAPE});
    }
  }
}

TEST_F(SentenceLimitsTest, EscapesAloneAreCarriedOutOnTheTree) {
  // With no word to read, getSentence gives no sentence, yet the control has been executed by
  // then.
  EXPECT_TRUE(sentences("\\Vol=50\\").empty());
  EXPECT_EQ(theLog.executed, (std::vector<std::string>{"\\Vol=50\\"}));

  theLog = aControlLog{};
  // A rejected control is reported and deleted; the others still run.
  EXPECT_TRUE(sentences("\\Spd=5\\ \\Vol=50\\").empty());
  EXPECT_EQ(theLog.executed, (std::vector<std::string>{"\\Vol=50\\"}));
  EXPECT_EQ(theLog.rejected, (std::vector<std::string>{"\\Spd=5\\ unknownSpeechControlScope"}));
  // Two controls were made but only one is gone: the executed one is still alive here.
  EXPECT_EQ(theLog.deleted, 1);

  theLog = aControlLog{};
  EXPECT_TRUE(sentences(".").empty());
  EXPECT_TRUE(theLog.created.empty());

  // Escapes in a sentence with words are left for the tree stage.
  theLog = aControlLog{};
  // The word "go" makes this a sentence, so the escape stays in the word list as text and the
  // factory is not called.
  EXPECT_EQ(sentences("\\Vol=50\\Go."), (aSentenceList{{"\\Vol=50\\", "go", "."}}));
  EXPECT_TRUE(theLog.created.empty());
}

TEST_F(SentenceLimitsTest, FirstWordsAndInitialsGetTags) {
  start("A dog barked. I saw J. Smith.");
  const aCDSWord* first = lex().getSentence();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->fpart, K_AT);
  EXPECT_EQ(first->tokflags, uint32_t{COMMON});
  first = lex().getSentence();
  ASSERT_NE(first, nullptr);
  const aCDSWord* initial = first->next->next;
  ASSERT_STREQ(initial->orthography, "J");
  EXPECT_EQ(initial->fpart, K_NP);
}

TEST_F(SentenceLimitsTest, PunctuationBecomesPhraseBoundaries) {
  start("Hello, world.");
  const aCDSWord* hello = lex().getSentence();
  ASSERT_NE(hello, nullptr);
  ASSERT_EQ(Texts(hello), (aWords{"hello", ",", "world", "."}));
  const aCDSWord* comma = hello->next;
  const aCDSWord* world = comma->next;
  const aCDSWord* period = world->next;
  // The mask takes in PUNCTUATION, so equality also proves that this bit was cleared when the
  // boundary bits were set.
  EXPECT_EQ(comma->type & (PUNCTUATION | BOUNDARY | MINOR | MAJOR), uint32_t{BOUNDARY | MINOR});
  EXPECT_EQ(period->type & (PUNCTUATION | BOUNDARY | MINOR | MAJOR), uint32_t{BOUNDARY | MAJOR});
  EXPECT_TRUE(hello->type & PREPUNCT);
  EXPECT_TRUE(world->type & PREPUNCT);
  EXPECT_FALSE(hello->type & PARAINITIAL);

  const struct {
    const char* text;
    aWords words;
  } cases[] = {
      {"Yes, ; no.", {"yes", ",", "no", "."}},
      {"Yes no , .", {"yes", "no", "."}},
  };
  // Of two marks in a row one is left: the earlier in ", ;", but the period in ", .", where the
  // comma gives way to the end of the sentence.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    start(c.text);
    ASSERT_NE(lex().getSentence(), nullptr);
    EXPECT_EQ(Texts(frontEnd->stores.firstWord), c.words);
  }
}

TEST_F(SentenceLimitsTest, UnlinkedBoundariesAreLinkedOutOfTheFullChain) {
  list("Yes , ; no .", true);
  // list() sets a type for escapes only, so the marks get the type here that markBoundaries is to
  // work on.
  for (aCDSWord* w = lex().firstWord; w != nullptr; w = w->next)
    if (w->tokflags & PUNCT) w->type = PUNCTUATION;
  // The list was begun at the sentinel. Cutting the back link makes the first word a true head,
  // and the stores must name the same head.
  lex().firstWord->last = nullptr;
  frontEnd->stores.firstWord = lex().firstWord;
  lex().markBoundaries(lex().firstWord);
  EXPECT_EQ(words(), (aWords{"Yes", ",", "no", "."}));
  // Both directions are checked, since a mark left in only one of them would still be met when
  // walking the other way.
  EXPECT_EQ(find(",")->next, find("no"));
  EXPECT_EQ(find("no")->last, find(","));
}

TEST_F(SentenceLimitsTest, AParagraphBreakMarksTheNextSentence) {
  // The tab after the period is what makes the paragraph break here.
  start("One.\tTwo.");
  ASSERT_NE(lex().getSentence(), nullptr);
  const aCDSWord* first = lex().getSentence();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->type & PARAINITIAL);
}

}  // namespace

// The front end's own parser: a valid escape runs without a word and says
// nothing; a refused one is reported with its number.
TEST_F(SentenceLimitsTest, EscapesAloneThroughTheSpeechControlParser) {
  // Puts the real services in place of the fakes that SetUp installed; the message list is then
  // cleared so that the counts start at zero.
  lex().services = DefaultEnglexServices();
  messages.clear();
  EXPECT_TRUE(sentences("\\spd=180\\").empty());
  EXPECT_EQ(messages.messageCount(), 0u);
  EXPECT_TRUE(sentences("\\spd=65636\\").empty());
  ASSERT_EQ(messages.messageCount(), 1u);
  EXPECT_NE(messages.firstMessage()->messageText().find("rejected"), std::string::npos);
}
