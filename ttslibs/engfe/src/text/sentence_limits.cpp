// The last steps before a sentence goes on: an over-long sentence is cut,
// yes/no questions are marked, sentences with nothing to speak carry out
// their escapes on the tree, and punctuation becomes phrase boundaries.

#include <cstring>

#include "common/tree/tts_tree.h"
#include "cppbase/message_list.h"
#include "engfe/module/english_front_end.h"
#include "engfe/text/englex.h"
#include "engfe/text/english_lexer_token.h"

namespace {

// More counted words than this and the sentence is cut.
constexpr uint32_t maximumSentenceWords = 90;
// Without a comma, the cut falls after the longest of the last ten words.
constexpr uint32_t cutSearchStart = 80;

constexpr uint32_t countedWordFlags = PHONETIC | SNUM | PNUM | ALPHANUM | PROPER | COMMON | CAPLET | ACRONYM;

// A null word gives false, so callers can pass a neighbour without testing it first.
bool HasWhTag(const aCDSWord* word) {
  if (word == nullptr) return false;
  switch (word->fpart) {
    case K_WDT:
    case K_WRB:
    case K_WPS:
    case K_WPO:
    case K_WP_PS:
    case K_WQL:
      return true;
    default:
      return false;
  }
}

bool IsBoundary(const aCDSWord* word) { return word != nullptr && (word->type & BOUNDARY) != 0; }

}  // namespace

// Cuts at the last comma within the first 90 counted words. Without one it cuts after the longest
// of words 81 to 90; a sentence of 90 or fewer is left alone.
void englex::limitSentenceLength() {
  uint32_t count = 0;
  aCDSWord* comma = nullptr;
  aCDSWord* longest = nullptr;
  std::size_t longestLength = 0;
  for (aCDSWord* word = firstWord; word != nullptr && word != &sentinel; word = word->next) {
    if (word->tokflags & countedWordFlags) ++count;
    // The 91st word stops the walk, so neither candidate can lie beyond the limit.
    if (count > maximumSentenceWords) break;
    if (word->toktype == S_COMMA) {
      comma = word;
    } else if (comma == nullptr && count > cutSearchStart && (word->type & ESCAPE) == 0) {
      // An escape is never the cut: the sentence must end on a word it reads.
      const std::size_t length = std::strlen(word->orthography);
      // On equal length the later word wins, which keeps the first part as long as possible.
      if (length >= longestLength) {
        longest = word;
        longestLength = length;
      }
    }
  }
  aCDSWord* cut = comma != nullptr ? comma : longest;
  if (count <= maximumSentenceWords || cut == nullptr) return;

  // The rest along the full chain, escapes included, begins the next sentence.
  // They were read once: the mode readers must not spell them a second time.
  // Text a mode reader held back follows them.
  aCDSWord* tail = cut;
  for (aCDSWord* word = cut->next; word != nullptr; word = word->next) {
    word->inmode &= ~(rawInputMode | mathInputMode | spellInputMode | proofInputMode);
    tail = word;
  }
  // The old heldBack is linked behind the rest before heldBack is moved. If the cut is the last
  // word, tail is the cut itself, and heldBack ends up with its old value. Only then may cut->next
  // be cleared.
  tail->next = heldBack;
  heldBack = cut->next;
  cut->next = cut->rnext = nullptr;
  lastWord = lastRWord = cut;
  aCDSWord* period = cut;
  // A comma's record is turned into the period in place. After a word, a new period is appended
  // and takes that word's position in the text.
  if (cut == comma) {
    cut->orthography[0] = '.';
  } else {
    period = makeWord(".", S_ENDPUNCT, 0, 0);
    period->position = cut->position;
    appendWord(period);
  }
  period->toktype = S_ENDPUNCT;
  period->tokflags = PUNCT | PERIOD;
  period->type = PUNCTUATION;
  insertBoundaryEscape(period);
}

// The escape takes the position of the word it is put in front of, as it has no text position of
// its own.
void englex::insertBoundaryEscape(aCDSWord* word) {
  aCDSWord* escape = makeWord("\\!/", S_ESCAPE, 0, ESCAPE);
  escape->position = word->position;
  insertWordBefore(escape, word);
}

// Puts the question escape before the final mark unless a wh-word shows that the question is not a
// yes/no one. It reads the tags, so tagging must be done; a list without a first word ahead of its
// last entry is left alone.
void englex::markYesNoQuestion() {
  aCDSWord* first = firstRWord;
  while (first != nullptr && first != &sentinel && first->toktype != S_WORD) first = first->next;
  if (first == nullptr || first == &sentinel || first == lastRWord) return;
  bool mark = !HasWhTag(first);
  switch (first->fpart) {
    case K_IN:
      // A K_IN word hides the wh-word behind it: in "In which house?" the tag of "which" decides.
      mark = !HasWhTag(first->rnext);
      break;
    case K_RB:
    case K_CS: {
      // Here the clause after the comma decides: in "If it rains, who pays?" the word "who"
      // prevents the mark. Without a comma before the end, the first word's own tag stands.
      const aCDSWord* comma = first;
      while (comma != nullptr && comma != lastRWord && (comma->tokflags & COMMA) == 0) comma = comma->rnext;
      if (comma != nullptr && comma != lastRWord) mark = !HasWhTag(comma->rnext);
      break;
    }
    default:
      break;
  }
  if (mark) insertWordBefore(makeWord("\\!?", S_ESCAPE, 0, ESCAPE), lastRWord);
}

// Reports whether the list holds anything besides marks, escapes and wide white space, and
// corrects tags of spelled words and single letters on the way. onlyMarks also tells the loop that
// no word has come yet.
void englex::scanSentenceContent(aCDSWord* first, bool& onlyMarks, bool& hasEscape) {
  onlyMarks = true;
  hasEscape = false;
  for (aCDSWord* word = first; word != nullptr && word != &sentinel; word = word->next) {
    if (word->tokflags & F_SPELLED) {
      word->fpart = K_NP;
    } else if (word->orthography[0] != '\0' && word->orthography[1] == '\0') {
      if (word->tokflags & END_DOT) {
        word->fpart = K_NP;
      } else if (onlyMarks && std::strcmp(word->orthography, "A") == 0) {
        // A sentence-initial "A" is the article.
        word->fpart = K_AT;
        word->tokflags = COMMON;
      }
    }
    // This comes after the test for "A", which would otherwise clear onlyMarks itself and not
    // count as the first word.
    if (onlyMarks && (word->type & (PUNCTUATION | ESCAPE)) == 0 && (word->tokflags & MUCHOWHITE) == 0)
      onlyMarks = false;
    if (word->type & ESCAPE) hasEscape = true;
  }
}

void englex::executeEscapesOnly(aCDSWord* first) {
  for (aCDSWord* word = first; word != nullptr && word != &sentinel; word = word->next) {
    if ((word->type & ESCAPE) == 0) continue;
    std::unique_ptr<aSpeechControl> control = services.createSpeechControl(word->orthography);
    if (control == nullptr) continue;
    const aSpeechControlScope scope = control->scope();
    // A control whose scope is invalid is reported if there is a message list, then skipped; the
    // remaining escapes are still carried out.
    if (scope >= invalidSpeechControlScope) {
      if (frontEndField.messageListField != nullptr)
        services.reportRejectedSpeechControl(*control, scope, word->orthography, *frontEndField.messageListField);
      continue;
    }
    // release() hands the control over to the tree; the unique_ptr no longer deletes it.
    frontEndField.tree()->appendSpeechControl(control.release());
  }
}

// Mends next and last and the list's ends, but not the reading chain's rnext and rlast. The
// removed word keeps its own links, so markBoundaries can still step on from it.
void englex::unlinkFromFullChain(aCDSWord* word) {
  if (word->last != nullptr && word->last != &sentinel) word->last->next = word->next;
  if (word->next != nullptr) word->next->last = word->last;
  if (stores.firstWord == word) stores.firstWord = word->next;
  if (firstWord == word) firstWord = word->next != nullptr ? word->next : &sentinel;
  if (lastWord == word) lastWord = word->last != nullptr ? word->last : &sentinel;
}

// Turns commas, semicolons and brackets into MINOR boundaries, and the mark that ends the list
// into a MAJOR one. Marks such as ":" or "." in mid-sentence stay punctuation.
void englex::markBoundaries(aCDSWord* first) {
  aCDSWord* word = first;
  while (word != nullptr && (word->type & PUNCTUATION)) word = word->next;
  // Wide white space before the first word marks a paragraph start. The flag goes on the list's
  // first entry, which may be a mark in front of that white space.
  if (word != nullptr && (word->tokflags & MUCHOWHITE)) first->type |= PARAINITIAL;
  aCDSWord* previous = nullptr;
  for (; word != nullptr; word = word->next) {
    // Escapes do not update previous, so two marks with only an escape between them still count as
    // neighbours.
    if (word->type & ESCAPE) continue;
    const char lead = word->orthography[0];
    const bool last = word->next == nullptr;
    bool boundary = false;
    if ((word->type & PUNCTUATION) && lead != '\0' && std::strchr(",;()", lead) != nullptr) {
      // Of two neighbouring marks one goes. In mid-sentence the later is dropped, as the bracket
      // in ",)"; at the end the earlier is dropped, so the last mark keeps its MAJOR boundary.
      if (!last && IsBoundary(previous)) {
        unlinkFromFullChain(word);
      } else {
        if (last && IsBoundary(previous)) unlinkFromFullChain(previous);
        word->type = (word->type & ~uint32_t{PUNCTUATION}) | BOUNDARY | (last ? MAJOR : MINOR);
        boundary = true;
      }
    } else if (last && (word->type & PUNCTUATION) && lead != '\0' && std::strchr(":?!.", lead) != nullptr) {
      if (IsBoundary(previous)) unlinkFromFullChain(previous);
      word->type = (word->type & ~uint32_t{PUNCTUATION}) | BOUNDARY | MAJOR;
      boundary = true;
    }
    // The flag goes to the neighbour in the reading chain, which can differ from the full chain's
    // previous entry.
    if (boundary && word->rlast != nullptr && word->rlast != &sentinel) word->rlast->type |= PREPUNCT;
    previous = word;
  }
}
