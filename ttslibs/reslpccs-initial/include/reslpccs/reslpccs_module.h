#pragma once
// The "reslpccs" module: a tree packet (type 16) in, a new wave packet
// (type 7) out, with the samples of the whole tree in the channel's audio
// format and the bookmarks reached. Its data block is the residual-LPC
// block of one channel.

#include <cstdint>
#include <string>

#include "chanpack/module_contract.h"

class aPacket;
class anEngineControlPacket;
class anInformationPacket;

// Setup: a new aResLPCCatSynthDataBlock, or null after an argument error,
// a failed check, "-help", or an inventory that cannot be used.
aModuleParameterBlock* ResLPCCSSetup(int32_t argumentCount, char** arguments, anInformationPacket** information);
// Module: the new wave packet, or null (not a tree packet, no tree, or a
// failure before the wave packet was made). The packet given stays the caller's.
aPacket* ResLPCCatSynthModule(aModuleParameterBlock* block, aPacket* packet);
// Control: the bookmark mask and the audio format of the channel.
anEngineControlPacket* ResLPCCSControl(aModuleParameterBlock* block, anEngineControlPacket* packet);

// The sampling rate of the inventory the arguments name, read from its
// header without setting the module up; 0 when the file is missing,
// brokenVoiceRate when it is there but holds no voice. A channel asks it
// before its set-up file's modules load.
uint32_t ResLPCCSVoiceRate(int32_t argumentCount, char** arguments);
// Its two halves: the inventory the arguments name (empty for none), and
// the rate in an inventory's header (0 or brokenVoiceRate, as above).
std::string ResLPCCSVoiceFile(int32_t argumentCount, char** arguments);
uint32_t ResLPCCSInventoryRate(const std::string& inventory);

// The client's bookmark mask (bit n for element type 1 shl n) as the
// block's 19 kinds, and back: kinds 0 to 2 are bits 0 to 2, kinds 3 to 18
// bits 5 to 20; bits 3 and 4 name no kind of this module.
uint32_t BookmarkKindsOfClientMask(uint32_t ClientMask);
uint32_t ClientMaskOfBookmarkKinds(uint32_t Kinds);
