#pragma once
// What a client may show of the engine's message stream whatever it sent:
// no message brings the message list's build error (27201, a control
// character in a message's text), the stream holds no control character
// but its line ends, and each message stays bounded.

#include <gtest/gtest.h>

#include <string>

inline void ExpectShowableMessages(const std::string &errors, const std::string &where, size_t maximumMessageBytes) {
  EXPECT_EQ(errors.find("[TTS27201]"), std::string::npos) << where << "\n" << errors.substr(0, 4000);
  for (const char character : errors) {
    const auto byte = static_cast<unsigned char>(character);
    ASSERT_FALSE((byte < 0x20 && character != '\n') || byte == 0x7f)
        << where << ": control character " << int(byte) << " in the message stream";
  }
  // Each message from its banner to the next.
  for (size_t at = errors.find("[TTS"); at != std::string::npos;) {
    const size_t next = errors.find("[TTS", at + 1);
    const size_t length = (next == std::string::npos ? errors.size() : next) - at;
    EXPECT_LE(length, maximumMessageBytes) << where << ": a message of " << length << " bytes: "
                                           << errors.substr(at, 300);
    at = next;
  }
}
