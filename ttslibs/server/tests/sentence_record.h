#pragma once
// A text's audio, one piece per sentence, as a client hears it: the front
// end's notification that it made a sentence's tree comes before that
// sentence's audio. Also kept: how many sentences of the watched text had
// begun when each set-value reply came, and the text's own bookmarks with
// the sentence each was heard in.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "chanpack/wave_synt_packet.h"
#include "default_voice_client.h"
#include "listening_client.h"
#include "tts_test_client.h"

struct aSentenceRecord {
  static constexpr uint16_t treeMadeNotification = 2;
  static constexpr uint16_t valueSetNotification = 1;
  static constexpr uint32_t numberBookMark = 1; // a text's own \!Mw bookmark

  struct aMark {
    uint32_t value;
    size_t tree; // index of the tree it was heard in
  };

  std::map<uint16_t, std::vector<std::vector<uint8_t>>> sentences; // by text
  std::map<uint16_t, size_t> sentencesBeforeReply;                 // set-value request id -> sentences begun
  std::map<uint16_t, uint16_t> replyResults;
  std::map<uint16_t, std::vector<aMark>> marks; // by text
  uint16_t watchedText = 0;                     // the text the replies are placed in

  void heard(const aDecodedPackage &package) {
    const uint16_t channel = package.header.channelId;
    if (package.type() == channelNotifyPacketType) {
      const uint16_t notification = GetU16(package.body.data() + 4);
      if (notification == treeMadeNotification) {
        sentences[package.referenceId()].emplace_back();
        speaking[channel] = package.referenceId();
      }
      if (notification == valueSetNotification) {
        sentencesBeforeReply[package.referenceId()] = sentences[watchedText].size();
        replyResults[package.referenceId()] = package.resultCode();
      }
    }
    // A bookmark names no text: it is in the one its channel is speaking.
    if (package.type() == channelBookMarkPacketType && GetU32(package.body.data()) == numberBookMark)
      if (const auto text = speaking.find(channel); text != speaking.end())
        marks[text->second].push_back({GetU32(package.body.data() + 4), sentences[text->second].size() - 1});
    if (package.type() == waveSyntPacketType && !package.data.empty()) {
      auto &pieces = sentences[package.referenceId()];
      if (pieces.empty())
        pieces.emplace_back();
      pieces.back().insert(pieces.back().end(), package.data.begin(), package.data.end());
    }
  }
  // Hears the client's engine, the client's own record too, until each of
  // the texts has ended or the limit has passed; whether they all ended.
  bool hearUntilEnded(aListeningClient &client, std::initializer_list<uint16_t> texts, std::chrono::seconds limit) {
    const auto allEnded = [&] {
      return std::all_of(texts.begin(), texts.end(), [&](uint16_t text) { return client.record.ended(text); });
    };
    for (const auto deadline = std::chrono::steady_clock::now() + limit;
         !allEnded() && std::chrono::steady_clock::now() < deadline;) {
      client.engine().collectFor(std::chrono::milliseconds(2));
      for (const aDecodedPackage &package : DecodePackages(client.engine().takeWholePackages())) {
        client.record.heard(package);
        heard(package);
      }
    }
    return allEnded();
  }
  // The sentences with audio (the front end's last call may make an empty tree).
  std::vector<std::vector<uint8_t>> spoken(uint16_t text) const {
    std::vector<std::vector<uint8_t>> pieces;
    if (const auto found = sentences.find(text); found != sentences.end())
      for (const auto &piece : found->second)
        if (!piece.empty())
          pieces.push_back(piece);
    return pieces;
  }
  // The text's bookmarks in order, each with the index of its sentence
  // among those with audio.
  std::vector<std::pair<uint32_t, size_t>> marksOf(uint16_t text) const {
    std::vector<std::pair<uint32_t, size_t>> found;
    const auto heard = marks.find(text);
    if (heard == marks.end())
      return found;
    const std::vector<std::vector<uint8_t>> &pieces = sentences.at(text);
    for (const aMark &mark : heard->second) {
      size_t spokenBefore = 0;
      for (size_t tree = 0; tree < mark.tree && tree < pieces.size(); ++tree)
        spokenBefore += pieces[tree].empty() ? 0 : 1;
      found.emplace_back(mark.value, spokenBefore);
    }
    return found;
  }

private:
  std::map<uint16_t, uint16_t> speaking; // channel -> the text of its last tree
};

// What differs from the rule for a value sent right behind a text: its
// first sentence spoken as alone, every later one as on a channel given
// the value before the text; empty when nothing does. The synthesis filter
// carries the end of a sentence into the first milliseconds of the next,
// so the second sentence is compared past them. With SecondByLength the
// second sentence is compared by its length alone, within those
// milliseconds: the synthesizer also carries a few samples of timing from
// one sentence into the next, and after a first sentence spoken at
// another rate the second may begin them apart and differ throughout.
inline std::string ValueFromSecondSentence(const std::vector<std::vector<uint8_t>> &alone,
                                           const std::vector<std::vector<uint8_t>> &changed,
                                           const std::vector<std::vector<uint8_t>> &set, bool SecondByLength = false) {
  if (alone.empty() || changed.size() != alone.size() || set.size() != alone.size())
    return "sentences: " + std::to_string(changed.size()) + " behind the value, " + std::to_string(alone.size()) +
           " alone, " + std::to_string(set.size()) + " with the value before";
  if (changed.front() != alone.front())
    return "first sentence " + std::to_string(changed.front().size()) + " bytes, alone " +
           std::to_string(alone.front().size());
  const size_t carried = defaultVoiceRate / 50 * 2;
  const auto past = [](const std::vector<uint8_t> &samples, size_t skip) {
    return std::vector<uint8_t>(samples.begin() + static_cast<std::ptrdiff_t>(std::min(skip, samples.size())),
                                samples.end());
  };
  const auto apart = [](size_t a, size_t b) { return a > b ? a - b : b - a; };
  std::string differences;
  for (size_t i = 1; i < changed.size(); ++i) {
    const std::string sentence = "sentence " + std::to_string(i + 1) + " " + std::to_string(changed[i].size()) +
                                 " bytes, with the value before the text " + std::to_string(set[i].size()) +
                                 ", alone " + std::to_string(alone[i].size()) + "; ";
    if (i == 1 && SecondByLength) {
      if (apart(changed[i].size(), set[i].size()) > carried || apart(changed[i].size(), alone[i].size()) <= carried)
        differences += sentence;
      continue;
    }
    const size_t skip = i == 1 ? carried : 0;
    if (past(changed[i], skip) != past(set[i], skip))
      differences += sentence;
    else if (past(changed[i], skip) == past(alone[i], skip))
      differences += sentence + "as without the value; ";
  }
  return differences;
}
