// The voice a channel set-up file gives its channel, as the client needs it
// for the open request: the front end's line says whether the voice is a
// woman's ("-femalevoice") or a man's ("-malevoice", the default). The
// open request then carries the pitch lines of that voice, so that a
// woman's channel is not spoken at a man's pitch.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <sstream>
#include <string>

namespace setup_voice {

// The pitch lines (Hz) and gender code of the open request's voice.
struct aVoiceLines {
  float topLine, referenceLine, baseLine;
  uint16_t genderCode;  // 1 female, 2 male
};
inline constexpr aVoiceLines ManLines{160.0f, 105.0f, 90.0f, 2};
inline constexpr aVoiceLines WomanLines{300.0f, 220.0f, 185.0f, 1};

// True when the set-up text's front end speaks with a woman's voice: the
// last voice option on its "frontend" lines.
inline bool SpeaksWithAWomansVoice(const std::string& Setup) {
  std::istringstream lines(Setup);
  bool female = false;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::string word;
    if (!(words >> word) || word != "frontend") continue;
    while (words >> word) {
      if (word == "-femalevoice") female = true;
      if (word == "-malevoice") female = false;
    }
  }
  return female;
}

// The voice lines for the channel the set-up file Path opens: a man's when
// it cannot be read (the engine then says why at the open).
inline const aVoiceLines& VoiceLinesOf(const std::string& Path) {
  constexpr size_t Longest = 1 << 20;  // set-up files are a few lines
  const int fd = Path.empty() ? -1 : ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat status;
  if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
    ::close(fd);  // a pipe's lines are the engine's to read
    return ManLines;
  }
  if (fd < 0) return ManLines;
  std::string text;
  char buffer[1 << 14];
  for (ssize_t n; text.size() < Longest && (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  ::close(fd);
  return SpeaksWithAWomansVoice(text) ? WomanLines : ManLines;
}

}  // namespace setup_voice
