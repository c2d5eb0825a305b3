#pragma once
// Pauses a test may put into the engine, through environment variables read
// once at the first look, to widen a window between threads whose outcome
// it checks; unset (every normal run) they cost one load of a flag.
// - TTS_WIDEN_QUEUE_MS: the reading thread waits before it queues a packet
//   on a channel and again after, so that a channel free to take the
//   packets queued before it, or the one just queued, does so (the server
//   loop too, as it forwards packets to a channel).
// - TTS_WIDEN_LOOP_QUEUE_MS: the reading thread waits before it queues a
//   packet for the server loop, so that a loop free to forward the packets
//   queued before it does so.
// - TTS_WIDEN_WAKE_MS: a threaded channel's thread waits before the steps a
//   work message asks for (after a RESUME, say), so that the server loop
//   looks at the channel first.
// - TTS_WIDEN_AUDIO_MS: a step waits after handing audio to the client, so
//   that a PAUSE or a DISCARDSPEECH sent on its first audio lands within it.

enum class aRaceWindow { queue, loopQueue, wake, audio };

// Waits as long as the test asked for the window; at once when unset.
void WidenRaceWindow(aRaceWindow window);
