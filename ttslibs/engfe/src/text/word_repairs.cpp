// Word-list repairs that act on single words: capital letters, several-word
// and spelled words, periods inside a sentence, unknown words and comma
// separators.

#include <cstring>

#include "common/frontend/latin1_character_classes.h"
#include "engfe/module/english_front_end.h"
#include "engfe/pronounce/homographs.h"
#include "engfe/text/englex.h"
#include "engfe/text/english_lexer_token.h"
#include "text/initialisms.h"
#include "text/word_list_text.h"

namespace {

bool IsLetter(char c) { return HasLatin1Class(c, latin1UpperCaseClass | latin1LowerCaseClass); }

// A period joining two words without space inside a host name ("example.com",
// "jane.doe"): a word of two letters or more, then a lower-case one. Single
// letters ("U.S.", "e.g.") and capitals after it ("end.Then") stay periods.
// A label of lower-case letters and digits that opens with a letter is a
// word here too ("www.money4me.com").
bool JoinsHostName(const aCDSWord* before, const aCDSWord* next) {
  const auto label = [](const char* text) {
    if (!HasLatin1Class(text[0], latin1LowerCaseClass)) return false;
    for (const char* c = text; *c != '\0'; ++c)
      if (!HasLatin1Class(*c, latin1LowerCaseClass) && !IsDigit(*c)) return false;
    return true;
  };
  const auto word = [&](const aCDSWord* w) {
    return (w->toktype == S_WORD || w->toktype == S_ACRONYM || (w->toktype == S_ALPHANUM && label(w->orthography))) &&
           w->orthography[0] != '\0' && w->orthography[1] != '\0';
  };
  return before != nullptr && next != nullptr && word(before) && word(next) &&
         !IsLatin1UpperCase(next->orthography[0]);
}

// A period after a space and written close to a word in one case, as a file
// ending or a platform is named (".com", ".NET"): kept for the reading
// rules. A capital word after it (" .Then") is a stray sentence end.
bool LeadsName(const aCDSWord* period, const aCDSWord* sentinel) {
  const aCDSWord* before = period->last;
  const aCDSWord* next = period->next;
  if (before != nullptr && before != sentinel && before->toktype != S_WHITE) return false;
  if (next == nullptr || next == sentinel || (next->toktype != S_WORD && next->toktype != S_ACRONYM)) return false;
  const char* text = next->orthography;
  if (text[0] == '\0' || text[1] == '\0') return false;
  bool upper = false, lower = false;
  for (const char* c = text; *c != '\0'; ++c) {
    if (!IsLetter(*c)) return false;
    (IsLatin1UpperCase(*c) ? upper : lower) = true;
  }
  return upper != lower;
}

bool EndsBeforeLowerCase(const aCDSWord* period) {
  const aCDSWord* next = period->next;
  if (next == nullptr || next->toktype != S_WHITE) return false;
  while (next != nullptr && next->toktype == S_WHITE) next = next->next;
  return next != nullptr && next->toktype == S_WORD && next->orthography != nullptr &&
         HasLatin1Class(next->orthography[0], latin1LowerCaseClass);
}

bool CountsAsNumber(const aCDSWord* word) {
  if (word->tokflags & (PNUM | SNUM)) return true;
  const std::size_t length = std::strlen(word->orthography);
  return (word->tokflags & ALPHANUM) && length > 0 && IsDigit(word->orthography[length - 1]);
}

}  // namespace

bool englex::isWordKind(const aCDSWord* word) const {
  if (word == nullptr || word == &sentinel) return false;
  switch (word->toktype) {
    case S_NUMBER:
    case S_WORD:
    case S_ALPHANUM:
    case S_ACRONYM:
    case S_CAPLET:
      return true;
    default:
      return false;
  }
}

// A given name before a capitalised word ("George V", "Henry Ford") keeps
// its capital at the start of a sentence, as it would anywhere else.
namespace {
bool BeginsGivenName(const aCDSWord* word) {
  const aCDSWord* next = word->next;
  while (next != nullptr && next->toktype == S_WHITE) next = next->next;
  return next != nullptr && next->orthography != nullptr && IsLatin1UpperCase(next->orthography[0]) &&
         FindWordInList(word->orthography, theFirstNameList);
}
}  // namespace

void englex::markCapitalLetters() {
  aCDSWord* word = firstRWord;
  while (word != nullptr && word != &sentinel && (word->tokflags & MUCHOWHITE)) word = word->next;
  const aCDSWord* first = word;
  for (; word != nullptr && word != &sentinel; word = word->next) {
    char* text = word->orthography;
    if ((word->tokflags & ~uint32_t{PROPER | ABBREVS | TITLE}) != 0 || !IsLatin1UpperCase(text[0])) continue;
    // An Irish "O'" before a name is written joined in the lexicon:
    // "O'Brien" as "Obrien".
    if (text[0] == 'O' && text[1] == '\'' && IsLatin1UpperCase(text[2])) {
      text[1] = Latin1LowerCase(text[2]);
      std::memmove(text + 2, text + 3, std::strlen(text + 3) + 1);
    }
    bool furtherCapital = false;
    for (const char* c = text + 1; *c != '\0' && !furtherCapital; ++c) furtherCapital = IsLatin1UpperCase(*c);
    if (furtherCapital && splitsIntoWords(word)) continue;
    if (CapitalsAroundLowerCase(text)) {
      // "IoT": initials, spelled as capitals are.
      word->toktype = S_ACRONYM;
      word->tokflags = (word->tokflags & ~uint32_t{PROPER}) | ACRONYM;
      continue;
    }
    if (furtherCapital) {
      word->orthography = JoinTexts(stores, text, "$C");
      word->type |= LEX_MARKED_AS_PROPER_NOUN;
    } else if (word == first && !BeginsGivenName(word)) {
      text[0] = Latin1LowerCase(text[0]);
      word->tokflags = (word->tokflags & ~uint32_t{PROPER}) | COMMON;
    }
  }
}

// Capitalised words run together, as names in code are written
// ("ImportError", "FileReader"), are said as their words when each is a word
// of four letters or more the dictionary holds; "McDonald", "DeVito" stay,
// and the pronouncer parts shorter ones ("YouTube", "PostHog").
bool englex::splitsIntoWords(aCDSWord* word) {
  const char* text = word->orthography;
  char spaced[64];
  std::size_t out = 0;
  const char* part = text;
  for (const char* c = text;; ++c) {
    if (*c != '\0' && !(c != text && IsLatin1UpperCase(*c))) continue;
    const std::size_t length = static_cast<std::size_t>(c - part);
    if (length < 4 || out + length + 1 >= sizeof spaced) return false;
    for (const char* l = part + 1; l < c; ++l)
      if (!HasLatin1Class(*l, latin1LowerCaseClass)) return false;
    std::memcpy(spaced + out, part, length);
    spaced[out + length] = '\0';
    if (!services.dictionaryHasSpelling(frontEndField, spaced + out)) return false;
    // Common words, not names: "import error".
    spaced[out] = Latin1LowerCase(spaced[out]);
    out += length;
    if (*c == '\0') break;
    spaced[out++] = ' ';
    part = c;
  }
  word->orthography = copyText(spaced, static_cast<uint32_t>(out));
  word->inmode |= severalWordsInputFlag;
  return true;
}

void englex::firstRepairPass() {
  for (aCDSWord* word = firstRWord; word != nullptr && word != &sentinel;) {
    aCDSWord* next = word->rnext;
    switch (word->toktype) {
      case S_WORD:
      case S_ACRONYM:
      case S_CAPLET:
        if (word->inmode & severalWordsInputFlag)
          splitAtBlanks(word);
        else if (word->inmode & spellInputMode)
          spellWord(word);
        break;
      case S_ABBREV:
        spellWord(word);
        break;
      case S_ENDPUNCT:
        if ((word->tokflags & PERIOD) && word != lastRWord) next = repairPeriod(word);
        break;
      default:
        break;
    }
    word = next;
  }
}

aCDSWord* englex::repairPeriod(aCDSWord* period) {
  aCDSWord* before = period->rlast != &sentinel ? period->rlast : nullptr;
  aCDSWord* next = period->rnext;
  // Kept for the reading rules ("dot"), and kept once they named it.
  if (period->punctword != 0 || JoinsHostName(before, next) || LeadsName(period, &sentinel)) return next;
  if (next != nullptr &&
      ((next->tokflags & (PNUM | SNUM)) || ((next->tokflags & ALPHANUM) && IsDigit(next->orthography[0]))))
    return next;
  if (next != nullptr && (next->tokflags & PERIOD)) {
    uint32_t run = 0;
    aCDSWord* end = period;
    while (end != nullptr && end != lastRWord && (end->tokflags & PERIOD)) {
      ++run;
      end = end->rnext;
    }
    const bool reachesEnd = end == lastRWord && (end->tokflags & PERIOD);
    if (run >= 3 && !reachesEnd) {
      // An ellipsis inside a sentence becomes a pause.
      aCDSWord* last = end->rlast;
      while (period != last) {
        aCDSWord* following = period->rnext;
        removeWord(period);
        period = following;
      }
      last->orthography = engctree::newString(stores, ";", 0);
      last->toktype = S_COMMA;
      last->tokflags = PUNCT | COMMA;
      if (before != nullptr) before->tokflags |= END_DOT;
      return last->rnext;
    }
  }
  // A stop after a number and a blank before a lower-case word ends a
  // sentence a writer did not capitalise ("since 8:52. looks like", "at
  // 10:30. example.com"); one written close ("1.4.x") is for the rules.
  if (before != nullptr && CountsAsNumber(before) && !EndsBeforeLowerCase(period)) return next;
  removeWord(period);
  if (before != nullptr) before->tokflags |= END_DOT;
  return next;
}

void englex::splitAtBlanks(aCDSWord* word) {
  const char* text = word->orthography;
  const auto isSeparator = [](char c) { return c == '_' || IsLatin1Space(c); };
  const char* c = text;
  while (*c != '\0' && !isSeparator(*c)) ++c;
  if (*c == '\0') return;
  aCDSWord* follower = word->next != nullptr ? word->next : &sentinel;
  for (const char* part = text;;) {
    const char* end = part;
    while (*end != '\0' && !isSeparator(*end)) ++end;
    aCDSWord* piece = stores.newVedorWord();
    piece->orthography = copyText(part, static_cast<uint32_t>(end - part));
    piece->toktype = S_WORD;
    piece->tokflags = F_SPLIT | (IsLatin1UpperCase(*part) ? PROPER : COMMON);
    piece->position = word->position;
    piece->word_id = word->word_id;
    piece->dl_start = word->dl_start;
    insertWordBefore(piece, follower);
    if (*end == '\0') break;
    part = end + 1;
  }
  removeWord(word);
}

void englex::spellWord(aCDSWord* word) {
  aCDSWord* follower = word->next != nullptr ? word->next : &sentinel;
  aCDSWord* lastMade = nullptr;
  const uint32_t endDot = word->tokflags & END_DOT;
  const auto make = [&](const char* text, uint32_t length, uint32_t flags) {
    aCDSWord* letter = stores.newVedorWord();
    letter->orthography = copyText(text, length);
    letter->toktype = S_WORD;
    letter->tokflags = F_SPELLED | flags | endDot;
    letter->fpart = K_NN;
    letter->word_id = word->word_id;
    letter->dl_start = word->dl_start;
    letter->inmode = word->inmode;
    letter->nummode = word->nummode;
    letter->position = word->position;
    insertWordBefore(letter, follower);
    lastMade = letter;
  };
  for (const char* c = word->orthography; *c != '\0'; ++c) {
    if (IsLatin1Space(*c)) continue;
    if (*c == '.') {
      if (word->inmode & rawInputMode) {
        make("period", 6, COMMON);
      } else if (word->inmode & mathInputMode) {
        make("point", 5, COMMON);
      } else {
        // The letter the period closes, or the word before when none was made yet.
        aCDSWord* closed = lastMade != nullptr ? lastMade : word->last;
        if (closed != nullptr && closed != &sentinel) closed->tokflags |= END_DOT;
      }
      continue;
    }
    const uint32_t length = IsLetter(c[0]) && c[1] == '\'' && c[2] == 's' ? 3 : 1;
    make(c, length, IsLatin1UpperCase(*c) ? CAPLET : COMMON);
    c += length - 1;
  }
  removeWord(word);
}

void englex::spellIfUnknown(aCDSWord* word) {
  const char* text = word->orthography;
  const std::size_t length = std::strlen(text);
  const bool spell =
      length == 1 ||
      (length == 2 && !(HasLatin1Class(text[0], latin1LowerCaseClass) &&
                        HasLatin1Class(text[1], latin1LowerCaseClass))) ||
      !services.dictionaryKnows(frontEndField, *word);
  if (spell) word->inmode |= spellInputMode;
}

aCDSWord* englex::makeCommaWord(aCDSWord* word) {
  const auto nonWhiteBefore = [&](aCDSWord* from) {
    while (from != nullptr && from != &sentinel && from->toktype == S_WHITE) from = from->rlast;
    return from != &sentinel ? from : nullptr;
  };
  const auto nonWhiteAfter = [](aCDSWord* from) {
    while (from != nullptr && from->toktype == S_WHITE) from = from->rnext;
    return from;
  };
  aCDSWord* before = nonWhiteBefore(word->rlast);
  aCDSWord* after = nonWhiteAfter(word->rnext);
  if (before != nullptr && before->toktype == S_COMMA) {
    removeWord(before);
  } else if (after != nullptr && after->toktype == S_COMMA) {
    removeWord(after);
    after = nonWhiteAfter(word->rnext);
  }
  if (after != nullptr && after == lastRWord) {
    aCDSWord* previous = word->rlast != nullptr ? word->rlast : &sentinel;
    removeWord(word);
    return previous;
  }
  if (word->toktype != S_COMMA) {
    word->orthography = engctree::newString(stores, ",", 0);
    word->toktype = S_COMMA;
    word->tokflags = PUNCT | COMMA;
    word->numflags = 0;
    word->punctword = 0;
    word->type = PUNCTUATION;
  }
  return word;
}
