// The Latin-1 lexer: chunks, word boundaries, sentence ends and breaks.

#include <gtest/gtest.h>

#include "common/tree/tts_tree.h"
#include "fslmlfe/latin1_lexer.h"
#include "fslmlfe_test_support.h"
#include "ovfsl/standard_fsm.h"

namespace {

// The specials, the letters, the digits and the three sentence marks.
std::string LexerLabels() {
  // Cutting before "NN " keeps the symbols numbered 0 to 11 and drops NN, VV, a and b, which would
  // otherwise clash with the lines added below.
  std::string text = theFullLabelFile.substr(0, theFullLabelFile.find("NN "));
  // Numbers run on from 20 in the order of the add calls: A to Z take 20 to 45, c to z 46 to 69, a
  // and b 70 and 71, and the four marks 72 to 75. All stay below the 200 given to NN at the end.
  uint32_t value = 20;
  auto add = [&](const std::string& symbol) { text += symbol + " " + std::to_string(value++) + "\n"; };
  for (char c = 'A'; c <= 'Z'; ++c) add(std::string(1, c));
  for (char c = 'c'; c <= 'z'; ++c) add(std::string(1, c));
  add("a");
  add("b");
  for (const char* mark : {".", "!", "?", ","}) add(mark);
  return text + "NN 200\n";
}

// A test calls open to set up a front end and a lexer over its label map, then take to fill the
// front end's buffer, then next once for each chunk wanted. The lexer draws its text from the
// front end and leaves the chunk in acceptor, which the next call fills anew.
class Latin1LexerTest : public ::testing::Test {
 protected:
  // May be called several times in one test; it replaces the front end and the lexer but leaves
  // messages as they are. A failed assertion in here returns from open, not from the calling test.
  void open(std::vector<std::string> extra = {}) {
    std::vector<std::string> words = {"-german", "-dd", kit.path()};
    words.insert(words.end(), extra.begin(), extra.end());
    run = std::make_unique<aSetupRun>(words);
    ASSERT_FALSE(run->failed()) << ::testing::PrintToString(run->numbers());
    lexer = std::make_unique<aFSLMLFELatin1Lexer>(*run->frontEnd(), *run->frontEnd()->labelMap());
    // From here on the lexer's messages go to the fixture's list, apart from those that the set-up
    // posted to the run's own list.
    run->frontEnd()->messageListField = &messages;
  }
  void TearDown() override {
    // messages is declared after run and so is destroyed before it. Without this step the front
    // end would hold a pointer to a dead list while it is being torn down.
    if (run && run->frontEnd() != nullptr) run->frontEnd()->messageListField = nullptr;
  }

  // The next chunk as its symbols, "##" between words; empty when none.
  std::string next(uint32_t* position = nullptr) {
    lexer->getInputText(acceptor);
    std::string symbols;
    // The acceptor is a chain with one symbol on the way from each state to the next, so "Ab cd"
    // gives six symbols from seven states. Writing the test as s + 1 < count also copes with an
    // empty acceptor, where count - 1 would wrap round.
    for (anFSMState s = 0; s + 1 < acceptor.numberOfStates(); ++s) {
      anFSMArcsAccess arcs;
      acceptor.accessArcs(s, arcs, inputLabelFSMArcOrder);
      symbols += run->frontEnd()->labelMap()->symbol(arcs.inputLabel(0));
      symbols += ' ';
    }
    if (position != nullptr) lexer->chunkText(*position);
    return symbols;
  }

  void take(const std::string& text) {
    // Text starts at position 0, so the positions that the tests expect are plain offsets into the
    // string.
    run->frontEnd()->takeText(0, text.data(), static_cast<uint32_t>(text.size()));
  }

  aGermanKit kit{LexerLabels()};
  std::unique_ptr<aSetupRun> run;
  std::unique_ptr<aFSLMLFELatin1Lexer> lexer;
  aMessageList messages;
  aStandardFSM acceptor{inputLabelFSMArcOrder, DefaultFSMArcView()};
};

TEST_F(Latin1LexerTest, SentenceEndsNeedABlankAndACapital) {
  open();
  take("Ab cd. Ef gh. ij");
  // The period after "cd" is followed by a blank and a capital and ends the chunk. The one after
  // "gh" is followed by a small letter, so "ij" stays in the second chunk.
  EXPECT_EQ(next(), "A b ## c d . ## ");
  EXPECT_EQ(next(), "E f ## g h . ## i j ## ");
  EXPECT_EQ(next(), "");
  EXPECT_TRUE(run->frontEnd()->endOfInputField);
}

TEST_F(Latin1LexerTest, DebugPrintoutsShowTheBufferAndTheChunk) {
  open({"-debugtextlexer"});
  take("Ab cd");
  // Capturing starts after open and take, so what they may print is not part of the trace.
  testing::internal::CaptureStderr();
  EXPECT_EQ(next(), "A b ## c d ## ");
  EXPECT_EQ(next(), "");
  const std::string trace = testing::internal::GetCapturedStderr();
  // The pieces are looked up one by one, so their order is not checked. Values left open, such as
  // the one after "endOfInput is ", may be anything.
  for (const char* line :
       {"[fslmll1x.getInputText] Buffer data on entry to the lexer:\n"
        "   bufferPosition is 0; unreadLength is 5; endOfInput is ",
        "   |Ab cd|\n", "[fslmll1x.printInput] Input text\nAb cd starting in position 0\n",
        "[fslmll1x.getInputText] Buffer data on exit from the lexer:\n"
        "   bufferPosition is 5; unreadLength is 0; ",
        "   the input text buffer is empty.\n",
        "[fslmll1x.getInputText] Acceptor has 7 state(s) and 1 final state(s); the escapes queue is empty.\n",
        "[fslmll1x.getInputText] Acceptor is empty; the escapes queue is false.\n"})
    EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;
  EXPECT_EQ(trace.find("There is no input"), std::string::npos);

  // Debug flag 4 alone: the chunk and the empty buffer, no buffer data.
  open({"-debugflags", std::to_string(1u << 4)});
  take("Ab");
  testing::internal::CaptureStderr();
  next();
  next();
  const std::string chunk = testing::internal::GetCapturedStderr();
  // Compared as a whole, unlike the trace above, so a single line of buffer data would make this
  // fail.
  EXPECT_EQ(chunk,
            "[fslmll1x.printInput] Input text\nAb starting in position 0\n"
            "[fslmll1x.getInputText] There is no input:  the buffer is empty.\n");
}

TEST_F(Latin1LexerTest, AListedAbbreviationIsNoSentenceEnd) {
  open();
  take("Dr. Ab cd.");
  // "Dr." is in the kit's abbreviation file. Its period is followed by a blank and a capital,
  // which would end the sentence if the word were not listed.
  EXPECT_EQ(next(), "D r . ## A b ## c d . ## ");
  // Starts at a wrong value, so that the 0 expected below must have been written by chunkText.
  uint32_t position = 7;
  const aString text = lexer->chunkText(position);
  EXPECT_EQ(position, 0u);
  EXPECT_EQ(std::string(text.text()), "Dr. Ab cd.");
}

TEST_F(Latin1LexerTest, APeriodInsideAWordStaysInIt) {
  open();
  take("z.B");
  EXPECT_EQ(next(), "z . B ## ");
  // The final boundary has no position of its own.
  anFSMArcsAccess arcs;
  // States 0 to 2 carry z, the period and B, so the arc that leaves state 3 is the closing
  // boundary.
  acceptor.accessArcs(3, arcs, inputLabelFSMArcOrder);
  EXPECT_EQ(arcs.annotation(0), FSMNoAnnotation);
}

TEST_F(Latin1LexerTest, BreaksEndChunks) {
  // A single line end merely separates words unless -linemode is given. An empty line, a line end
  // followed by blanks, or a \!br ends the chunk, and a \!br at the very start yields no empty
  // chunk.
  const struct {
    bool lineMode;
    const char* text;
    std::vector<std::string> chunks;
  } cases[] = {
      {false, "ab\n\ncd", {"a b ## ", "c d ## "}},
      {false, "ab\ncd", {"a b ## c d ## "}},
      {true, "ab\ncd", {"a b ## ", "c d ## "}},
      {false, "ab\n  cd", {"a b ## ", "c d ## "}},
      {false, "ab\\!brcd", {"a b ## ", "c d ## "}},
      {false, "\\!br ab", {"a b ## "}},
  };
  for (const auto& c : cases) {
    open(c.lineMode ? std::vector<std::string>{"-linemode"} : std::vector<std::string>{});
    take(c.text);
    std::vector<std::string> chunks;
    // Reading stops at the first empty chunk, so an empty one in the middle of the text would cut
    // the list short and show up as a difference.
    for (std::string chunk = next(); !chunk.empty(); chunk = next()) chunks.push_back(chunk);
    EXPECT_EQ(chunks, c.chunks) << c.text;
  }
}

TEST_F(Latin1LexerTest, TextWithoutSentenceEndsIsCutIntoBoundedChunks) {
  constexpr uint32_t chunkLimit = aFSLMLFELatin1Lexer::maximumChunkCharacters;
  constexpr uint32_t wordLimit = aFSLMLFELatin1Lexer::maximumWordCharacters;
  constexpr uint32_t margin = aFSLMLFELatin1Lexer::wordCutMargin;
  // Words of five letters: a chunk ends at the first word past the limit.
  std::string words;
  while (words.size() < 2 * chunkLimit + 40) words += "abcde ";
  // A word and its blank take six characters, and the division rounds up to the word that reaches
  // the limit. With a limit of 1000 it would give 167 words, or 1002 characters. Two such chunks
  // exceed twice the limit by at most 10, so the 40 extra characters guarantee a third.
  const uint32_t wordsPerChunk = (chunkLimit + 5) / 6;
  const std::string chunkOfWords = words.substr(0, 6 * wordsPerChunk);
  // After one cut wordLimit + margin characters remain, which is just enough for a second cut that
  // leaves margin characters. With one character less, as in the third case, the word stays whole.
  const std::string longWord(2 * wordLimit + margin, 'a');
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> chunks;
  } cases[] = {
      {"words", words,
       {chunkOfWords, chunkOfWords, words.substr(2 * chunkOfWords.size())}},
      {"a long word", longWord,
       {std::string(wordLimit, 'a'), std::string(wordLimit, 'a'), std::string(margin, 'a')}},
      // Never cut where a short piece would be left: a short number read
      // as one would replace a long run read digit by digit.
      {"a word just too short to cut", std::string(wordLimit + margin - 1, 'a'),
       {std::string(wordLimit + margin - 1, 'a')}},
      {"sentences", "Ab cd. Ef", {"Ab cd. ", "Ef"}},
  };
  for (const auto& c : cases) {
    open();
    take(c.text);
    std::vector<std::string> chunks;
    // The end is told by the number of states, because what is collected here is the chunk's
    // source text with its blanks and not its symbols.
    for (lexer->getInputText(acceptor); acceptor.numberOfStates() != 0; lexer->getInputText(acceptor)) {
      uint32_t position = 0;
      chunks.push_back(lexer->chunkText(position).text());
    }
    EXPECT_EQ(chunks, c.chunks) << c.name;
  }
}

// Escapes between two sentences join nothing: the sentence ends where it
// would without them, and they open the next chunk with their queued
// controls; those that close the text stay with its last sentence.
TEST_F(Latin1LexerTest, EscapesAfterASentenceEndLeaveItWhereTheWordsSay) {
  // Escape positions count from the start of the whole text and not of the chunk: in "Ab \!Mw1 cd.
  // \!Mw2 Ef." the escapes stand at 3 and 13, and the second chunk reports 13.
  const struct {
    const char* text;
    std::vector<std::string> chunks;
    std::vector<int> firstEscapes;  // each chunk's first queued escape, -1 for none
  } cases[] = {
      {"Ab cd. Ef gh.", {"Ab cd. ", "Ef gh."}, {-1, -1}},
      {"Ab cd. \\!Mw1 Ef gh.", {"Ab cd. ", "\\!Mw1 Ef gh."}, {-1, 7}},
      {"Ab cd! \\!Mw1 \\!*H* Ef.", {"Ab cd! ", "\\!Mw1 \\!*H* Ef."}, {-1, 7}},
      {"Ab cd? \\!*H*  Ef.", {"Ab cd? ", "\\!*H*  Ef."}, {-1, 7}},
      {"Ab \\!Mw1 cd. \\!Mw2 Ef.", {"Ab \\!Mw1 cd. ", "\\!Mw2 Ef."}, {3, 13}},
      // The words decide: a small letter goes on, two blanks end.
      {"Ab cd. \\!Mw1 ef gh.", {"Ab cd. \\!Mw1 ef gh."}, {7}},
      {"Ab cd.  \\!Mw1 ef", {"Ab cd.  ", "\\!Mw1 ef"}, {-1, 8}},
      {"Ab cd. ef. \\!Mw1 Gh", {"Ab cd. ef. ", "\\!Mw1 Gh"}, {-1, 11}},
      // What is read as text decides as text.
      {"Ab cd. \\!7 Ef", {"Ab cd. \\!7 Ef"}, {-1}},
      // Escapes that close the text stay with the last sentence.
      {"Ab cd. \\!Mw1", {"Ab cd. \\!Mw1"}, {7}},
      {"Ab cd.  \\!Mw1 \\!*H*  ", {"Ab cd.  \\!Mw1 \\!*H*  "}, {8}},
      {"Ab cd.  ", {"Ab cd.  "}, {-1}},
      // A break after the escapes ends the chunk as before (the chunk's
      // image shows line ends escaped).
      {"Ab cd. \\!Mw1\n\nef", {"Ab cd. \\!Mw1\\n\\n", "ef"}, {7, -1}},
  };
  for (const auto& c : cases) {
    open();
    take(c.text);
    std::vector<std::string> chunks;
    std::vector<int> firstEscapes;
    for (lexer->getInputText(acceptor); acceptor.numberOfStates() != 0; lexer->getInputText(acceptor)) {
      uint32_t position = 0;
      chunks.push_back(lexer->chunkText(position).text());
      // Nothing in this loop dequeues, so the expected {3, 13} and {7, -1} hold only if the
      // entries of one chunk are gone from the queue once the next has been read.
      const anFSLMLFEEscapesQueue& queue = run->frontEnd()->escapesQueue();
      firstEscapes.push_back(queue.isEmpty() ? -1 : static_cast<int>(queue.firstPosition()));
    }
    EXPECT_EQ(chunks, c.chunks) << c.text;
    EXPECT_EQ(firstEscapes, c.firstEscapes) << c.text;
  }
}

TEST_F(Latin1LexerTest, UnwantedCharactersAreWarnedAndSkipped) {
  open();
  // The literal is split because a hexadecimal escape takes in all hex digits that follow: "\x01b"
  // would be one character. The percent sign then stands at offset 4, after a, the control
  // character, b and the tab.
  take("a\x01" "b\t%c\\d");
  EXPECT_EQ(next(), "a b ## c d ## ");
  // The order follows the text: the control character, the percent sign, then the back slash. The
  // skipped characters do not split words, and the tab separates them without a warning.
  EXPECT_EQ(MessageNumbers(messages), (std::vector<uint16_t>{49201, 49203, 49202}));
  // A result of 0 means that the message begins with this text; what follows it is left open.
  EXPECT_EQ(MessageText(messages, 49203).find("[fslmll1x.getInputText] The character % appears in the input "
                                              "text at buffer position 4."),
            0u)
      << MessageText(messages, 49203);
}

TEST_F(Latin1LexerTest, AFloodOfUnwantedCharactersIsCountedInOneMessage) {
  constexpr uint32_t reported = aFSLMLFELatin1Lexer::maximumIgnoredReports;
  const struct {
    const char* name;
    char character;
    uint16_t each;
  } cases[] = {{"control characters", '\x01', 49201}, {"characters without a label", '%', 49203}};
  for (const auto& c : cases) {
    open();
    // The list outlives open, so the first case's messages would otherwise be counted in the
    // second.
    messages.clear();
    // With 100 characters more than are reported singly, the summary message must give exactly
    // 100. The run stands between blanks and adds no word of its own.
    take("ab " + std::string(reported + 100, c.character) + " cd");
    EXPECT_EQ(next(), "a b ## c d ## ") << c.name;
    EXPECT_EQ(CountMessages(messages, c.each), reported) << c.name;
    EXPECT_EQ(CountMessages(messages, 49210), 1u) << c.name;
    EXPECT_EQ(MessageText(messages, 49210).find("[fslmll1x.getInputText] 100 more characters that are not "
                                                "permitted in the input text were ignored"),
              0u)
        << MessageText(messages, 49210);
  }
}

TEST_F(Latin1LexerTest, EscapesAreQueuedDroppedOrReadAsTextByTheirScope) {
  const struct {
    const char* text;
    const char* symbols;
    bool queued;
    uint16_t message;  // 0: none expected
  } cases[] = {
      {"ab \\!*H* cd", "a b ## c d ## ", true, 0},               // a valid control
      {"ab\\!*H* cd", "a b ## c d ## ", true, 0},                // it ends the word before it
      {"ab \\({cat}ta\\) cd", "a b ## c d ## ", true, 0},     // an in-text transcription
      {"ab \\!!L+H*64 cd", "a b ## c d ## ", false, 0},         // invalid: reported and dropped
      {"ab \\!7 cd", "a b ## ! ## c d ## ", false, 49202},      // unknown: read as text
      {"ab \\\\ cd", "a b ## c d ## ", false, 49202},         // a doubled back slash is text
  };
  for (const auto& c : cases) {
    open();
    messages.clear();
    // The tree has a message handler of its own, separate from the front end's messageListField,
    // so it must be pointed at the list as well for the rejected control to be seen.
    run->frontEnd()->tree()->setMessageHandler(&messages);
    take(c.text);
    EXPECT_EQ(next(), c.symbols) << c.text;
    anFSLMLFEEscapesQueue& queue = run->frontEnd()->escapesQueue();
    EXPECT_EQ(!queue.isEmpty(), c.queued) << c.text;
    if (c.queued) {
      // The queued position is that of the back slash: 3 in "ab \!*H* cd", but 2 where the escape
      // directly follows the word.
      EXPECT_EQ(queue.firstPosition(), std::string(c.text).find('\\')) << c.text;
    }
    if (c.message != 0) {
      EXPECT_TRUE(HasMessage(messages, c.message)) << c.text;
    }
    // "64" occurs only in the row with the invalid control. That row names no message number, so
    // it is enough that something was posted.
    if (std::string(c.text).find("64") != std::string::npos) {
      EXPECT_NE(messages.messageCount(), 0u) << c.text;  // the rejection is reported
    }
    // Detached before the next open replaces the front end, and before the list itself is
    // destroyed.
    run->frontEnd()->tree()->setMessageHandler(nullptr);
  }
}

}  // namespace
