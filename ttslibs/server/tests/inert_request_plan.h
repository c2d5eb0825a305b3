#pragma once
// What the inert-request checker sends: the channel kinds and their texts,
// the values each channel starts with, the requests that must change
// nothing (every request kind, every value the README lists with accepted
// values and refused ones around its range, the format words), the moments
// they are sent at (before and after every control in its write, and apart),
// and the plan that places every request at every moment, on every kind and
// model, in each run (a covering design: each request meets each moment on
// one channel, and over the moments every kind and both models).

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "default_voice_client.h"

namespace inert {

// One kind of channel and the texts of its stream: A with F queued behind
// it in one write (requests before, between, during), B paused and
// resumed, C cut by a DISCARDSPEECH, D after it, E cut at the end by a
// CLOSE or the EXIT. The texts hold bookmarks, control tags and escapes of
// a text's own scope; the mid-text moments need A, B and C long.
struct aChannelKind {
  const char *name;
  uint16_t languageCode;
  uint16_t genderCode;
  uint8_t emailSupport; // 1: the e-mail preprocessor before the front end
  std::string a, f, b, c, d, e;
};

inline std::string Repeated(const std::string &text, int times) {
  std::string all;
  for (int n = 0; n < times; ++n)
    all += text;
  return all;
}

inline const std::vector<aChannelKind> &ChannelKinds() {
  static const std::string english =
      "Call me at five. The meeting moved to the second floor, \\!Mw1 next to the library. \\mrk=5\\ Bring the "
      "report and a pen. We will start on time, \\emp\\ as always. Thank you all for coming. ";
  // The e-mail preprocessor passes a message on some hundred words a step:
  // C's message is long enough for a discard to find a rest there.
  static const std::string body =
      "The meeting moved to the second floor, next to the library. Bring the report and a pen.\n"
      "We will start on time, as always. The slides are on the shared drive; see the second folder.\n\n"
      "> Shall we meet at noon today?\n> I will bring the maps.\n\nFine with me. Call me at five if the "
      "train is late. The room is booked until six, and the caterers come at half past four.\n\n";
  const auto message = [](int bodies) {
    return "From: Ann Smith <ann@example.com>\nTo: John Brown <john@example.com>\nSubject: the meeting\n\n"
           "Hi John,\n\n" +
           Repeated(body, bodies) + "Thanks,\nAnn\n";
  };
  static const std::string italian =
      "Il comitato si \xe8 riunito marted\xec. Hanno parlato della nuova biblioteca, \\!Mw1 e poi del parco. "
      "\\mrk=5\\ Nessuno era d'accordo su niente. La prossima riunione \xe8 a maggio, \\emp\\ come sempre. ";
  static const std::vector<aChannelKind> kinds = {
      {"English", 4, 2, 2, english, "Good morning.", Repeated(english, 2), english,
       "Is it raining? No, but the wind is up, \\!Mw9 and the boats stay in.", Repeated(english, 100)},
      {"English e-mail", 4, 2, 1, message(1), "From: John Brown <john@example.com>\nSubject: re\n\nThanks.\n",
       message(2), message(4), "From: John Brown <john@example.com>\nSubject: rain\n\nIs it raining? No.\n",
       message(60)},
      {"Italian male", 9, 2, 2, italian, "Buongiorno.", Repeated(italian, 2), italian,
       "Piove? No, ma c'\xe8 vento, \\!Mw9 e le barche restano in porto.", Repeated(italian, 100)},
      {"Italian female", 9, 1, 2, italian, "Buongiorno.", Repeated(italian, 2), italian,
       "Piove? No, ma c'\xe8 vento, \\!Mw9 e le barche restano in porto.", Repeated(italian, 100)},
  };
  return kinds;
}

constexpr size_t channelCount = 8; // every kind on both models
inline const aChannelKind &KindOf(size_t channel) { return ChannelKinds()[channel % ChannelKinds().size()]; }
inline uint8_t ModelOf(size_t channel) { return channel < ChannelKinds().size() ? uint8_t(1) : ownThreadModel; }
inline const char *ModelName(uint8_t model) { return model == ownThreadModel ? "threaded" : "in-line"; }
inline uint16_t ChannelId(size_t channel) { return static_cast<uint16_t>(channel + 1); } // ids follow the opens

// Every bookmark the channel can send: the text's own and each word's.
constexpr uint32_t allBookMarks = userBookMarkRule | wordStartBookMarkType | wordEndBookMarkType;

// A channel like the plan's channel, opened by the request of that id.
inline aPackageBytes OpenChannel(size_t channel, uint16_t packetId) {
  const aChannelKind &kind = KindOf(channel);
  aSpeakerParameterBlock voice;
  voice.genderCode = kind.genderCode;
  return OpenRequestPackage(aChannelOpenPacket(0, 0, packetId, kind.languageCode, defaultVoiceFormat,
                                               ModelOf(channel), kind.emailSupport, allBookMarks, voice, ""));
}

inline bool HasKindData(size_t channel) {
  return KindOf(channel).languageCode == 9 ? HasItalianVoiceData() : HasDefaultVoiceData();
}

constexpr uint16_t absentChannel = 77;

// The values every channel starts with, in both runs: Speed, Pitch (the
// open's voice has a reference of 90 Hz and a top line of 160 Hz; a pitch
// that is no whole ratio of it, so that the front end would move its lines
// if it were set again) and an audio format drawn by seed from every
// encoding the synthesizers produce, at the voice's rate.
constexpr const char *startSpeed = "1.0";
constexpr const char *startPitch = "97.3";
inline uint32_t StartFormat(unsigned seed, size_t channel) {
  static const uint32_t encodings[] = {0x12100000, 0x11200000, 0x21200000, 0x31200000, 0x71200000};
  return encodings[(channel + seed) % std::size(encodings)] | (defaultVoiceFormat & 0xFFFFF);
}
// The run's seed, for the requests that name a channel's own format.
inline unsigned &RunSeed() {
  static unsigned seed = 0;
  return seed;
}
inline size_t ChannelOf(uint16_t channelId) { return static_cast<size_t>(channelId - 1) % channelCount; }

// A request that must change nothing: one package or two (a value set and
// the GETVALUE that shows what is kept), with ids id and id + 1.
struct anInertRequest {
  std::string name;
  std::function<aPackageBytes(uint16_t channel, uint16_t id)> make;
  unsigned replies = 0;     // packages answered on an idle channel
  bool whilePaused = true;  // inert on a paused channel too (a RESUME is not)
  int keptValue = -1;       // the second reply is that of this request on an idle channel
  int verdict = -1;         // the first reply's result, whatever an idle channel says
  const char *owner = "";   // the messages it owes, by number ("46135 46304"), on an idle channel
  bool keepsBytes = false;  // the second reply gives back the value sent, every byte
  const char *emailOwner = nullptr; // the same on an e-mail channel, where it differs
};

// The e-mail reader's speakers set their own lines: a channel with it takes
// no Pitch (46146), so that a GETVALUE of Pitch finds none there (46304).
inline bool TakesPitch(size_t channel) { return KindOf(channel).emailSupport != 1; }
inline std::string OwnerOn(const anInertRequest &request, size_t channel) {
  return request.emailOwner != nullptr && !TakesPitch(channel) ? request.emailOwner : request.owner;
}
inline int VerdictOn(const anInertRequest &request, size_t channel) {
  return OwnerOn(request, channel).find("46146") != std::string::npos ? 1 : request.verdict;
}

inline anInertRequest Transcription(const std::string &text) {
  return {"transcription of \"" + text + "\"",
          [text](uint16_t c, uint16_t id) { return GetTranscriptionPackage(c, id, text); }, 1};
}

// A value set, then asked for: refused (verdict 1) it must be the one it
// was; set to what it is (verdict 0), it is that.
inline anInertRequest SetThenGet(const std::string &name, const std::string &value, int kept, int verdict,
                                 const char *owner = "", const char *emailOwner = nullptr) {
  return {"SETVALUE " + name + " \"" + value + (verdict == 0 ? "\" as it is" : "\" refused"),
          [name, value](uint16_t c, uint16_t id) {
            return Concatenate(
                {SetValuePackage(c, id, name, value), GetValuePackage(c, static_cast<uint16_t>(id + 1), name)});
          },
          2, true, kept, verdict, owner, false, emailOwner};
}
inline anInertRequest RefusedValue(const std::string &name, const std::string &value, int kept,
                                   const char *owner, const char *emailOwner = nullptr) {
  return SetThenGet(name, value, kept, 1, owner, emailOwner);
}

// The channel's own format, in another spelling, set again.
inline anInertRequest FormatAsItIs() {
  return {"SETVALUE AudioFormat as it is",
          [](uint16_t c, uint16_t id) {
            return Concatenate({SetValuePackage(c, id, "AudioFormat", "0" + std::to_string(StartFormat(RunSeed(), ChannelOf(c)))),
                                GetValuePackage(c, static_cast<uint16_t>(id + 1), "AudioFormat")});
          },
          2, true, 3, 0};
}

inline std::string CommandLine(uint16_t channel, const char *command) {
  return "channel " + std::to_string(channel) + " " + command;
}

// The GETVALUEs come first: the refused values' kept value is theirs.
inline const std::vector<anInertRequest> &InertRequests() {
  // Words in the fields' ranges that no encoder writes.
  const auto noEncoder = [](uint32_t word) {
    return RefusedValue("AudioFormat", std::to_string(word | (defaultVoiceFormat & 0xFFFFF)), 3, "31057");
  };
  static const std::vector<anInertRequest> requests = {
      {"GETVALUE Speed", [](uint16_t c, uint16_t id) { return GetValuePackage(c, id, "Speed"); }, 1},
      {"GETVALUE Pitch", [](uint16_t c, uint16_t id) { return GetValuePackage(c, id, "Pitch"); }, 1, true, -1, -1,
       "", false, "46304"},
      {"GETVALUE of no value", [](uint16_t c, uint16_t id) { return GetValuePackage(c, id, "NoSuchValue"); }, 1,
       true, -1, -1, "46304"},
      {"GETVALUE AudioFormat", [](uint16_t c, uint16_t id) { return GetValuePackage(c, id, "AudioFormat"); }, 1},
      Transcription("Hello world."),
      Transcription("Is it raining? Yes."),
      Transcription("\\!Rw250 Hello \\!Mw77 world."),
      Transcription("\\spd=250\\ Call me at nine."),
      Transcription("\\!uSf The river bank is green."),
      {"SETVALUE Speed as it is", [](uint16_t c, uint16_t id) { return SetValuePackage(c, id, "Speed", "1.0"); },
       1},
      RefusedValue("Speed", "fast", 0, "46136"),
      RefusedValue("Speed", "", 0, "46136"),
      RefusedValue("Speed", " ", 0, "46136"),
      RefusedValue("Speed", "-1", 0, "46135"),
      RefusedValue("Speed", "0x10", 0, "46136"),
      RefusedValue("Pitch", "1e40", 1, "27136 46117", "46146 46304"),
      SetThenGet("Pitch", "97.30", 1, 0, "", "46146 46304"),
      SetThenGet("Pitch", "9.73e1", 1, 0, "", "46146 46304"),
      SetThenGet("Speed", "1", 0, 0),
      FormatAsItIs(),
      RefusedValue("Pitch", "639.99", 1, "27138 46117", "46146 46304"),
      RefusedValue("Pitch", "0.004", 1, "46135", "46135 46304"),
      RefusedValue("Pitch", "0", 1, "46135", "46135 46304"),
      RefusedValue("Speed", "0.009", 0, "46135"),
      RefusedValue("Volume", "8.5", 2, "10061 46304"),
      RefusedValue("Volume", "0.5", 2, "10061 46304"),
      noEncoder(0x41200000),
      noEncoder(0x11100000),
      noEncoder(0x21100000),
      noEncoder(0x18200000),
      noEncoder(0x11300000),
      {"a plain variable holding a NUL",
       [](uint16_t c, uint16_t id) {
         return Concatenate({SetValuePackage(c, id, "Note", std::string("v\0w", 3)),
                             GetValuePackage(c, static_cast<uint16_t>(id + 1), "Note")});
       },
       2, true, -1, 0, "", true},
      {"transcription of a long text",
       [](uint16_t c, uint16_t id) { return GetTranscriptionPackage(c, id, KindOf(ChannelOf(c)).b); }, 1},
      {"a command not understood",
       [](uint16_t c, uint16_t id) { return CommandStringPackage(0, CommandLine(c, "frobnicate"), id); }},
      {"RESUME of a running channel", [](uint16_t c, uint16_t id) { return CommandPackage(c, resumeCommandId, id); },
       0, false},
      {"GETINFO", [](uint16_t c, uint16_t id) { return CommandStringPackage(0, CommandLine(c, "getinfo"), id); }},
      {"text for a channel not open",
       [](uint16_t, uint16_t id) { return TextPackage(absentChannel, "Good morning.", id); }, 0, true, -1, -1,
       "46203"},
      {"GETVALUE for a channel not open",
       [](uint16_t, uint16_t id) { return GetValuePackage(absentChannel, id, "Speed"); }, 0, true, -1, -1, "46203"},
      {"DISCARDSPEECH for a channel not open",
       [](uint16_t, uint16_t id) { return CommandPackage(absentChannel, discardSpeechCommandId, id); }, 0, true, -1,
       -1, "46203"},
      {"CLOSE for a channel not open",
       [](uint16_t, uint16_t id) { return CommandPackage(absentChannel, closeCommandId, id); }},
      {"PAUSE for a channel not open",
       [](uint16_t, uint16_t id) { return CommandStringPackage(0, CommandLine(absentChannel, "pause"), id); }},
  };
  return requests;
}

// B is paused at its first samples and resumed after a delay; C is cut by
// a DISCARDSPEECH at its first samples: each control has requests right
// before it and right behind it in its write, and (PAUSE) apart.
enum aMoment : unsigned {
  beforeText,     // in A's write, before it
  betweenTexts,   // in A's write, between A and F
  afterDelay,     // during A
  atFirstSamples, // of A
  whilePaused,    // right behind B's PAUSE, in its write
  beforePause,    // right before B's PAUSE, in its write
  pausedApart,    // in a write of their own while B is paused
  beforeResume,   // right before B's RESUME, in its write
  afterResume,    // right behind B's RESUME, in its write
  afterDiscard,   // right behind the DISCARDSPEECH that cuts C, in its write
  beforeDiscard,  // right before it, in its write
  atClose,        // behind E, in a CLOSE's write
  atExit,         // behind E, read before the EXIT
  momentCount
};
inline const char *MomentName(aMoment moment) {
  static const char *const names[] = {"before the text",        "between two texts in one write",
                                      "after a delay",          "at the first samples",
                                      "right after a PAUSE",    "right before a PAUSE",
                                      "while paused, apart",    "right before a RESUME",
                                      "right after a RESUME",   "right after a DISCARDSPEECH",
                                      "right before a DISCARDSPEECH", "behind a text at CLOSE",
                                      "behind a text at EXIT"};
  return names[moment];
}
// The moments that must meet a text in progress.
inline bool MidText(aMoment moment) { return moment != beforeText; }
// The moments that find the channel paused: a RESUME there is no request.
inline bool FindsPaused(aMoment moment) {
  return moment == whilePaused || moment == pausedApart || moment == beforeResume;
}

struct anInsertion {
  size_t request; // in InertRequests
  aMoment moment;
  uint16_t id;
};

struct aChannelPlan {
  bool closes = false; // else cut at the EXIT
  std::vector<anInsertion> insertions;
  std::vector<unsigned> delaysMs; // of the afterDelay insertions, in order
  unsigned pauseMs = 0;
  std::vector<const anInsertion *> at(aMoment moment) const {
    std::vector<const anInsertion *> found;
    for (const anInsertion &insertion : insertions)
      if (insertion.moment == moment)
        found.push_back(&insertion);
    return found;
  }
};

// Request r at in-stream moment m goes to channel (r + 3m + seed) mod 8: over
// the eleven moments a request visits every channel, every kind and both
// models.
// Half the channels end at a CLOSE, half at the EXIT (one of each model and
// of each kind); the requests behind them go round those four.
// Only the requests named (by index, "3,5") are placed when the list is
// given: a fault found is then narrowed down to its request.
inline std::vector<aChannelPlan> MakePlan(unsigned seed, const std::string &only = "") {
  std::vector<aChannelPlan> plan(channelCount);
  const size_t kinds = ChannelKinds().size();
  std::vector<size_t> closing, exiting;
  for (size_t c = 0; c < channelCount; ++c) {
    plan[c].closes = (c % kinds + c / kinds + seed) % 2 == 0;
    (plan[c].closes ? closing : exiting).push_back(c);
    plan[c].pauseMs = 60 + (seed * 37 + c * 53) % 200;
  }
  uint16_t id = 20000;
  for (unsigned m = 0; m < momentCount; ++m)
    for (size_t r = 0; r < InertRequests().size(); ++r) {
      const aMoment moment = static_cast<aMoment>(m);
      if ((FindsPaused(moment) && !InertRequests()[r].whilePaused) ||
          (!only.empty() && ("," + only + ",").find("," + std::to_string(r) + ",") == std::string::npos))
        continue;
      const size_t c = moment == atClose  ? closing[(r + seed) % closing.size()]
                       : moment == atExit ? exiting[(r + seed) % exiting.size()]
                                          : (r + 3 * m + seed) % channelCount;
      plan[c].insertions.push_back({r, moment, id});
      id = static_cast<uint16_t>(id + 2);
      if (moment == afterDelay)
        plan[c].delaysMs.push_back((seed * 31 + r * 17) % 80);
    }
  return plan;
}

} // namespace inert
