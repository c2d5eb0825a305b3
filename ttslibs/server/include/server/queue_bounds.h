#pragma once
// Bounds on what the engine holds for its client, in bytes. A client that
// sends faster than the engine works, or never reads its replies, must not
// make the engine grow without end; the bounds are far above real use (a
// 16 MiB text is the largest one request can carry).

#include <cstddef>

class aPacket;

// Replies waiting for the writing thread. While more is queued, channels
// make no further output: in-line channels wait their turn, threaded
// channels wait before their next step.
constexpr size_t maximumOutputQueueBytes = 64u * 1024 * 1024;
// Requests waiting for one channel, and for the server loop. A request that
// finds its queue full is refused with a message.
constexpr size_t maximumChannelQueueBytes = 32u * 1024 * 1024;
constexpr size_t maximumServerQueueBytes = 64u * 1024 * 1024;
// What the client's requests, replies, messages owed, variables and
// transcriptions may hold on top of its channels' own cost (below).
constexpr size_t maximumClientRequestBytes = 128u * 1024 * 1024;
// The messages the diagnostic commands waiting in the server loop's queue
// will write (CHANNELS prints some 370 bytes for each channel open): a
// client's flood of them, written one after another, would hold an EXIT or
// another channel's requests behind them for as long as the writing takes.
// One that would pass it is refused with a message.
constexpr size_t maximumOwedMessageBytes = 4u * 1024 * 1024;

// The plain variables a client sets on a channel (a SETVALUE of a name no
// module owns): what they add to what the channel opened with, each new
// variable its name, its value and channelVariableCost. A SETVALUE that
// would take them past it is refused; one that adds nothing is always taken.
constexpr size_t maximumChannelVariableBytes = 256u * 1024;
// A variable's own memory besides its name and value: its map node (two
// strings and the tree's links, 96 bytes on 64-bit) as the allocator gives
// it out, rounded up.
constexpr size_t channelVariableCost = 128;

// Channels open at once. Each holds its modules' own state (some 100 to
// 150 KB, the shared data apart), a thread when it runs on its own, and the
// queues and variables above: the ids alone (65535) would let one client
// make the engine hold gigabytes. An open past it is refused with a message.
constexpr size_t maximumOpenChannels = 1024;

// A channel's own cost in the client's account, taken at its open and given
// back at its close: what an English channel holds after a text (some 400
// to 480 KB measured) and the copies of its modules a transcription runs
// on (some 155 KB, 235 KB threaded), rounded up.
constexpr size_t channelAccountCost = 768u * 1024;
// The client's one account (aClientAccount): everything above together, in
// every queue and channel, so that many channels each given what its own
// bounds take do not together hold gigabytes. Whatever would pass it is
// refused with a message naming it: a request whichever queue it is for, a
// variable, a transcription as it begins, an open.
constexpr size_t maximumClientBytes = maximumClientRequestBytes + maximumOpenChannels * channelAccountCost;

// What a transcription in progress holds besides the text it writes: its
// request (the text and the overhead) and the front end's copy of what is
// left of the text, counted as long as the text.
size_t transcriptionByteCount(size_t textBytes);

// What a queued packet costs besides its text or samples.
constexpr size_t queuedPacketOverhead = 256;

// A client's request: its text, value or file name, and the overhead.
size_t requestByteCount(const aPacket &packet);
// A reply: its samples, value or transcription, and the overhead.
size_t replyByteCount(const aPacket &packet);
