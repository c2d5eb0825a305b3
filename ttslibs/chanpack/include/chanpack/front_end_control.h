// The engine control commands every front end carries out on its tree in
// the same way. The front ends themselves handle the text buffer, the bounds
// of the speech rate and the message for a command they do not support.
#pragma once

#include "chanpack/engine_control_packet.h"
#include "common/tree/tts_tree.h"

// The tree's 16-bit rate scalar counts 1024ths; its lines count 102.4 units per hertz.
constexpr double frontEndRateUnitsPerOne = 1024.0;
constexpr double frontEndLineUnitsPerHertz = 102.4;

// Clear tree, get and set reference frequency and starting voice, get speech
// rate. false when the command is none of these.
bool CarryTreeControlCommand(aTTSTree& tree, anEngineControlPacket& packet);
