#pragma once
// Made-up tokens of the kinds everyday messages carry (codes, passwords,
// hashes, base64, keyboard mash), drawn from a seeded generator so a run
// can be repeated, and the run's size and seed, which the environment may
// change to search far more tokens than a test run takes.

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cppbase/message_list.h"

enum aTokenKind { lowerCaseToken, mixedCaseToken, base64Token, consonantRunToken, latin1Token };

constexpr aTokenKind everyTokenKind[] = {lowerCaseToken, mixedCaseToken, base64Token, consonantRunToken,
                                         latin1Token};

inline const char* TokenKindName(aTokenKind kind) {
  switch (kind) {
    case lowerCaseToken: return "lower case";
    case mixedCaseToken: return "mixed case";
    case base64Token: return "base64";
    case consonantRunToken: return "consonant run";
    default: return "Latin-1";
  }
}

class aTokenSource {
 public:
  explicit aTokenSource(uint64_t seed) : state(seed * 2654435761u + 0x9E3779B97F4A7C15u) {}

  uint32_t below(uint32_t n) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>((state >> 11) % n);
  }

  std::string token(aTokenKind kind) {
    static constexpr std::string_view lower = "abcdefghijklmnopqrstuvwxyz";
    static constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr std::string_view base64 =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    static constexpr std::string_view consonants = "bcdfghjklmnpqrstvwxzBCDFGHJKLMNPQRSTVWXZ";
    // Latin-1's letters: the plain ones and 0xC0 to 0xFF without the two signs.
    static const std::string latin1 = [] {
      std::string all(letters);
      for (int c = 0xC0; c <= 0xFF; ++c)
        if (c != 0xD7 && c != 0xF7) all += static_cast<char>(c);
      return all;
    }();
    std::string text;
    switch (kind) {
      case lowerCaseToken: return draw(lower, 6 + below(9));
      case mixedCaseToken: return draw(letters, 6 + below(9));
      case base64Token:
        text = draw(base64, 16 + below(25));
        // Padding as an encoder writes it, now and then.
        if (below(3) == 0) {
          const uint32_t pad = 1 + below(2);
          text.replace(text.size() - pad, pad, pad, '=');
        }
        return text;
      case consonantRunToken: return draw(consonants, 4 + below(11));
      default: return draw(latin1, 6 + below(9));
    }
  }

 private:
  std::string draw(std::string_view from, uint32_t length) {
    std::string text;
    for (uint32_t i = 0; i < length; ++i) text += from[below(static_cast<uint32_t>(from.size()))];
    return text;
  }

  uint64_t state;
};

// A number from the environment, or the fallback when it is unset.
inline uint64_t EnvironmentNumber(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

// A sentence around a token: the words the tree must hold, in order and
// in lower case.
struct aTokenFrame {
  const char *before, *after;
  std::vector<std::string> words;
};

// The first of the frame's words that Said lacks (in order, ASCII case
// aside), with "lost" before it; empty when none is lost.
inline std::string LostFrameWord(const std::vector<std::string>& said, const aTokenFrame& frame) {
  std::size_t found = 0;
  for (std::string word : said) {
    for (char& c : word)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (found < frame.words.size() && word == frame.words[found]) ++found;
  }
  return found < frame.words.size() ? "lost \"" + frame.words[found] + "\"; " : std::string();
}

// The messages above Information, as the message stream formats them
// (its own complaints, such as a raw control character, included).
inline std::string MessagesAboveInformation(aMessageList& messages) {
  std::string problems;
  for (const aMessage* m = messages.firstMessage(); m != nullptr; m = m->next())
    if (m->severity() > informationSeverity)
      problems += std::to_string(m->messageNumber()) + " " + messages.formatMessage(*m, true) + "; ";
  return problems;
}

// Reads Count (TTS_TOKEN_COUNT when set) tokens of every kind, each in one
// of the frames, with Fault (what went wrong, empty for nothing); the first
// TTS_TOKEN_REPORTS (20) faults go to Report. The number of faults.
inline int CountTokenFaults(uint64_t count, const std::vector<aTokenFrame>& frames,
                            const std::function<std::string(const std::string&, const aTokenFrame&)>& fault,
                            const std::function<void(const std::string&)>& report) {
  count = EnvironmentNumber("TTS_TOKEN_COUNT", count);
  const uint64_t reports = EnvironmentNumber("TTS_TOKEN_REPORTS", 20);
  aTokenSource source(EnvironmentNumber("TTS_TOKEN_SEED", 98));
  int faults = 0;
  for (uint64_t i = 0; i < count; ++i)
    for (const aTokenKind kind : everyTokenKind) {
      const aTokenFrame& frame = frames[source.below(static_cast<uint32_t>(frames.size()))];
      const std::string text = frame.before + source.token(kind) + frame.after;
      const std::string problems = fault(text, frame);
      if (!problems.empty() && static_cast<uint64_t>(++faults) <= reports)
        report(std::string(TokenKindName(kind)) + ": " + text + "\n  " + problems);
    }
  return faults;
}
