// Punctuation repair: hyphens at line ends and between numbers, counted
// quotes, and parentheses (list items, alternatives such as "book(s)").

#include <algorithm>
#include <cstring>
#include <iostream>

#include "engfe/module/english_front_end.h"
#include "engfe/tagging/sentence_store_dump.h"
#include "engfe/text/englex.h"
#include "engfe/text/english_lexer_token.h"
#include "engfe/text/number_flags.h"
#include "text/word_list_text.h"

namespace {

constexpr uint32_t splitTraceFlag = 0x800;

// Vowels that keep the halves of a hyphenated word apart; lower case only.
bool IsJoiningVowel(char c) { return c != '\0' && std::strchr("aeiouy", c) != nullptr; }

bool IsKind(const aCDSWord* word, int32_t kind) { return word != nullptr && word->toktype == kind; }

// Digits only, and how many: 0 for any other word.
size_t DigitCount(const aCDSWord* word) {
  if (!IsKind(word, S_NUMBER)) return 0;
  const size_t length = std::strlen(word->orthography);
  return std::all_of(word->orthography, word->orthography + length, [](char c) { return c >= '0' && c <= '9'; })
             ? length
             : 0;
}

// "(412) 555-0199" opens a sentence with a telephone number, not a list
// item: three digits in parentheses before three more, or a trunk code
// with its zero before three or more: "(02) 9876 5432".
bool IsAreaCode(const aCDSWord* content, const aCDSWord* next) {
  const size_t code = DigitCount(content);
  return (code == 3 && DigitCount(next) == 3) ||
         (code >= 2 && content->orthography[0] == '0' && DigitCount(next) >= 3);
}

bool IsOneLetter(const char* text) {
  return text[0] != '\0' && text[1] == '\0' && ((text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z'));
}

// A lower-case letter written twice, as legal text numbers a subsection
// past "(z)": "(aa)", "(bb)".
bool IsDoubledLetter(const char* text) {
  return text[0] >= 'a' && text[0] <= 'z' && text[1] == text[0] && text[2] == '\0';
}

// Every letter one of a Roman numeral's I, V and X, in either case.
bool IsRomanLetters(const char* text) {
  return text[0] != '\0' && std::strspn(text, "IVXivx") == std::strlen(text);
}

// A key's capitals before the word they stand for, as menus and tables
// write them: "(V) vegetarian", "(GF) gluten free" ("(V) the court" is an
// item's numeral).
bool IsKeyLetters(const char* text, const aCDSWord* next) {
  const size_t length = std::strlen(text);
  const auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
  if (length == 0 || length > 3 || !std::all_of(text, text + length, capital)) return false;
  if (next == nullptr || next->orthography == nullptr) return false;
  return next->orthography[0] == text[0] || next->orthography[0] == text[0] - 'A' + 'a';
}

}  // namespace

void englex::traceSplit(const char* operation, const char* what, const aCDSWord* word, const char* tail) const {
  if ((frontEndField.debugFlags & splitTraceFlag) == 0) return;
  std::cerr << "[englex." << operation << "] " << what << " for \"" << word->orthography << "\";\n   toktype is "
            << EnglishLexerTokenImage(word->toktype) << "; type is (" << engctree::printType(word->type)
            << "); tokflags is (" << engctree::printTokflags(word->tokflags) << tail << "}." << std::endl;
}

void englex::repairPunctuation() {
  singleQuoteCount = doubleQuoteCount = 0;
  singleQuoteBalance = doubleQuoteBalance = 0;
  for (aCDSWord* word = firstRWord; word != nullptr && word != &sentinel;) {
    aCDSWord* next = word->rnext;
    if ((word->tokflags & PUNCT) && word->punctword == 0) {
      if (word->orthography[0] == ':' || word->orthography[0] == ';') next = dropEmoticon(word);
      if (next != word->rnext) {
        word = next;
        continue;
      }
      if (word->toktype == S_HYPHEN)
        next = repairHyphen(word);
      else if (word->toktype == S_SQUOTE)
        countQuote(word, singleQuoteCount, singleQuoteBalance);
      else if (word->toktype == S_DQUOTE)
        countQuote(word, doubleQuoteCount, doubleQuoteBalance);
      else if (word->orthography[0] == '(' || word->orthography[0] == ')')
        next = handleParenthesis(word)->rnext;
    }
    word = next;
  }
}

// A face written between blanks in chat, ":(", ":-)", ";)", ":D", ":/", is
// not read; the word after it is returned, or the next word when it is none.
aCDSWord* englex::dropEmoticon(aCDSWord* eyes) {
  const auto white = [this](const aCDSWord* word) {
    return word == nullptr || word == &sentinel || word->toktype == S_WHITE || word->toktype == S_ALLDONE;
  };
  if (eyes->orthography[1] != '\0' || !white(eyes->rlast == nullptr ? &sentinel : eyes->rlast)) return eyes->rnext;
  aCDSWord* mouth = eyes->rnext;
  if (mouth != nullptr && mouth != &sentinel && TextIs(mouth, "-")) mouth = mouth->rnext;
  if (mouth == nullptr || mouth == &sentinel || mouth->orthography[1] != '\0' ||
      std::strchr("()/\\DPp|", mouth->orthography[0]) == nullptr ||
      !(white(mouth->rnext) || mouth->rnext->toktype == S_ENDPUNCT))
    return eyes->rnext;
  aCDSWord* after = mouth->rnext;
  for (aCDSWord* part = eyes; part != after;) {
    aCDSWord* following = part->rnext;
    removeWord(part);
    part = following;
  }
  return after != nullptr ? after : &sentinel;
}

aCDSWord* englex::repairHyphen(aCDSWord* hyphen) {
  aCDSWord* before = hyphen->rlast != &sentinel ? hyphen->rlast : nullptr;
  aCDSWord* after = hyphen->rnext;
  if (before != nullptr && hyphen != lastRWord && IsKind(after, S_WHITE) && (after->tokflags & NEWLINE) &&
      after != lastRWord && IsKind(before, S_WORD) && IsKind(after->rnext, S_WORD)) {
    // A word broken at a line end.
    aCDSWord* second = after->rnext;
    removeWord(after);
    removeWord(hyphen);
    const std::size_t length = std::strlen(before->orthography);
    if (length > 0 && !IsJoiningVowel(before->orthography[length - 1]) &&
        !IsJoiningVowel(second->orthography[0])) {
      before->orthography = JoinTexts(stores, before->orthography, second->orthography);
      aCDSWord* next = second->rnext;
      removeWord(second);
      return next;
    }
    return second->rnext;
  }

  constexpr uint32_t numberSide = PUNCT | NUMERIC | ALPHANUM | PNUM | SNUM;
  bool numeric = false;
  if ((hyphen->tokflags & HYPHEN) && !IsKind(after, S_HYPHEN)) {
    if (IsKind(before, S_WHITE) && after != nullptr && (after->tokflags & (numberSide | COMMON))) {
      numeric = true;
    } else {
      const aCDSWord* left = before;
      while (left != nullptr && left != &sentinel && (left->toktype == S_WHITE || left->toktype == S_HYPHEN))
        left = left->rlast;
      const aCDSWord* right = after;
      while (right != nullptr && (right->toktype == S_WHITE || right->toktype == S_HYPHEN)) right = right->rnext;
      numeric = left != nullptr && left != &sentinel && right != nullptr && (left->tokflags & numberSide) &&
                (right->tokflags & numberSide);
    }
  }
  if (numeric)
    hyphen->numflags |= numericHyphenFlag;
  else
    hyphen->numflags &= ~numericHyphenFlag;
  if ((IsKind(after, S_WHITE) && !IsKind(before, S_NUMBER)) || (IsKind(before, S_WHITE) && !IsKind(after, S_NUMBER)))
    hyphen->numflags |= spacedHyphenFlag;
  return after;
}

void englex::countQuote(aCDSWord* quote, uint32_t& count, int32_t& balance) {
  const aCDSWord* before = quote->rlast != &sentinel ? quote->rlast : nullptr;
  const aCDSWord* after = quote->rnext;
  const bool numberBefore = IsKind(before, S_NUMBER) || IsKind(before, S_ALPHANUM);
  const bool numberAfter = IsKind(after, S_NUMBER) || IsKind(after, S_ALPHANUM);
  if (((numberBefore || IsKind(before, S_ACRONYM)) && IsKind(after, S_WORD)) ||
      (IsKind(before, S_WHITE) && numberAfter))
    return;
  ++count;
  if (quote == lastRWord)
    --balance;
  else if (numberAfter || IsKind(after, S_WORD) || IsKind(after, S_ACRONYM))
    ++balance;
  else
    --balance;
}

aCDSWord* englex::markParentheses(aCDSWord* open, bool nested) {
  traceSplit("markParentheses", "Entered", open, nested ? "); IsInternal is true" : "); IsInternal is false");
  for (aCDSWord* word = open->rnext; word != nullptr && word != &sentinel; word = word->rnext) {
    if (word->punctword != 0) continue;
    if (TextIs(word, "(")) {
      word = markParentheses(word, true);
      if (word == nullptr) break;
      continue;
    }
    if (!TextIs(word, ")")) continue;
    uint32_t between = 0;
    for (const aCDSWord* inside = open->rnext; inside != word; inside = inside->rnext) ++between;
    // One word in parentheses written close after a word, inside others, is
    // a subsection of a citation, read as one: "(42 U.S.C. 1395x(aa)(2))".
    const aCDSWord* before = open->rlast;
    if (nested && between == 1 && before != nullptr && before != &sentinel && before->toktype != S_WHITE &&
        ((before->tokflags & TRANSPUNCT) == 0 || TextIs(before, ")")))
      return word;
    if (between > 1) open->type |= MARKED_PARENTHESIS;
    word->type |= MARKED_PARENTHESIS;
    if (nested) {
      open->type |= INTERNAL_PARENTHESIS;
      word->type |= INTERNAL_PARENTHESIS;
      open->punctword = 44;
      word->punctword = 45;
    }
    return word;
  }
  open->type |= MARKED_PARENTHESIS;
  if (nested) {
    open->type |= INTERNAL_PARENTHESIS;
    open->punctword = 44;
  } else if (open != firstRWord && open->rlast != &sentinel && open->rlast->toktype != S_WHITE &&
             (open->rlast->tokflags & TRANSPUNCT) == 0) {
    open->punctword = 44;
  }
  return nullptr;
}

aCDSWord* englex::handleParenthesis(aCDSWord* word) {
  traceSplit("handleParenthesis", "Entered", word, "");
  if (word->type & MARKED_PARENTHESIS) return word;
  aCDSWord* open = nullptr;
  aCDSWord* close = nullptr;
  aCDSWord* content = nullptr;
  bool atStart = false;
  if (word->orthography[0] == ')') {
    // A list mark "a)" at the sentence start; any other lone ")" is left alone.
    if (word->rlast == &sentinel || word->rlast != firstRWord) {
      word->type |= MARKED_PARENTHESIS;
      return word;
    }
    close = word;
    content = word->rlast;
    atStart = true;
  } else {
    if (word->type & INTERNAL_PARENTHESIS)
      close = word->rnext != nullptr ? word->rnext->rnext : nullptr;
    else
      close = markParentheses(word, false);
    if (close == nullptr || close == &sentinel || (word->type & MARKED_PARENTHESIS)) return word;
    open = word;
    content = word->rnext;
    atStart = word == firstRWord;
  }
  if (atStart && content != close && isWordKind(content) && content->toktype != S_CAPLET &&
      IsKind(close->rnext, S_WHITE) && !(open != nullptr && IsAreaCode(content, close->rnext->rnext)))
    return makeListItem(open, content, close);
  if (atStart || content == close) {
    word->type |= MARKED_PARENTHESIS;
    return word;
  }
  return readAlternatives(open, content, close);
}

aCDSWord* englex::makeListItem(aCDSWord* open, aCDSWord* content, aCDSWord* close) {
  if (open != nullptr) removeWord(open);
  if (IsKeyLetters(content->orthography, close->rnext->rnext)) {
    content->tokflags &= ~ROMAN;
  } else {
    content->inmode |= caseNotSignificantInputMode;
    // "(c)" and "(d)" name items by letter; only I, V and X make a numeral here,
    // and a numbered item is read as its number alone: "(ii)" two.
    const bool romanLetters = std::strspn(content->orthography, "IVXivx") == std::strlen(content->orthography);
    if (!(romanLetters && romanToNumber(content))) insertNewWord(content, "item", true);
  }
  close->orthography = engctree::newString(stores, ":", 0);
  close->toktype = S_ENDPUNCT;
  close->tokflags = PUNCT | COLON;
  close->type = PUNCTUATION;
  return close;
}

aCDSWord* englex::copyWordBefore(const aCDSWord* model, const char* text, aCDSWord* before) {
  aCDSWord* copy = stores.newVedorWord();
  const int32_t ident = copy->ident;
  *copy = *model;
  copy->ident = ident;
  copy->orthography = engctree::newString(stores, text, 0);
  copy->next = copy->last = copy->rnext = copy->rlast = nullptr;
  insertWordBefore(copy, before != nullptr ? before : &sentinel);
  return copy;
}

aCDSWord* englex::readAlternatives(aCDSWord* open, aCDSWord* content, aCDSWord* close) {
  const char* c = content->orthography;
  aCDSWord* a = open->rlast;
  // A number with a letter in parentheses is a code, "401(k)": its digits
  // one by one, then the letter, no alternatives; a shorter number is a
  // section and its subsection, "12(b)" twelve b.
  if (a != nullptr && AllDigits(a->orthography) && IsOneLetter(c)) {
    if (std::strlen(a->orthography) >= 3) a->numflags |= readNumberFlag | digitByDigitFlag | zeroAsOhFlag;
    removeWord(open);
    removeWord(close);
    return content;
  }
  // One or two digits in parentheses written close after a number, or after
  // a subsection's letter, number a subsection: "5(1)" five one, "12(b)(6)"
  // (an area code, "+1(555)", and a trunk zero, "(0)", are left alone).
  if (a != nullptr && AllDigits(c) && std::strlen(c) <= 2 && c[0] != '0' &&
      (AllDigits(a->orthography) || (IsOneLetter(a->orthography) && a->rlast != nullptr && AllDigits(a->rlast->orthography)))) {
    removeWord(open);
    removeWord(close);
    return content;
  }
  // A lower-case Roman numeral in parentheses numbers a clause: "(ii)" two;
  // "(v)" and "(x)" alone may name a letter or a variable. Written close after
  // another parenthesis it numbers a subclause in either case: "(iv)(II)".
  const bool afterParenthesis = a != nullptr && std::strcmp(a->orthography, ")") == 0;
  if ((std::strspn(c, "ivx") == std::strlen(c) && (std::strlen(c) > 1 || c[0] == 'i')) ||
      (afterParenthesis && IsRomanLetters(c))) {
    const uint32_t inmode = content->inmode;
    content->inmode |= caseNotSignificantInputMode;
    if (romanToNumber(content)) {
      open->type |= MARKED_PARENTHESIS;
      return open;
    }
    content->inmode = inmode;
  }
  // A doubled letter numbers a subsection and is spelled: "(bb)(3)" b b three
  // ("(ii)" and "(xx)" are numerals, above).
  if (IsDoubledLetter(c)) {
    content->inmode |= spellInputMode;
    open->type |= MARKED_PARENTHESIS;
    return open;
  }
  if (isWordKind(a) && a->orthography[0] != '\0') {
    const char* text = a->orthography;
    const std::size_t length = std::strlen(text);
    const char last = text[length - 1];
    removeWord(open);
    insertNewWord(a, "or", false);
    const char* alternative = nullptr;
    if (std::strcmp(c, "s") == 0 || std::strcmp(c, "es") == 0 || std::strcmp(c, "st") == 0) {
      alternative = JoinTexts(stores, text, c);
    } else if ((std::strcmp(c, "ies") == 0 && last == 'y') || (std::strcmp(c, "ves") == 0 && last == 'f')) {
      char* stem = JoinTexts(stores, text, c);
      std::memmove(stem + length - 1, stem + length, std::strlen(c) + 1);
      alternative = stem;
    } else if (std::strcmp(c, "ren") == 0 && std::strcmp(text, "child") == 0) {
      alternative = "children";
    } else if (std::strcmp(c, "n") == 0 && std::strcmp(text, "a") == 0) {
      alternative = "an";
    }
    if (alternative != nullptr) {
      copyWordBefore(a, alternative, close);
      removeWord(content);
    }
    close->orthography = engctree::newString(stores, ",", 0);
    close->toktype = S_COMMA;
    close->tokflags = PUNCT | COMMA;
    close->type = PUNCTUATION;
    return close;
  }
  aCDSWord* after = close->rnext;
  if (std::strcmp(c, "s") == 0 && TextIs(after, "he")) {
    removeWord(open);
    removeWord(content);
    removeWord(close);
    aCDSWord* orWord = insertNewWord(after, "or", false);
    return copyWordBefore(after, "she", orWord->next);
  }
  if (std::strcmp(c, "a") == 0 && !isWordKind(after)) {
    removeWord(open);
    removeWord(close);
    return content;
  }
  open->type |= MARKED_PARENTHESIS;
  return open;
}
