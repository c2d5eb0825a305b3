// American pronunciations as Talvobet strings: the fix-up of rule results
// and the phoneme records a string gives a word.

#include <algorithm>
#include <iostream>

#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "engfe/module/english_front_end.h"
#include "engfe/pronounce/engartic.h"
#include "engfe/pronounce/talvobet.h"

namespace {

// Builds linked phoneme records on a word from a pronunciation string and, as a separate step,
// normalizes rule-made strings. The fix-up cleans a scratch copy in one pass, then decides vowel
// by vowel from that copy while writing the result back into the caller's string. The builder
// scans left to right and carries the last phoneme and a pending stress forward, so a duration, a
// boundary or a stress flag lands on a phoneme that is already in the chain. Malformed input is
// reported and skipped, but an unclosed field ends the scan.
constexpr uint32_t fixUpTrace = 0x100;
constexpr uint32_t phonemeTrace = 0x10;
// In milliseconds; a longer duration is reported and stored as this value.
constexpr int32_t maximumDuration = 30000;

// '\0' stands for "no character", as NextPastMark returns it, and so is never a vowel.
bool IsFixUpVowel(char c) {
  return c != '\0' && std::string_view("EIiea@^ouU>O&~RYWA").find(c) != std::string_view::npos;
}
bool IsStressMark(char c) { return TalvobetStress(c) != 0; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What the digits of a duration field gave so far.
struct aDurationField {
  int32_t value = 0;
  bool digits = false;
  bool gap = false;    // a blank after digits
  bool split = false;  // digits after such a blank: ignored from then on
};

// The fix-up's first pass: reduced vowels, underscores. A vowel before "r"
// stays as the kit's dictionaries and letter rules write it ("ir" in "ear",
// "ur" in "tour", "RR" in "laborer", as the dictionary words are said):
// rewriting them to "R", "Ur" and "RrR" made 85 of 10,546 held-out words
// wrong that the letter rules had right, and 16 the pronouncer had right.
void RewritePairs(std::string& text) {
  // Starts at 1 because the first character must survive unchanged: a leading "_" is what
  // MarkedSinceLastVowel looks for later.
  for (std::size_t i = 1; i < text.size(); ++i) {
    char& c = text[i];
    if (c == '~') {
      c = '&';
    } else if (c == '_') {
      c = ' ';
    }
  }
  // Drops the former underscores together with blanks that were there before, so "_k~t_s" ends as
  // "_k&ts". The size test keeps begin() + 1 valid for an empty string.
  if (text.size() > 1) text.erase(std::remove(text.begin() + 1, text.end(), ' '), text.end());
}

// True when a stress mark (or, for the first character, "_") stands between
// position i and the vowel before it.
bool MarkedSinceLastVowel(const std::string& text, std::size_t i, char mark) {
  // The decrement in the condition makes the walk begin at i - 1 and end at 0; the character at i
  // itself is not looked at.
  for (std::size_t k = i; k-- > 0;) {
    if (IsFixUpVowel(text[k])) return false;
    // A mark of '\0' accepts any stress mark. After RewritePairs a "_" can stand only at position
    // 0, so a search for it succeeds only for the first vowel of the text.
    if (mark == '\0' ? IsStressMark(text[k]) : text[k] == mark) return true;
  }
  return false;
}

// The character after position i, or after a stress mark that follows it.
char NextPastMark(const std::string& text, std::size_t i) {
  if (i + 1 >= text.size()) return '\0';
  // Skips a single mark; a second one would be returned as the character itself.
  if (IsStressMark(text[i + 1])) return i + 2 < text.size() ? text[i + 2] : '\0';
  return text[i + 1];
}

// The second pass: whether an unmarked vowel is copied, written "U" or given a
// tertiary mark at the start of its syllable.
void MarkFullVowels(const std::string& text, std::string& out) {
  // The output is emptied before the text is read, so the two arguments must be different strings.
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (!IsFixUpVowel(c)) {
      out += c;
      continue;
    }
    const bool last = i + 1 == text.size();
    const bool stressedNext = IsStressMark(next);
    const char afterMark = stressedNext && i + 2 < text.size() ? text[i + 2] : '\0';
    // These vowels stay as they are: the ones that take no tertiary mark, a vowel whose stress is
    // already given or whose text opens with "_", "E" or "U" before another vowel, "E" or "O" at
    // the end or before "z", and "e" in a final "en". The tests read the input, not the output, so
    // marks inserted below do not affect later vowels.
    if (std::string_view("i&~R^").find(c) != std::string_view::npos || MarkedSinceLastVowel(text, i, '\0') ||
        MarkedSinceLastVowel(text, i, '_') || ((c == 'E' || c == 'U') && IsFixUpVowel(NextPastMark(text, i))) ||
        ((c == 'E' || c == 'O') && (last || next == 'z')) || (c == 'e' && next == 'n' && i + 2 == text.size())) {
      out += c;
    } else if (c == 'u' && (IsFixUpVowel(next) || (stressedNext && afterMark != 'r'))) {
      // Reached only by an unmarked "u" before a vowel, or before a stress mark that "r" does not
      // follow; before "r" the next branch keeps it.
      out += 'U';
    } else if (c == 'u' && (next == 'r' || (stressedNext && afterMark == 'r'))) {
      out += c;
    } else {
      // The syllable start is found in the output, just after its last "-", or at 0 if there is
      // none. For "t-sad" the output is "t-s" when "a" comes up, the mark goes in at 2, and the
      // result is "t-,sad".
      const std::size_t boundary = out.rfind('-');
      out.insert(boundary == std::string::npos ? 0 : boundary + 1, 1, ',');
      out += c;
    }
  }
}

}  // namespace

void engartic::fixUp(std::string& pronunciation) {
  const bool trace = traces(fixUpTrace);
  if (trace) std::cerr << "[engartic.fixUp] On entry, Input is \"" << pronunciation << "\"." << std::endl;
  // The scratch copy is a member, so fixUp calls on the same object must not overlap. It is needed
  // because the second pass writes into the caller's string while it still reads the text.
  std::string& copy = fixUpField;
  copy = pronunciation;
  RewritePairs(copy);
  MarkFullVowels(copy, pronunciation);
  if (trace) std::cerr << "[engartic.fixUp] On exit, Input is \"" << pronunciation << "\"." << std::endl;
}

void engartic::buildPhonemesFromPronunciation(aCDSWord* word, std::string_view Pronunciation, uint32_t StressFlag) {
  const std::string_view text = Pronunciation;
  if (traces(phonemeTrace))
    std::cerr << "[engartic.buildPhonemesFromPronunciation] Entered with\n   orthography = \""
              << (word->orthography != nullptr ? word->orthography : "[NULL]") << "\"\n   Pronunciation = \"" << text
              << "\"\n   StressFlag = " << HexadecimalImage(StressFlag, 8, true) << std::endl;
  // New phonemes are appended to those the word already has. A duration, boundary or stress mark
  // at the start of the text therefore applies to the last existing phoneme.
  aCDSPhoneme* previous = nullptr;
  for (aCDSPhoneme* p = word->first_phon; p != nullptr; p = p->next) previous = p;
  bool produced = false;
  // Waits across consonants for the next vowel. A second mark before that vowel replaces the
  // first, and a mark with no vowel after it is dropped.
  int32_t pendingStress = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (IsBlank(c)) {
      ++i;
    } else if (c == '{') {
      std::size_t start = i + 1;
      while (start < text.size() && IsBlank(text[start])) ++start;
      const std::size_t close = text.find('}', start);
      if (close == std::string::npos) {
        report(aMessage(37102, errorSeverity,
                        "[engartic.buildPhonemesFromPronunciation] The end of the pronunciation \"%(1)\" was reached "
                        "while processing an orthography field.  The orthography field must be closed by a right "
                        "curly brace.",
                        TTS_HERE, std::string(text)));
        // Phonemes appended before the unclosed field stay on the word.
        break;
      }
      // Only the first blank-delimited piece of the field counts: "{ read book}" gives "read".
      std::size_t end = start;
      while (end < close && !IsBlank(text[end])) ++end;
      const std::string orthography(text.substr(start, end - start));
      word->orthography = engctree::newString(frontEndField.stores, orthography.c_str(), 0);
      // Assignment, not a bit set: flags the token had before are lost.
      word->tokflags = COMMON;
      word->type &= ~TRANSCRIPTION;
      i = close + 1;
    } else if (c == '[') {
      // The duration belongs to the phoneme before the bracket; the call returns the position at
      // which the scan goes on.
      i = readDuration(text, i + 1, previous);
    } else if (const int32_t stress = TalvobetStress(c); stress != 0) {
      pendingStress = stress;
      // The flag goes to the phoneme before the mark, while the stress value goes to the vowel
      // after it.
      if (previous != nullptr) previous->type |= StressFlag;
      ++i;
    } else if (c == '-' || c == '#') {
      // IsSyllableStart later reads this flag to force a new syllable at the following phoneme.
      if (previous != nullptr) previous->type |= SYLLEND;
      ++i;
    } else if (const aTalvobetSymbol* symbol = TalvobetSymbol(c); symbol != nullptr) {
      aCDSPhoneme* phoneme = frontEndField.stores.newPhoneme();
      phoneme->name = c;
      phoneme->type = symbol->type;
      phoneme->last = previous;
      if (previous != nullptr)
        previous->next = phoneme;
      else
        word->first_phon = phoneme;
      // Consonants leave the pending stress alone, so a mark written before an onset still reaches
      // the vowel.
      if (symbol->syllableClass == talvobetVowel && pendingStress != 0) {
        phoneme->stress = pendingStress;
        pendingStress = 0;
      }
      previous = phoneme;
      produced = true;
      ++i;
    } else {
      report(aMessage(37101, errorSeverity,
                      "[engartic.buildPhonemesFromPronunciation] The character %(1), which appears in the "
                      "pronunciation \"%(2)\", is not a valid \"chc\" phoneme character; it has been ignored.",
                      TTS_HERE, CharacterImage(c), std::string(text)));
      ++i;
    }
  }
  // Counts only this call: text holding nothing but an orthography field is reported even if the
  // word already had phonemes.
  if (!produced)
    report(aMessage(37109, errorSeverity,
                    "[engartic.buildPhonemesFromPronunciation] No phonemes were emitted for the pronounciation "
                    "string; after possible modification here, it is now \"%(1)\".",
                    TTS_HERE, std::string(text)));
}

// Parses from just after "[" and returns the position after "]", or the text's size when the
// bracket is missing, which ends the caller's loop. The phoneme may be null; its field is still
// parsed, so that the scan resumes behind it.
std::size_t engartic::readDuration(std::string_view text, std::size_t i, aCDSPhoneme* phoneme) {
  const std::string quoted(text);
  const std::string symbol(1, phoneme != nullptr ? phoneme->name : ' ');
  while (i < text.size() && IsBlank(text[i])) ++i;
  aDurationField field;
  for (; i < text.size() && text[i] != ']'; ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      // Reported once per field. "[12 5]" keeps 12: the blank sets gap, the 5 sets split, and
      // further digits are skipped.
      if (field.gap && !field.split) {
        field.split = true;
        report(aMessage(37107, errorSeverity,
                        "[engartic.buildPhonemesFromPronunciation] The duration field specified for phoneme "
                        "\"%(1)\" in the pronunciation string \"%(2)\" is malformed:  its digits are separated by "
                        "one or more spaces or tabs.  Any digit following the first space or tab has been ignored.",
                        TTS_HERE, symbol, quoted));
      }
      if (field.split) continue;
      field.digits = true;
      // Growth stops once the limit is passed, so long digit strings cannot overflow: the largest
      // possible result is 300009. "[99999999]" stays at 99999, which is enough to be recognized
      // as too long.
      if (field.value <= maximumDuration) field.value = field.value * 10 + (c - '0');
    } else if (IsBlank(c)) {
      // Blanks before the first digit are no gap. An invalid character is none either, so "[1x2]"
      // is reported but gives 12.
      if (field.digits) field.gap = true;
    } else {
      report(aMessage(37108, errorSeverity,
                      "[engartic.buildPhonemesFromPronunciation] The character \"%(1)\" in the duration field "
                      "following the phoneme \"%(2)\" in the pronunciation \"%(3)\" is not valid.  A duration field "
                      "consists only of decimal digits specifying a number of milliseconds.  The invalid character "
                      "has been ignored.",
                      TTS_HERE, std::string(1, c), symbol, quoted));
    }
  }
  // Without the closing bracket no duration is stored, even if digits were read.
  if (i >= text.size()) {
    report(aMessage(37103, errorSeverity,
                    "[engartic.buildPhonemesFromPronunciation] The end of the pronunciation \"%(1)\" was reached "
                    "while processing a duration field.  The duration field must be closed by a right square "
                    "bracket.",
                    TTS_HERE, quoted));
    return i;
  }
  // The missing phoneme is tested first because the branches that store a value dereference it.
  // "[]" leaves the old duration in place, whereas "[0]" has a digit and stores 0.
  if (phoneme == nullptr) {
    report(aMessage(37104, errorSeverity,
                    "[engartic.buildPhonemesFromPronunciation] The duration field is misplaced in the pronunciation "
                    "string \"%(1)\"--it must follow the phoneme for which the duration is being specified.  The "
                    "duration field has been ignored.",
                    TTS_HERE, quoted));
  } else if (!field.digits) {
    report(aMessage(37105, errorSeverity,
                    "[engartic.buildPhonemesFromPronunciation] The duration field following the phoneme \"%(1)\" in "
                    "the pronunciation string \"%(2)\" has no digits.  The duration field has been ignored.",
                    TTS_HERE, symbol, quoted));
  } else if (field.value > maximumDuration) {
    report(aMessage(37106, errorSeverity,
                    "[engartic.buildPhonemesFromPronunciation] The duration specified for the phoneme \"%(1)\" in the "
                    "pronunciation string \"%(2)\" exceeds %(3), the maximum valid duration.  The maximum value has "
                    "been used instead of the specified value.",
                    TTS_HERE, symbol, quoted, UnsignedImage(maximumDuration)));
    phoneme->dur = maximumDuration;
  } else {
    phoneme->dur = field.value;
  }
  return i + 1;
}
