// CreateTranscription: the terminator search, the six-state scan with its
// repairs, the end repairs and the outcome.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cppbase/exception.h"
#include "notation/transcription_fixture.h"

namespace {

// The tests hand markup between \( and \) to CreateTranscription and look at the number of
// characters consumed, the orthography and component that remain after repair, and the exact
// sequence of message numbers. Transcribe makes the call and keeps its outcome in an aTranscribed;
// ExpectScans runs a table of texts through it, each followed by further text. Every table row
// gets a new handler, so its numbers belong to one call. The value 100 is the place of the text in
// a larger buffer and comes back in the messages about the closing pair.
constexpr uint32_t bufferPosition = 100;

// Outcome of one call. The handler sits beside the transcription because messages also arrive when
// no transcription is made, as with a missing closing pair.
struct aTranscribed {
  uint32_t consumed = 0;
  std::unique_ptr<aTranscription> transcription;
  aCollectingHandler handler;
};

// The inventory is built on the first call and shared by later ones. CreateTranscription hands its
// object back through a raw pointer, so the unique_ptr takes it over right after the call; a null
// result leaves it empty.
void Transcribe(aTranscribed& out, const std::string& text, uint32_t count) {
  static const std::unique_ptr<aPhonemeInventory> inventory = MakeMarkupInventory();
  aTranscription* transcription = nullptr;
  out.consumed = CreateTranscription(text.data(), count, *inventory, transcription, out.handler,
                                     bufferPosition, false);
  out.transcription.reset(transcription);
}
void Transcribe(aTranscribed& out, const std::string& text) {
  Transcribe(out, text, static_cast<uint32_t>(text.size()));
}

struct aScanCase {
  std::string text;  // followed by " rest" when transcribed
  const char* orthography;
  const char* component;
  // Expected messages in order; an empty list means that the text passes without any.
  std::vector<uint16_t> numbers;
};

void ExpectScans(const std::vector<aScanCase>& cases) {
  for (const aScanCase& c : cases) {
    SCOPED_TRACE(c.text);
    aTranscribed out;
    // The appended text shows that the scan stops right behind the closing pair: for "\(a\)" the
    // count must be 5 although 10 characters are passed.
    Transcribe(out, c.text + " rest");
    EXPECT_EQ(out.consumed, c.text.size());
    // ASSERT leaves the helper, so a missing object is not dereferenced; the later rows of the
    // table are then not run.
    ASSERT_NE(out.transcription, nullptr);
    EXPECT_EQ(std::string(out.transcription->rawText().text()), c.text);
    EXPECT_STREQ(out.transcription->orthography().text(), c.orthography);
    EXPECT_STREQ(out.transcription->transcription().text(), c.component);
    EXPECT_EQ(out.handler.numbers(), c.numbers);
  }
}

TEST(TranscriptionTest, FindsTheClosingPairOnTheSameLine) {
  aTranscribed empty;
  Transcribe(empty, "\\(\\)");
  EXPECT_EQ(empty.consumed, 4u);
  ASSERT_NE(empty.transcription, nullptr);
  EXPECT_STREQ(empty.transcription->rawText().text(), "\\(\\)");
  EXPECT_EQ(empty.handler.numbers(), std::vector<uint16_t>{29764});

  // Either kind of line end stops the search. The inserts are the buffer position of the opening
  // pair, 100, and that of the line end four characters further, 104.
  for (const char* lineEnd : {"\n", "\r"}) {
    aTranscribed split;
    Transcribe(split, std::string("\\(ta") + lineEnd + "\\)");
    EXPECT_EQ(split.consumed, 0u);
    EXPECT_EQ(split.transcription, nullptr);
    ASSERT_EQ(split.handler.numbers(), std::vector<uint16_t>{29718});
    EXPECT_EQ(split.handler.messages[0].insertImage(1), "100");
    EXPECT_EQ(split.handler.messages[0].insertImage(2), "104");
    EXPECT_EQ(split.handler.messages[0].severity(), errorSeverity);
  }

  // The closing pair beyond Count, or only its back slash within it.
  for (uint32_t count : {4u, 5u}) {
    aTranscribed cut;
    Transcribe(cut, "\\(ta\\)", count);
    EXPECT_EQ(cut.consumed, 0u);
    ASSERT_EQ(cut.handler.numbers(), std::vector<uint16_t>{29719});
    // Here the number of characters searched comes first and the buffer position second, whereas
    // 29718 above starts with the position.
    EXPECT_EQ(cut.handler.messages[0].insertImage(1), std::to_string(count));
    EXPECT_EQ(cut.handler.messages[0].insertImage(2), "100");
  }
  // The out pointer is cleared whatever it held.
  const auto inventory = MakeMarkupInventory();
  aCollectingHandler handler;
  // This is a local object, so the call may overwrite the pointer but must not delete what it
  // points to.
  aTranscription previous(aString("\\(\\)"), aString(), aString());
  aTranscription* transcription = &previous;
  EXPECT_EQ(CreateTranscription("\\(a\n\\)", 6, *inventory, transcription, handler, 0, false), 0u);
  EXPECT_EQ(transcription, nullptr);
  // Too short for both pairs: no transcription and nothing said.
  for (uint32_t count : {2u, 3u}) {
    // Two characters are enough for the opening pair, so this is no caller error; a count of 1 is
    // one and throws 29717.
    aTranscribed shortText;
    Transcribe(shortText, "\\(\\)", count);
    EXPECT_EQ(shortText.consumed, 0u);
    EXPECT_TRUE(shortText.handler.messages.empty());
  }
}

TEST(TranscriptionTest, CallerErrorsThrow) {
  const auto inventory = MakeMarkupInventory();
  aCollectingHandler handler;
  aTranscription* transcription = nullptr;
  // The text must not be null, must have at least two characters and must begin with a back slash
  // and a left parenthesis. The count decides, not the string: "\(\)" with a count of 1 is refused
  // like a lone back slash.
  const struct {
    const char* text;
    uint32_t count;
    uint16_t number;
    anExceptionKind kind;
  } cases[] = {{nullptr, 4, 29716, NULLError},
               {"\\(\\)", 1, 29717, valueError},
               {"\\", 1, 29717, valueError},
               {"\\[a\\)", 5, 29717, valueError},
               {"x(a\\)", 5, 29717, valueError}};
  for (const auto& c : cases) {
    try {
      CreateTranscription(c.text, c.count, *inventory, transcription, handler, 0, false);
      // Reached only if the call returned. It records the failure without leaving the loop, so the
      // other rows still run.
      ADD_FAILURE() << c.number;
    } catch (const anException& failure) {
      EXPECT_EQ(failure.message().messageNumber(), c.number);
      EXPECT_EQ(failure.kind(), c.kind);
    }
  }
}

TEST(TranscriptionTest, OrthographyAndComponent) {
  // The orthography is the first word in the braces. A comma may be part of it, so "{a,b}" stays
  // whole, but "{the ,cat}" gives "the" and 29729. Braces that open after the component has begun
  // are dropped with their content, and validation then breaks the joined rest: "ta{x}a" becomes
  // "ta.a". Without its right brace the orthography swallows everything, which leaves an empty
  // component and adds 29764. The literals are split after \x01 and \xe9 because the next a would
  // be read as another hex digit.
  ExpectScans({
      {"\\(a\\)", "", "a", {}},
      {"\\({cat} ta\\)", "cat", "ta", {}},
      {"\\( {cat}ta\\)", "cat", "ta", {}},
      {"\\({a,b}ta\\)", "a,b", "ta", {}},
      {"\\(,ta\\)", "", "ta", {29731}},
      {"\\({the cat}ta\\)", "the", "ta", {29745}},
      {"\\({the ,cat}ta\\)", "the", "ta", {29729}},
      {"\\({the cat ta\\)", "", "", {29744, 29764}},
      {"\\({the ,cat ta\\)", "", "", {29728, 29764}},
      {"\\(ta{x}a\\)", "", "ta.a", {29722}},
      {"\\(ta{xa\\)", "", "ta.a", {29721, 29754}},
      {"\\(t}a\\)", "", "ta", {29723}},
      {"\\(ta\\b\\)", "", "ta", {29720, 29754}},
      {"\\(t#a\\)", "", "ta", {29753}},
      {"\\(t\x01" "a\\)", "", "ta", {29757}},
      {"\\(t\xe9" "a\\)", "", "ta", {29757}},
      {"\\(t a\\)", "", "ta", {}},
      {"\\('H\\)", "", "", {29765}},
      {"\\(tn\\)", "", "tn", {}},
  });
}

TEST(TranscriptionTest, Durations) {
  // The phoneme a takes one value up to 30000, the stop t two, the second up to 999. 4294997296 is
  // 2 to the power of 32 plus 30000: arithmetic that wrapped at 32 bits would see a valid 30000. A
  // stop's single value is deleted, "t[40]a" to "ta", whereas a surplus value is cut off, "a[5,6]"
  // to "a[5]". When a phoneme follows an unclosed bracket, the values read so far are still
  // judged: "at[5,6a" keeps them, "at[5,6000a" loses both.
  ExpectScans({
      {"\\(a[30000]\\)", "", "a[30000]", {}},
      {"\\(a[30001]\\)", "", "a", {29740}},
      {"\\(a[4294997296]\\)", "", "a", {29740}},
      {"\\(t[30000,999]a\\)", "", "t[30000,999]a", {}},
      {"\\(t[30001,5]a\\)", "", "ta", {29734}},
      {"\\(t[40,1000]a\\)", "", "ta", {29742}},
      {"\\(t[40]a\\)", "", "ta", {29739}},
      {"\\(t[40,]a\\)", "", "ta", {29739}},
      {"\\(a[]\\)", "", "a", {29738}},
      {"\\(a]\\)", "", "a", {29743}},
      {"\\([5]a\\)", "", "a", {29727}},
      {"\\([a\\)", "", "a", {29726}},
      {"\\(a[10][20]a\\)", "", "a[10].a", {29725}},
      {"\\(a[10][2a\\)", "", "a[10]", {29724}},
      {"\\(H[5]a\\)", "", "Ha", {29725}},
      {"\\(a[,5]\\)", "", "a[5]", {29732}},
      {"\\(a[5,6]\\)", "", "a[5]", {29735}},
      {"\\(a[40000,6]\\)", "", "a", {29734}},
      {"\\(a[5,6\\)", "", "a", {29733}},
      {"\\(at[5,6,7]\\)", "", "at", {29737}},
      {"\\(at[5,6,7\\)", "", "at", {29736}},
      {"\\(a[xa\\)", "", "a.a", {29746, 29754}},
      {"\\(at[5a\\)", "", "a.ta", {29747}},
      {"\\(a[5a\\)", "", "a[5].a", {29748}},
      {"\\(a[40000a\\)", "", "a.a", {29748, 29749}},
      {"\\(at[5,a\\)", "", "a.ta", {29750}},
      {"\\(at[5,6a\\)", "", "a.t[5,6]a", {29751}},
      {"\\(at[5,6000a\\)", "", "a.ta", {29751, 29752}},
      {"\\(a[1 2]\\)", "", "a[12]", {29755}},
      {"\\(a[ 12 ]\\)", "", "a[12]", {}},
      {"\\(at[1,2 3]\\)", "", "at[1,23]", {29756}},
  });
}

TEST(TranscriptionTest, EndRepairs) {
  // Here the closing pair arrives while a duration is still open. Usable values are kept and the
  // bracket is added, "a[12" to "a[12]". A value out of range brings a second message and the
  // duration goes: "a[40000" gives 29759, then 29760.
  ExpectScans({
      {"\\(a[\\)", "", "a", {29758}},
      {"\\(a[12\\)", "", "a[12]", {29759}},
      {"\\(a[40000\\)", "", "a", {29759, 29760}},
      {"\\(at[12,5\\)", "", "at[12,5]", {29762}},
      {"\\(at[12,1000\\)", "", "at", {29762, 29763}},
      {"\\(at[12,\\)", "", "at", {29761}},
      // A stop's duration with one value would fail the tree's reader: deleted.
      {"\\(at[12\\)", "", "at", {29761}},
  });
}

TEST(TranscriptionTest, MessagesNamePositionsInTheRawText) {
  aTranscribed out;
  Transcribe(out, "\\(a[30001]\\)x");
  EXPECT_EQ(out.consumed, 12u);
  ASSERT_EQ(out.handler.numbers(), std::vector<uint16_t>{29740});
  const aMessage& message = out.handler.messages[0];
  // Positions count from 1 within the raw text and leave out the buffer position of 100. The right
  // bracket, where the value is judged, is the tenth character.
  EXPECT_EQ(message.insertImage(1), "10");
  EXPECT_EQ(message.insertImage(2), "\\(a[30001]\\)");
  EXPECT_EQ(message.insertImage(3), "30001");
  EXPECT_EQ(message.insertImage(4), "30000");
  EXPECT_TRUE(message.endUserPathName().empty());

  aTranscribed graphic;
  Transcribe(graphic, "\\({a b}t\\)");
  // 29714 comes from validation, which runs after the scan and deletes a lone t. The scan's
  // message about b, the sixth character, therefore stands first.
  ASSERT_EQ(graphic.handler.numbers(), (std::vector<uint16_t>{29745, 29714}));
  EXPECT_EQ(graphic.handler.messages[0].insertImage(1), "b");
  EXPECT_EQ(graphic.handler.messages[0].insertImage(2), "6");

  aTranscribed control;
  // The tab is passed over like a blank. Only \x02 is reported, spelled out in four visible
  // characters instead of the raw byte.
  Transcribe(control, "\\(a\tt\x02\\)");
  ASSERT_EQ(control.handler.numbers(), std::vector<uint16_t>{29757});
  EXPECT_EQ(control.handler.messages[0].insertImage(1), "\\x02");
  EXPECT_EQ(control.handler.messages[0].insertImage(2), "6");

  aTranscribed stop;
  Transcribe(stop, "\\(t[7]a\\)");
  ASSERT_EQ(stop.handler.numbers(), std::vector<uint16_t>{29739});
  EXPECT_EQ(stop.handler.messages[0].insertImage(3), "t");
}

TEST(TranscriptionTest, TraceFollowsTheScanToItsResult) {
  const auto inventory = MakeMarkupInventory();
  aCollectingHandler handler;
  aTranscription* transcription = nullptr;
  testing::internal::CaptureStderr();
  // The last argument turns the trace on. The scan ends inside the first value of t's duration,
  // and one value is not enough for a stop, so the trace shows "at[5" while the result is "at".
  const uint32_t consumed =
      CreateTranscription("\\({cat}at[5\\)", 13, *inventory, transcription, handler, 3, true);
  const std::string trace = testing::internal::GetCapturedStderr();
  std::unique_ptr<aTranscription> owned(transcription);
  EXPECT_EQ(consumed, 13u);
  EXPECT_STREQ(owned->transcription().text(), "at");
  // Entry, raw text, state after the scan, both components, validation, result.
  for (const char* expected : {"count 13", "\\({cat}at[5\\)", "first duration value", "cat",
                               "\"at[5\"", "ValidateTranscription", "Consumed 13"})
    EXPECT_NE(trace.find(expected), std::string::npos) << expected << " in\n" << trace;
}

}  // namespace
