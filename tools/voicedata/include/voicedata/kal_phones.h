#pragma once
// The diphone voice's phone names and the engine's American phoneme symbols
// they stand for, with the classes the unit records need.

#include <string>
#include <string_view>

struct aKalPhone {
  std::string_view name;
  std::string_view symbols;  // every symbol the phone serves ("aa" serves o and @)
  bool unvoiced;             // voiceless stops, affricates and fricatives, h, silence
  bool stop;                 // stops and affricates: their closure is a unit's second half
};

// The phone of Name, or null. A cluster form ("s_" or "_t") is the phone
// without its underscore.
const aKalPhone* FindKalPhone(std::string_view Name);

// A diphone name "left-right" split into its phones; Cluster is set when
// both are written in their cluster forms ("s_-_t"). False when the name
// is not two known phones.
bool SplitDiphoneName(std::string_view Name, const aKalPhone*& Left, const aKalPhone*& Right, bool& Cluster);
