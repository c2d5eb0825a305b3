#pragma once
// The diphone voices' phone names and the engine's phoneme symbols they
// stand for, with the classes the unit records need: one phone set per
// voice family (the American kal voice, the Italian voices).

#include <span>
#include <string>
#include <string_view>

struct aVoicePhone {
  std::string_view name;
  std::string_view symbols;  // every symbol the phone serves ("aa" serves o and @)
  bool unvoiced;             // voiceless stops, affricates and fricatives, h, silence
  bool stop;                 // stops and affricates: their closure is a unit's second half
  bool fallback = false;     // a variant (a stressed vowel) whose units serve only where the plain phone's are missing
};

struct aPhoneSet {
  std::string_view name;
  std::span<const aVoicePhone> phones;
  // Right neighbours after which a cluster diphone ("s_-_t") replaces the
  // plain one; empty for a set without cluster forms.
  std::string_view clusterVowels;
  // The engine's word-boundary mark: a pair spelt with it between its
  // phones is the unit the selector takes across words; 0 for none.
  char wordBoundary = 0;
};

const aPhoneSet& KalPhoneSet();
const aPhoneSet& ItalianPhoneSet();
// The set called Name ("kal", "italian"), or null.
const aPhoneSet* FindPhoneSet(std::string_view Name);

// The phone of Name in Set, or null. A cluster form ("s_" or "_t") is the
// phone without its underscore.
const aVoicePhone* FindVoicePhone(const aPhoneSet& Set, std::string_view Name);

// A diphone name "left-right" split into its phones; Cluster is set when
// both are written in their cluster forms ("s_-_t"). False when the name
// is not two known phones.
bool SplitDiphoneName(const aPhoneSet& Set, std::string_view Name, const aVoicePhone*& Left, const aVoicePhone*& Right,
                      bool& Cluster);
