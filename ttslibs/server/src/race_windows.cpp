/*
 * Sleeps at chosen points for a time set in the environment, so that a race between threads
 * becomes easier to hit. With the variables unset the call returns without sleeping.
 */
#include "server/race_windows.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

struct aRaceWindows {
  int queue = 0, loopQueue = 0, wake = 0, audio = 0;
  aRaceWindows() : queue(Milliseconds("TTS_WIDEN_QUEUE_MS")), loopQueue(Milliseconds("TTS_WIDEN_LOOP_QUEUE_MS")),
                   wake(Milliseconds("TTS_WIDEN_WAKE_MS")), audio(Milliseconds("TTS_WIDEN_AUDIO_MS")) {}
  // Bounded: a stray value cannot stall the engine.
  static int Milliseconds(const char *name) {
    const char *value = std::getenv(name);
    if (value == nullptr)
      return 0;
    // Text that is no number gives 0, so "abc", "-3" and "5001" all mean no wait, while "250"
    // waits 250 ms.
    const long asked = std::strtol(value, nullptr, 10);
    return asked > 0 && asked <= 5000 ? static_cast<int>(asked) : 0;
  }
};

const aRaceWindows &Windows() {
  // The environment is read once, on the first call from whichever thread; later changes to it
  // have no effect.
  static const aRaceWindows windows;
  return windows;
}

} // namespace

void WidenRaceWindow(aRaceWindow window) {
  const aRaceWindows &windows = Windows();
  const int wait = window == aRaceWindow::queue       ? windows.queue
                   : window == aRaceWindow::loopQueue ? windows.loopQueue
                   : window == aRaceWindow::wake      ? windows.wake
                                                      : windows.audio;
  if (wait != 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
}
