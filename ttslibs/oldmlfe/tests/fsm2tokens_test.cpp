// Best paths into label tokens and word records.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/phonemes/phoneme_inventory.h"
#include "cppbase/message_list.h"
#include "fsm/fsmbasic.h"
#include "mlfe_test_support.h"
#include "oldmlfe/fsm2word.h"
#include "oldmlfe/mlfe_flag_tables.h"

namespace {

// Checks how a path reader turns the output labels of single-path machines into tokens, and how it
// joins a lexical and a phonetic path into linked word records. The fixture builds a label set of
// nine entries numbered from 1 in list order, so the bare numbers in the tests refer to that list,
// and the 9 here is the number "Dummy" gets. Results are compared as token images, word records,
// message numbers and trace lines.
constexpr int32_t placeholder = 9;

std::unique_ptr<aPhonemeInventory> TwoPhonemes() {
  aPhonemeDefinitionFileResult result;
  result.definitions['a'] = TestPhonemeDefinition('a', {isVowel});
  result.definitions['t'] = TestPhonemeDefinition('t', {isConsonant});
  result.phonemeDefinitions = 2;
  return std::make_unique<aPhonemeInventory>(aString("two.phondef"), result);
}

class PathReadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildLabelSet(&labels, "main", &status);
    uint32_t scratch = 0;
    int32_t number = 1;
    // The order fixes the numbers: ## is 1, a 2, b 3, .. 4, NN 5, ACC:+ 6, t 7, the double comma 8
    // and Dummy 9. The parts and builtins below must be changed along with it.
    for (const char* text : {"##", "a", "b", "..", "NN", "ACC:+", "t", ",,", "Dummy"}) {
      StoreStringToLabel(text, number, labels, 0, &scratch, messages);
      StoreLabelToString(number++, text, labels, messages);
    }
    parts.labels = {5};
    builtins.wordBoundary = 1;
    builtins.majorBoundary = 4;
    builtins.minorBoundary = 8;
    builtins.accentedMarker = 6;
  }
  void TearDown() override {
    FreeLabelSet(&labels, &status);
    std::free(status.message);
  }
  // A single path of (input, output) label pairs.
  anOwnedMachine path(const std::vector<std::pair<int32_t, int32_t>>& arcs) {
    FSM* m = FSMNew(FSMTrans, &FSMBasicClass, &status);
    // n arcs need n + 1 states: arc i leads from state i to i + 1, and the last state is final. An
    // empty list gives one state that is both start and final.
    m->cls->addstates(m, static_cast<int32_t>(arcs.size()) + 1, &status);
    for (std::size_t i = 0; i < arcs.size(); ++i) {
      const FSMArc arc{arcs[i].first, arcs[i].second, 0.0f, static_cast<int32_t>(i) + 1};
      m->cls->addarcs(m, static_cast<int32_t>(i), &arc, 1, &status);
    }
    m->cls->setstart(m, 0, &status);
    m->cls->setfinal(m, static_cast<int32_t>(arcs.size()), 0.0f, &status);
    return anOwnedMachine(m);
  }
  anOwnedMachine same(const std::vector<int32_t>& labels) {
    std::vector<std::pair<int32_t, int32_t>> arcs;
    for (int32_t l : labels) arcs.emplace_back(l, l);
    return path(arcs);
  }
  static std::string image(const aLabelTokenList& list) {
    // Indexed by the token kind, so the order has to follow that enumeration; the bar stands for
    // the word boundary.
    static const char* const names[] = {"ACC", "ESC", "ORT", "POS", "PUN", "TRN", "|"};
    std::string out;
    for (const aLabelToken& t : list) out += std::string(names[t.kind]) + (t.text.empty() ? "" : ":" + t.text) + " ";
    return out;
  }
  // The 3 comes back as the position of the first word in TwoPathsMakeLinkedWords.
  aPathReader reader() {
    return aPathReader(aPathContext{labels, parts, builtins, placeholder, false, regions, text}, *stores, *inventory,
                       German, false, 3, messages);
  }

  FSMStatus status{};
  FSMLabelSet* labels = nullptr;
  aMessageList messages{true};
  aPartsLabels parts;
  aBuiltinLabels builtins;
  aTextRegionController regions;
  aStoredText text;
  std::unique_ptr<mlfecds> stores = std::make_unique<mlfecds>(nullptr);
  std::unique_ptr<aPhonemeInventory> inventory = TwoPhonemes();
};

// The reader opens with a boundary and never doubles one in these cases. In the first, 2 and 3
// join to "ab", 5 becomes a part of speech in braces, 6 an accent, and 4 punctuation with a
// boundary on both sides. Label 0 leaves no token, and an empty path gives just the opening
// boundary.
TEST_F(PathReadingTest, OutputLabelsBecomeTokens) {
  const struct {
    std::vector<int32_t> labels;
    const char* tokens;
  } cases[] = {
      {{2, 3, 5, 1, 6, 2, 4}, "| ORT:ab POS:{NN} | ACC:ACC:+ ORT:a | PUN:.. | "},
      {{1, 1, 2, 0, 1}, "| ORT:a | "},
      {{2, 8, 1, 3}, "| ORT:a | PUN:,, | ORT:b | "},
      {{}, "| "},
  };
  for (const auto& c : cases) {
    aLabelTokenList list;
    reader().fsmToTokens(same(c.labels).get(), list);
    EXPECT_EQ(image(list), c.tokens);
  }
  aLabelTokenList list;
  // An unknown label is reported and skipped without splitting the word: 2, 99, 3 still gives
  // "ab".
  reader().fsmToTokens(same({2, 99, 3}).get(), list);
  EXPECT_EQ(image(list), "| ORT:ab | ");
  EXPECT_EQ(MessageText(messages, 43003), "[fsm2word.fsmToTokens] Can't find character rendition of the label 99.");
}

TEST_F(PathReadingTest, PlaceholdersBringBackTheirRegions) {
  auto add = [&](aRegionTextType kind, const char* piece, bool converted) {
    // The region starts at the current text length, so it must be opened before its piece is
    // stored.
    regions.open(kind, text.length()).converted = converted;
    text.store(piece, false);
    text.appendNul();
  };
  add(TEXT_ORDINARY, "a ", false);
  add(TEXT_ESCAPE, "\\!x", true);
  add(TEXT_PRONUNC, "\\(ta\\)", true);
  add(TEXT_PRONUNC, "\\(a\\)", false);  // never converted: skipped
  aLabelTokenList list;
  // Placeholders sit on the input side, with output 0. The first brings back the escape, the
  // second the converted transcription without its \( and \), and the third adds nothing because
  // the last region is unconverted. The ordinary region uses up no placeholder.
  reader().fsmToTokens(path({{2, 2}, {placeholder, 0}, {1, 1}, {placeholder, 0}, {placeholder, 0}}).get(), list);
  EXPECT_EQ(image(list), "| ORT:a ESC:\\!x | TRN:ta | ");
  aLabelTokenList transcriptions;
  aPathReader::regionToTokens(aTextRegion(TEXT_PRONUNC, 0), "x", transcriptions);
  aPathReader::regionToTokens(aTextRegion(TEXT_ORDINARY, 0), "x", transcriptions);
  EXPECT_EQ(image(transcriptions), "TRN:x ");
}

TEST_F(PathReadingTest, TwoPathsMakeLinkedWords) {
  aPathReader r = reader();
  // The lexical path holds "ab", "a" and ".."; the phonetic path gives t a for the first and a for
  // the second. The fatal assertions stop the test before it follows records that may not exist.
  ASSERT_TRUE(r.fsmToWords(same({2, 3, 5, 1, 6, 2, 4}).get(), same({7, 2, 1, 2, 1, 4}).get()));
  EXPECT_TRUE(messages.firstMessage() == nullptr);
  ASSERT_EQ(stores->wordStore.count, 3u);
  const aMLCDSWord& first = stores->wordStore.records[0];
  const aMLCDSWord& second = *first.next;
  const aMLCDSWord& period = *second.next;
  EXPECT_STREQ(first.orthography, "ab");
  EXPECT_STREQ(first.fpart_str, "{NN}");
  EXPECT_EQ(first.position, 3);
  EXPECT_EQ(first.nphon, 2);
  EXPECT_EQ(first.first_phon->name, 't');
  EXPECT_EQ(first.last_phon->name, 'a');
  EXPECT_STREQ(second.orthography, "a");
  EXPECT_EQ(second.fate, mlAccentedFate);
  ASSERT_NE(second.accent, nullptr);
  EXPECT_STREQ(second.accent->lex, "*");
  EXPECT_EQ(second.nsyl, 1);
  EXPECT_STREQ(period.orthography, "..");
  EXPECT_EQ(period.type, static_cast<int32_t>(mlPunctuationWord | mlBoundaryWord | mlMajorWord));
  EXPECT_EQ(period.next, nullptr);
  EXPECT_EQ(first.rnext, &second);
  EXPECT_TRUE(second.type & mlPrepunctWord);
}

// The first two cases pair one-label paths, and a lexical path with an empty phonetic machine. In
// the other two the word counts differ, 3 against 2 and 2 against 3.
TEST_F(PathReadingTest, FailuresMakeNoWords) {
  const struct {
    std::vector<int32_t> lexical;
    std::vector<int32_t> phonetic;
    bool emptyPhonetic;
    uint16_t number;
  } cases[] = {
      {{2}, {2}, false, 43001},
      {{2, 1, 3}, {}, true, 43002},
      {{2, 1, 3, 1, 2}, {2, 1, 2}, false, 43005},
      {{2, 1, 3}, {2, 1, 2, 1, 2}, false, 43006},
  };
  for (const auto& c : cases) {
    aMessageList list(true);
    auto fresh = std::make_unique<mlfecds>(nullptr);
    aPathReader r(aPathContext{labels, parts, builtins, placeholder, false, regions, text}, *fresh, *inventory,
                  German, false, 0, list);
    // A bare FSMNew has no states at all, whereas same({}) would still have one, so the empty case
    // cannot be built with the helper.
    anOwnedMachine phonetic = c.emptyPhonetic ? anOwnedMachine(FSMNew(FSMTrans, &FSMBasicClass, &status))
                                              : same(c.phonetic);
    EXPECT_FALSE(r.fsmToWords(same(c.lexical).get(), phonetic.get())) << c.number;
    EXPECT_EQ(MessageNumbers(list), std::vector<uint16_t>{c.number});
    // Only the first two cases are held to an empty word store; for a count mismatch its content
    // is left open.
    if (c.number < 43003) {
      EXPECT_EQ(fresh->wordStore.count, 0u);
    }
  }
}

// Label 6 occurs twice in one word. The second brings message 43004 with the orthography "a", yet
// the call still succeeds.
TEST_F(PathReadingTest, SecondAccentMarkerWarns) {
  aPathReader r = reader();
  EXPECT_TRUE(r.fsmToWords(same({2, 6, 6, 1}).get(), same({2, 1}).get()));
  EXPECT_EQ(MessageNumbers(messages), std::vector<uint16_t>{43004});
  EXPECT_EQ(InsertOf(messages, 43004), "a");
}

TEST_F(PathReadingTest, TracesTellTheReadingSteps) {
  // Stored first because the trace prints the regions; this one must show up in the expected
  // failure text.
  regions.open(TEXT_ORDINARY, 0);
  text.store("a ", false);
  text.appendNul();
  aPathReader failing = reader();
  failing.setTrace(true);
  testing::internal::CaptureStderr();
  // One arc makes two states on each side, hence lns = 2 and pns = 2 in the expected text.
  EXPECT_FALSE(failing.fsmToWords(same({2}).get(), same({2}).get()));
  const std::string failure = testing::internal::GetCapturedStderr();
  EXPECT_EQ(failure,
            "[fsm2word.fsmToWords]\n[fsm2word.fsmToWords] lns = 2; pns = 2\nTEXT_ORDINARY:\t|a |\n"
            "[fsm2word.fsmToWords] Returned false\n");

  aPathReader working = reader();
  working.setTrace(true);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(working.fsmToWords(same({2, 1, 4}).get(), same({2, 1, 4}).get()));
  const std::string success = testing::internal::GetCapturedStderr();
  // Each line is searched for singly, so neither the order nor the lines between are checked.
  // Entries ending in "type " stop short of the number that follows.
  for (const char* line : {"[fsm2word.fsmToTokens] WordBoundary pushed [start].\n",
                           "[fsm2word.fsmToTokens] lexlts = {label = 2, a}\n",
                           "[fsm2word.fsmToTokens] Orthography pushed.\n",
                           "[fsm2word.fsmToTokens] Punctuation pushed.\n",
                           "[fsm2word.tokensToWords] Allocated word node 0 [initial case].\n",
                           "[fsm2word.tokensToWords] Allocated word node 1 [phonTokenIterator case].\n",
                           "[fsm2word.tokensToWords] Altered word node 0 [orthography]; real; orthography \"a\"; type ",
                           "[fsm2word.tokensToWords] Altered word node 1 [punctuation]; not real; orthography \"..\"; type ",
                           "; part of speech \"[NULL]\".\n",
                           "[fsm2word.fsmToWords] tokensToWords created at least one \"real\" word.\n",
                           "[fsm2word.fsmToWords] Returned true\n"})
    EXPECT_NE(success.find(line), std::string::npos) << line;
}

}  // namespace
