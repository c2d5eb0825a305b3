#pragma once
// One run of the inert-request checker over the engine process: the eight
// channels of the plan speak their streams side by side, with the plan's
// requests at their moments, or without them (then A, F, B and C whole, D
// alone on a fresh channel of the same kind, and the idle replies asked for
// at the end). Each mid-text request is checked to meet its text in
// progress: not ended, and with more of it to come than the pipe can hold.
// Every wave package's label is looked at as it comes; with the requests,
// each channel cut at the EXIT also owes a long transcription, paused and
// resumed while it is in progress, and the time from the EXIT to the last
// of their replies is kept.

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "inert_request_plan.h"
#include "speech_record.h"

namespace inert {

using namespace std::chrono_literals;
using aClock = std::chrono::steady_clock;

enum aText : unsigned { textA, textF, textB, textC, textD, textE, textCount };
inline const char *TextName(aText text) {
  static const char *const names[] = {"A", "F", "B", "C", "D", "E"};
  return names[text];
}
inline uint16_t TextId(size_t channel, aText text) { return static_cast<uint16_t>(1000 + channel * 100 + text); }
inline const std::string &TextOf(size_t channel, aText text) {
  const aChannelKind &kind = KindOf(channel);
  const std::string *const texts[] = {&kind.a, &kind.f, &kind.b, &kind.c, &kind.d, &kind.e};
  return *texts[text];
}

// Audio beyond what the pipe and a client's read can hold ahead of it.
constexpr size_t inProgressMargin = 96 * 1024;

struct aRun {
  aSpeechRecord record;
  // By text: each bookmark's type, value and sample in the text's audio.
  std::map<uint16_t, std::vector<uint32_t>> bookMarks;
  aTTSRunResult result;
  // Without the requests: [channel][request] the replies on the idle channel.
  std::vector<std::vector<std::vector<aHeardReply>>> idle;
  std::vector<std::string> missed; // mid-text moments that met no text in progress
  std::vector<std::string> labels; // wave packages not labelled with their channel's format
  std::chrono::milliseconds exitTook{0}; // from the EXIT to the last owed transcription's reply
  std::string failure;             // what did not happen in time
};

// Each channel cut at the EXIT owes a transcription of its E text, this id
// plus the channel: seconds of work, in progress when its PAUSE comes (this
// long after E's first samples) and at the EXIT.
constexpr uint16_t owedAtExit = 30000;
constexpr auto owedPauseAfter = std::chrono::milliseconds(400);

class aStreamRunner {
public:
  aStreamRunner(const std::vector<aChannelPlan> &plan, bool withRequests, const aRun *plain)
      : planField(plan), withRequestsField(withRequests), plainField(plain),
        engineField({"-dir", DefaultVoiceSetupFolder()}), states(plan.size()), cutEMissed(plan.size()) {}

  aRun run() {
    // Without the requests, a second channel of each kind speaks D alone.
    const size_t channels = planField.size() * (withRequestsField ? 1 : 2);
    aPackageBytes opens;
    for (size_t c = 0; c < channels; ++c)
      Append(opens, OpenChannel(c % planField.size(), ChannelId(c)));
    engineField.send(opens);
    if (!listenUntil([&] { return runField.record.opened.size() == channels; }, 180s))
      return fail("the channels did not open");
    // The values "as it is" set again, and refused values keep.
    for (size_t c = 0; c < channels; ++c)
      engineField.send(Concatenate(
          {SetValuePackage(ChannelId(c), static_cast<uint16_t>(900 + c), "Speed", startSpeed),
           SetValuePackage(ChannelId(c), static_cast<uint16_t>(940 + c), "Pitch", startPitch),
           SetValuePackage(ChannelId(c), static_cast<uint16_t>(980 + c), "AudioFormat",
                           std::to_string(StartFormat(RunSeed(), c % planField.size())))}));
    if (!listenUntil([&] { return step(); }, 600s))
      return fail("the streams did not end");
    if (!listenUntil([&] { return repliesHeard(); }, 60s))
      return fail("replies missing");
    if (!withRequestsField)
      askIdle();
    for (size_t c = 0; c < planField.size() && withRequestsField; ++c)
      if (!planField[c].closes)
        cutEMissed[c] = !meets(c, textE, atExit);
    engineField.send(CommandPackage(0, exitCommandId, 9));
    const auto exitSent = aClock::now();
    if (withRequestsField) {
      listenUntil([&] {
        for (size_t c = 0; c < planField.size(); ++c)
          if (!planField[c].closes && runField.record.replies.count(static_cast<uint16_t>(owedAtExit + c)) == 0)
            return false;
        return true;
      }, 15s);
      runField.exitTook = std::chrono::duration_cast<std::chrono::milliseconds>(aClock::now() - exitSent);
    }
    runField.result = engineField.finish(false, 120s);
    heard(engineField.takeWholePackages());
    // A text E that ended before the engine read its CLOSE or EXIT was not
    // cut: the run is one more that missed that moment.
    for (size_t c = 0; c < planField.size() && withRequestsField; ++c)
      if (runField.record.ended(TextId(c, textE)) && !cutEMissed[c])
        runField.missed.push_back(std::string(KindOf(c).name) + ", " + ModelName(ModelOf(c)) + ", text E, " +
                                  MomentName(planField[c].closes ? atClose : atExit) + ": ended before it was read");
    return std::move(runField);
  }

private:
  struct aChannelState {
    size_t step = 0;
    bool sent = false, acted = false, apart = false, resumed = false, finished = false;
    aClock::time_point sentAt, resumeAt;
    size_t delayed = 0; // afterDelay insertions sent
  };

  std::vector<aText> steps() const {
    if (withRequestsField)
      return {textA, textB, textC, textD, textE};
    return {textA, textB, textC};
  }

  aRun fail(const std::string &what) {
    runField.failure = what;
    runField.result = engineField.finish(false, 10s);
    return std::move(runField);
  }

  void heard(const std::vector<uint8_t> &bytes) {
    for (const aDecodedPackage &package : DecodePackages(bytes)) {
      runField.record.heard(package);
      const uint16_t channelId = package.header.channelId;
      if (package.type() == waveSyntPacketType && !package.data.empty() && channelId != 0 &&
          GetU32(package.body.data() + 4) != StartFormat(RunSeed(), ChannelOf(channelId)) &&
          runField.labels.size() < 4)
        runField.labels.push_back("channel " + std::to_string(channelId) + ", text " +
                                  std::to_string(package.referenceId()) + ": " + std::to_string(package.data.size()) +
                                  " bytes labelled " + std::to_string(GetU32(package.body.data() + 4)));
      std::vector<uint32_t> &pending = pendingMarks[package.header.channelId];
      if (package.type() == channelBookMarkPacketType) {
        pending.push_back(GetU32(package.body.data()));
        pending.push_back(GetU32(package.body.data() + 4));
        pending.push_back(GetU32(package.body.data() + 12));
      } else if (package.type() == waveSyntPacketType && !pending.empty()) {
        // The location counts bytes of this package: made a place in the text.
        const uint16_t text = package.referenceId();
        const size_t before = runField.record.sampleBytes(text) - package.data.size();
        for (size_t at = 0; at + 2 < pending.size(); at += 3) {
          std::vector<uint32_t> &marks = runField.bookMarks[text];
          marks.insert(marks.end(), {pending[at], pending[at + 1], static_cast<uint32_t>(before + pending[at + 2])});
        }
        pending.clear();
      }
    }
  }
  void listen() {
    engineField.collectFor(2ms);
    heard(engineField.takeWholePackages());
  }
  template <class aTest> bool listenUntil(aTest done, std::chrono::seconds limit) {
    for (const auto deadline = aClock::now() + limit; !done();)
      if (aClock::now() >= deadline)
        return false;
      else
        listen();
    return true;
  }

  aPackageBytes requests(size_t c, aMoment moment) {
    aPackageBytes bytes;
    for (const anInsertion *insertion : planField[c].at(moment)) {
      const anInertRequest &kind = InertRequests()[insertion->request];
      // Those read before the EXIT come after it.
      if (moment != atExit)
        expectedReplies += kind.replies;
      Append(bytes, kind.make(ChannelId(c), insertion->id));
    }
    return bytes;
  }

  // Whether a request sent now meets the text in progress; a row that does
  // not is noted with what it would have tested.
  bool meets(size_t c, aText text, aMoment moment) {
    // A and F, sent in one write, are one speech from A's last sentence on.
    const std::vector<uint16_t> ids = text == textA ? std::vector<uint16_t>{TextId(c, textA), TextId(c, textF)}
                                                    : std::vector<uint16_t>{TextId(c, text)};
    size_t heardBytes = 0, whole = 0;
    for (const uint16_t id : ids) {
      heardBytes += runField.record.sampleBytes(id);
      whole += plainField == nullptr ? 0 : plainField->record.sampleBytes(id);
    }
    const bool ended = runField.record.ended(ids.back());
    if (!ended && (whole == 0 || heardBytes + inProgressMargin < whole))
      return true;
    runField.missed.push_back(std::string(KindOf(c).name) + ", " + ModelName(ModelOf(c)) + ", text " +
                              TextName(text) + ", " + MomentName(moment) + ": " + std::to_string(heardBytes) +
                              " bytes heard of " + std::to_string(whole) +
                              (ended ? ", ended" : ""));
    return false;
  }

  // A command with the requests of the moments before and behind it, in
  // one write.
  void around(size_t c, aText text, aMoment before, const aPackageBytes &command, aMoment behind) {
    meets(c, text, before);
    aPackageBytes write = requests(c, before);
    Append(write, command);
    Append(write, requests(c, behind));
    engineField.send(write);
  }

  void send(size_t c, aText text, aPackageBytes before = {}, const aPackageBytes &after = {}) {
    Append(before, TextPackage(ChannelId(c), TextOf(c, text), TextId(c, text)));
    Append(before, after);
    engineField.send(before);
  }

  // One pass over the channels; true once every stream is done.
  bool step() {
    const auto now = aClock::now();
    bool done = true;
    if (!withRequestsField)
      for (size_t c = 0; c < planField.size(); ++c) {
        const uint16_t id = TextId(c, textD);
        if (!freshSent)
          engineField.send(TextPackage(ChannelId(c + planField.size()), TextOf(c, textD), id));
        done = done && runField.record.ended(id);
      }
    freshSent = true;
    for (size_t c = 0; c < planField.size(); ++c) {
      aChannelState &state = states[c];
      if (state.finished)
        continue;
      const aText text = steps()[state.step];
      const uint16_t id = TextId(c, text);
      const bool sounding = runField.record.sampleBytes(id) != 0;
      bool over = false;
      if (!state.sent && text == textE && !allAt(textE)) {
        // E waits for every channel: the speech it is cut in must last
        // until the last channel's E begins.
      } else if (!state.sent) {
        if (text == textA && withRequestsField) {
          aPackageBytes between = requests(c, betweenTexts);
          Append(between, TextPackage(ChannelId(c), TextOf(c, textF), TextId(c, textF)));
          send(c, textA, requests(c, beforeText), between);
        } else if (text == textA) {
          send(c, textA, {}, TextPackage(ChannelId(c), TextOf(c, textF), TextId(c, textF)));
        } else if (text == textE) {
          aPackageBytes behind = requests(c, planField[c].closes ? atClose : atExit);
          if (!planField[c].closes && withRequestsField)
            Append(behind, GetTranscriptionPackage(ChannelId(c), static_cast<uint16_t>(owedAtExit + c), TextOf(c, textE)));
          send(c, textE, {}, behind);
        } else {
          send(c, text);
        }
        state.sent = true;
        state.sentAt = now;
      } else if (!withRequestsField) {
        over = runField.record.ended(text == textA ? TextId(c, textF) : id);
      } else if (text == textA) {
        const std::vector<const anInsertion *> delayed = planField[c].at(afterDelay);
        for (; state.delayed < delayed.size() &&
               now >= state.sentAt + std::chrono::milliseconds(planField[c].delaysMs[state.delayed]);
             ++state.delayed) {
          meets(c, textA, afterDelay);
          const anInertRequest &kind = InertRequests()[delayed[state.delayed]->request];
          expectedReplies += kind.replies;
          engineField.send(kind.make(ChannelId(c), delayed[state.delayed]->id));
        }
        if (sounding && !state.acted) {
          meets(c, textA, atFirstSamples);
          engineField.send(requests(c, atFirstSamples));
          state.acted = true;
        }
        over = state.acted && state.delayed == delayed.size() && runField.record.ended(TextId(c, textF));
      } else if (text == textB) {
        if (sounding && !state.acted) {
          around(c, textB, beforePause, CommandPackage(ChannelId(c), pauseCommandId, 3), whilePaused);
          state.acted = true;
          state.resumeAt = now + std::chrono::milliseconds(planField[c].pauseMs);
        } else if (state.acted && !state.apart && now + std::chrono::milliseconds(planField[c].pauseMs / 2) >= state.resumeAt) {
          meets(c, textB, pausedApart);
          engineField.send(requests(c, pausedApart));
          state.apart = true;
        } else if (state.apart && !state.resumed && now >= state.resumeAt) {
          around(c, textB, beforeResume, CommandPackage(ChannelId(c), resumeCommandId, 4), afterResume);
          state.resumed = true;
        }
        over = state.resumed && runField.record.ended(id);
      } else if (text == textC) {
        if (sounding && !state.acted) {
          around(c, textC, beforeDiscard, CommandPackage(ChannelId(c), discardSpeechCommandId, 5), afterDiscard);
          state.acted = true;
        }
        over = state.acted && runField.record.ended(id);
      } else if (text == textD) {
        over = runField.record.ended(id);
      } else if (sounding && !state.acted) {
        // E: cut by a CLOSE now, or by the EXIT once every stream is here;
        // first, with the requests, paused and resumed apart while the
        // transcription it owes is in progress.
        state.acted = true;
        state.resumeAt = now + owedPauseAfter;
        if (planField[c].closes) {
          cutEMissed[c] = !meets(c, textE, atClose);
          engineField.send(CommandPackage(ChannelId(c), closeCommandId, 6));
        }
        over = planField[c].closes || !withRequestsField;
      } else if (state.acted && !state.apart && now >= state.resumeAt) {
        engineField.send(CommandPackage(ChannelId(c), pauseCommandId, 7));
        state.apart = true;
        state.resumeAt = now + std::chrono::milliseconds(100);
      } else if (state.apart && now >= state.resumeAt) {
        engineField.send(CommandPackage(ChannelId(c), resumeCommandId, 8));
        over = true;
      }
      if (over && ++state.step == steps().size()) {
        state.finished = true;
        continue;
      }
      if (over)
        state.sent = state.acted = state.apart = false, state.delayed = 0;
      done = false;
    }
    return done;
  }

  bool allAt(aText text) const {
    for (const aChannelState &state : states)
      if (!state.finished && steps()[state.step] != text)
        return false;
    return true;
  }

  bool repliesHeard() const {
    size_t heardCount = 0;
    for (const auto &[id, replies] : runField.record.replies)
      heardCount += id >= 20000 ? replies.size() : 0;
    return heardCount >= expectedReplies;
  }

  // Each request once, on every idle channel, one kind at a time: the
  // refused values are asked for after the GETVALUEs.
  void askIdle() {
    runField.idle.assign(planField.size(), {});
    for (size_t r = 0; r < InertRequests().size(); ++r) {
      const anInertRequest &kind = InertRequests()[r];
      const auto idOf = [&](size_t c) { return static_cast<uint16_t>(10000 + r * 32 + c * 2); };
      for (size_t c = 0; c < planField.size(); ++c)
        engineField.send(kind.make(ChannelId(c), idOf(c)));
      const auto answered = [&] {
        for (size_t c = 0; c < planField.size(); ++c)
          for (unsigned k = 0; k < kind.replies; ++k)
            if (runField.record.replies.count(static_cast<uint16_t>(idOf(c) + k)) == 0)
              return false;
        return true;
      };
      if (!listenUntil(answered, 60s))
        runField.failure = "no reply on an idle channel to " + kind.name;
      for (size_t c = 0; c < planField.size(); ++c) {
        std::vector<aHeardReply> &replies = runField.idle[c].emplace_back();
        for (unsigned k = 0; k < kind.replies; ++k) {
          const auto found = runField.record.replies.find(static_cast<uint16_t>(idOf(c) + k));
          replies.push_back(found == runField.record.replies.end() ? aHeardReply{} : found->second.front());
        }
      }
    }
  }

  const std::vector<aChannelPlan> &planField;
  const bool withRequestsField;
  const aRun *plainField;
  aTTSProcess engineField;
  std::vector<aChannelState> states;
  std::map<uint16_t, std::vector<uint32_t>> pendingMarks; // by channel
  std::vector<bool> cutEMissed; // by channel: E's CLOSE or EXIT already noted as missed
  size_t expectedReplies = 0;
  bool freshSent = false;
  aRun runField;
};

} // namespace inert
