#pragma once
// What a client may show of the engine's message stream whatever it sent:
// no message brings the message list's build error (27201, a control
// character in a message's text), the stream holds no control character
// but its line ends, and each message stays bounded.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

inline void ExpectShowableMessages(const std::string &errors, const std::string &where, size_t maximumMessageBytes) {
  EXPECT_EQ(errors.find("[TTS27201]"), std::string::npos) << where << "\n" << errors.substr(0, 4000);
  const auto control = std::find_if(errors.begin(), errors.end(), [](char character) {
    const auto byte = static_cast<unsigned char>(character);
    return (byte < 0x20 && character != '\n') || byte == 0x7f;
  });
  EXPECT_TRUE(control == errors.end()) << where << ": control character " << int(static_cast<unsigned char>(*control))
                                       << " in the message stream at byte " << control - errors.begin();
  // Each message from its banner to the next.
  for (size_t at = errors.find("[TTS"); at != std::string::npos;) {
    const size_t next = errors.find("[TTS", at + 1);
    const size_t length = (next == std::string::npos ? errors.size() : next) - at;
    EXPECT_LE(length, maximumMessageBytes) << where << ": a message of " << length << " bytes: "
                                           << errors.substr(at, 300);
    at = next;
  }
}
