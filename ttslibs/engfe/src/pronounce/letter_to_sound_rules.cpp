// The letter-to-sound rules: the word is marked by the letter passes, then
// the speak.m rules consume it from left to right, each writing its sounds
// and perhaps pushing letters back to be matched again.

#include <algorithm>
#include <cstring>
#include <iostream>

#include "engfe/module/english_front_end.h"
#include "engfe/pronounce/engartic.h"
#include "pronounce/letter_to_sound_word.h"

namespace {

constexpr uint32_t rulesTrace = 0x40;
constexpr char stressPlaceholder = 'V';
constexpr char primaryStressCode = 0x22;
constexpr char iyCode = 0x02;
constexpr char uwCode = 0x08;
constexpr char yCode = 0x15;
// A rule set that stops advancing ends the word after this many rules.
constexpr int maximumRuleSteps = 4 * aLetterToSoundWord::bufferSize;
constexpr std::size_t maximumRuleKey = 32;

bool IsVowelCode(unsigned char c) { return (c >= 0x02 && c <= 0x0C) || (c >= 0x0E && c <= 0x11); }
bool IsTopBitByte(char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; }

// How the text to match compares with a rule key: j is where they first
// differ, or the index of the key's last character when it is a prefix.
enum aKeyOrder { textBelowKey, textEqualsKey, keyIsPrefix, textAboveKey };

aKeyOrder CompareWithKey(const char* s, const char* key, uint32_t& j, bool trace) {
  for (j = 0;; ++j) {
    const auto sc = static_cast<unsigned char>(s[j]);
    const auto kc = static_cast<unsigned char>(key[j]);
    if (trace && sc >= kc)
      std::cerr << "[engartic.applyLettertoSoundRules] In loop 3, tsc = " << key[j] << "; usc = " << s[j] << "."
                << std::endl;
    if (sc < kc) return textBelowKey;
    if (sc > kc) return textAboveKey;
    if (sc == 0) return textEqualsKey;
    if (key[j + 1] == '\0') return keyIsPrefix;
  }
}

// The entry of the longest rule key the bisection reaches that is a prefix
// of s; 0 when none applies (entry 0 is never a rule).
uint32_t SearchRule(const aSpeakMFileInformation& table, const char* s, bool trace) {
  uint32_t bot = 0;
  uint32_t top = table.dgTableEntryCount;
  uint32_t best = 0;
  uint32_t matched = 1;  // the length best matched; the sentinel counts
  uint32_t sum = top + bot;
  for (;;) {
    uint32_t i = sum / 2;
    if (i <= bot) return best;
    bool narrowed = true;
    for (;;) {
      if (trace)
        std::cerr << "[engartic.applyLetterToSoundRules] At loop 2, ts = \"" << table.key(i) << "\"; u = \"" << s
                  << "\"; i = " << i << "; bot = " << bot << "; top = " << top << "." << std::endl;
      uint32_t j = 0;
      const aKeyOrder order = CompareWithKey(s, table.key(i), j, trace);
      if (order == textEqualsKey) return i;
      if (order == textBelowKey) {
        top = i;
      } else if (order == keyIsPrefix) {
        best = bot = i;
        matched = j + 1;
      } else if (j <= matched) {
        bot = i;
      } else {
        // Differs beyond what is matched: try nearer the bottom first.
        i = (i + bot) / 2;
        if (i > bot) continue;
        ++bot;
        ++sum;
        ++matched;
        narrowed = false;
      }
      break;
    }
    if (narrowed) sum = top + bot;
  }
}

}  // namespace

// Where in the value the stress placeholder goes: after the value byte of
// the rule's vowel group that holds the primary stress, or (for a rule
// that pushes letters back) a stress mark on the pushed-back vowel instead.
int FindStressInsertionPoint(std::string_view key, const char* value, const uint8_t* marks, uint8_t* pushedMarks) {
  // The key's vowel group holding the primary stress: its number, the
  // stressed letter and the index after the group.
  int group = -1;
  int v = -1;
  int e = -1;
  const int keyLength = static_cast<int>(key.size());
  for (int j = 0, number = 0; j < keyLength && group < 0; ++number) {
    while (j < keyLength && !IsVowelLetter(key[static_cast<std::size_t>(j)])) ++j;
    if (j == keyLength) break;
    for (; j < keyLength && IsVowelLetter(key[static_cast<std::size_t>(j)]); ++j)
      if (v < 0 && marks[j] == 3) v = j;
    if (v >= 0) {
      group = number;
      e = j;
    }
  }
  std::memset(pushedMarks, 0, maximumRuleKey);
  if (group < 0) return -1;

  const int limit = std::min(static_cast<int>(key.size()), static_cast<int>(std::strlen(value)));
  int pushedAt = -1;  // M, the index of the top-bit byte once passed
  int number = 0;
  int j = 0;
  while (j < limit) {
    const char c = value[j];
    const bool starts = pushedAt < 0 ? IsVowelCode(static_cast<unsigned char>(c)) : IsVowelLetter(c);
    if (!starts) {
      if (IsTopBitByte(c) && pushedAt < 0) pushedAt = j;
      ++j;
      continue;
    }
    const int a = j;
    while (j < limit) {
      const char d = value[j];
      if (pushedAt < 0 && IsVowelCode(static_cast<unsigned char>(d))) {
        ++j;
      } else if (pushedAt < 0 && IsTopBitByte(d) && IsOneOf(value[j + 1], "aeiouy")) {
        pushedAt = j;
        ++j;
      } else if (pushedAt >= 0 && IsVowelLetter(d)) {
        ++j;
      } else {
        break;
      }
    }
    if (number++ != group) continue;
    const int b = j;
    const int pushed = v == e - 1 ? b - pushedAt - 2 : a - pushedAt - 1;
    if (pushedAt < 0) return v == e - 1 ? b - 1 : a;
    if (pushed >= 0 && pushed < static_cast<int>(maximumRuleKey)) pushedMarks[pushed] = 3;
    return -1;
  }
  return -1;
}


bool engartic::applyLetterToSoundRules(std::string_view word, std::string& out, bool RemoveDollarSuffix) {
  const bool trace = traces(rulesTrace);
  if (trace)
    std::cerr << "[engartic.applyLetterToSoundRules] Entered; In = \"" << word
              << "\"; RemoveDollarSuffix = " << (RemoveDollarSuffix ? "true" : "false") << "." << std::endl;
  out.clear();
  aLetterToSoundWord w;
  // A word that does not fit the working buffer gets nothing: it is spelled.
  if (!w.load(word)) return false;
  // The proper-noun marker, also as lower-casing leaves it.
  if (RemoveDollarSuffix && w.length >= 2 && w.at(w.last() - 1) == '$' && LowerLetter(w.at(w.last())) == 'c')
    w.truncate(w.length - 2);

  bool spell = false;
  bool found = false;
  if (w.length > 0 && IsLatin1UpperCase(w.at(0))) {
    w.set(0, Latin1LowerCase(w.at(0)));
    found = searchSpeakMFile(w.text(), out);
    if (!found && w.length > 1) {
      bool allUpper = true;
      for (int k = 1; k < w.length; ++k) {
        if (!IsLatin1UpperCase(w.at(k))) allUpper = false;
        w.set(k, Latin1LowerCase(w.at(k)));
      }
      spell = allUpper;
    }
  }
  if (!found && !spell) {
    bool vowel = false;
    for (int k = 0; k < w.length && !vowel; ++k) vowel = IsVowelLetter(w.at(k));
    spell = w.length == 1 || !vowel;
  }
  if (spell) {
    for (int k = 0; k < w.length; ++k)
      if (!IsLatin1LetterOrDigit(w.at(k))) return false;
    spelling(w.text(), out);
    return !out.empty();
  }

  if (!found) {
    const int g = StripPluralSuffix(w);
    if (g != 0 && searchSpeakMFile(w.text(), out)) {
      out += static_cast<char>(g == 1 ? 0x25 : 0x29);
      found = true;
    } else {
      RewritePlainSpellings(w);
      MarkLetters(w, g);
      if (w.overflow) return false;
      if (trace) {
        std::cerr << "[engartic.applyLetterToSoundRules] ";
        for (int k = 0; k < w.length; ++k) std::cerr << static_cast<char>('0' + w.mark(k));
        std::cerr << std::endl;
      }
      if (!runRules(w, out)) {
        out.clear();
        return false;
      }
    }
  }

  const bool primary = out.find(primaryStressCode) != std::string::npos;
  for (char& c : out)
    if (c == stressPlaceholder) c = primary ? ' ' : primaryStressCode;
  const bool produced = !out.empty();
  if (trace)
    std::cerr << "[engartic.applyLetterToSoundRules] At label done, Out = \"\"; sout = \"" << out << "\"." << std::endl;
  if (frontEndField.EnglishVariant == AmericanEnglish) {
    for (std::size_t i = 0; i + 2 < out.size(); ++i)
      if (out[i] == 0x02 && out[i + 1] == primaryStressCode && out[i + 2] == 0x08) {
        out[i + 1] = 0x08;
        out[i + 2] = primaryStressCode;
      }
    ConvertToAmericanAlphabet(out);
    if (!spell) {
      RepairRuleSounds(out, word);
      ReadByOrigin(out, word);
      ReduceBeforeAMovedStress(out);
      RepairRuleConsonants(out, word);
      ReadSlavicVowels(out, word);
      if (!found) StressAWordLeftUnstressed(out);
    }
  }
  return produced;
}

bool engartic::runRules(aLetterToSoundWord& w, std::string& out) const {
  const bool trace = traces(rulesTrace);
  char* t = w.t;
  uint8_t* stress = w.stress;
  int u = aLetterToSoundWord::wordStart - 1;
  t[u] = '#';
  w.set(w.length, '#');
  w.set(w.length + 1, '\0');
  uint8_t pushedMarks[maximumRuleKey];
  char ySounds[aLetterToSoundWord::bufferSize];
  MarkYSounds(w, ySounds);
  for (int steps = 0; t[u] != '\0'; ++steps) {
    if (u < 1 || steps == maximumRuleSteps || speakMField == nullptr) return false;
    t[u - 1] = '%';
    stress[u - 1] = 0;
    if (trace)
      std::cerr << "[engartic.applyLetterToSoundRules] At outer loop, t = \"" << (t + u) << "\"; sout = \"" << out
                << "\"." << std::endl;
    const uint32_t rule = SearchRule(*speakMField, t + u - 1, trace);
    if (rule == 0) return false;
    const std::string_view key = speakMField->key(rule);
    const char* value = speakMField->value(rule);
    const int n = FindStressInsertionPoint(key, value, stress + u - 1, pushedMarks);
    const char ySound = LowerLetter(t[u]) == 'y' && value[0] == iyCode ? ySounds[u] : '\0';
    // The rule may read the u with the consonant before it (cu, ku).
    bool yBeforeU = false;
    for (int d = 0; d + 1 < static_cast<int>(key.size()); ++d)
      if (LowerLetter(t[u + d]) == 'u' && ySounds[u + d] == yCode) yBeforeU = true;
    u += static_cast<int>(key.size()) - 1;
    int j = 0;
    for (; value[j] != '\0' && !IsTopBitByte(value[j]); ++j) {
      if (yBeforeU && value[j] == uwCode) out += yCode;
      out += j == 0 && ySound != '\0' ? ySound : value[j];
      if (j == n) out += stressPlaceholder;
    }
    if (value[j] == '\0') continue;
    const int count = static_cast<int>(std::strlen(value + j + 1));
    if (u - count < 1) return false;  // no room in front for them and the sentinel
    for (int k = count - 1; k >= 0; --k) {
      --u;
      t[u] = value[j + 1 + k];
      stress[u] = pushedMarks[k];
    }
  }
  return true;
}
