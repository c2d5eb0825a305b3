// A SETVALUE of Speed or Pitch sent in the same write right behind a text
// of several sentences (or two or three of them, or speaker parameters and
// a Speed, of other values), over the engine process on both models and
// every front end (English, e-mail, Italian): it is answered between the
// text's first and second sentences, the first sentence is spoken as
// without it and every later one byte for byte as on a channel given the
// values before the text, whatever the text holds: a bookmark after each sentence, an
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

// A SETVALUE, or speaker parameters (no name) whose rate is the value.
struct aValueStep {
  const char *name, *value;
};
struct aValueRow {
  const char *name;
  std::vector<aValueStep> steps; // sent in this order, behind the text or before it
  const char *otherEscape;       // sets what the values do not: the two do not meet
  bool everyTextForm;            // else on the plain text alone
};
const aValueRow valueRows[] = {
    {"Speed 2", {{"Speed", "2"}}, "\\!%%1.5 ", true},
    {"Pitch 120", {{"Pitch", "120"}}, "\\!Rw200 ", true},
    // Each value taken is the one the next is weighed against: the last is heard.
    {"Speed 2, then 0.5", {{"Speed", "2"}, {"Speed", "0.5"}}, "", false},
    {"Speed 0.5, 2, then 1.5", {{"Speed", "0.5"}, {"Speed", "2"}, {"Speed", "1.5"}}, "", false},
    {"speaker parameters at rate 1.5, then Speed 2", {{nullptr, "1.5"}, {"Speed", "2"}}, "", false},
    {"Speed 2, then speaker parameters at rate 0.7", {{"Speed", "2"}, {nullptr, "0.7"}}, "", false},
    {"Pitch 120, then 150", {{"Pitch", "120"}, {"Pitch", "150"}}, "", false},
};

// Pitch, or the voice's lines by speaker parameters.
bool SetsPitch(const aValueRow &row) {
  return std::any_of(row.steps.begin(), row.steps.end(),
                     [](const aValueStep &step) { return step.name == nullptr || std::string(step.name) == "Pitch"; });
}

// The row's packages for a channel, their request ids from `id` on.
aPackageBytes StepPackages(const aValueRow &row, uint16_t channel, uint16_t id) {
  aPackageBytes bytes;
  for (const aValueStep &step : row.steps) {
    if (step.name != nullptr) {
      Append(bytes, SetValuePackage(channel, id++, step.name, step.value));
      continue;
    }
    aSpeakerParameterBlock block;
    block.speechRate = std::stof(step.value);
    Append(bytes, SpeakerParametersPackage(channel, id++, block));
  }
  return bytes;
}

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
      // An e-mail message's speakers set their own pitch lines: no Pitch or
      // speaker parameters there; and its reader takes no escapes.
      if ((kind().emailSupport == 1 && SetsPitch(row)) || (!row.everyTextForm && textRow.form != aTextForm::plain))
        continue;
      const std::string what = at() + ", " + row.name + ", " + textRow.name;
      const std::string text = TextOf(kind(), row, textRow.form);
      aListeningClient client;
      ASSERT_TRUE(client.open(
          {{1, OpenKind(kind(), 1, model())}, {2, OpenKind(kind(), 2, model())}, {3, OpenKind(kind(), 3, model())}}))
          << what;
      const uint16_t plain = client.record.opened.at(1), behind = client.record.opened.at(2),
                     fresh = client.record.opened.at(3);
      constexpr uint16_t plainText = 100, behindText = 200, freshText = 300, behindSet = 500, freshSet = 510;
      aSentenceRecord record;
      record.watchedText = behindText;
      client.send(TextPackage(plain, text, plainText));
      aPackageBytes behindWrite = TextPackage(behind, text, behindText);
      if (textRow.form == aTextForm::transcriptionBehind)
        Append(behindWrite, GetTranscriptionPackage(behind, 502, kind().transcribed));
      Append(behindWrite, StepPackages(row, behind, behindSet));
      client.send(behindWrite);
      client.send(Concatenate({StepPackages(row, fresh, freshSet), TextPackage(fresh, text, freshText)}));
      ASSERT_TRUE(record.hearUntilEnded(client, {plainText, behindText, freshText}, std::chrono::seconds(180)))
          << what;
      const aTTSRunResult result = client.exit();

      for (uint16_t step = 0; step < row.steps.size(); ++step) {
        if (row.steps[step].name == nullptr)
          continue; // speaker parameters have no reply
        const auto behindStep = static_cast<uint16_t>(behindSet + step), freshStep = static_cast<uint16_t>(freshSet + step);
        EXPECT_EQ(record.replyResults[behindStep], 0) << what << ", value " << step + 1;
        EXPECT_EQ(record.replyResults[freshStep], 0) << what << ", value " << step + 1;
        EXPECT_EQ(record.sentencesBeforeReply[behindStep], 1u)
            << what << ": the reply to value " << step + 1 << " came after sentence "
            << record.sentencesBeforeReply[behindStep];
      }
      const auto alone = record.spoken(plainText), changed = record.spoken(behindText), set = record.spoken(freshText);
      ASSERT_GE(alone.size(), 3u) << what;
      EXPECT_EQ(ValueFromSecondSentence(alone, changed, set), "") << what;
      EXPECT_EQ(result.exitCode, 0) << what << "\n" << result.errors;
      EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
    }
}

// A Speed and an escape that sets the rate outright, the Speed sent before
// the text (channel 1) or behind it (channel 2: right behind it in the same
// write, behind a transcription request, or with the next text in that
// write too), on texts of every length: the escape wins for the rest of its
// text and the next, in both orders, as on a channel given no Speed
// (channel 3); the Speed is stored all the same.
// Not on e-mail: a message's escapes are read as words.
enum class aSpeedOrder { behind, behindATranscription, behindWithTheNext };
const char *const speedOrderNames[] = {"right behind", "behind a transcription", "behind, the next text too"};
const char *const rateEscapes[] = {"\\!Rw300", "\\spd=300\\", "\\rst\\", "\\!Rw180", "\\!R1.5", "\\!Rfast"};

enum class aTextShape { oneSentence, escapeAlone, endingInTheEscape, twoSentences, severalSentences };
const char *const textShapeNames[] = {"one sentence", "the escape alone", "one sentence ending in the escape",
                                      "two sentences", "several sentences"};
constexpr int textShapeCount = 5;

std::string RateText(const aChannelKind &kind, const std::string &escape, aTextShape shape) {
  const bool italian = kind.languageCode == 9;
  const std::string sentence = italian ? "Il vecchio vende cucchiai di legno vicino al fiume."
                                       : "The old man sells wooden spoons near the river.";
  switch (shape) {
  case aTextShape::oneSentence:
    return escape + " " + sentence;
  case aTextShape::escapeAlone:
    return escape;
  case aTextShape::endingInTheEscape:
    return sentence + " " + escape;
  case aTextShape::twoSentences:
    return escape + " " + sentence + (italian ? " Piove da ieri." : " It rained all day.");
  default:
    return escape + " " + kind.text;
  }
}

class EngineRateEscapeTest : public EngineValueBehindTextTest {};

TEST_P(EngineRateEscapeTest, ARateEscapeWinsOverASpeedWhicheverCameFirst) {
  aListeningClient client;
  const std::string next = kind().transcribed;
  uint16_t id = 1000;
  int drawn = 0;
  for (const char *escape : rateEscapes)
    for (int shapeIndex = 0; shapeIndex < textShapeCount; ++shapeIndex, ++drawn) {
      const auto shape = static_cast<aTextShape>(shapeIndex);
      const auto order = static_cast<aSpeedOrder>((drawn + model()) % 3);
      const std::string what = at() + ", " + escape + ", " + textShapeNames[shapeIndex] + ", the Speed " +
                               speedOrderNames[static_cast<int>(order)];
      const std::string text = RateText(kind(), escape, shape);
      const uint16_t base = id;
      id = static_cast<uint16_t>(id + 20);
      // Fresh channels for each case: the synthesizer carries a few samples
      // of timing from one text into the next.
      uint16_t channelOf[4] = {};
      for (uint16_t channel = 1; channel <= 3; ++channel)
        client.send(OpenKind(kind(), static_cast<uint16_t>(base + 17 + channel), model()));
      ASSERT_TRUE(client.listenUntil([&] { return client.record.opened.count(static_cast<uint16_t>(base + 20)) != 0; }))
          << what;
      for (uint16_t channel = 1; channel <= 3; ++channel)
        channelOf[channel] = client.record.opened.at(static_cast<uint16_t>(base + 17 + channel));
      const auto textId = [&](uint16_t channel, uint16_t offset) {
        return static_cast<uint16_t>(base + channel * 3 + offset);
      };
      const uint16_t getSpeed = static_cast<uint16_t>(base + 15);
      const bool withTheNext = order == aSpeedOrder::behindWithTheNext;
      client.send(Concatenate(
          {SetValuePackage(channelOf[1], base, "Speed", "2"), TextPackage(channelOf[1], text, textId(1, 0))}));
      // Channel 3 is given the same write with a GETVALUE in the Speed's place.
      for (uint16_t channel : {uint16_t(2), uint16_t(3)}) {
        aPackageBytes behind = TextPackage(channelOf[channel], text, textId(channel, 0));
        if (order == aSpeedOrder::behindATranscription)
          Append(behind, GetTranscriptionPackage(channelOf[channel], static_cast<uint16_t>(base + 10 + channel), next));
        const auto request = static_cast<uint16_t>(base + channel - 1);
        Append(behind, channel == 2 ? SetValuePackage(channelOf[2], request, "Speed", "2")
                                    : GetValuePackage(channelOf[3], request, "Speed"));
        if (withTheNext)
          Append(behind, TextPackage(channelOf[channel], next, textId(channel, 1)));
        client.send(behind);
      }
      // Texts queued together may be spoken as one speech, whose one end
      // names the last of them.
      const auto ended = [&](uint16_t offset) {
        const uint16_t last = withTheNext ? 1 : offset;
        return client.record.ended(textId(1, offset)) && client.record.ended(textId(2, last)) &&
               client.record.ended(textId(3, last));
      };
      ASSERT_TRUE(client.listenUntil([&] { return ended(0); }, std::chrono::seconds(120))) << what;
      for (uint16_t channel = 1; channel <= 3; ++channel)
        if (channel == 1 || !withTheNext)
          client.send(TextPackage(channelOf[channel], next, textId(channel, 1)));
      client.send(GetValuePackage(channelOf[2], getSpeed, "Speed"));
      ASSERT_TRUE(client.listenUntil([&] { return ended(1) && client.record.replies.count(getSpeed) != 0; })) << what;
      const auto &samples = client.record.samplesByText;
      const auto bytes = [&](uint16_t channel, uint16_t offset) {
        const auto found = samples.find(textId(channel, offset));
        return found == samples.end() ? std::vector<uint8_t>() : found->second;
      };
      // The Speed behind the text is not heard: it speaks as without it.
      for (uint16_t offset : {uint16_t(0), uint16_t(1)})
        EXPECT_TRUE(bytes(2, offset) == bytes(3, offset))
            << what << ": " << (offset == 0 ? "the text " : "the next text ") << bytes(2, offset).size()
            << " bytes, with a GETVALUE in the Speed's place " << bytes(3, offset).size();
      // Nor the Speed before it, where the escape opens the text. After a
      // text ending in the escape the next is the same but for a few
      // samples of timing the synthesizer carries from the sentence before,
      // spoken at other rates. (Queued with the text, the next text is
      // spoken in one speech with it on channels 2 and 3 only.)
      if (!withTheNext) {
        if (shape != aTextShape::endingInTheEscape) {
          EXPECT_TRUE(bytes(1, 0) == bytes(3, 0))
              << what << ": the text after the Speed " << bytes(1, 0).size() << " bytes, without it "
              << bytes(3, 0).size();
        }
        const size_t before = bytes(1, 1).size(), without = bytes(3, 1).size();
        EXPECT_TRUE(shape == aTextShape::endingInTheEscape
                        ? std::max(before, without) - std::min(before, without) <= without / 50
                        : bytes(1, 1) == bytes(3, 1))
            << what << ": the next text after the Speed before " << before << " bytes, without a Speed " << without;
      }
      ASSERT_EQ(client.record.replies[getSpeed].size(), 1u) << what;
      EXPECT_EQ(client.record.replies[getSpeed].front().data, "2") << what;
      client.send(Concatenate({CommandPackage(channelOf[1], closeCommandId), CommandPackage(channelOf[2], closeCommandId),
                               CommandPackage(channelOf[3], closeCommandId)}));
      if (HasFailure())
        break;
    }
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
