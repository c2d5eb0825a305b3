// Texts drawn from a small grammar (sentences ended by ". ! ?" or by nothing,
// bookmarks and setting escapes between them and inside them (bookmarks
// alone in a mail, whose other escapes are read as words), one or two
// blanks around them, a closing mark of the reader's after the last), each
// read on three fresh
// channels of one engine process: alone, with a SETVALUE of Speed right behind
// it in the same write, and after the same SETVALUE. A sentence that ends in a
// mark ends there whatever escapes stand between it and the next, on every
// reader: the sentences heard are those the grammar drew, every bookmark is
// heard once, in order, in the sentence it stands in (one between two
// sentences opens the later, one after the last word stays in the last, in its
// own text), the first sentence behind the value is spoken as alone and every
// later one as on the channel given the value before the text (the second by
// its length: the synthesizer carries a few samples of timing into it from the
// first, spoken at the other rate).
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cppbase/value_image.h"
#include "listening_client.h"
#include "sentence_record.h"

namespace marks_between_sentences_test {

// Sentences of each language, capitalised, no abbreviation in them.
const std::vector<std::vector<const char *>> englishSentences = {
    {"The", "slides", "are", "ready"},      {"See", "you", "at", "noon", "in", "the", "big", "room"},
    {"Bring", "the", "report"},            {"Nobody", "agreed", "on", "anything"},
    {"They", "talked", "about", "the", "new", "library"}};
const std::vector<std::vector<const char *>> italianSentences = {
    {"Il", "comitato", "si", "\xe8", "riunito"},   {"Hanno", "parlato", "della", "nuova", "biblioteca"},
    {"Poi", "del", "parco", "e", "delle", "strade"}, {"Nessuno", "era", "d'accordo"},
    {"La", "prossima", "riunione", "\xe8", "a", "maggio"}};

const char *const endMarks[] = {".", "!", "?", ""};
// The marks each reader reads as closing what came before them.
const std::vector<const char *> englishClosingMarks = {")", "\"", "'", "''", "\xbb"};
const std::vector<const char *> italianClosingMarks = {")", "]", "}", "\"", "'", "\xbb"};
// Escapes of settings a Speed does not touch.
const char *const settingEscapes[] = {"\\!%%1.5", "\\!%%0.8"};

// A drawn text and what the grammar says of it.
struct aDrawnText {
  std::string text;
  size_t sentences = 0;                         // as its end marks end them
  std::vector<std::pair<uint32_t, size_t>> marks; // each bookmark and its sentence
  bool markOpensSentence = false; // a bookmark right after an end mark
  bool markClosesText = false;    // a bookmark after the last word
};

class aTextGrammar {
public:
  aTextGrammar(const std::vector<std::vector<const char *>> &sentences, const std::vector<const char *> &closingMarks,
               bool settingEscapes, uint32_t seed)
      : sentencesField(sentences), closingMarksField(closingMarks), settingEscapesField(settingEscapes),
        random(seed) {}

  // With a closing mark given: the last sentence ends in a mark, and a
  // bookmark (and closingEscapes - 1 setting escapes) and that closing mark
  // follow it.
  aDrawnText draw(const char *closing = nullptr, int closingEscapes = 1) {
    aDrawnText drawn;
    const int count = 2 + pick(3);
    escapes(drawn, pick(2)); // before the first sentence
    for (int s = 0; s < count; ++s) {
      const std::vector<const char *> &words = sentencesField[static_cast<size_t>(pick(int(sentencesField.size())))];
      const size_t inside = pick(2) == 0 ? words.size() : static_cast<size_t>(1 + pick(int(words.size()) - 1));
      for (size_t w = 0; w < words.size(); ++w) {
        if (w == inside)
          escapes(drawn, 1 + pick(2));
        drawn.text += words[w];
        drawn.text += w + 1 < words.size() ? " " : "";
      }
      const char *mark = endMarks[pick(4)];
      if (closing != nullptr && s + 1 == count && *mark == '\0')
        mark = "?";
      drawn.text += mark;
      if (s + 1 < count) {
        // An end mark ends the sentence; without one the next goes on. The
        // escapes between two sentences are in the later.
        if (*mark != '\0')
          ++drawn.sentences;
        drawn.text += blanks();
        const size_t before = drawn.marks.size();
        escapes(drawn, pick(3));
        drawn.markOpensSentence = drawn.markOpensSentence || (*mark != '\0' && drawn.marks.size() != before);
      }
    }
    // Escapes behind the last sentence stay in it.
    if (closing != nullptr || pick(2) == 0) {
      drawn.text += blanks();
      const size_t before = drawn.marks.size();
      escapes(drawn, closing != nullptr ? closingEscapes : 1 + pick(2), closing != nullptr);
      drawn.markClosesText = drawn.marks.size() != before;
      // A closing mark after them closes nothing more.
      if (closing != nullptr)
        drawn.text += closing;
      else if (pick(3) == 0)
        drawn.text += closingMarksField[static_cast<size_t>(pick(int(closingMarksField.size())))];
    }
    ++drawn.sentences;
    return drawn;
  }

private:
  int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }
  std::string blanks() { return pick(4) == 0 ? "  " : " "; }
  // Escapes before a word, each followed by blanks: a bookmark in two of
  // three, at most one (a word carries one bookmark: a later one replaces it).
  void escapes(aDrawnText &drawn, int count, bool markFirst = false) {
    bool marked = false;
    for (int e = 0; e < count; ++e) {
      if (!marked && (markFirst || pick(3) != 0)) {
        marked = true;
        drawn.marks.emplace_back(++markField, drawn.sentences);
        drawn.text += "\\!Mw" + std::to_string(markField);
      } else if (settingEscapesField) {
        drawn.text += settingEscapes[pick(2)];
      }
      drawn.text += blanks();
    }
  }

  const std::vector<std::vector<const char *>> &sentencesField;
  const std::vector<const char *> &closingMarksField;
  bool settingEscapesField; // none for the e-mail reader, which reads them as words
  std::mt19937 random;
  uint32_t markField = 0;
};

aPackageBytes OpenWithBookmarks(const aChannelKind &kind, uint16_t packetId, uint8_t model) {
  return OpenRequestPackage(aChannelOpenPacket(0, 0, packetId, kind.languageCode, defaultVoiceFormat, model,
                                               kind.emailSupport, userBookMarkRule, aSpeakerParameterBlock(), ""));
}

std::string Shown(const std::vector<std::pair<uint32_t, size_t>> &marks) {
  std::string shown;
  for (const auto &[value, sentence] : marks)
    shown += " " + std::to_string(value) + "@" + std::to_string(sentence + 1);
  return shown.empty() ? " none" : shown;
}

class EngineMarksBetweenSentencesTest : public aKindOnModelTest {};

TEST_P(EngineMarksBetweenSentencesTest, SentencesEndAtTheirMarksWhateverEscapesFollow) {
  // Drawn texts, then texts ending in each closing mark of the reader's
  // behind a bookmark, and behind a bookmark and a setting escape.
  constexpr int drawnCases = 12;
  const bool italian = kind().languageCode == 9;
  aTextGrammar grammar(italian ? italianSentences : englishSentences,
                       italian ? italianClosingMarks : englishClosingMarks, kind().emailSupport != 1, 1461u + model());
  aListeningClient client;
  int marksOpeningSentences = 0, marksClosingTexts = 0;
  const std::vector<const char *> &closingMarks = italian ? italianClosingMarks : englishClosingMarks;
  const int closingCount = static_cast<int>(closingMarks.size());
  const int cases = drawnCases + 2 * closingCount;
  for (int c = 0; c < cases; ++c) {
    const int closing = c - drawnCases;
    const aDrawnText drawn = c < drawnCases ? grammar.draw()
                                            : grammar.draw(closingMarks[static_cast<size_t>(closing % closingCount)],
                                                           1 + closing / closingCount);
    marksOpeningSentences += drawn.markOpensSentence ? 1 : 0;
    marksClosingTexts += drawn.markClosesText ? 1 : 0;
    const std::string what = at() + ", text " + ValueImage(drawn.text, 600);
    const auto id = [c](int offset) { return static_cast<uint16_t>(100 * (c + 1) + offset); };
    for (int channel = 1; channel <= 3; ++channel)
      client.send(OpenWithBookmarks(kind(), id(channel), model()));
    const auto opened = [&](int channel) { return client.record.opened.count(id(channel)) != 0; };
    ASSERT_TRUE(client.listenUntil([&] { return opened(1) && opened(2) && opened(3); })) << what;
    const uint16_t plain = client.record.opened.at(id(1)), behind = client.record.opened.at(id(2)),
                   fresh = client.record.opened.at(id(3));
    const uint16_t plainText = id(10), behindText = id(20), freshText = id(30), behindSet = id(50),
                   freshSet = id(51);
    aSentenceRecord record;
    record.watchedText = behindText;
    client.send(TextPackage(plain, drawn.text, plainText));
    client.send(Concatenate(
        {TextPackage(behind, drawn.text, behindText), SetValuePackage(behind, behindSet, "Speed", "2")}));
    client.send(
        Concatenate({SetValuePackage(fresh, freshSet, "Speed", "2"), TextPackage(fresh, drawn.text, freshText)}));
    ASSERT_TRUE(record.hearUntilEnded(client, {plainText, behindText, freshText}, std::chrono::seconds(60)))
        << what;
    for (const uint16_t channel : {plain, behind, fresh})
      client.send(CommandPackage(channel, closeCommandId, id(60)));

    EXPECT_EQ(record.replyResults[behindSet], 0) << what;
    EXPECT_EQ(record.replyResults[freshSet], 0) << what;
    // Between the first sentence and the second: a text of one sentence has
    // no such place, and its reply may come before its tree's notification.
    if (drawn.sentences > 1) {
      EXPECT_EQ(record.sentencesBeforeReply[behindSet], 1u)
          << what << ": the reply came after sentence " << record.sentencesBeforeReply[behindSet];
    }
    for (const uint16_t text : {plainText, behindText, freshText}) {
      EXPECT_EQ(record.spoken(text).size(), drawn.sentences) << what << ": text " << text;
      EXPECT_EQ(record.marksOf(text), drawn.marks)
          << what << ": text " << text << " bookmarks heard" << Shown(record.marksOf(text)) << ", drawn"
          << Shown(drawn.marks);
    }
    EXPECT_EQ(ValueFromSecondSentence(record.spoken(plainText), record.spoken(behindText), record.spoken(freshText),
                                      true),
              "")
        << what;
  }
  EXPECT_GE(marksOpeningSentences, 3) << at() << ": too few texts drawn with a bookmark right after an end mark";
  EXPECT_GE(marksClosingTexts, 2) << at() << ": too few texts drawn with a bookmark after the last word";
  const aTTSRunResult result = client.exit();
  EXPECT_EQ(result.exitCode, 0) << at() << "\n" << result.errors;
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(EveryReaderOnBothModels, EngineMarksBetweenSentencesTest,
                         ::testing::Combine(::testing::Values(uint8_t(1), ownThreadModel),
                                            ::testing::Values(&englishKind, &emailKind, &italianKind)),
                         [](const auto &info) {
                           return KindOnModelName(std::get<1>(info.param)->name, std::get<0>(info.param));
                         });

} // namespace marks_between_sentences_test
