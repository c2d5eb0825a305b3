// A SETVALUE of Speed or Pitch sent in the same write right behind a text
// of several sentences, over the engine process on both models and every
// front end (English, e-mail, Italian): it is answered between the text's
// first and second sentences, the first sentence is spoken as without it
// and every later one byte for byte as on a channel given the value before
// the text, whatever the text holds: a bookmark after each sentence, an
// escape of a setting the value does not touch, or a transcription request
// between it and the value. The sentences are told
// apart by the front end's notification that it made a sentence's tree,
// which comes before that sentence's audio.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "listening_client.h"
#include "sentence_record.h"

namespace {

struct aValueRow {
  const char *name, *value;
  const char *otherEscape; // sets what the value does not: the two do not meet
};
const aValueRow valueRows[] = {{"Speed", "2", "\\!%%1.5 "}, {"Pitch", "120", "\\!Rw200 "}};

// What the text holds besides its sentences.
enum class aTextForm { plain, bookmarks, escape, transcriptionBehind };
struct aTextRow {
  const char *name;
  aTextForm form;
};
const aTextRow textRows[] = {{"plain", aTextForm::plain},
                             {"a bookmark after every sentence", aTextForm::bookmarks},
                             {"an escape of another setting", aTextForm::escape},
                             {"a transcription between it and the value", aTextForm::transcriptionBehind}};

// A bookmark right after each sentence's end: the scanner carries it out
// itself and leaves the blanks around it.
std::string WithBookmarks(const std::string &text) {
  std::string marked;
  int mark = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    marked += text[at];
    if (text[at] == '.' && at + 1 < text.size() && text[at + 1] == ' ')
      marked += " \\!Mw" + std::to_string(++mark);
  }
  return marked;
}

std::string TextOf(const aChannelKind &kind, const aValueRow &value, aTextForm form) {
  switch (form) {
  case aTextForm::bookmarks:
    return WithBookmarks(kind.text);
  case aTextForm::escape:
    return value.otherEscape + std::string(kind.text);
  default:
    return kind.text;
  }
}

class EngineValueBehindTextTest : public aKindOnModelTest {};

TEST_P(EngineValueBehindTextTest, AValueBehindATextChangesItFromItsSecondSentence) {
  for (const aValueRow &row : valueRows)
    for (const aTextRow &textRow : textRows) {
      // An e-mail message's speakers set their own pitch: no Pitch there; and
      // its reader takes no escapes.
      if (kind().emailSupport == 1 && std::string(row.name) == "Pitch")
        continue;
      const std::string what = at() + ", " + row.name + " " + row.value + ", " + textRow.name;
      const std::string text = TextOf(kind(), row, textRow.form);
      aListeningClient client;
      ASSERT_TRUE(client.open(
          {{1, OpenKind(kind(), 1, model())}, {2, OpenKind(kind(), 2, model())}, {3, OpenKind(kind(), 3, model())}}))
          << what;
      const uint16_t plain = client.record.opened.at(1), behind = client.record.opened.at(2),
                     fresh = client.record.opened.at(3);
      constexpr uint16_t plainText = 100, behindText = 200, freshText = 300, behindSet = 500, freshSet = 501;
      aSentenceRecord record;
      record.watchedText = behindText;
      client.send(TextPackage(plain, text, plainText));
      aPackageBytes behindWrite = TextPackage(behind, text, behindText);
      if (textRow.form == aTextForm::transcriptionBehind)
        Append(behindWrite, GetTranscriptionPackage(behind, 502, kind().transcribed));
      Append(behindWrite, SetValuePackage(behind, behindSet, row.name, row.value));
      client.send(behindWrite);
      client.send(
          Concatenate({SetValuePackage(fresh, freshSet, row.name, row.value), TextPackage(fresh, text, freshText)}));
      ASSERT_TRUE(record.hearUntilEnded(client, {plainText, behindText, freshText}, std::chrono::seconds(180)))
          << what;
      const aTTSRunResult result = client.exit();

      EXPECT_EQ(record.replyResults[behindSet], 0) << what;
      EXPECT_EQ(record.replyResults[freshSet], 0) << what;
      EXPECT_EQ(record.sentencesBeforeReply[behindSet], 1u)
          << what << ": the reply came after sentence " << record.sentencesBeforeReply[behindSet];
      const auto alone = record.spoken(plainText), changed = record.spoken(behindText), set = record.spoken(freshText);
      ASSERT_GE(alone.size(), 3u) << what;
      EXPECT_EQ(ValueFromSecondSentence(alone, changed, set), "") << what;
      EXPECT_EQ(result.exitCode, 0) << what << "\n" << result.errors;
      EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
    }
}

// A Speed and a rate escape at the text's start, the value sent before the
// text (channel 1) or right behind it (channel 2): the escape wins for the
// whole text and the next, in both orders, as on a channel given no value
// (channel 3); the value is stored all the same.
// Not on e-mail: a message's text goes through the e-mail reader before the
// front end.
class EngineRateEscapeTest : public EngineValueBehindTextTest {};

TEST_P(EngineRateEscapeTest, ARateEscapeWinsOverASpeedWhicheverCameFirst) {
  const std::string text = "\\!Rw180 " + std::string(kind().text), next = kind().transcribed;
  aListeningClient client;
  ASSERT_TRUE(client.open({{1, OpenKind(kind(), 1, model())},
                           {2, OpenKind(kind(), 2, model())},
                           {3, OpenKind(kind(), 3, model())}}))
      << at();
  client.send(Concatenate({SetValuePackage(1, 500, "Speed", "2"), TextPackage(1, text, 100)}));
  client.send(Concatenate({TextPackage(2, text, 200), SetValuePackage(2, 501, "Speed", "2")}));
  client.send(TextPackage(3, text, 300));
  const auto ended = [&](uint16_t offset) {
    return client.record.ended(static_cast<uint16_t>(100 + offset)) &&
           client.record.ended(static_cast<uint16_t>(200 + offset)) &&
           client.record.ended(static_cast<uint16_t>(300 + offset));
  };
  ASSERT_TRUE(client.listenUntil([&] { return ended(0); }, std::chrono::seconds(180))) << at();
  for (uint16_t channel = 1; channel <= 3; ++channel)
    client.send(TextPackage(channel, next, static_cast<uint16_t>(channel * 100 + 1)));
  client.send(GetValuePackage(2, 502, "Speed"));
  ASSERT_TRUE(client.listenUntil([&] { return ended(1) && client.record.replies.count(502) != 0; })) << at();
  const auto &samples = client.record.samplesByText;
  EXPECT_TRUE(samples.at(200) == samples.at(100))
      << at() << ": the value behind " << samples.at(200).size() << " bytes, before " << samples.at(100).size();
  EXPECT_TRUE(samples.at(100) == samples.at(300))
      << at() << ": the value before " << samples.at(100).size() << " bytes, none " << samples.at(300).size();
  EXPECT_TRUE(samples.at(201) == samples.at(101))
      << at() << ": the next text " << samples.at(201).size() << " bytes, after the value before "
      << samples.at(101).size();
  EXPECT_TRUE(samples.at(101) == samples.at(301)) << at() << ": the next text " << samples.at(101).size()
                                                  << " bytes, without a value " << samples.at(301).size();
  ASSERT_EQ(client.record.replies[502].size(), 1u) << at();
  EXPECT_EQ(client.record.replies[502].front().data, "2") << at();
  const aTTSRunResult result = client.exit();
  EXPECT_EQ(result.exitCode, 0) << at() << '\n' << result.errors;
}

INSTANTIATE_TEST_SUITE_P(EveryFrontEndOnBothModels, EngineValueBehindTextTest,
                         ::testing::Combine(::testing::Values(uint8_t(1), ownThreadModel),
                                            ::testing::Values(&englishKind, &emailKind, &italianKind)),
                         [](const auto &info) {
                           return KindOnModelName(std::get<1>(info.param)->name, std::get<0>(info.param));
                         });

INSTANTIATE_TEST_SUITE_P(PlainTextFrontEndsOnBothModels, EngineRateEscapeTest,
                         ::testing::Combine(::testing::Values(uint8_t(1), ownThreadModel),
                                            ::testing::Values(&englishKind, &italianKind)),
                         [](const auto &info) {
                           return KindOnModelName(std::get<1>(info.param)->name, std::get<0>(info.param));
                         });

} // namespace
