#pragma once
// What a client of several channels can check of the engine's speech from
// the packages it reads, whatever its PAUSE, RESUME, DISCARDSPEECH and CLOSE
// did:
// - every end of speech names a text sent on its channel that has not ended
//   yet, or no text (0) for a DISCARDSPEECH that had nothing to end;
// - no audio of a text follows its end;
// - a text sent is ended in the end, unless its channel was closed or a
//   DISCARDSPEECH sent after it dropped it (its marker names the text in
//   progress, if any: the texts it took off the queue get no end of their
//   own).
// - no audio of a text sent after a PAUSE (or the text form of
//   DISCARDSPEECH, which leaves the channel paused) comes before a RESUME
//   sent after it: a channel's requests take effect in the order sent.
// Texts queued together may be spoken as one speech named by the last, so
// an end naming a text ends every text sent before it on the channel.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chanpack/wave_synt_packet.h"
#include "tts_test_client.h"

class aSpeechLedger {
public:
  // An open request sent: the channel it opens takes the place of a closed
  // one of the same id once its open-notify arrives.
  void opening(uint16_t openPacketId) { openingField[openPacketId] = std::make_shared<aChannelLedger>(); }
  void sent(uint16_t channel, uint16_t textId) {
    aChannelLedger &ledger = current(channel);
    ledger.texts.push_back(textId);
    ledger.heldUntil.push_back(ledger.paused ? ledger.resumes + 1 : 0);
  }
  // The numeric form leaves the channel running, the text form paused.
  void discarded(uint16_t channel, bool textForm = false) {
    aChannelLedger &ledger = current(channel);
    ++ledger.discards;
    ledger.settledBefore = ledger.texts.size();
    ledger.paused = textForm;
  }
  void paused(uint16_t channel) { current(channel).paused = true; }
  void resumed(uint16_t channel) {
    aChannelLedger &ledger = current(channel);
    ledger.paused = false;
    ++ledger.resumes;
  }
  // What the closed channel still sends is checked, but its texts need no end.
  void closed(uint16_t channel) { current(channel).closed = true; }

  void heard(const aDecodedPackage &package) {
    if (package.type() == channelOpenNotifyPacketType) {
      // What was sent on the channel before its answer came stays its own;
      // a closed channel's ledger gives way to the new one.
      const auto found = openingField.find(package.referenceId());
      std::shared_ptr<aChannelLedger> &ledger = channelsField[package.openChannelId()];
      if (found != openingField.end() && package.resultCode() == 0 && (!ledger || ledger->closed))
        ledger = found->second;
      return;
    }
    if (package.type() != waveSyntPacketType)
      return;
    const uint16_t channel = package.header.channelId;
    aChannelLedger &ledger = current(channel);
    const uint16_t named = package.referenceId();
    const bool ends = (GetU16(package.body.data() + 8) & endOfSpeechBoundary) != 0;
    if (!package.data.empty()) {
      audioBytes += package.data.size();
      audioByText[named] += package.data.size();
      const size_t at = ledger.indexOf(named);
      if (at == aChannelLedger::none)
        fault(channel, "audio names " + std::to_string(named) + ", no text of the channel");
      else if (at < ledger.firstOpen)
        fault(channel, "audio of text " + std::to_string(named) + " after its end");
      else if (ledger.resumes < ledger.heldUntil[at])
        fault(channel, "audio of text " + std::to_string(named) + ", sent after PAUSE, before the RESUME after it");
    }
    if (!ends)
      return;
    ++endCount;
    ++endsByText[named];
    if (named == 0) {
      ++zeroEnds;
      // A discard that had a text to end must name it: a text sent before
      // the last discard has not ended yet.
      if (ledger.firstOpen < ledger.settledBefore)
        ++zeroEndsWithTextOpen;
      if (++ledger.zeroEnds > ledger.discards)
        fault(channel, "an end names no text, and no DISCARDSPEECH asked for one");
      return;
    }
    const size_t at = ledger.indexOf(named);
    if (at == aChannelLedger::none)
      fault(channel, "an end names " + std::to_string(named) + ", no text of the channel");
    else if (at < ledger.firstOpen)
      fault(channel, "a second end for text " + std::to_string(named));
    else
      ledger.firstOpen = at + 1;
  }

  struct aFinding {
    uint16_t channel;
    std::string what;
  };
  // The texts still waiting for their end on channels not closed.
  std::vector<aFinding> openTexts() const {
    std::vector<aFinding> open;
    for (const auto &[channel, ledger] : channelsField)
      if (!ledger->closed)
        for (size_t at = std::max(ledger->firstOpen, ledger->settledBefore); at < ledger->texts.size(); ++at)
          open.push_back({channel, "text " + std::to_string(ledger->texts[at])});
    return open;
  }

  // Whether every text sent on the channel has ended.
  bool allEnded(uint16_t channel) {
    const aChannelLedger &ledger = current(channel);
    return ledger.firstOpen == ledger.texts.size();
  }

  std::vector<aFinding> faults;
  size_t endCount = 0, zeroEnds = 0, zeroEndsWithTextOpen = 0, audioBytes = 0;
  // By the reference id they name (0: none).
  std::map<uint16_t, size_t> audioByText, endsByText;

private:
  struct aChannelLedger {
    static constexpr size_t none = static_cast<size_t>(-1);
    std::vector<uint16_t> texts; // in the order sent
    // By text: the count of RESUMEs before which it must not be heard (0:
    // the channel was running when it was sent).
    std::vector<size_t> heldUntil;
    bool paused = false; // by the requests the client sent
    size_t resumes = 0;
    size_t firstOpen = 0;        // texts before it have ended
    size_t settledBefore = 0;    // texts before it were sent before a discard
    size_t discards = 0, zeroEnds = 0;
    bool closed = false;
    size_t indexOf(uint16_t id) const {
      for (size_t at = texts.size(); at-- > 0;)
        if (texts[at] == id)
          return at;
      return none;
    }
  };

  aChannelLedger &current(uint16_t channel) {
    std::shared_ptr<aChannelLedger> &ledger = channelsField[channel];
    if (!ledger)
      ledger = std::make_shared<aChannelLedger>();
    return *ledger;
  }
  void fault(uint16_t channel, const std::string &what) { faults.push_back({channel, what}); }

  std::map<uint16_t, std::shared_ptr<aChannelLedger>> channelsField;
  std::map<uint16_t, std::shared_ptr<aChannelLedger>> openingField;
};
