// British pronunciations: the fix-up of letter-to-sound results and the
// phoneme records a pronunciation gives a word. The notation has no table
// of its own: every symbol is what the tree's phoneme inventory defines.

#include <iostream>

#include "common/phonemes/phoneme_inventory.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "engfe/module/english_front_end.h"
#include "engfe/pronounce/engartic.h"

namespace {

constexpr uint32_t pronunciationTrace = 0x800000;
constexpr uint32_t phonemeTrace = 0x10;
constexpr int32_t maximumDuration = 30000;
// A stop's duration holds burst × 1000 + closure: the closure must stay
// below 1000 to be read back.
constexpr int32_t maximumClosure = 999;
// The largest packed value is 30000 × 1000 + 999 = 30000999, which fits in 32 bits.
constexpr int32_t maximumBurst = 30000;
constexpr uint32_t closureAndBurst = VSTOP | UVSTOP | AFF;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The end of a string is never a member of a set.
bool OneOf(char c, std::string_view set) { return c != '\0' && set.find(c) != std::string_view::npos; }

// The vowels after which an "r" before a consonant is dropped.
constexpr std::string_view rDroppingVowels = "aouNR^U123456B";

const char* const buildPrefix = "[engartic.buildPhonemesFromPronunciationUK] ";

}  // namespace

// Without an inventory, or for a symbol it does not define, the answer is false for every feature.
bool engartic::hasUKFeature(char symbol, aPhonemeFeature feature) const {
  const aPhonemeDefinition* definition = inventoryField != nullptr ? inventoryField->findDefinition(symbol) : nullptr;
  return definition != nullptr && definition->hasFeature(feature);
}

// Works in place in three steps: it removes what is not a phoneme, adjusts symbols by what follows
// them, and last treats the final symbol, which nothing follows. The order matters, because the
// pair rules expect neighbours to be real phonemes with no spaces between.
void engartic::UKFixUP(std::string& pronunciation) {
  const bool trace = traces(pronunciationTrace);
  if (trace) std::cerr << "[engartic.UKFixUP] Entered; Pronunciation = /" << pronunciation << "/." << std::endl;
  std::string& s = pronunciation;
  const auto defined = [this](char c) { return inventoryField != nullptr && inventoryField->findDefinition(c) != nullptr; };
  const auto vowel = [this](char c) { return hasUKFeature(c, isVowel); };
  const auto consonant = [this](char c) { return hasUKFeature(c, isConsonant); };

  // The index advances only past a character that stays; after an erase the next character has
  // moved to the same place.
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == ' ') {
      s.erase(i, 1);
    } else if (defined(c)) {
      ++i;
    } else if (s.size() > 1) {
      // Reported before the erase so that the message shows the pronunciation with the character
      // still in it.
      report(aMessage(37153, errorSeverity,
                      "[engartic.UKFixUp] The character %(1), which appears in the pronunciation \"%(2)\", is not "
                      "defined as a phoneme character in the phoneme inventory; it has therefore been deleted.",
                      TTS_HERE, CharacterImage(c), StringImage(s)));
      s.erase(i, 1);
    } else {
      report(aMessage(37154, errorSeverity,
                      "[engartic.UKFixUp] The character %(1), which appears in the pronunciation \"%(2)\", is not "
                      "defined as a phoneme character in the phoneme inventory; it has therefore been replaced by a "
                      "silence phoneme.",
                      TTS_HERE, CharacterImage(c), StringImage(s)));
      // An undefined character that is the only one left is replaced and not deleted.
      s[i++] = '*';
    }
  }
  // The pair rules below handle an "r" only from the third position on, so a leading one is dealt
  // with here.
  if (s.size() >= 2 && s[0] == 'r' && consonant(s[1])) s.erase(0, 1);

  // Each round looks at a symbol and its successor. Changes are made at once, so later pairs see
  // them, but earlier pairs are not looked at again.
  for (std::size_t i = 0; i + 1 < s.size();) {
    const char x = s[i];
    const char y = s[i + 1];
    if (vowel(y)) {
      if (x == 'X') {
        // An "X" before a vowel becomes "-r": "aXi" turns into "a-ri". The index then stands on
        // the vowel, past both new symbols.
        s[i] = 'r';
        s.insert(i, 1, '-');
        i += 2;
      } else if (OneOf(x, "123456B")) {
        // These vowels stay and gain a linking "-r" before the next vowel, so "4i" becomes "4-ri".
        s.insert(i + 1, "-r");
        i += 3;
      } else {
        ++i;
      }
    } else if (consonant(y)) {
      if (x == 'X' || x == 'h') {
        // The index stays put, so the consonant that moved up is examined next as the first of a
        // pair.
        s.erase(i, 1);
      } else if (OneOf(x, "ptk")) {
        // The same replacements are made at the end of the string, where no pair exists.
        s[i] = x == 'p' ? 'P' : x == 't' ? '+' : 'K';
        ++i;
      } else if (OneOf(x, "mnbdg") && y == 'L') {
        // Steps over both symbols, so the new "R" is not examined as the first of a pair.
        s[i + 1] = 'R';
        i += 2;
      } else if (x == 'r' && i >= 2) {
        // The symbol before the "r" decides: after a consonant or a listed vowel the "r" goes, and
        // after "@", "&" or ">" it merges into that vowel. With "d" a consonant, "@rd" after
        // another symbol becomes "5d".
        char& z = s[i - 1];
        if (consonant(z) || OneOf(z, rDroppingVowels)) {
          s.erase(i, 1);
        } else if (OneOf(z, "@&>")) {
          z = z == '@' ? '5' : z == '&' ? '6' : '3';
          s.erase(i, 1);
        } else {
          // After one of these vowels the "r" is replaced by "6" instead of dropped, so the string
          // keeps its length; after any other symbol it stays.
          if (OneOf(z, "OYWeiEAI")) s[i] = '6';
          ++i;
        }
      } else {
        ++i;
      }
    } else {
      ++i;
    }
  }
  if (!s.empty()) {
    // Only the symbol that was last on entry is treated; when an "h" is removed, the one before it
    // is left as it is.
    switch (s.back()) {
      case 'p': s.back() = 'P'; break;
      case 't': s.back() = '+'; break;
      case 'k': s.back() = 'K'; break;
      case 'h': s.pop_back(); break;
      case 'r': s.back() = 'X'; break;
      default: break;
    }
  }
  if (trace) std::cerr << "[engartic.UKFixUP] Ended; Pronunciation = /" << pronunciation << "/." << std::endl;
}

// Reads the string from left to right and links a new phoneme to the word for each defined symbol.
// Marks, duration fields in square brackets and orthography in curly braces act on the word or on
// neighbouring phonemes. The inventory must be present, and the string itself is changed when it
// holds an orthography field.
void engartic::buildPhonemesFromPronunciationUK(aCDSWord* word, std::string& Pronunciation) {
  if (traces(phonemeTrace))
    std::cerr << buildPrefix << "Entered with\n   orthography = \""
              << (word->orthography != nullptr ? word->orthography : "[NULL]") << "\";\n   Pronunciation = \""
              << Pronunciation.c_str() << "\"." << std::endl;
  // The marks come first, asked for in this order: a mark is never a
  // phoneme, even when defined. 1 to 3 stress, 4 syllable end, 0 none.
  const auto mark = [this](char c) {
    if (c == inventoryField->primaryStressSymbol()) return 1;
    if (c == inventoryField->secondaryStressSymbol()) return 2;
    if (c == inventoryField->tertiaryStressSymbol()) return 3;
    return c == inventoryField->syllabificationSymbol() || c == '#' ? 4 : 0;
  };
  // Characters are only overwritten and the length never changes, so this pointer and the index
  // stay valid throughout.
  char* text = Pronunciation.data();
  aCDSPhoneme* previous = nullptr;
  // A stress mark waits here across consonants until a vowel takes it. If several marks come
  // before the vowel, the last one counts.
  int32_t pendingStress = 0;
  bool produced = false;
  for (std::size_t i = 0; text[i] != '\0';) {
    const char c = text[i];
    if (IsBlank(c)) {
      ++i;
    } else if (c == '{') {
      ++i;
      while (IsBlank(text[i])) ++i;
      const std::size_t start = i;
      // Blanks become NULs, so the string beginning at start ends at its first blank: "{new york}"
      // leaves "new".
      for (; text[i] != '\0' && text[i] != '}'; ++i)
        if (IsBlank(text[i])) text[i] = '\0';
      if (text[i] == '\0') {
        report(aMessage(37111, errorSeverity,
                        std::string(buildPrefix) +
                            "The end of the pronunciation \"%(1)\" was reached while processing an orthography "
                            "field.  The orthography field must be closed by a right curly brace.",
                        TTS_HERE, std::string(text)));
        // Phonemes built before the open brace stay, and the word's orthography is not touched.
        break;
      }
      // The NUL replaces the closing brace and ends the orthography. Stepping past it is
      // essential, as the outer loop would otherwise take it for the end of the pronunciation.
      text[i++] = '\0';
      word->orthography = engctree::newString(frontEndField.stores, text + start, 0);
      // Replaces all earlier token flags, whereas the next line clears a single bit of the type.
      word->tokflags = COMMON;
      word->type &= ~TRANSCRIPTION;
    } else if (c == '[') {
      // The increment steps over the bracket. The duration goes to the latest phoneme, which is
      // null if none has been made yet. A false return means that the text has run out.
      if (!readDurationUK(Pronunciation, ++i, previous)) break;
    } else if (const int kind = mark(c); kind != 0) {
      // Stress applies to a vowel still to come, a syllable end to the phoneme already made. A
      // syllable mark before the first phoneme has no effect.
      if (kind < 4)
        pendingStress = kind;
      else if (previous != nullptr)
        previous->type |= SYLLEND;
      ++i;
    } else if (const aPhonemeDefinition* definition = inventoryField->findDefinition(c); definition != nullptr) {
      aCDSPhoneme* phoneme = frontEndField.stores.newPhoneme();
      phoneme->name = c;
      // Links both ways; the word's first phoneme is set only when there is no previous one.
      phoneme->last = previous;
      if (previous != nullptr)
        previous->next = phoneme;
      else
        word->first_phon = phoneme;
      // Consonants pass the pending stress on, so a mark at the start of a syllable reaches its
      // vowel.
      if (pendingStress != 0 && definition->hasFeature(isVowel)) {
        phoneme->stress = pendingStress;
        pendingStress = 0;
      }
      if (definition->hasFeature(isPseudo)) frontEndField.rewriteRules.runFlag = 1;
      previous = phoneme;
      produced = true;
      ++i;
    } else {
      report(aMessage(37110, errorSeverity,
                      std::string(buildPrefix) +
                          "The character %(1), which appears in the pronunciation \"%(2)\", is not defined as a "
                          "phoneme in the phoneme the phoneme definition file \"%(3)\"; the character has therefore "
                          "been ignored.",
                      TTS_HERE, CharacterImage(c), StringImage(text), frontEndField.phonemeDefinitionFile.text()));
      ++i;
    }
  }
  // The text is shown only up to its first NUL, so after an orthography field the message gives a
  // shortened string.
  if (!produced)
    report(aMessage(37122, errorSeverity,
                    std::string(buildPrefix) +
                        "No phonemes were emitted for the pronounciation string; after possible modification here, "
                        "it is now \"%(1)\".",
                    TTS_HERE, std::string(text)));
}

// Starts just after the opening bracket and leaves the index just after the closing one. It
// returns false only when the closing bracket is missing; a field that is rejected is reported and
// still returns true, so the caller goes on with the next symbol.
bool engartic::readDurationUK(const std::string& Pronunciation, std::size_t& i, aCDSPhoneme* phoneme) {
  const char* text = Pronunciation.c_str();
  const std::string symbol(1, phoneme != nullptr ? phoneme->name : ' ');
  while (IsBlank(text[i])) ++i;
  // Holds the number being read, while first holds the one before the latest comma.
  int32_t value = 0;
  int32_t first = 0;
  bool comma = false, digit = false, blank = false, ignored = false;
  for (;; ++i) {
    const char c = text[i];
    if (c == '\0') {
      report(aMessage(37112, errorSeverity,
                      std::string(buildPrefix) +
                          "The end of the pronunciation \"%(1)\" was reached while processing a duration field.  The "
                          "duration field must be closed by a right square bracket.",
                      TTS_HERE, std::string(text)));
      return false;
    }
    if (c == ']') break;
    if (IsDigit(c)) {
      // Once the value exceeds 30000, further digits are dropped. It can reach 300009 at most, so
      // it does not overflow, and it is still large enough for the limit below to report it.
      if (ignored || value > maximumDuration) continue;
      if (blank) {
        report(aMessage(37120, errorSeverity,
                        std::string(buildPrefix) +
                            "The duration field specified for phoneme \"%(1)\" in the pronunciation string \"%(2)\" is "
                            "malformed:  its digits are separated by one or more spaces or tabs.  Any digit following "
                            "the first space or tab has been ignored.",
                        TTS_HERE, symbol, std::string(text)));
        ignored = true;
        continue;
      }
      value = value * 10 + (c - '0');
      digit = true;
    } else if (IsBlank(c)) {
      // Blanks before the first digit are harmless; only those after one can split a number.
      if (digit) blank = true;
    } else if (c == ',') {
      // Clearing digit means that a number is required after the comma as well, so "[40,]" is
      // rejected. With more than one comma the last two numbers count.
      first = value;
      value = 0;
      comma = true;
      digit = blank = false;
    } else {
      // Only this character is skipped, and the digits around it still join: "1x2" gives 12.
      report(aMessage(37121, errorSeverity,
                      std::string(buildPrefix) +
                          "The character \"%(1)\" in the duration field following the phoneme \"%(2)\" in the "
                          "pronunciation \"%(3)\" is not valid.  A duration field consists only of decimal digits "
                          "specifying a number of milliseconds.  The invalid character has been ignored.",
                      TTS_HERE, CharacterImage(c), symbol, std::string(text)));
    }
  }
  // Done before the checks, so that a rejected field is passed over too.
  ++i;
  // Reports a value above the maximum and then lowers it to that maximum; the message number also
  // selects the wording.
  const auto limit = [&](uint16_t number, const char* which, int32_t& v, int32_t maximum) {
    if (v <= maximum) return;
    report(aMessage(number, errorSeverity,
                    std::string(buildPrefix) + "The " + which +
                        " specified for the phoneme \"%(1)\" in the pronunciation string \"%(2)\" exceeds %(3), the "
                        "maximum valid " +
                        (number == 37116 ? "duration" : number == 37118 ? "value for a closure duration"
                                                                        : "value for a burst duration") +
                        ".  The maximum value has been used instead of the specified value.",
                    TTS_HERE, symbol, std::string(text), UnsignedImage(maximum)));
    v = maximum;
  };
  // This test must come first, because the later ones read the phoneme's name.
  if (phoneme == nullptr) {
    report(aMessage(37113, errorSeverity,
                    std::string(buildPrefix) +
                        "The duration field is misplaced in the pronunciation string \"%(1)\"--it must follow the "
                        "phoneme for which the duration is being specified.  The duration field has been ignored.",
                    TTS_HERE, std::string(text)));
  } else if (!digit) {
    report(aMessage(37114, errorSeverity,
                    std::string(buildPrefix) +
                        "The duration field following the phoneme \"%(1)\" in the pronunciation string \"%(2)\" is "
                        "malformed:  a digit was not found where it was expected.  The duration field has therefore "
                        "been ignored.",
                    TTS_HERE, symbol, std::string(text)));
  } else if (const bool stop = hasUKFeature(phoneme->name, isStop); !comma && stop) {
    // A stop with a single number keeps the duration it had, since nothing tells which part was
    // meant.
    report(aMessage(37115, errorSeverity,
                    std::string(buildPrefix) +
                        "The duration specified for the phoneme \"%(1)\" in the pronunciation string \"%(2)\" is not a "
                        "comma-separated pair of integers specifying both a closure and a burst duration value, as is "
                        "required for a stop or an affricate.  The duration value specified has therefore been "
                        "ignored.",
                    TTS_HERE, symbol, std::string(text)));
  } else if (!comma) {
    limit(37116, "duration", value, maximumDuration);
    phoneme->dur = value;
  } else if (stop) {
    limit(37118, "first duration value", first, maximumClosure);
    limit(37119, "second duration value", value, maximumBurst);
    // The closure comes first in the field but lands in the low three digits: "[40,25]" gives 25 ×
    // 1000 + 40 = 25040.
    phoneme->dur = value * 1000 + first;
    phoneme->type |= closureAndBurst;
  } else {
    // A pair on any other phoneme is not reduced to one number; the phoneme's duration stays
    // unchanged.
    report(aMessage(37117, errorSeverity,
                    std::string(buildPrefix) +
                        "The duration specified for the phoneme \"%(1)\" in the pronunciation string \"%(2)\" is a "
                        "comma-separated pair of integers specifying both a closure and a burst duration value, but "
                        "the phoneme is neither a stop nor an affricate.  The duration value specified has therefore "
                        "been ignored.",
                    TTS_HERE, symbol, std::string(text)));
  }
  return true;
}
