// Matching the layers of the PARS file against the sentence: patterns with
// left contexts, elements with their word tests and lower nodes, and the do
// list that collects the actions of what matched.

#include <iostream>

#include "engfe/module/english_front_end.h"
#include "engfe/text/englex.h"
#include "engfe/text/engpars.h"
#include "text/word_list_text.h"

namespace {

constexpr uint32_t whiteSpaceFlags = SPACE | SPACES | NEWLINE | MUCHOWHITE;
// matchLayer moves on to the next word with one of these flags when nothing matched, passing over
// the others.
constexpr uint32_t contentFlags =
    PHONETIC | SNUM | PNUM | ALPHANUM | PROPER | COMMON | CAPLET | NUMERIC | ACRONYM | PUNCT;
bool IsWhite(const aCDSWord* word) { return (word->tokflags & whiteSpaceFlags) != 0; }

}  // namespace

// Null or text without digits gives 0, and reading stops at the first character that is no digit:
// "  -12ab" gives -12.
int32_t WordValue(const char* text) {
  if (text == nullptr) return 0;
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    // Tested after each digit, so the 64-bit value cannot overflow however long the text is.
    // Numbers out of range are clamped: "2147483648" gives INT32_MAX.
    if (value > INT32_MAX) return negative ? INT32_MIN : INT32_MAX;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

void engpars::processWordList() {
  if (dataField == nullptr) return;
  traceField = (frontEndField.debugFlags & 0x100000) != 0;
  noteTopics();
  for (uint32_t layer = 0; layer < dataField->layers.size(); ++layer) {
    matchLayer(layer);
    // The actions of a layer are applied before the next layer is matched, so later layers work on
    // the word list as the earlier ones left it.
    applyDoList();
  }
}

// Goes through the sentence from left to right, trying the top node at each position. After a
// match it goes on behind the matched words; otherwise it tries the number handling and then moves
// to the next content word.
void engpars::matchLayer(uint32_t layer) {
  englex& lex = lexField;
  if (lex.firstRWord == &lex.sentinel || lex.firstRWord == nullptr) return;
  uint8_t id = 0;
  for (aCDSWord* word = lex.firstRWord; word != nullptr; word = word->rnext) {
    word->dl_start = 0;
    word->word_id = static_cast<char>(++id);
  }
  doCount = 1;
  doListFullReported = false;
  depth = 0;
  boundary = &lex.sentinel;
  nodesField = dataField->layers[layer].nodes.data();
  // The data pointer of an empty layer may be null, so the top node is tried only when there are
  // nodes.
  const bool hasNodes = !dataField->layers[layer].nodes.empty();
  int64_t total = 0;
  aCDSWord* position = lex.firstRWord;
  // A word without a successor ends the loop, so the last entry of the list is not tried as a
  // starting point.
  while (position != nullptr && position->rnext != nullptr) {
    if (hasNodes) {
      // match_node moves the position it is given. Working on a copy keeps the old place for the
      // comparison below and for markFractionDigits.
      aCDSWord* copy = position;
      aCDSWord* start = nullptr;
      total += match_node(copy, layer, 0, start);
      if (copy != position) {
        markFractionDigits(position);
        position = copy;
        if (position == nullptr) break;
        // Leftward matching stops at this word, so a left context cannot reach back into what the
        // previous match consumed. White space before the new position is passed over to find it.
        boundary = position->rlast;
        while (boundary != nullptr && boundary != &lex.sentinel && IsWhite(boundary)) boundary = boundary->rlast;
        continue;
      }
    }
    if ((position->orthography != nullptr && AllDigits(position->orthography)) || (position->tokflags & PUNCT) != 0) {
      aCDSWord* next = handleNumberContext(position);
      if (next != position) {
        position = next;
        continue;
      }
    }
    do position = position->rnext;
    while (position != nullptr && (position->tokflags & contentFlags) == 0);
  }
  if (traceField && total == 0) ftitrace("---no top match", layer, 0, lex.firstRWord, 10);
}

// Tries the patterns of the node in order and stops at the first with a count other than 0.
// match_pat moves pattern to the next one whether it matched or failed, which drives the loop.
int32_t engpars::match_node(aCDSWord*& position, uint32_t layer, uint32_t node, aCDSWord*& start) {
  if (position == nullptr) return 0;
  const uint32_t* nodes = nodesField;
  if (traceField) ftitrace("match_node entered", layer, node, position, 10);
  uint32_t pattern = node;
  int32_t count = 0;
  // An empty node (its end alone) matches nothing.
  while ((nodes[pattern] & pars::nodeEndBit) == 0) {
    count = match_pat(position, layer, pattern, start);
    if (count != 0 || position == nullptr) break;
  }
  if (traceField) {
    if (count != 0)
      ftitrace(("+++node matched (" + std::to_string(count) + ")").c_str(), layer, node, start, count);
    else
      ftitrace("---node not matched", layer, node, position, 10);
  }
  return count;
}

// Matches forward from the anchor first and then the left context, backward from the word before
// position. For elements L1 L2 A B with the anchor on A, the order is A, B, L2, L1. The direction
// field is shared with the calls below and is put back on both exits after it may have changed.
int32_t engpars::match_pat(aCDSWord*& position, uint32_t layer, uint32_t& pattern, aCDSWord*& start) {
  if (position == nullptr) return 0;
  const uint32_t* nodes = nodesField;
  const uint32_t savedCount = doCount;
  const int savedDirection = direction;
  const uint32_t p = pattern;
  if (traceField) ftitrace("match_pat entered:", layer, -static_cast<int64_t>(p), position, 10);
  const uint32_t anchor = nodes[p + 2];
  const bool hasLeft = anchor != p;
  int32_t count = 0;
  bool failed = false, forwardRan = false, leftRan = false;
  aCDSWord* forwardEnd = position;
  aCDSWord* leftEnd = nullptr;
  uint32_t leftFirst = p;
  if (hasLeft) {
    direction = 1;
    // The left context begins with the element just before the anchor and runs down to the pattern
    // start.
    leftFirst = anchor - pars::BackwardLength(nodes[anchor]);
  }
  if (savedDirection == 2) {
    // Entered while matching backward: the whole pattern runs leftward
    // from its last element.
    leftFirst = p;
    while (true) {
      const uint32_t next = leftFirst + (nodes[leftFirst] & pars::forwardLengthMask);
      if ((nodes[next + 1] & pars::patternStartBit) != 0) break;
      leftFirst = next;
    }
  } else {
    forwardEnd = position;
    forwardRan = true;
    failed = !matchPart(forwardEnd, layer, hasLeft ? anchor : p, p, count);
    if (hasLeft) direction = 2;
  }
  if (!failed && (hasLeft || savedDirection == 2)) {
    leftRan = true;
    leftEnd = savedDirection == 2 ? position : stepWord(position);
    failed = !matchPart(leftEnd, layer, leftFirst, p, count);
  }
  if (failed) {
    // A failed pattern leaves position alone, drops the do list entries added since entry and
    // points pattern at the next candidate.
    pattern = nextPattern(p);
    truncateDoList(savedCount);
    if (traceField) ftitrace("---pattern not matched", layer, -static_cast<int64_t>(p), position, 10);
    direction = savedDirection;
    return 0;
  }
  // A leftward run ends one word before the first matched word, so start is the word after it.
  // Null means the run reached the boundary, and start is then the word after the boundary.
  if (!leftRan)
    start = position;
  else if (leftEnd != nullptr)
    start = leftEnd->rnext;
  else
    start = boundary != nullptr ? boundary->rnext : lexField.firstRWord;
  if (traceField)
    ftitrace(("+++pattern matched (" + std::to_string(count) + ")").c_str(), layer, -static_cast<int64_t>(p), start,
             static_cast<uint32_t>(count));
  // Both parts end where the next pattern starts.
  pattern = nextPattern(p);
  // After a forward run matching resumes behind the forward part; the left context is only looked
  // at and does not move the position.
  position = forwardRan ? forwardEnd : leftEnd;
  direction = savedDirection;
  return count;
}

// Matches elements one after another, adding their counts, until its end is reached or match_word
// returns a negative result, which fails the part.
bool engpars::matchPart(aCDSWord*& word, uint32_t layer, uint32_t element, uint32_t patternStart, int32_t& count) {
  // Forward, the part ends on the next pattern start; leftward, once the
  // pattern start itself has been matched. Leftward, the last word of the
  // previous match counts as no word.
  const bool leftward = direction == 2;
  aCDSWord* start = nullptr;
  while (true) {
    if (leftward && word == boundary) word = nullptr;
    const uint32_t before = element;
    const int32_t result = match_word(word, layer, element, start);
    if (result < 0) return false;
    count += result;
    // An element that match_word left in place is matched again, against whatever word now stands
    // in word.
    if (element == before) continue;
    if (leftward ? before == patternStart : (nodesField[element + 1] & pars::patternStartBit) != 0) return true;
  }
}

// Takes at least one step, so a pattern start gives the following one. It must not be called on
// the element that closes the layer, after which there is nothing to read.
uint32_t engpars::nextPattern(uint32_t pattern) const {
  uint32_t element = pattern + (nodesField[pattern] & pars::forwardLengthMask);
  while ((nodesField[element + 1] & pars::patternStartBit) == 0)
    element += nodesField[element] & pars::forwardLengthMask;
  return element;
}

// Only direction 2 goes left; other values step forward by the element's own length.
void engpars::stepElement(uint32_t& element) const {
  const uint32_t a = nodesField[element];
  element = direction == 2 ? element - pars::BackwardLength(a) : element + (a & pars::forwardLengthMask);
}

aCDSWord* engpars::stepWord(aCDSWord* word) const {
  if (word == nullptr) return nullptr;
  if (direction != 2) return word->rnext;
  aCDSWord* before = word->rlast;
  // The sentinel in front of the list is turned into null, so callers see the start of the
  // sentence as no word.
  return before == &lexField.sentinel ? nullptr : before;
}
