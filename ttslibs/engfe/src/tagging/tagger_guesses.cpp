/*
 * Makes up part-of-speech entries for words the tables lack, in the tables' own form of
 * tab-separated "tag/count" readings. Digits or a leading dollar sign decide first, then a final
 * "s" whose stem is known, then the pieces of a hyphenated word, and last the word's ending. The
 * hyphen step calls lookUpWord, which may come back to guessParts. That recursion ends because a
 * first or last piece holds no hyphen.
 */
#include <cstring>

#include "cppbase/message_list.h"
#include "common/frontend/latin1_character_classes.h"
#include "engfe/tagging/tagger.h"
#include "engfe/tagging/tagger_data.h"

namespace {

constexpr size_t LongestStem = 128;
constexpr size_t MostHyphenatedPieces = 20;
constexpr const char *DefaultEndingsGuess = "NN/10\tVB/1\tJJ/1";
// The five most frequent readings of hyphenated words: the search takes
// five candidates and says so of an entry with more.
constexpr const char *DefaultHyphenatedGuess = "JJ/3222\tNN/2296\tNP/1004\tCD/483\tNNS/411";

bool HasDigit(const char *Word) { return std::strpbrk(Word, "0123456789") != nullptr; }

bool Is(const char *Entry, const char *Text) { return Entry != nullptr && std::strcmp(Entry, Text) == 0; }

} // namespace

const char *engparts::guessParts(const char *Word) {
  // Comes before the "s" step, so that "1990s" is a number and not a plural.
  if (HasDigit(Word) || Word[0] == '$') return "CD/1";
  if (const char *guess = guessPartsOfTokenEndingInS(Word)) return guess;
  if (std::strchr(Word, '-') != nullptr)
    if (const char *guess = guessPartsOfHyphenatedToken(Word)) return guess;
  return guessFromEndings(Word);
}

const char *engparts::guessPartsOfTokenEndingInS(const char *Word) {
  const size_t n = std::strlen(Word);
  // At least five characters are needed, so "cats" goes on to the later steps; this also keeps the
  // reads at n - 2 and n - 3 inside the word.
  if (n < 5 || Word[n - 1] != 's') return nullptr;
  switch (Word[n - 2]) {
  case 'h': case 's': case 'x': case 'z': return nullptr;
  // "parties" tries "party", then "partie"; "boxes" tries "boxe", then "box".
  case 'e': {
    const bool ies = Word[n - 3] == 'i';
    if (ies)
      if (const char *guess = guessPartsFromStem(Word, n - 3, "y")) return guess;
    if (const char *guess = guessPartsFromStem(Word, n - 1, "")) return guess;
    return ies ? nullptr : guessPartsFromStem(Word, n - 2, "");
  }
  default: return guessPartsFromStem(Word, n - 1, "");
  }
}

const char *engparts::guessPartsFromStem(const char *Word, size_t PrefixLength, const char *Ending) {
  const size_t endingLength = std::strlen(Ending);
  if (PrefixLength + endingLength + 1 > LongestStem) return nullptr;
  stemWord.assign(Word, PrefixLength);
  stemWord += Ending;
  // Asks the tables and not lookUpWord, so that a guess is never built on a guessed stem.
  const char *entry = yrblook::lookup_internal(*this, stemWord.c_str());
  if (entry == nullptr || *entry == '\0') return nullptr;
  bool baseVerb = false;
  bool other = false;
  for (const char *value = entry; value != nullptr; value = std::strchr(value, '\t')) {
    if (*value == '\t') ++value;
    // The slash is part of the comparison, so "VBD/3" does not count as a base verb.
    if (std::strncmp(value, "VB/", 3) == 0) {
      baseVerb = true;
    } else {
      other = true;
    }
  }
  // A stem that is both verb and something else stays undecided, and the caller tries its next
  // stem or step.
  if (baseVerb && !other) return "VBZ/1";
  if (!baseVerb) return "NNS/1";
  return nullptr;
}

const char *engparts::guessPartsOfHyphenatedToken(const char *Token) {
  pieces.assign(Token);
  size_t count = 1;
  for (char c : pieces) count += c == '-';
  if (count >= MostHyphenatedPieces) {
    messages.addMessage(aMessage(38201, warningSeverity,
                                 "[engparts.guessPartsOfHyphenatedToken]  The token \"%(1)\" has more than %(2) pieces.",
                                 TTS_HERE, Token, "20"));
    return ":/1";
  }
  if (count == 1) return nullptr;
  // Middle pieces are ignored: "state-of-the-art" is judged by "state" and "art".
  firstPiece.assign(pieces, 0, pieces.find('-'));
  lastPiece.assign(pieces, pieces.rfind('-') + 1);
  const char *f = firstPiece.c_str();
  const char *e = lastPiece.c_str();
  if (IsLatin1UpperCase(f[0]) && IsLatin1UpperCase(e[0])) return "NP/1";
  if (gethash(f, firstPieceOfHyphenatedAdjectivesHashTable) != nullptr ||
      gethash(e, lastPieceOfHyphenatedAdjectivesHashTable) != nullptr)
    return "JJ/1";
  if (gethash(f, firstPieceOfHyphenatedNounsHashTable) != nullptr ||
      gethash(e, lastPieceOfHyphenatedNounsHashTable) != nullptr)
    return "NN/1";
  // Is() wants the whole entry, so a piece with several readings decides nothing. The first piece
  // is asked before the last and wins.
  const char *first = lookUpWord(f);
  if (Is(first, "NN/1")) return "NN/1";
  if (Is(first, "NNS/1")) return "NNS/1";
  if (Is(first, "RB/1")) return "JJ/1";
  const char *last = lookUpWord(e);
  if (Is(last, "NN/1")) return "NN/1";
  if (Is(last, "NNS/1")) return "NNS/1";
  if (Is(last, "RB/1")) return "JJ/1\tRB/1";
  if (Is(last, "JJ/1")) return "JJ/1";
  if (Is(last, "IN/1")) return "IN/1";
  return DefaultHyphenatedGuess;
}

const char *engparts::guessFromEndings(const char *Word) {
  // Starts with the whole word and drops one leading character at a time, so the longest listed
  // ending wins.
  if (endingsTable != nullptr)
    for (const char *suffix = Word; *suffix != '\0'; ++suffix)
      if (const char *values = endingsTable->find(suffix)) return values;
  return DefaultEndingsGuess;
}
