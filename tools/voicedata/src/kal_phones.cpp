/*
 * Looks up phones in a fixed table and splits diphone names such as "k-r" into two table entries,
 * telling the cluster form "k_-_r" from the plain one.
 */
#include "voicedata/kal_phones.h"

#include <array>

namespace {
// The first flag is set for the voiceless consonants and pau, the second for stops and affricates.
// The size must match the rows: too few would leave blank entries at the end.
constexpr std::array<aKalPhone, 41> phones = {{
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

// An empty result means there was no underscore on that side, or nothing besides it.
std::string_view WithoutUnderscore(std::string_view Name, bool Leading) {
  if (Leading) return Name.size() > 1 && Name.front() == '_' ? Name.substr(1) : std::string_view();
  return Name.size() > 1 && Name.back() == '_' ? Name.substr(0, Name.size() - 1) : std::string_view();
}
}  // namespace

// The match is exact. The pointer leads into the static table, so it stays valid and must not be
// freed.
const aKalPhone* FindKalPhone(std::string_view Name) {
  for (const aKalPhone& phone : phones)
    if (phone.name == Name) return &phone;
  return nullptr;
}

bool SplitDiphoneName(std::string_view Name, const aKalPhone*& Left, const aKalPhone*& Right, bool& Cluster) {
  const size_t dash = Name.find('-');
  if (dash == std::string_view::npos) return false;
  std::string_view left = Name.substr(0, dash), right = Name.substr(dash + 1);
  const std::string_view leftCluster = WithoutUnderscore(left, false), rightCluster = WithoutUnderscore(right, true);
  // Both underscores are needed. In "k_-r" the left name stays "k_", which is not in the table, so
  // the split fails.
  Cluster = !leftCluster.empty() && !rightCluster.empty();
  if (Cluster) {
    left = leftCluster;
    right = rightCluster;
  }
  Left = FindKalPhone(left);
  Right = FindKalPhone(right);
  return Left != nullptr && Right != nullptr;
}
