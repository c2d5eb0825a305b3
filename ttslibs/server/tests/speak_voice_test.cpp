// The clients open a channel with the pitch lines of its voice: a woman's
// channel (its set-up file's front end says so) speaks at a woman's pitch
// through bin/tts_speak and through speak.py's own code alike, and a man's
// at a man's.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "default_voice_client.h"
#include "pitch_track.h"

namespace {

// The samples of a 16-bit mono WAV file written by a client.
std::vector<int16_t> WaveSamples(const std::string &Path) {
  std::ifstream file(Path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), {});
  std::vector<int16_t> samples;
  if (bytes.size() < 44)
    return samples;
  samples.resize((bytes.size() - 44) / 2);
  std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
  return samples;
}

// Runs a client's command line to its end; its exit status.
int RunToEnd(std::vector<std::string> Words) {
  std::vector<char *> argv;
  for (std::string &word : Words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
    return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(SpeakClientsVoice, AWomansChannelSpeaksAtAWomansPitchThroughBothClients) {
  if (!HasItalianVoiceData())
    GTEST_SKIP() << "the build generated no Italian voice data";
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("speak-voice-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // speak.py hands over to the tts_speak beside the tts it is given: a link
  // to the launcher in a folder of its own has none.
  const std::string launcher = TTS_LAUNCHER, linked = (folder / "tts").string(),
                    native = (std::filesystem::path(launcher).parent_path() / "tts_speak").string(),
                    script = std::string(TTS_LIBRARY_SOURCE_DIR) + "/../../scripts/speak.py";
  std::filesystem::create_symlink(launcher, linked);
  const std::string text = "Oggi fa freddo, ma domani il sole tornera sulle colline.";
  for (const char *channel : {"xitaits.16f.chn", "xitaits.16m.chn"}) {
    const bool woman = std::strstr(channel, "f.chn") != nullptr;
    const std::vector<std::vector<std::string>> clients = {
        {native, launcher, "", channel, "16000", (folder / "native.wav").string(), text},
        {"python3", script, linked, "", channel, "16000", (folder / "script.wav").string(), text}};
    for (const std::vector<std::string> &client : clients) {
      const std::string label = std::string(channel) + " through " + client[0];
      ASSERT_EQ(RunToEnd(client), 0) << label;
      const std::vector<int16_t> samples = WaveSamples(client.end()[-2]);
      const double median = MedianF0(TrackPitch(samples, 16000), 0, samples.size());
      // A woman speaks near 200 Hz, a man near 100 Hz.
      if (woman)
        EXPECT_GT(median, 165.0) << label;
      else
        EXPECT_LT(median, 140.0) << label;
    }
  }
  std::filesystem::remove_all(folder);
}

} // namespace
