// Assembling one sentence: the token loop, where a sentence ends, and the
// clean-up before the word list is handed on.

#include <algorithm>
#include <cstring>
#include <iterator>
#include <iostream>

#include "engfe/text/englex.h"
#include "engfe/module/english_front_end.h"
#include "engfe/text/english_lexer_token.h"
#include "common/frontend/latin1_character_classes.h"
#include "text/sentence_steps.h"

using namespace sentenceSteps;

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Setting bit 0x20 folds the case of letters, so 'M' (0x4D) and 'm' (0x6D) compare equal. A text
// shorter than the prefix fails at its terminator, before anything past it is read.
bool StartsWithIgnoringCase(const char* text, const char* prefix) {
  for (; *prefix != '\0'; ++text, ++prefix)
    if (*text == '\0' || (*text | 0x20) != (*prefix | 0x20)) return false;
  return true;
}

// An abbreviated rank before a rank ("Asst. Prof. Lee", "Em. Prof.",
// "Vis. Fellow"), which the pattern rules say, or "Dir." before a name
// ("Assoc. Dir. Kim Park"): its period ends no sentence.
bool LeadsRank(const aCDSWord* before, const aCDSWord* next) {
  // The match is exact and respects case; a null text matches nothing.
  const auto among = [](const char* text, auto const& words) {
    return text != nullptr && std::any_of(std::begin(words), std::end(words),
                                           [text](const char* word) { return std::strcmp(text, word) == 0; });
  };
  static constexpr const char* leads[] = {"Asst", "Adj", "Vis", "Em", "Dep"};
  static constexpr const char* ranks[] = {"Prof",   "Professor", "Dir",       "Director", "Dean",  "Fellow", "Editor",
                                          "Lecturer", "Manager", "Librarian", "Curator",  "Coach", "Head"};
  if (next->toktype != S_WORD) return false;
  // "Dir" is tested apart from the lists because a name can follow it, and names cannot be listed:
  // a PROPER or CAPLET flag on the next word is enough. The other leads need a listed rank after
  // them.
  if (before->orthography != nullptr && std::strcmp(before->orthography, "Dir") == 0)
    return (next->tokflags & (PROPER | CAPLET)) != 0;
  return among(before->orthography, leads) && among(next->orthography, ranks);
}

// Tokens a single quote can attach to, as an apostrophe inside or after the word.
constexpr uint32_t wordLikeFlags = PHONETIC | ALPHANUM | PROPER | COMMON | CAPLET | ACRONYM;
constexpr uint32_t whiteFlags = SPACE | SPACES | NEWLINE | MUCHOWHITE;

}  // namespace

// An empty list is the sentinel linked to itself, so the loops can stop at &sentinel in either
// direction. saveReadAheadWords runs before the stores are reset and sentenceTokens is cleared,
// since after cutSentenceAfterOverflow heldBack points into those tokens.
void englex::startSentence() {
  sentinel = aCDSWord{};
  sentinel.orthography = const_cast<char*>("");
  sentinel.last = sentinel.rlast = &sentinel;
  firstWord = lastWord = firstRWord = lastRWord = &sentinel;
  saveReadAheadWords();
  stores.reset();
  lengthField = 0;
  commasField = 0;
  quoteDepthField = 0;
  assembledCount = 0;
  sentenceTokens.clear();
}

// Asked before each token is read, so no token is taken and then lost. 60 counted units without a
// comma still pass and 61 do not; with commas the limits are 190 units and 38 commas. The store
// test keeps reservedWordRecords free for words that later steps insert.
bool englex::sentenceIsFull(uint32_t length, uint32_t commas) const {
  return length > 190 || stores.wordStore.capacity - stores.wordStore.count < reservedWordRecords ||
         commas > 38 || (length > 60 && commas == 0);
}

// Returns the head of the finished list, or null on a stop request or when the input has ended
// with nothing left to read. The list lasts until the next call, whose startSentence resets the
// stores. When finishSentence finds nothing to speak, the loop goes on to the next sentence.
aCDSWord* englex::getSentence() {
  if (frontEndField.debugTextLexerField)
    std::cerr << "[englex.getSentence] ***********************************************************"
              << std::endl;
  for (;;) {
    // A text of nothing but white space and escapes is read here, sentence
    // after sentence, without a return to the front end's loop.
    if (frontEndField.stopRequested()) return nullptr;
    startSentence();
    assemble();
    traceList("The word list as it exists at label sentenceDone:");
    bool anyWord = false;
    for (aCDSWord* w = firstWord; w != &sentinel && w != nullptr && !anyWord; w = w->next)
      anyWord = w->toktype != S_WHITE;
    if (!anyWord) {
      // A white-only list is not proof of the end: words read ahead or held back by a cut may
      // still follow, even after the input has ended.
      if (frontEndField.endOfInputField && readAheadHead == nullptr && heldBack == nullptr) return nullptr;
      continue;
    }
    // The copy is taken before finishSentence rewrites and removes words, so that
    // cutSentenceAfterOverflow can replay the tokens as they were assembled.
    keepSentenceTokens();
    if (finishSentence()) return firstWord;
  }
}

// Appends tokens until a limit, an end mark, a line end, a stop or the end of the text closes the
// sentence. In the switch, "continue" means the token is dropped or was already dealt with, while
// "break" leads to the append at the bottom.
bool englex::assemble() {
  for (;;) {
    if (sentenceIsFull(lengthField, commasField)) return true;
    if (tokenLimitField != 0 && assembledCount >= tokenLimitField) return true;
    aCDSWord* word = getNextToken(false);
    // A mode reader gets the token first. Only treatNormally lets it reach the switch; in math
    // mode speakMathSymbols then has a second say. With nextToken nothing more is appended here.
    if (word->inmode & (rawInputMode | mathInputMode | spellInputMode | proofInputMode)) {
      aReaderAnswer answer = readInMode(word);
      if (answer == treatNormally && (word->inmode & mathInputMode)) answer = speakMathSymbols(word);
      if (answer == endSentence) return true;
      if (answer == nextToken) continue;
    }
    // Every token counts as one at first; the cases for marks, white space and escapes take that
    // back.
    ++lengthField;
    bool ends = false;
    switch (word->toktype) {
      case S_ALLDONE:
        return true;
      case S_NUMBER: {
        const uint32_t digits = static_cast<uint32_t>(std::strlen(word->orthography));
        // A number weighs more than one word because readNumbers expands it later. "1234567" adds
        // 7 + 2*2 + 1 = 12 to the 1 already counted, 13 in all.
        lengthField += digits + 2 * (digits / 3) + (digits % 3 != 0 ? 1 : 0);
        break;
      }
      case S_PUNCT:
        // Brackets count as commas: they too lift the limit of 60 units for a sentence without
        // commas, and they add to the limit of 38.
        if (std::strcmp(word->orthography, "(") == 0 || std::strcmp(word->orthography, ")") == 0)
          ++commasField;
        break;
      case S_ENDPUNCT:
        --lengthField;
        ++assembledCount;  // appended by takeEndPunctuation
        // False means the mark did not close the sentence, as after an abbreviation, and reading
        // goes on behind it.
        if (takeEndPunctuation(word)) return true;
        continue;
      case S_STOP:
        --lengthField;
        // A stop with nothing counted before it is skipped, so it cannot produce an empty
        // sentence.
        if (lengthField == 0) continue;
        return true;
      case S_ACRONYM:
        // A lone "I" becomes an ordinary word. Other acronyms weigh their letters when they are to
        // be spelled: "NATO" comes to 1 + 4 = 5. Both then share the abbreviation step below.
        if (std::strcmp(word->orthography, "I") == 0)
          word->toktype = S_WORD;
        else if (word->inmode & acronymSpellInputMode)
          lengthField += static_cast<uint32_t>(std::strlen(word->orthography));
        [[fallthrough]];
      case S_WORD:
      case S_ALPHANUM:
      case S_ABBREV:
      case S_CAPLET:
        if (word->inmode & abbreviationExpansionInputMode) handleAbbreviation(word, false);
        break;
      case S_SQUOTE:
        // False means the quote has been merged into the word before it, so it must not be
        // appended as well.
        if (!takeSingleQuote(word, quoteDepthField)) continue;
        break;
      case S_COMMA:
        ++commasField;
        --lengthField;
        break;
      case S_HYPHEN:
        --lengthField;
        break;
      case S_WHITE:
        --lengthField;
        // Leading white space is dropped, except MUCHOWHITE, which markBoundaries later looks for
        // to mark a paragraph start.
        if (firstWord == &sentinel && (word->tokflags & MUCHOWHITE) == 0) continue;
        if ((word->tokflags & NEWLINE) && lengthField > 0) ends = lineEndEndsSentence(word, lengthField);
        break;
      case S_ESCAPE:
        // Later steps recognise an escape by its type and not by its toktype, so it has to be set
        // before the append.
        word->type = ESCAPE;
        --lengthField;
        break;
      default:
        break;
    }
    appendWord(word);
    ++assembledCount;
    if (ends) return true;
  }
}

// In line mode each line end closes the sentence. Otherwise it takes an empty line: a second
// NEWLINE, with at most blanks in between.
bool englex::lineEndEndsSentence(aCDSWord*, uint32_t) {
  if (lineMode) return true;
  peekCursor = readAheadHead;
  peekFlags(SPACE | SPACES | MUCHOWHITE);
  return peekFlags(NEWLINE) != nullptr;
}

bool englex::takeEndPunctuation(aCDSWord* punct) {
  // The mark is appended before the test because isSentenceEnd looks back from it through
  // punct->last.
  appendWord(punct);
  if (!isSentenceEnd(punct)) return false;
  // Closing quotes and brackets move in front of the end punctuation.
  peekCursor = readAheadHead;
  // In "(He left.) Then" the bracket moves, giving "left ) ." so that the period stays last.
  // Reading tokens changes readAheadHead, so the peek cursor is set again for each round.
  while (aCDSWord* closing = peekFlags(TRANSPUNCT)) {
    while (readAheadHead != nullptr) {
      aCDSWord* moved = getNextToken(false);
      insertWordBefore(moved, punct);
      if (moved == closing) break;
    }
    peekCursor = readAheadHead;
  }
  // A mark directly behind the end is taken into this sentence instead of opening the next one.
  if (readAheadHead != nullptr && isMarkEscape(readAheadHead)) {
    aCDSWord* mark = getNextToken(false);
    mark->type = ESCAPE;
    appendWord(mark);
    appendWord(makeWord("*[0]", S_ESCAPE, PHONETIC, TRANSCRIPTION));
  }
  // Escapes that close the text stay with its last sentence: no sentence
  // of theirs would have a word for them.
  if (onlyEscapesLeft())
    while (readAheadHead != nullptr && readAheadHead->toktype != S_ALLDONE) {
      aCDSWord* rest = getNextToken(false);
      // Blanks and closing marks between the escapes are read and dropped. S_ALLDONE stays unread,
      // so the next call to assemble still finds it.
      if (rest->toktype != S_ESCAPE) continue;
      rest->type = ESCAPE;
      appendWord(rest);
    }
  // A colon never closes the sentence here: it turns into a comma and false sends assemble on. It
  // goes through the steps above first, so closing marks already stand in front of it.
  if (punct->tokflags & COLON) {
    punct->orthography = engctree::newString(stores, ",", 0);
    punct->toktype = S_COMMA;
    punct->tokflags = COLON | COMMA;
    return false;
  }
  return true;
}

// The first two prefixes match in either case and the next two only as written, while "\!?" must
// be the whole text.
bool englex::isMarkEscape(const aCDSWord* word) const {
  if (word->toktype != S_ESCAPE) return false;
  const char* text = word->orthography;
  return StartsWithIgnoringCase(text, "\\mrk=") || StartsWithIgnoringCase(text, "\\com=") ||
         std::strncmp(text, "\\!Mw", 4) == 0 || std::strncmp(text, "\\!C", 3) == 0 ||
         std::strcmp(text, "\\!?") == 0;
}

// Only peeks and consumes nothing, but leaves peekCursor moved, so callers set it again. The tests
// run from the firmest evidence to the weakest, and an early answer overrides the later ones;
// reordering them changes results.
bool englex::isSentenceEnd(aCDSWord* punct) {
  peekCursor = readAheadHead;
  if (lineMode) {
    peekFlags(TRANSPUNCT);
    // In line mode a mark at the end of its line closes the sentence even after an abbreviation,
    // with one closing mark or blanks allowed in between. Otherwise the cursor goes back for the
    // general tests.
    if (peekFlags(NEWLINE) != nullptr) return true;
    if (peekFlags(SPACE | SPACES | MUCHOWHITE) != nullptr && peekFlags(NEWLINE) != nullptr) return true;
    peekCursor = readAheadHead;
  }
  while (peekFlags(TRANSPUNCT) != nullptr) {
  }
  if (peekKind(S_ALLDONE) != nullptr) return true;

  uint32_t white = 0;
  if (aCDSWord* blank = peekFlags(SPACE | SPACES | MUCHOWHITE)) white |= blank->tokflags;
  if (aCDSWord* lineEnd = peekFlags(NEWLINE)) {
    // Outside line mode a line end just before the end of the text is not counted. White may then
    // stay 0, and the false answer lets assemble read on to S_ALLDONE, which closes the sentence
    // anyway.
    const bool countIt = lineMode || peekKind(S_ALLDONE) == nullptr;
    if (countIt) white |= lineEnd->tokflags & NEWLINE;
  }
  // A mark with no white space after it, as in "a.b", is inside something and ends nothing.
  if (white == 0) return false;
  // A crossword clue's answer length after its question mark stays with
  // the clue on its line: "Old record? (6) 3 Across".
  if ((punct->tokflags & QUESTMARK) && (white & NEWLINE) == 0 && answerLengthFollows()) return false;
  if (punct->tokflags & (QUESTMARK | EXCLAMATION)) return true;

  // The abbreviation tests need the word itself, so closing marks are stepped over: in "etc)."
  // that word is "etc".
  aCDSWord* before = punct->last;
  while (before != nullptr && before != &sentinel && (before->tokflags & TRANSPUNCT)) before = before->last;
  if (before == nullptr || before == &sentinel) return true;
  // Wide white space or a line end outweighs an abbreviation: "Dr." and two blanks end the
  // sentence, while "Dr." and one blank go on to the finer tests.
  if (white & (SPACES | MUCHOWHITE | NEWLINE)) return true;

  // For a colon this true only leads takeEndPunctuation to make it a comma. After a digit the
  // colon has to pass the tests below.
  if ((punct->tokflags & COLON) && IsAsciiLetter(before->orthography[0])) return true;
  if (before->tokflags & ABBREVS) return false;
  // A single letter before the period is taken for an initial, as in "J. Smith".
  if ((punct->tokflags & PERIOD) && std::strlen(before->orthography) == 1 &&
      (before->tokflags & (COMMON | CAPLET)))
    return false;
  peekFlags(TRANSPUNCT);
  // Escapes before the next word are stepped over, and so is the blank
  // after one the scanner carried out itself (a bookmark, a setting): it
  // leaves two blanks in a row, and must not join two sentences.
  aCDSWord* next = peekWord();
  while (next->toktype == S_ESCAPE || next->toktype == S_WHITE) {
    peekCursor = next->next;
    next = peekWord();
  }
  // A stop between two numbers ends a numbered clause: "under Schedule 2. 3. Term".
  if ((punct->tokflags & PERIOD) && before->toktype == S_NUMBER && next->toktype == S_NUMBER) return true;
  // A number or another mark after the blank keeps the sentence open, as in "fig. 3".
  if (next->tokflags & (PUNCT | PNUM | SNUM)) return false;
  if ((punct->tokflags & PERIOD) && LeadsRank(before, next)) return false;
  if ((punct->tokflags & PERIOD) && citesByInitial(before, next)) return false;
  // When case carries no meaning, the next word's capital cannot decide, so the mark ends the
  // sentence. Otherwise the next word must be flagged as a name, capitalised, an acronym or
  // phonetic.
  if (punct->inmode & caseNotSignificantInputMode) return true;
  return (next->tokflags & (PROPER | ACRONYM | CAPLET | PHONETIC)) != 0;
}

// True only if at least one escape stands before S_ALLDONE; trailing white space alone gives
// false. The caller's peekCursor is restored.
bool englex::onlyEscapesLeft() {
  aCDSWord* const saved = peekCursor;
  peekCursor = readAheadHead;
  aCDSWord* next = peekWord();
  bool escapes = false;
  // A closing mark there closes nothing more: "It rang? \!Mw1 )" keeps its
  // bookmark in its last sentence instead of an empty one.
  while (next->toktype == S_ESCAPE || next->toktype == S_WHITE || (next->tokflags & TRANSPUNCT) != 0) {
    escapes = escapes || next->toktype == S_ESCAPE;
    peekCursor = next->next;
    next = peekWord();
  }
  peekCursor = saved;
  return escapes && next->toktype == S_ALLDONE;
}

// "(6)", "(4,4)", "(3-5)" at the peek cursor (moved past what it read).
bool englex::answerLengthFollows() {
  const auto text = [](const aCDSWord* word, const char* wanted) {
    return word->orthography != nullptr && std::strcmp(word->orthography, wanted) == 0;
  };
  aCDSWord* word = peekWord();
  if (!text(word, "(")) return false;
  for (;;) {
    peekCursor = word->next;
    word = peekWord();
    // Only one or two digits pass, so a year such as "(1999)" is no answer length. "(4,4)" goes
    // round twice: 4 and a comma, then 4 and the closing bracket.
    if (word->toktype != S_NUMBER || std::strlen(word->orthography) > 2) return false;
    peekCursor = word->next;
    word = peekWord();
    if (text(word, ")")) return true;
    if (!text(word, ",") && !text(word, "-")) return false;
  }
}

// A citation's abbreviation, an initial and a number: "Pub. L. 104-191"
// Public Law; the period after "Pub" ends no sentence. Peeks past Next.
bool englex::citesByInitial(const aCDSWord* before, aCDSWord* next) {
  const char* text = before->orthography;
  // The word before must be longer than one letter and start with a capital, and the next must be
  // exactly one capital: "Pub" and "L" pass. A period, a single SPACE and a number must then
  // follow.
  if (text == nullptr || !IsLatin1UpperCase(text[0]) || text[1] == '\0' || next->toktype != S_WORD ||
      next->orthography == nullptr || !IsLatin1UpperCase(next->orthography[0]) || next->orthography[1] != '\0')
    return false;
  peekCursor = next->next;
  const aCDSWord* period = peekFlags(PERIOD);
  if (period == nullptr || peekFlags(SPACE) == nullptr) return false;
  return (peekWord()->tokflags & (PNUM | SNUM)) != 0;
}

// The cases are tried in order: contraction, opening quote or elision, quote before more text,
// closing quote, and last the apostrophe after a word. quoteDepth counts the open single quotes,
// which is what tells the last two apart.
bool englex::takeSingleQuote(aCDSWord* quote, int32_t& quoteDepth) {
  // True when the quote is kept as a word of its own.
  aCDSWord* previous = lastRWord;
  // lastWord is the full chain's end, so white space before the quote prevents a join. For "don't"
  // it is "don", and the "t" read ahead is absorbed.
  if (lastWord != &sentinel && lastWord->toktype == S_WORD) {
    peekCursor = readAheadHead;
    aCDSWord* next = peekWord();
    if (next->toktype != S_ESCAPE && (next->tokflags & COMMON) && joinContraction(lastWord)) return false;
  }
  if (lastRWord == &sentinel || (lastRWord->tokflags & whiteFlags)) {
    if (joinElision(quote)) return true;
    ++quoteDepth;
    return true;
  }
  peekCursor = readAheadHead;
  if (peekFlags(whiteFlags | PUNCT) == nullptr) return true;
  // An open quotation wins over a possessive: in "'the dogs'" the last quote closes, while with
  // depth 0 "dogs' tails" yields the word "dogs'".
  if (quoteDepth > 0) {
    --quoteDepth;
    return true;
  }
  if ((previous->tokflags & wordLikeFlags) == 0) return true;
  const std::size_t length = std::strlen(previous->orthography);
  char* text = engctree::newString(stores, static_cast<int32_t>(length + 1));
  std::memcpy(text, previous->orthography, length);
  text[length] = '\'';
  // Only a word ending in "s" is tagged as possessive; "runnin'" just gains its apostrophe.
  if (length > 0 && previous->orthography[length - 1] == 's') previous->fpart = K_PS;
  previous->orthography = text;
  return false;
}

// Rewrites word in place as word, apostrophe and the absorbed token. The peeked token must be
// readAheadHead, because getNextToken has to return the very token that was tested. A lone "s"
// also sets the possessive tag, as in "John's".
bool englex::joinContraction(aCDSWord* word) {
  peekCursor = readAheadHead;
  aCDSWord* head = peekWord();
  if (head != readAheadHead || (head->tokflags & wordLikeFlags) == 0) return false;
  aCDSWord* absorbed = getNextToken(false);
  const std::size_t first = std::strlen(word->orthography);
  const std::size_t second = std::strlen(absorbed->orthography);
  char* text = engctree::newString(stores, static_cast<int32_t>(first + 1 + second));
  std::memcpy(text, word->orthography, first);
  text[first] = '\'';
  std::memcpy(text + first + 1, absorbed->orthography, second);
  word->orthography = text;
  if (std::strcmp(absorbed->orthography, "s") == 0) word->fpart = K_PS;
  return true;
}

bool englex::joinElision(aCDSWord* quote) {
  // "'cause", "'em", "'til": a word the dictionary knows with the quote in
  // front. A quote that closes later on the line ("'cause'", "'Tis true,'
  // he said") pairs with this one, which then opens a quotation.
  peekCursor = readAheadHead;
  aCDSWord* head = peekWord();
  if (head != readAheadHead || head->toktype != S_WORD || (head->tokflags & wordLikeFlags) == 0) return false;
  peekCursor = head->next;
  bool afterWhite = false;
  // The search stops at the line's or text's end and after 64 tokens at most. A quote closes only
  // if no white space precedes it and no word-like token follows, so the apostrophe in "don't" is
  // passed over.
  for (int seen = 0; seen < 64; ++seen) {
    aCDSWord* next = peekWord();
    if (next->toktype == S_ALLDONE || (next->tokflags & (NEWLINE | MUCHOWHITE))) break;
    peekCursor = next->next;
    if (next->toktype == S_SQUOTE && !afterWhite && (peekWord()->tokflags & wordLikeFlags) == 0) return false;
    afterWhite = (next->tokflags & whiteFlags) != 0;
  }
  const std::size_t length = std::strlen(head->orthography);
  char* text = engctree::newString(stores, static_cast<int32_t>(length + 1));
  text[0] = '\'';
  std::memcpy(text + 1, head->orthography, length);
  // The dictionary is asked before the token is consumed: on failure the read-ahead is unchanged
  // and the caller counts an opening quote. On success the quote's own record becomes the word.
  if (!services.dictionaryHasSpelling(frontEndField, text)) return false;
  aCDSWord* absorbed = getNextToken(false);
  quote->orthography = text;
  quote->toktype = S_WORD;
  quote->tokflags = absorbed->tokflags;
  quote->type = absorbed->type;
  return true;
}

// Turns the raw tokens into the final list; false means there is nothing to speak and getSentence
// reads on. Each step relies on the earlier ones, so their order matters.
bool englex::finishSentence() {
  while (lastWord != &sentinel && lastWord->toktype == S_WHITE && (lastWord->tokflags & MUCHOWHITE) == 0)
    removeWord(lastWord);
  // A sentence closed by a limit, a line end or the end of the text may have no end mark. It gets
  // a period, so the steps below find one at the end.
  if (lastRWord != &sentinel && (lastRWord->tokflags & (PERIOD | COLON | QUESTMARK | EXCLAMATION)))
    lastRWord->type |= END_OF_SENTENCE;
  else
    appendWord(makeWord(".", S_ENDPUNCT, PUNCT | PERIOD, PUNCTUATION | END_OF_SENTENCE));

  runRepairsAndNumbers(*this);

  // White words go; a MUCHOWHITE word stays outside the reading chain's ends.
  for (aCDSWord* word = firstWord; word != nullptr && word != &sentinel;) {
    aCDSWord* next = word->next;
    if (word->toktype == S_WHITE && (word->tokflags & MUCHOWHITE) == 0) removeWord(word);
    word = next;
  }

  // The cut comes after numbers and acronyms have been expanded, since those words count too, and
  // before tagging, so that only the words that stay are tagged.
  sentenceSteps::limitSentenceLength(*this);
  determinePartsOfSpeech(*this);
  for (aCDSWord* word = firstRWord; word != nullptr && word != &sentinel; word = word->rnext) {
    word->word_id = static_cast<char>(word->ident2 > 0 ? word->ident2 & 0xFF : 0);
    if (word->ident2 == 67 || (word->fpart == K_NP && (word->type & TRANSCRIPTION) == 0)) {
      word->orthography[0] = Latin1UpperCase(word->orthography[0]);
      word->fpart = K_NP;
    }
  }
  // This has to follow the tagging, because the choice depends on fpart.
  if (lastRWord != &sentinel && (lastRWord->tokflags & QUESTMARK)) sentenceSteps::markYesNoQuestion(*this);
  traceList("The word list as it exists at the end of getSentence:");

  if (firstWord == &sentinel || firstWord->next == nullptr) return false;
  aCDSWord* word = firstWord;
  // Leading commas are removed and other leading marks are skipped. The comparison is exact, so an
  // end mark that also carries END_OF_SENTENCE stops the walk; if it is lastWord, nothing was left
  // to speak.
  while (word != nullptr && word != &sentinel && word->type == PUNCTUATION) {
    aCDSWord* next = word->next;
    if (word->toktype == S_COMMA) removeWord(word);
    word = next;
  }
  if (word == nullptr || word == lastWord) return false;
  linkReadingChain();
  if (!sentenceSteps::scanSentenceContent(*this)) {
    // A sentence without words is not returned, but its escapes still take effect.
    sentenceSteps::executeEscapesOnly(*this);
    return false;
  }
  sentenceSteps::markBoundaries(*this);
  return true;
}
