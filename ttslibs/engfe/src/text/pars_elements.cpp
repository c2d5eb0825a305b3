// One element of a PARS pattern against one word: the word tests, lower
// nodes, the do list entries of a match and the match trace.

#include <cstdio>
#include <cstring>
#include <iostream>

#include "common/frontend/latin1_character_classes.h"
#include "cppbase/message_list.h"
#include "engfe/module/english_front_end.h"
#include "engfe/text/englex.h"
#include "engfe/text/english_lexer_token.h"
#include "engfe/text/engpars.h"

namespace {

// Tests one pattern element at a time against the word chain. An element is two control words
// followed by operands, which match_word reads front to back in a fixed order. Its result is 1 for
// a match, -1 for a failure and 0 when it passed a white-space word or an optional element. An
// element naming a lower node goes to matchLowerNode, which runs match_node on a whole sub-pattern
// and returns its count. Matches leave entries in the do list, chained to their word through
// dl_start, and truncateDoList takes the newest ones back.
constexpr uint32_t whiteSpaceFlags = SPACE | SPACES | NEWLINE | MUCHOWHITE;
constexpr uint32_t classWordFlags = SNUM | PNUM | ALPHANUM | PROPER | COMMON | CAPLET | ACRONYM;
constexpr uint32_t foldedCapacity = 111;
constexpr const char* wordTrace = "[engpars.match_word] ";

bool NumberModeHolds(uint32_t requirement, uint32_t mode) {
  if (requirement == 0) return true;
  // Requirement and mode are rows of two-bit levels, and one level that is reached is enough.
  // Requirement 0x9 asks for 1 in the lowest pair or 2 in the next, so mode 0x8 holds and mode 0x4
  // does not.
  for (; requirement != 0; requirement >>= 2, mode >>= 2)
    if ((requirement & 3) != 0 && (mode & 3) >= (requirement & 3)) return true;
  return false;
}

bool AllOfClass(const char* text, uint16_t classes) {
  // An empty text passes, which test_cap relies on to accept a single capital.
  for (; *text != '\0'; ++text)
    if (!HasLatin1Class(*text, classes)) return false;
  return true;
}

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", value);
  return text;
}

std::string Versus(uint32_t operand, uint32_t value) { return "(" + Hex(operand) + " vs " + Hex(value) + ")"; }

char Fold(char c, bool caseSignificant) { return caseSignificant ? c : Latin1LowerCase(c); }

// The result of a test with its reverse bit.
bool Tested(bool passed, uint32_t control, uint32_t reverseBit) { return passed != ((control & reverseBit) != 0); }

}  // namespace

int32_t engpars::skipOptionalField(uint32_t& element) const {
  if ((nodesField[element] & pars::optionalBit) == 0) return -1;
  stepElement(element);
  return 0;
}

void engpars::traceExit(int exit, const std::string& detail, int32_t result) const {
  std::cerr << wordTrace << "Exit " << exit << ": " << detail << "; result=" << result << std::endl;
}

// The detail of the trace line is made only when the trace is on.
template <typename aDetail>
int32_t engpars::failTest(int exit, uint32_t& element, aDetail detail) const {
  // Read first, because skipOptionalField moves element on and the bit would then come from the
  // next element.
  const bool optional = (nodesField[element] & pars::optionalBit) != 0;
  const int32_t result = skipOptionalField(element);
  if (traceField) traceExit(exit, detail() + "; reverse_sense=" + (optional ? "optional" : "required"), result);
  return result;
}

bool engpars::onlyWhiteTest(uint32_t element) const {
  const uint32_t a = nodesField[element], b = nodesField[element + 1];
  constexpr uint32_t allowed = pars::patternStartBit | pars::doIndexBit | pars::nummodeBits | 0x40;
  // A bit outside the allowed set is a test that needs a word. The mask 0x3F00000 joins the three
  // letter case tests of match_word: 0x300000, 0xC00000 and 0x3000000.
  if ((b & 0x40) == 0 || (b & ~allowed) != 0 || (a & 0x3F00000) != 0) return false;
  // Skips the leading operands in the same order as match_word, so a change to the layout there
  // has to be made here too.
  const uint32_t* operand = nodesField + element + 2 + ((b & pars::patternStartBit) != 0 ? 1 : 0);
  if ((b & pars::doIndexBit) != 0) ++operand;
  if ((b & pars::nummodeBits) != 0) ++operand;
  return (*operand & SPACE) != 0;
}

// A result of 0 still means progress: position has passed a white-space word while element stays,
// or element has moved on. With -1 both are as they were.
int32_t engpars::match_word(aCDSWord*& position, uint32_t layer, uint32_t& element, aCDSWord*&) {
  const uint32_t a = nodesField[element], b = nodesField[element + 1];
  aCDSWord* word = position;
  if (traceField) {
    std::cerr << wordTrace << "Entered; wordp is ";
    if (word != nullptr)
      std::cerr << "word " << static_cast<unsigned>(static_cast<uint8_t>(word->word_id)) << " with orthography \""
                << (word->orthography != nullptr ? word->orthography : "") << "\"";
    else
      std::cerr << "NULL";
    std::cerr << "; depth is " << depth << "; node data is " << Hex(a) << " " << Hex(b) << std::endl;
  }
  if (word == nullptr) {
    // Past the last word only a white-space test holds ("close" with
    // other tests needs a word to test).
    if ((a & pars::spaceElementBit) != 0 && (b & pars::lowerNodeBits) == 0 && onlyWhiteTest(element)) {
      stepElement(element);
      if (traceField) traceExit(1, "wordp=NULL; depth=" + std::to_string(depth), 1);
      return 1;
    }
    const int32_t result = skipOptionalField(element);
    if (traceField)
      traceExit(2, "wordp=NULL; depth=" + std::to_string(depth) + "; esotericResult=" + std::to_string(result), result);
    return result;
  }
  ++depth;
  struct aDepthGuard {
    int32_t& depth;
    ~aDepthGuard() { --depth; }
  } guard{depth};

  const uint32_t* operand = nodesField + element + 2 + ((b & pars::patternStartBit) != 0 ? 1 : 0);
  const bool hasDo = (b & pars::doIndexBit) != 0;
  // The do index and the number mode lie ahead of the test operands, so they are read now although
  // a plain word test uses them last.
  const uint32_t doIndex = hasDo ? *operand++ : 0;
  const uint32_t nummode = (b & pars::nummodeBits) != 0 ? *operand++ : 0;
  if ((b & pars::lowerNodeBits) != 0) {
    // A number mode that does not hold gives -1 even for an optional element, here and in the word
    // tests below.
    if (!NumberModeHolds(nummode, word->nummode)) {
      if (traceField)
        traceExit(3, "lower node test failed; wrd_numode=" + Hex(word->nummode) + "; loc_nummode=" + Hex(nummode), -1);
      return -1;
    }
    return matchLowerNode(position, layer, element, hasDo ? doIndex : UINT32_MAX, *operand);
  }

  if ((word->tokflags & whiteSpaceFlags) != 0 && (a & pars::spaceElementBit) == 0) {
    // The element is left as it is, so it can be tried again on the next word.
    position = stepWord(word);
    if (traceField) traceExit(7, "bypassing space word", 0);
    return 0;
  }
  const char* text = word->orthography;
  if ((a & pars::topicBits) != 0 && !Tested(topicHolds(a >> pars::topicShift), a, pars::topicReverseBit))
    return failTest(21, element, [&] { return std::string("topic failed"); });
  // In each of these bit pairs the higher bit reverses the test: 0x100000 asks for capitals
  // throughout, 0x200000 for a word that is not so.
  if ((a & 0x300000) != 0 && !Tested(test_ucase(word), a, 0x200000))
    return failTest(8, element, [&] { return std::string("ucase failed"); });
  if ((a & 0xC00000) != 0 && !Tested(test_lcase(word), a, 0x800000))
    return failTest(9, element, [&] { return std::string("lcase failed"); });
  if ((a & 0x3000000) != 0 && !Tested(test_cap(word), a, 0x2000000))
    return failTest(10, element, [&] { return std::string("cap failed"); });
  if ((b & pars::tokflagsBits) != 0) {
    const uint32_t mask = *operand++;
    uint32_t flags = word->tokflags;
    // On the last word a space element finds SPACE set whatever the word's own flags are, so a
    // pattern may ask for a space where the text ends.
    if ((a & pars::spaceElementBit) != 0 && word->rnext == nullptr) flags |= SPACE;
    if (!Tested((mask & flags) != 0, b, 0x80))
      return failTest(11, element, [&] { return std::string("tokflags failed " + Versus(mask, flags)); });
  }
  if ((b & pars::toktypeBits) != 0) {
    const uint32_t kind = *operand++;
    if (!Tested(static_cast<uint32_t>(word->toktype) == kind, b, 0x200))
      return failTest(12, element, [&] {
        return std::string("toktype failed " + Versus(kind, static_cast<uint32_t>(word->toktype)));
      });
  }
  if ((b & pars::numflagsBits) != 0) {
    const uint32_t mask = *operand++;
    if (!Tested((mask & word->numflags) != 0, b, 0x800))
      return failTest(13, element, [&] { return std::string("numflags failed " + Versus(mask, word->numflags)); });
  }
  if ((b & pars::inmodeBits) != 0) {
    const uint32_t mask = *operand++;
    if (!Tested((mask & word->inmode) != 0, b, 0x2000))
      return failTest(14, element, [&] { return std::string("inmode failed " + Versus(mask, word->inmode)); });
  }
  if ((b & pars::sizeBits) != 0) {
    const uint32_t wanted = *operand++;
    const uint32_t length = text != nullptr ? static_cast<uint32_t>(std::strlen(text)) : 0;
    // 0x100000 asks for shorter, 0x200000 for longer, neither for equal; a word without text has
    // length 0. The value test below picks its comparison the same way, on signed numbers.
    const bool passed = (b & 0x100000) != 0   ? length < wanted
                        : (b & 0x200000) != 0 ? length > wanted
                                              : length == wanted;
    if (!Tested(passed, b, 0x20000))
      return failTest(15, element, [&] { return std::string("size failed " + Versus(wanted, length)); });
  }
  if ((b & pars::numvalBits) != 0) {
    const int32_t wanted = static_cast<int32_t>(*operand++);
    const int32_t value = WordValue(text);
    const bool passed = (b & 0x4000000) != 0 ? value < wanted : (b & 0x8000000) != 0 ? value > wanted : value == wanted;
    if (!Tested(passed, b, 0x800000))
      return failTest(16, element, [&] {
        return std::string("numval failed " + Versus(static_cast<uint32_t>(wanted), static_cast<uint32_t>(value)));
      });
  }
  const bool caseSignificant = (a & pars::caseSignificantBit) != 0;
  if ((b & pars::textBits) != 0) {
    const char* pattern = dataField->pool.data() + *operand++;
    if (!Tested(txtcmp(text, pattern, caseSignificant) == 0, b, 0x20000000))
      return failTest(17, element, [&] { return std::string("text failed"); });
  }
  int32_t memberDo = -1;
  if ((b & pars::classBits) != 0) {
    const uint32_t classIndex = *operand++;
    // With the reverse bit the test holds when no member is found, and memberDo then keeps its -1.
    if (!Tested(test_class(word, caseSignificant, classIndex, memberDo), b, 0x80000000)) {
      memberDo = -1;
      return failTest(18, element, [&] { return std::string("class test failed"); });
    }
  }
  if ((b & pars::nummodeBits) != 0 && !NumberModeHolds(nummode, word->nummode)) {
    if (traceField) traceExit(19, "nummode failed " + Versus(nummode, word->nummode), -1);
    return -1;
  }
  // Entries are made after the last test, so a failed element leaves none. applyDoList runs a
  // word's newest entry first, so the class member's actions come before the element's own.
  if (hasDo) addToDoList(word, doIndex, 0);
  if (memberDo >= 0) addToDoList(word, static_cast<uint32_t>(memberDo), 0);
  stepElement(element);
  // With the stay bit the next element is tested on this same word.
  if ((a & pars::stayBit) == 0) position = stepWord(word);
  if (traceField) traceExit(20, "all tests passed", 1);
  return 1;
}

int32_t engpars::matchLowerNode(aCDSWord*& position, uint32_t layer, uint32_t& element, uint32_t doIndex,
                                uint32_t lowerNode) {
  const uint32_t a = nodesField[element], b = nodesField[element + 1];
  // The lower node moves this copy, so position is unchanged when the element fails or is skipped.
  aCDSWord* copy = position;
  aCDSWord* start = nullptr;
  int32_t count = 0;
  bool matched = false;
  // At the nesting limit the node is not tried and counts as unmatched, even with the reverse bit
  // 0x20.
  if (nodeNesting < maximumNodeNesting) {
    ++nodeNesting;
    count = match_node(copy, layer, lowerNode, start);
    --nodeNesting;
    matched = (count != 0) != ((b & 0x20) != 0);
  }
  if (!matched) {
    const bool optional = (a & pars::optionalBit) != 0;
    if (optional) {
      stepElement(element);
      if (traceField) traceExit(4, "optional field; reverse_sense=" + std::to_string((b & 0x20) != 0), 0);
      return 0;
    }
    if (traceField) traceExit(5, "lower node test failed; reverse_sense=" + std::to_string((b & 0x20) != 0), -1);
    return -1;
  }
  if (doIndex != UINT32_MAX && count != 0 && start != nullptr) {
    // With direction 2 the word the match began at is the last in reading order. Otherwise copy is
    // already one past the end, or null when the match took the last word of the text.
    aCDSWord* last = direction == 2 ? position : (copy != nullptr ? copy->rlast : lexField.lastRWord);
    if (last == start) {
      // The codes are bit sets: 2 marks the first word of a group and 4 its last. Three words get
      // 5, 1 and 3 from back to front, and a lone word gets 7, so doAction may insert on both
      // sides of it.
      addToDoList(start, doIndex, 7);
    } else {
      addToDoList(last, doIndex, 5);
      for (aCDSWord* word = last->rlast; word != nullptr && word != start && word != &lexField.sentinel;
           word = word->rlast)
        addToDoList(word, doIndex, 1);
      addToDoList(start, doIndex, 3);
    }
  }
  stepElement(element);
  if ((a & pars::stayBit) == 0) position = copy;
  if (traceField) traceExit(6, "end of lower node test; depth=" + std::to_string(depth), count);
  // A match through the reverse bit returns 0 here, although element has moved on.
  return count;
}

bool engpars::test_ucase(const aCDSWord* word) const {
  if (traceField)
    std::cerr << "[engpars.test_ucase] testing \"" << (word->orthography ? word->orthography : "") << "\"" << std::endl;
  return word->orthography != nullptr && AllOfClass(word->orthography, latin1UpperCaseClass);
}

bool engpars::test_lcase(const aCDSWord* word) const {
  if (traceField)
    std::cerr << "[engpars.test_lcase] testing \"" << (word->orthography ? word->orthography : "") << "\"" << std::endl;
  return word->orthography != nullptr && AllOfClass(word->orthography, latin1LowerCaseClass);
}

bool engpars::test_cap(const aCDSWord* word) const {
  if (traceField)
    std::cerr << "[engpars.test_cap] testing \"" << (word->orthography ? word->orthography : "") << "\"" << std::endl;
  const char* text = word->orthography;
  // "Paris" and "A" pass, "PARIS" does not.
  return text != nullptr && HasLatin1Class(*text, latin1UpperCaseClass) && AllOfClass(text + 1, latin1LowerCaseClass);
}

int engpars::txtcmp(const char* text, const char* pattern, bool caseSignificant) const {
  if (traceField)
    std::cerr << "[engpars.txtcmp] testing \"" << (text ? text : "") << "\" and \"" << (pattern ? pattern : "")
              << "\"; ulcase=" << (caseSignificant ? "true" : "false") << std::endl;
  if (text == nullptr || pattern == nullptr) return 1;
  // A leading star compares endings: for "*ing" and "king" rest is 3 and tail starts at offset 1.
  // "*" alone matches any text that is not null.
  if (*pattern == '*') {
    const std::size_t rest = std::strlen(pattern + 1), length = std::strlen(text);
    if (rest > length) return 1;
    const char* tail = text + (length - rest);
    for (std::size_t i = 0; i < rest; ++i)
      if (Fold(tail[i], caseSignificant) != Fold(pattern[1 + i], caseSignificant)) return 1;
    return 0;
  }
  // Going on while either text has letters makes a shorter one fail at its end mark, before
  // anything past it is read.
  for (; *text != '\0' || *pattern != '\0'; ++text, ++pattern)
    if (Fold(*text, caseSignificant) != Fold(*pattern, caseSignificant)) return 1;
  return 0;
}

bool engpars::test_class(const aCDSWord* word, bool caseSignificant, uint32_t classIndex, int32_t& doIndex) const {
  const char* text = word->orthography;
  if (traceField)
    std::cerr << "[engpars.test_class] looking for \"" << (text ? text : "") << "\" in string class " << classIndex
              << "; ulcase=" << (caseSignificant ? "true" : "false") << std::endl;
  if (text == nullptr || (word->tokflags & classWordFlags) == 0) return false;
  char folded[foldedCapacity + 1];
  if (!caseSignificant) {
    const std::size_t length = std::strlen(text);
    // A longer word is refused instead of cut, since a cut text could equal a member.
    if (length > foldedCapacity) return false;
    for (std::size_t i = 0; i <= length; ++i) folded[i] = Latin1LowerCase(text[i]);
    // Just the word is folded, so members of a class used this way have to be stored in lower case
    // to be found.
    text = folded;
  }
  const uint32_t header = dataField->classHeader[classIndex];
  // The header packs the first index and the count: 10 and 5 search 10 to 14, starting at 12. A
  // count of 0 puts high below low, so the loop is skipped.
  int32_t low = pars::LowHalf(header), high = low + pars::HighHalf(header) - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const uint32_t member = dataField->classSection[static_cast<uint32_t>(middle)];
    const char* memberText = dataField->pool.data() + pars::LowHalf(member);
    // The first letters tell most members apart without a call.
    int order = static_cast<unsigned char>(text[0]) - static_cast<unsigned char>(memberText[0]);
    // The search needs members sorted by unsigned byte value; the first letters are compared as
    // unsigned char to agree with the order strcmp uses.
    if (order == 0) order = std::strcmp(text, memberText);
    if (order == 0) {
      doIndex = pars::HighHalf(member);
      return true;
    }
    if (order < 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  return false;
}

void engpars::addToDoList(aCDSWord* word, uint32_t doIndex, uint32_t positionCode) {
  // A full list drops the entry while the match itself stands, and the message is given once until
  // doListFullReported is cleared.
  if (doCount >= doListCapacity) {
    if (!doListFullReported && frontEndField.messageListField != nullptr)
      frontEndField.messageListField->addMessage(
          aMessage(38116, warningSeverity,
                   "[engpars.addToDoList] The do list is full; the actions for \"%(1)\" and the later words of this "
                   "pass were not recorded.",
                   TTS_HERE, word->orthography != nullptr ? word->orthography : ""));
    doListFullReported = true;
    return;
  }
  if (doCount == 0) doCount = 1;
  // The links are int16_t, so doListCapacity may not exceed 32768.
  const int16_t index = static_cast<int16_t>(doCount);
  anEntry& entry = doList[doCount];
  entry = {static_cast<int16_t>(doIndex), 0, 0, static_cast<int16_t>(positionCode), word};
  if (word->dl_start == 0) {
    word->dl_start = index;
  } else {
    // A new entry goes behind the tail, so indexes rise along a word's chain; truncateDoList
    // depends on that.
    int16_t last = word->dl_start;
    while (doList[last].next != 0) last = doList[last].next;
    doList[last].next = index;
    entry.previous = last;
  }
  ++doCount;
}

void engpars::truncateDoList(uint32_t count) {
  // Going from the newest down, the entry dropped is the tail of its word's chain, so cutting the
  // one link that leads to it is enough.
  while (doCount > count) {
    --doCount;
    anEntry& entry = doList[doCount];
    if (entry.previous != 0)
      doList[entry.previous].next = 0;
    else
      entry.word->dl_start = 0;
  }
}

void engpars::ftitrace(const char* message, uint32_t layer, int64_t node, const aCDSWord* word, uint32_t count) const {
  std::cerr << "[engpars.ftitrace] " << message << ":  nlayer:  " << layer << ", ";
  const aPARSLayer& table = dataField->layers[layer];
  // Patterns are passed as negative numbers, but 0 has no sign, so for 0 the message decides:
  // "match_pattern" has "m" first and "p" at index 6. A message starting with "m" must therefore
  // have at least six characters when node is 0.
  if (node < 0 || (node == 0 && message[0] == 'm' && message[6] == 'p')) {
    std::cerr << "pattern:  " << -node << ", depth:  " << depth << ", text:  ";
  } else if (!table.symbols.empty()) {
    std::cerr << "node:  " << node;
    // The name is a fixed array that may be filled without an end mark, so its length is bounded
    // by the array size.
    if (const aPARSSymbol* symbol = table.symbolAt(static_cast<uint32_t>(node)))
      std::cerr << ' ' << std::string(symbol->name, strnlen(symbol->name, sizeof symbol->name));
    std::cerr << ", depth:  " << depth << ", text:  ";
  }
  for (uint32_t counted = 0; word != nullptr && word->orthography != nullptr && counted < count; word = word->next) {
    std::cerr << word->orthography;
    if (word->toktype == S_WHITE) continue;
    ++counted;
    // A blank is added just where no white-space word follows, since one that does prints its own
    // text.
    if (word->rnext != nullptr && word->rnext->toktype != S_WHITE) std::cerr << ' ';
  }
  std::cerr << std::endl;
}
