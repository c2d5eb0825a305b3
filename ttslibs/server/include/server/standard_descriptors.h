#pragma once
// The standard descriptors 0, 1 and 2. One the engine was started without
// is opened on /dev/null (for reading: 0, for writing: 1 and 2) before
// anything else is opened, so that no file, pipe or descriptor of the
// engine's own takes its number: a closed input then reads as an empty one,
// and messages never land in the packet output nor packets in the log.

// Called first thing in main. A /dev/null that cannot be opened ends the
// process with status 1 (nothing could take the descriptor's place safely).
void OpenClosedStandardDescriptors();

// Whether descriptor 0, 1 or 2 was closed when OpenClosedStandardDescriptors
// ran: output meant for it would be lost.
bool StandardDescriptorWasClosed(int descriptor);
