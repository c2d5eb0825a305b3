#ifndef CHANPACK_MODULE_STEP_CONTROL_H
#define CHANPACK_MODULE_STEP_CONTROL_H

// What a module in the middle of a long step may ask of the channel that
// runs it: whether the step's work is still wanted (the speech was
// discarded, the channel closes or the engine exits), and to send a
// finished stretch of audio to the client before the step ends. A module
// packet carries the channel's control while a channel runs it; modules
// used on their own find none and work as before.

#include <memory>

class aWaveSyntPacket;

class aModuleStepControl {
 public:
  virtual ~aModuleStepControl() = default;
  // True once the step should end early; the module then hands back what
  // it has made so far. Cheap enough to ask once per synthesis frame.
  virtual bool stopRequested() const = 0;
  // Whether handOnAudio takes audio now (it still may not, once a stop is
  // requested).
  virtual bool takesAudio() = 0;
  // Takes the audio for the client now, with its bookmarks and output
  // encoding set, as one stretch of the utterance the step is making.
  // False when the channel cannot send audio before the step ends (the
  // module is not the channel's last, or the channel is paused): the packet
  // then stays the caller's. May wait while the client is far behind in
  // reading, but not past a stop request.
  virtual bool handOnAudio(std::unique_ptr<aWaveSyntPacket>& wave) = 0;
};

#endif
