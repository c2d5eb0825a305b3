// The standing checker of requests that must change nothing, over the
// engine process. Eight channels (English, English e-mail, Italian male and
// female, each in-line and threaded), each with a start Speed, Pitch and an
// audio format drawn by seed from every encoding the synthesizers produce,
// speak streams of texts with bookmarks, control tags and escapes, side by
// side; requests that change nothing (values asked for, transcriptions,
// short and long, of texts with global escapes too, each value set to what
// it is, values refused around their ranges and by the modules that own
// them, format words no encoder writes, a plain variable holding a NUL,
// commands and requests the engine refuses, a RESUME of a running channel)
// go in at every moment: in a text's write before it, between two texts of
// one write, after a delay, at the first samples, right before and right
// after a PAUSE, a RESUME and a DISCARDSPEECH in their writes, in a write of
// their own while paused, and behind a text cut at CLOSE or EXIT
// (inert_request_plan.h places them). Oracles, against the same streams sent
// without the requests:
// - every text's samples and bookmarks are byte-identical, a text paused
//   mid-step and resumed too; the text after a discard is a fresh
//   channel's; every wave package is labelled with its channel's format,
//   and a text's samples (bytes over the label's sample size) are as many
//   on both models;
// - every request is answered once (one a paused channel holds, at its
//   RESUME), with the same reply as on an idle channel of the same kind, a
//   value set again or refused with the result it must have and the GETVALUE
//   behind it the value kept (a plain variable every byte of it);
// - every numbered message is one a request owes (a refusal its owner's, a
//   GETVALUE of no value 46304), as many times as owed: a warning for a
//   request answered fails;
// - the text cut at CLOSE or EXIT is named once, by its message (one that
//   ended before the command was read has its end and no name);
// - every channel cut at the EXIT owes a long transcription, paused and
//   resumed while in progress: each is answered once, and the last within
//   the EXIT's quarter of a second (with room for a loaded machine, below a
//   quarter of a second per channel);
// - no sanitizer report, no fatal message, exit status 0.
// Each mid-text moment must meet its text in progress: a run where one did
// not is run again, up to three times; a moment that never met it is
// reported as a guard miss, apart from the faults, and fails nothing.
// TTS_INERT_SEEDS (how many) and TTS_INERT_SEED (the first) make a longer
// run, TTS_INERT_REQUESTS ("3,5": indexes in the table) narrows a fault down
// to its request, and TTS_INERT_FAULTS_SHOWN shows more than 12. Skipped
// when the build made no voice data.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>

#include "inert_request_run.h"

namespace inert {
namespace {

size_t EnvironmentValue(const char *name, size_t otherwise) {
  const char *value = std::getenv(name);
  return value != nullptr && std::atoi(value) > 0 ? static_cast<size_t>(std::atoi(value)) : otherwise;
}

const size_t firstSeed = EnvironmentValue("TTS_INERT_SEED", 115);

std::string Where(unsigned seed, size_t c) {
  return "seed " + std::to_string(seed) + ", " + KindOf(c).name + " " + ModelName(ModelOf(c));
}

// The requests a text met, for the failure line.
std::string RequestsAt(const aChannelPlan &plan, const std::vector<aMoment> &moments) {
  std::string named;
  for (const aMoment moment : moments)
    for (const anInsertion *insertion : plan.at(moment))
      named += std::string(named.empty() ? "" : "; ") + InertRequests()[insertion->request].name + " " +
               MomentName(moment);
  return named.empty() ? "no request" : named;
}

template <class aSequence> std::string FirstDifference(const aSequence &got, const aSequence &wanted) {
  size_t at = 0;
  while (at < got.size() && at < wanted.size() && got[at] == wanted[at])
    ++at;
  size_t tail = 0;
  while (tail < got.size() && tail < wanted.size() && got[got.size() - 1 - tail] == wanted[wanted.size() - 1 - tail])
    ++tail;
  return std::to_string(got.size()) + " against " + std::to_string(wanted.size()) + ", first difference at " +
         std::to_string(at) + ", same last " + std::to_string(tail);
}

// The messages of the stream, one a line, blanks and wrapping made single spaces.
std::vector<std::string> Messages(const std::string &stream) {
  std::vector<std::string> messages;
  std::istringstream lines(stream);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(">>>>>>>>>", 0) == 0)
      messages.emplace_back();
    if (messages.empty() || line.rfind("=====", 0) == 0)
      continue;
    std::string &message = messages.back();
    for (const char character : line + " ")
      if (character != ' ' || (!message.empty() && message.back() != ' '))
        message += character;
  }
  return messages;
}

bool Names(const std::string &message, const std::string &what) {
  for (size_t at = message.find(what); at != std::string::npos; at = message.find(what, at + 1))
    if (at + what.size() == message.size() || !std::isdigit(static_cast<unsigned char>(message[at + what.size()])))
      return true;
  return false;
}

class EngineInertRequestTest : public ::testing::TestWithParam<size_t> {
protected:
  void SetUp() override {
    for (size_t c = 0; c < channelCount; ++c)
      if (!HasKindData(c))
        GTEST_SKIP() << "the build generated no voice data for " << KindOf(c).name;
  }

  void fault(const std::string &what) {
    if (++faults <= EnvironmentValue("TTS_INERT_FAULTS_SHOWN", 12))
      ADD_FAILURE() << what;
  }

  size_t faults = 0;
};

TEST_P(EngineInertRequestTest, EveryRequestAtEveryMomentOnEveryChannelKindChangesNothing) {
  const unsigned seed = static_cast<unsigned>(firstSeed + GetParam());
  RunSeed() = seed;
  const char *only = std::getenv("TTS_INERT_REQUESTS");
  const std::vector<aChannelPlan> plan = MakePlan(seed, only == nullptr ? "" : only);
  const aRun plain = aStreamRunner(plan, false, nullptr).run();
  ASSERT_EQ(plain.failure, "") << "seed " << seed << "\n" << plain.result.errors.substr(0, 4000);
  // The EXIT's quarter of a second is for every channel together.
  const size_t cutAtExit = static_cast<size_t>(std::count_if(plan.begin(), plan.end(), [](const aChannelPlan &p) {
    return !p.closes;
  }));
  const auto exitBound = std::chrono::milliseconds(250 + 250 * cutAtExit / 2);
  aRun run;
  for (int attempt = 0; attempt < 3; ++attempt) {
    run = aStreamRunner(plan, true, &plain).run();
    ASSERT_EQ(run.failure, "") << "seed " << seed << "\n" << run.result.errors.substr(0, 4000);
    // A loaded machine may hold the client or the engine past the bound
    // once; a quarter of a second a channel overruns it every time.
    if (run.exitTook >= exitBound)
      std::cout << "[ RERUN      ] seed " << seed << ": the EXIT took " << run.exitTook.count() << " ms" << std::endl;
    else if (!run.missed.empty())
      std::cout << "[ RERUN      ] seed " << seed << ": " << run.missed.size()
                << " moments met no text in progress, " << run.missed.front() << std::endl;
    else
      break;
  }
  // A guard miss is no fault: the moment was not tested mid-text.
  for (const std::string &missed : run.missed)
    std::cout << "[ GUARD MISS ] seed " << seed << ": met no text in progress in three runs: " << missed << std::endl;

  for (const aRun *of : std::initializer_list<const aRun *>{&plain, &run})
    for (const std::string &label : of->labels)
      fault("seed " + std::to_string(seed) + (of == &plain ? ", without the requests" : "") +
            ": a wave package not labelled with its channel's format: " + label);
  for (size_t c = 0; c < channelCount / 2; ++c) {
    // The same text on both models: as many samples, whatever each label.
    const auto samples = [&](size_t channel) {
      return plain.record.sampleBytes(TextId(channel, textA)) /
             ((StartFormat(seed, channel) >> 24) & 0xF);
    };
    if (samples(c) != samples(c + channelCount / 2))
      fault(Where(seed, c) + ": text A has " + std::to_string(samples(c)) + " samples by its labels, " +
            std::to_string(samples(c + channelCount / 2)) + " on the other model");
  }
  // Every numbered message is one a request owes, as often as it owes it
  // (a warning for a request answered fails too), and no fatal message but
  // the front end's own refusals (27136, 27138 are fatal by their Part).
  // Without the requests each is asked once on every channel; each e-mail
  // channel refuses its start Pitch. The stream's own (the texts cut at
  // CLOSE and EXIT, a transcription cut at the EXIT) are checked below.
  for (const aRun *of : std::initializer_list<const aRun *>{&plain, &run}) {
    std::map<std::string, size_t> owed, said;
    const auto owe = [&](const std::string &numbers) {
      std::istringstream words(numbers);
      for (std::string number; words >> number;)
        ++owed[number];
    };
    for (size_t c = 0; c < channelCount; ++c) {
      if (of == &run) {
        for (const anInsertion &insertion : plan[c].insertions)
          owe(OwnerOn(InertRequests()[insertion.request], c));
      } else {
        for (const anInertRequest &kind : InertRequests())
          owe(OwnerOn(kind, c));
      }
      owed["46146"] += TakesPitch(c) ? 0 : of == &run ? 1 : 2; // D on channels of its own without
    }
    for (size_t at = of->result.errors.find("[TTS"); at != std::string::npos; at = of->result.errors.find("[TTS", at + 1))
      ++said[of->result.errors.substr(at + 4, 5)];
    owed["Fatal"] = owed["27136"] + owed["27138"];
    said["Fatal"] = CountOccurrences(of->result.errors, "]   Fatal Error   <");
    for (const char *stream : {"46710", "46712", "46143"})
      said.erase(stream), owed.erase(stream);
    for (const auto &[number, times] : said)
      owed.emplace(number, 0);
    for (const auto &[number, times] : owed)
      if (said[number] != times)
        fault("seed " + std::to_string(seed) + (of == &plain ? ", without the requests" : "") + ": " + number +
              " messages said " + std::to_string(said[number]) + " times, owed by the requests " +
              std::to_string(times));
  }
  std::cout << "[ EXIT TIME  ] seed " << seed << ": " << run.exitTook.count() << " ms" << std::endl;
  if (run.exitTook >= exitBound)
    fault("seed " + std::to_string(seed) + ": the EXIT answered the transcriptions owed on " +
          std::to_string(cutAtExit) + " channels after " + std::to_string(run.exitTook.count()) + " ms, bound " +
          std::to_string(exitBound.count()) + " ms");

  const std::vector<std::string> messages = Messages(run.result.errors);
  for (size_t c = 0; c < channelCount; ++c) {
    const aChannelPlan &channel = plan[c];
    const std::string where = Where(seed, c);
    // The texts spoken whole, against the same texts without the requests.
    const std::pair<aText, std::vector<aMoment>> spoken[] = {
        {textA, {beforeText, betweenTexts, afterDelay, atFirstSamples}},
        {textF, {beforeText, betweenTexts, afterDelay, atFirstSamples}},
        {textB, {whilePaused}},
        {textD, {afterDiscard}}};
    for (const auto &[text, moments] : spoken) {
      const uint16_t id = TextId(c, text);
      const std::string what = where + ", text " + TextName(text) + " with " + RequestsAt(channel, moments);
      const auto samples = [&](const aRun &of) {
        const auto found = of.record.samplesByText.find(id);
        return found == of.record.samplesByText.end() ? std::vector<uint8_t>() : found->second;
      };
      const auto marks = [&](const aRun &of) {
        const auto found = of.bookMarks.find(id);
        return found == of.bookMarks.end() ? std::vector<uint32_t>() : found->second;
      };
      if (marks(plain).empty())
        fault(what + ": no bookmark heard without the requests");
      // After a discard every module starts afresh: text D's samples and
      // bookmarks are a fresh channel's, to the byte.
      if (samples(run) != samples(plain))
        fault(what + ": audio bytes " + FirstDifference(samples(run), samples(plain)) +
              (text == textD ? " (a fresh channel's)" : "") + "; bookmark words " +
              FirstDifference(marks(run), marks(plain)));
      else if (marks(run) != marks(plain))
        fault(what + ": bookmark words " + FirstDifference(marks(run), marks(plain)));
      const auto ends = [&](const aRun &of) { return of.record.endsByText.count(id) ? of.record.endsByText.at(id) : 0; };
      if (ends(run) != ends(plain))
        fault(what + ": " + std::to_string(ends(run)) + " ends, without the requests " + std::to_string(ends(plain)));
    }
    if (run.record.endsByText.count(TextId(c, textC)) == 0 || run.record.endsByText.at(TextId(c, textC)) != 1)
      fault(where + ": text C, cut by DISCARDSPEECH, not one end");

    const std::string channelName = "channel " + std::to_string(ChannelId(c));
    if (!channel.closes) {
      // The long transcription it owed at the EXIT: answered once, whole or
      // cut and named.
      const uint16_t owedId = static_cast<uint16_t>(owedAtExit + c);
      const auto found = run.record.replies.find(owedId);
      const size_t replies = found == run.record.replies.end() ? 0 : found->second.size();
      const bool cutNamed = std::any_of(messages.begin(), messages.end(), [&](const std::string &message) {
        return message.find("[TTS46143]") != std::string::npos && Names(message, channelName) &&
               Names(message, "text " + std::to_string(owedId));
      });
      if (replies != 1 || (found->second.front().result != 0 && !cutNamed))
        fault(where + ": the transcription owed at the EXIT got " + std::to_string(replies) + " replies" +
              (replies == 1 ? ", result " + std::to_string(found->second.front().result) +
                                  (cutNamed ? "" : ", not named by 46143")
                            : ""));
    }
    // Every reply as on the idle channel.
    for (const anInsertion &insertion : channel.insertions) {
      const anInertRequest &kind = InertRequests()[insertion.request];
      const std::string what = where + ": " + kind.name + " " + MomentName(insertion.moment);
      for (unsigned k = 0; k < std::max(kind.replies, 1u); ++k) {
        const auto found = run.record.replies.find(static_cast<uint16_t>(insertion.id + k));
        const std::vector<aHeardReply> heard =
            found == run.record.replies.end() ? std::vector<aHeardReply>() : found->second;
        if (kind.replies == 0) {
          if (!heard.empty())
            fault(what + " got a reply, " + Describe(heard.front()));
          continue;
        }
        const aHeardReply &idle =
            plain.idle[c][k == 1 && kind.keptValue >= 0 ? static_cast<size_t>(kind.keptValue) : insertion.request]
                      [k == 1 && kind.keptValue >= 0 ? 0 : k];
        const bool transcription = idle.type == channelTranscriptionPacketType;
        if (k == 0 && kind.verdict >= 0 && heard.size() == 1 && heard.front().result != VerdictOn(kind, c))
          fault(what + " got result " + std::to_string(heard.front().result) + ", not " +
                std::to_string(VerdictOn(kind, c)));
        if (k == 1 && kind.keepsBytes && heard.size() == 1 && heard.front().data != std::string("v\0w", 3))
          fault(what + ", the GETVALUE after it, got " + std::to_string(heard.front().data.size()) +
                " bytes, not the 3 sent");
        // At CLOSE and EXIT the transcriptions still owed have a quarter of a
        // second in all; one not done by then fails, named by 46143.
        const bool late = (insertion.moment == atExit || insertion.moment == atClose) && transcription &&
                          heard.size() == 1 && heard.front().type == idle.type && heard.front().result == 1 &&
                          std::any_of(messages.begin(), messages.end(), [&](const std::string &message) {
                            return message.find("[TTS46143]") != std::string::npos && Names(message, channelName) &&
                                   Names(message, "text " + std::to_string(insertion.id));
                          });
        if (!late && (heard.size() != 1 || !(heard.front() == idle)))
          fault(what + (k == 1 ? ", the GETVALUE after it," : "") + " got " +
                (heard.empty() ? "no reply" : Describe(heard.front())) +
                (heard.size() > 1 ? " and more" : "") + ", idle " + Describe(idle));
      }
    }

    // The text cut at CLOSE or EXIT, named once by its message. On a loaded
    // machine it may end before the engine reads the command: then its end
    // is sent and no message names it.
    const size_t endsOfE = run.record.endsByText.count(TextId(c, textE)) ? run.record.endsByText.at(TextId(c, textE)) : 0;
    const size_t namesOwed = endsOfE == 0 ? 1 : 0;
    const std::string textName = "text " + std::to_string(TextId(c, textE));
    const std::string number = channel.closes ? "[TTS46712]" : "[TTS46710]";
    size_t named = 0, byNumber = 0;
    std::string aboutTheChannel;
    for (const std::string &message : messages) {
      if (Names(message, channelName) && Names(message, textName)) {
        ++named;
        byNumber += message.find(number) != std::string::npos;
      }
      if (Names(message, channelName))
        aboutTheChannel += "\n  " + message.substr(0, 200);
    }
    if (endsOfE > 1 || named != namesOwed || byNumber != namesOwed)
      fault(where + ": text E, cut " + (channel.closes ? "at CLOSE" : "at EXIT") + " with " +
            RequestsAt(channel, {channel.closes ? atClose : atExit}) + ", has " + std::to_string(endsOfE) +
            " ends and is named by " + std::to_string(named) + " messages (" + std::to_string(byNumber) +
            " of them " + number + "), not " + (namesOwed == 1 ? "one" : "none") + "; of the channel:" +
            aboutTheChannel);
  }
  for (const aRun *of : std::initializer_list<const aRun *>{&plain, &run}) {
    EXPECT_EQ(of->result.exitCode, 0) << "seed " << seed << "\n" << of->result.errors.substr(0, 4000);
    for (const char *report : {"Sanitizer"})
      EXPECT_EQ(of->result.errors.find(report), std::string::npos)
          << "seed " << seed << ": " << report << "\n"
          << of->result.errors.substr(of->result.errors.find(report) > 2000 ? of->result.errors.find(report) - 2000 : 0, 4000);
  }
  EXPECT_EQ(faults, 0u) << "seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(Seeds, EngineInertRequestTest,
                         ::testing::Range(size_t(0), EnvironmentValue("TTS_INERT_SEEDS", 2)));

} // namespace
} // namespace inert
