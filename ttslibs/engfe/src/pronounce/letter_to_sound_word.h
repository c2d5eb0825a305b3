#pragma once
// The working word of the letter-to-sound rules: the word's letters from
// index 20 of a 512-byte buffer, room in front for the rule sentinel and
// pushed-back letters, and a stress mark per position (0 nothing, 1 a
// vowel nucleus, 2 secondary, 3 primary stress). The letter passes leave
// their marks in the letters: upper-case vowels marked long, "S" a voiced
// s, "TH" a th before a final e, "|" a morpheme boundary.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/frontend/latin1_character_classes.h"

class aLetterToSoundWord {
 public:
  static constexpr int bufferSize = 512;
  static constexpr int wordStart = 20;
  // The word, what the passes insert, the closing "#" and the NUL.
  static constexpr int wordRoom = bufferSize - wordStart;

  // Copies the word in; false when it does not fit with its closing "#".
  bool load(std::string_view word) {
    std::memset(t, 0, sizeof t);
    std::memset(stress, 0, sizeof stress);
    overflow = false;
    if (word.size() + 2 > static_cast<std::size_t>(wordRoom)) return false;
    std::memcpy(t + wordStart, word.data(), word.size());
    length = static_cast<int>(word.size());
    return true;
  }

  // The letter at a position counted from the first letter; outside the
  // buffer a NUL, which no test accepts.
  char at(int k) const {
    const int i = wordStart + k;
    return i >= 0 && i < bufferSize ? t[i] : '\0';
  }
  void set(int k, char c) { t[wordStart + k] = c; }
  uint8_t mark(int k) const {
    const int i = wordStart + k;
    return i >= 0 && i < bufferSize ? stress[i] : 0;
  }
  void setMark(int k, uint8_t value) { stress[wordStart + k] = value; }
  int last() const { return length - 1; }
  std::string_view text() const { return std::string_view(t + wordStart, static_cast<std::size_t>(length)); }

  // Inserts c at k, moving the rest and its marks right; a word that would
  // no longer fit is marked overflowing and left as it is.
  void insert(int k, char c) {
    if (length + 3 > wordRoom) {
      overflow = true;
      return;
    }
    const int i = wordStart + k;
    const int end = wordStart + length + 1;  // the NUL moves too
    std::memmove(t + i + 1, t + i, static_cast<std::size_t>(end - i));
    std::memmove(stress + i + 1, stress + i, static_cast<std::size_t>(end - i));
    t[i] = c;
    stress[i] = 0;
    ++length;
  }
  void append(char c) { insert(length, c); }
  // Removes the letter at k and its mark, moving the rest left.
  void erase(int k) {
    const int i = wordStart + k;
    const int end = wordStart + length + 1;  // the NUL moves too
    std::memmove(t + i, t + i + 1, static_cast<std::size_t>(end - i - 1));
    std::memmove(stress + i, stress + i + 1, static_cast<std::size_t>(end - i - 1));
    --length;
  }
  void truncate(int newLength) {
    std::memset(t + wordStart + newLength, 0, static_cast<std::size_t>(length - newLength));
    length = newLength;
  }

  char t[bufferSize];
  uint8_t stress[bufferSize];
  int length = 0;
  bool overflow = false;
};

// The character tests of the passes.
inline bool IsOneOf(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }
inline char LowerLetter(char c) { return Latin1LowerCase(c); }
inline bool IsVowelLetter(char c) { return IsOneOf(LowerLetter(c), "aeiouy"); }
// In the rules' answer, stress marks and placeholders stand between sounds.
inline bool IsSoundMark(char c) { return IsOneOf(c, "\"' "); }
// Whether the letters end in ending (lower case), case aside.
inline bool EndsWithLetters(std::string_view letters, std::string_view ending) {
  if (letters.size() < ending.size()) return false;
  for (std::size_t i = 0; i < ending.size(); ++i)
    if (LowerLetter(letters[letters.size() - ending.size() + i]) != ending[i]) return false;
  return true;
}
// The last sound of said at or before end, over marks; said.size() for none.
std::size_t SoundBefore(const std::string& said, std::size_t end);
// Whether said's last sounds, marks aside, are each one of its set in sets
// ("V" any vowel), first to last; at gets their positions.
bool EndsInSounds(const std::string& said, std::initializer_list<const char*> sets, std::size_t* at);

// The spelling without a name's "$C".
inline std::string_view WithoutNameMark(std::string_view spelling) {
  return spelling.substr(0, spelling.size() >= 2 && spelling[spelling.size() - 2] == '$' ? spelling.size() - 2 : spelling.size());
}

// Drops a plural "s" (and an apostrophe before it) and turns a final "ie"
// into "y"; answers 0 when no s was dropped, 2 when the stem ends in a
// voiceless consonant, 1 otherwise.
int StripPluralSuffix(aLetterToSoundWord& w);
// The letter passes in their order, the plural s put back when
// pluralSuffix (StripPluralSuffix's answer) is not 0, then the stress.
void MarkLetters(aLetterToSoundWord& w, int pluralSuffix);
// Spellings the learnt rules misread in new words, rewritten as the
// lexicon reads them: before the letter passes, in the engine only (the
// learner's table stays as learnt).
void RewritePlainSpellings(aLetterToSoundWord& w);
// The rules' American phonemes (stress marks in place) for the word
// spelling with sound sequences no lexicon word has made plain.
void RepairRuleSounds(std::string& said, std::string_view spelling);
// The same for a name that looks Italian, Spanish, Portuguese or Japanese:
// its vowels and stress as the lexicon reads such names.
void ReadByOrigin(std::string& said, std::string_view spelling);
// An "ae" one consonant before a stress the repairs above moved is a schwa,
// as before the rules' own stress (pathetic, capelli, abuja).
void ReduceBeforeAMovedStress(std::string& said);
// The same for a name that looks Polish (-ski, -cki, -wicz...): the vowels
// before its stress reduced, its dz and j as that spelling says them.
void ReadSlavicVowels(std::string& said, std::string_view spelling);
// An i or u before a final vowel said as the glide the lexicon joins to the
// consonant before it (noxious, sumptuous, junior), read against the letters.
void SayGlideEndings(std::string& said, std::string_view letters);
// Vowels of the rules' answer the stress makes wrong, read against the
// word's vowel letters (letters without a name's "$C").
void RepairStressedVowels(std::string& said, std::string_view letters);
// Consonants the rules say otherwise than the lexicon would, mended likewise.
void RepairRuleConsonants(std::string& said, std::string_view spelling);
// A primary stress on the first vowel of an answer the rules left without one.
void StressAWordLeftUnstressed(std::string& said);
// For each y of the marked word whose learnt rule gives "iy" where the
// lexicon never has it, the sound code said instead; 0 elsewhere (sounds
// is indexed like the word's buffer). For each u whose "uw" the lexicon
// says "y uw", the y's code.
void MarkYSounds(const aLetterToSoundWord& w, char* sounds);
// The letter passes one by one.
void MarkIonEndings(aLetterToSoundWord& w);
void MarkIcStress(aLetterToSoundWord& w);
void MarkSuffixesAndFinalE(aLetterToSoundWord& w);
void MarkInternalE(aLetterToSoundWord& w);
void MarkVoicedS(aLetterToSoundWord& w);
// Nuclei, secondary and primary stress over the marked word.
void AssignLetterStress(aLetterToSoundWord& w);

// Whether the two letters, case folded, belong to different syllables.
bool IsSplitPair(char first, char second);
bool IsVowelDigraph(const aLetterToSoundWord& w, int k);
// Where a rule puts the stress placeholder: after the value byte (value in
// codes, NUL-ended) it answers, or nowhere (-1) with the mark of a stressed
// letter the rule pushes back in pushedMarks (32 entries); key with its
// "%", marks those of the text the key matched.
int FindStressInsertionPoint(std::string_view key, const char* value, const uint8_t* marks, uint8_t* pushedMarks);
bool IsHeavyNucleus(const aLetterToSoundWord& w, int k);
