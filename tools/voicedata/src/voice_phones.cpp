/*
 * Holds two constant phone tables and turns diphone names such as "t-aa" into pairs of entries
 * from one of them. A caller picks a set, directly or by name, and passes it to the lookups, which
 * return pointers into the set's table or null. Names are compared exactly, and case matters: the
 * Italian table has both "e" and "E".
 */
#include "voicedata/voice_phones.h"

#include <array>

namespace {
// Each row gives the name used in diphone names, then the symbol, then two flags. The first flag
// is set for the voiceless phones and the pause, the second for the stops and affricates. The row
// for "aa" carries two symbol characters, and both appear among the cluster vowels of kalSet.
constexpr std::array<aVoicePhone, 41> kalPhones = {{
    {"aa", "o@", false, false}, {"ae", "a", false, false},  {"ah", "^", false, false},  {"ao", ">", false, false},
    {"aw", "W", false, false},  {"ax", "&", false, false},  {"ay", "I", false, false},  {"eh", "e", false, false},
    {"er", "R", false, false},  {"ey", "A", false, false},  {"ih", "i", false, false},  {"iy", "E", false, false},
    {"ow", "O", false, false},  {"oy", "Y", false, false},  {"uh", "u", false, false},  {"uw", "U", false, false},
    {"b", "b", false, true},    {"d", "d", false, true},    {"g", "g", false, true},    {"p", "p", true, true},
    {"t", "t", true, true},     {"k", "k", true, true},     {"ch", "C", true, true},    {"jh", "J", false, true},
    {"f", "f", true, false},    {"th", "T", true, false},   {"s", "s", true, false},    {"sh", "S", true, false},
    {"hh", "h", true, false},   {"v", "v", false, false},   {"dh", "D", false, false},  {"z", "z", false, false},
    {"zh", "Z", false, false},  {"m", "m", false, false},   {"n", "n", false, false},   {"ng", "N", false, false},
    {"l", "l", false, false},   {"r", "r", false, false},   {"w", "w", false, false},   {"y", "y", false, false},
    {"pau", "*", true, false},
}};

// The Italian voices' phones; a stressed vowel ("a1") is the plain vowel's
// symbol, stress being a mark of the syllable, and its units serve only
// where the unstressed recording is missing.
constexpr std::array<aVoicePhone, 41> italianPhones = {{
    {"a", "a", false, false},        {"e", "e", false, false},        {"E", "E", false, false},
    {"i", "i", false, false},        {"o", "o", false, false},        {"O", "O", false, false},
    {"u", "u", false, false},        {"a1", "a", false, false, true}, {"e1", "e", false, false, true},
    {"E1", "E", false, false, true}, {"i1", "i", false, false, true}, {"o1", "o", false, false, true},
    {"O1", "O", false, false, true}, {"u1", "u", false, false, true}, {"p", "p", true, true},
    {"b", "b", false, true},         {"t", "t", true, true},          {"d", "d", false, true},
    {"k", "k", true, true},          {"g", "g", false, true},         {"ts", "T", true, true},
    {"dz", "D", false, true},        {"tS", "C", true, true},         {"dZ", "G", false, true},
    {"f", "f", true, false},         {"v", "v", false, false},        {"s", "s", true, false},
    {"z", "z", false, false},        {"S", "S", true, false},         {"Z", "Z", false, false},
    {"m", "m", false, false},        {"n", "n", false, false},        {"J", "J", false, false},
    {"nf", "M", false, false},       {"ng", "N", false, false},       {"l", "l", false, false},
    {"L", "L", false, false},        {"r", "r", false, false},        {"j", "j", false, false},
    {"w", "w", false, false},        {"#", "*", true, false},
}};

const aPhoneSet kalSet{"kal", kalPhones, "o@a^>W&IeRAiEOYuU", '#'};
const aPhoneSet italianSet{"italian", italianPhones, ""};

// Strips one underscore from the front or the back: "_r" gives "r" and "t_" gives "t". An empty
// result means there was no mark, or nothing besides it. The view shares the caller's characters.
std::string_view WithoutUnderscore(std::string_view Name, bool Leading) {
  if (Leading) return Name.size() > 1 && Name.front() == '_' ? Name.substr(1) : std::string_view();
  return Name.size() > 1 && Name.back() == '_' ? Name.substr(0, Name.size() - 1) : std::string_view();
}
}  // namespace

const aPhoneSet& KalPhoneSet() { return kalSet; }
const aPhoneSet& ItalianPhoneSet() { return italianSet; }

const aPhoneSet* FindPhoneSet(std::string_view Name) {
  // A new set must be added to this list too, or it cannot be found by name.
  for (const aPhoneSet* set : {&kalSet, &italianSet})
    if (set->name == Name) return set;
  return nullptr;
}

const aVoicePhone* FindVoicePhone(const aPhoneSet& Set, std::string_view Name) {
  for (const aVoicePhone& phone : Set.phones)
    if (phone.name == Name) return &phone;
  return nullptr;
}

bool SplitDiphoneName(const aPhoneSet& Set, std::string_view Name, const aVoicePhone*& Left, const aVoicePhone*& Right,
                      bool& Cluster) {
  // The name is cut at the first dash. A second dash would stay in the right half, which then
  // matches no phone. Without a dash the outputs are left untouched.
  const size_t dash = Name.find('-');
  if (dash == std::string_view::npos) return false;
  std::string_view left = Name.substr(0, dash), right = Name.substr(dash + 1);
  const std::string_view leftCluster = WithoutUnderscore(left, false), rightCluster = WithoutUnderscore(right, true);
  // A cluster needs the mark on both sides and a set that has cluster vowels: in the kal set
  // "t_-_r" gives t and r with Cluster true. With one mark, as in "t-_r", the underscore stays and
  // the lookup of "_r" fails.
  Cluster = !Set.clusterVowels.empty() && !leftCluster.empty() && !rightCluster.empty();
  if (Cluster) {
    left = leftCluster;
    right = rightCluster;
  }
  Left = FindVoicePhone(Set, left);
  Right = FindVoicePhone(Set, right);
  // After a failed lookup one of the two pointers may still be set, so callers must go by the
  // result.
  return Left != nullptr && Right != nullptr;
}
