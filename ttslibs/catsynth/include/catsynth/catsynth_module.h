#pragma once
// The "catsynth" module: a tree packet (type 16) in, a wave packet (type 7)
// out, with the tree's samples in the channel's audio format and the
// bookmarks reached.

#include <cstdint>

#include "catsynth/cat_synth_data_block.h"
#include "chanpack/module_contract.h"

class aPacket;
class anEngineControlPacket;
class anInformationPacket;

// Setup: a new aCatSynthDataBlock, or null after an error in the arguments,
// "-help", or an inventory that cannot be loaded.
aModuleParameterBlock* CatSynthSetup(int32_t argumentCount, char** arguments, anInformationPacket** information);
// Module: a new wave packet for a tree packet; null for any other packet
// and for a packet without a tree. After a failure, the wave packet made so far.
aPacket* CatSynthModule(aModuleParameterBlock* block, aPacket* packet);
// Control: bookmark mask and output encoding.
anEngineControlPacket* CatSynthControl(aModuleParameterBlock* block, anEngineControlPacket* packet);
