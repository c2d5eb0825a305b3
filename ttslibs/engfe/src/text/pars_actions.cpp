// Carrying out the do list after a layer's pass: each matched word's action
// lists, newest entry first, then the removal of the words they deleted.

#include <cstring>

#include "common/frontend/latin1_character_classes.h"
#include "engfe/module/english_front_end.h"
#include "engfe/text/englex.h"
#include "engfe/text/english_lexer_token.h"
#include "engfe/text/engpars.h"
#include "engfe/text/number_flags.h"

namespace {

// Carries out on the word chain what pattern matching noted. applyDoList walks the chain from the
// front and hands the action records of a word's entries to doAction, which builds texts with
// expandTemplate, replaces or inserts words, and sets fields through applyWordSettings. Words are
// tied to their entries by dl_start, where 0 means none. Deletion is a flag in numflags that
// applyDoList acts on after the word's whole list has run. Since the walk goes forward, words
// behind the current one may still change.
constexpr uint32_t whiteSpaceFlags = SPACE | SPACES | NEWLINE | MUCHOWHITE;

// The operation of a flag word: AND, else OR, else assign.
uint32_t Operate(uint32_t field, uint32_t operation, uint32_t andBit, uint32_t orBit, uint32_t value) {
  if ((operation & andBit) != 0) return field & value;
  if ((operation & orBit) != 0) return field | value;
  return value;
}

// A template number: digits, held well below any overflow.
uint32_t ReadNumber(const char*& at, bool& present) {
  uint32_t value = 0;
  present = false;
  for (; *at >= '0' && *at <= '9'; ++at) {
    present = true;
    // Digits past the limit are read over but not added, so the largest result is 999999999 and
    // the caller still resumes after the number.
    if (value < 100000000) value = value * 10 + static_cast<uint32_t>(*at - '0');
  }
  return value;
}

// The word next to this one in the reading chain, white space stepped over;
// none at either end.
const aCDSWord* Beside(const aCDSWord* word, bool before, const aCDSWord* sentinel) {
  const aCDSWord* at = before ? word->rlast : word->rnext;
  while (at != nullptr && at != sentinel && (at->tokflags & whiteSpaceFlags) != 0)
    at = before ? at->rlast : at->rnext;
  return at == sentinel ? nullptr : at;
}

// A word a rule puts in that the text already has there ("on the 3rd June"
// is "on the third of June", once): the same text, letter case aside.
bool AlreadyWritten(const aCDSWord* neighbour, const std::string& text) {
  if (neighbour == nullptr || neighbour->orthography == nullptr || text.empty()) return false;
  const char* written = neighbour->orthography;
  for (char c : text)
    if (*written == '\0' || Latin1LowerCase(*written++) != Latin1LowerCase(c)) return false;
  return *written == '\0';
}

}  // namespace

// The operands of one action record, each the word's own field when absent.
struct engpars::aSettings {
  uint32_t first;
  uint32_t tokflags, numflags, inmode, toktype, punctword;
  int32_t zeroGroup;
  const char* templates[4];  // bits 23, 24, 25, 26
};

void engpars::applyDoList() {
  // Entry 0 is kept out of use so that 0 can mean "no entry"; a count of 1 is therefore an empty
  // list.
  if (doCount <= 1) return;
  englex& lex = lexField;
  for (aCDSWord* word = lex.firstRWord; word != nullptr && word != &lex.sentinel;) {
    if (word->dl_start == 0) {
      word = word->rnext;
      continue;
    }
    int16_t entry = word->dl_start;
    while (doList[entry].next != 0) entry = doList[entry].next;
    for (; entry != 0; entry = doList[entry].previous) {
      // The index is stored as int16_t; going through uint16_t brings back values above 32767,
      // such as 40000 kept as -25536.
      const uint32_t first = static_cast<uint16_t>(doList[entry].doIndex);
      const uint32_t code = static_cast<uint16_t>(doList[entry].positionCode);
      doAction(first, word, code);
      // One entry can start a run of records. The low bits of a record's first word give its
      // length, and a record with the end bit closes the run without being carried out; the first
      // record is run without that test.
      for (uint32_t record = first + (dataField->doSection[first] & pars::recordLengthMask);
           (dataField->doSection[record] & pars::endOfListBit) == 0;
           record += dataField->doSection[record] & pars::recordLengthMask)
        doAction(record, word, code);
    }
    if ((word->numflags & removeWordFlag) != 0) {
      // The neighbour is noted before the removal and the walk goes on from its rnext, so nothing
      // is read from the removed word.
      aCDSWord* before = word->rlast != nullptr ? word->rlast : &lex.sentinel;
      lex.removeWord(word);
      word = before->rnext;
    } else {
      word = word->rnext;
    }
  }
}

void engpars::doAction(uint32_t doIndex, aCDSWord* word, uint32_t positionCode) {
  const uint32_t* record = dataField->doSection.data() + doIndex;
  const uint32_t first = record[0];
  const uint32_t* operand = record + 1;
  aSettings settings{
      first, word->tokflags, word->numflags, word->inmode, static_cast<uint32_t>(word->toktype), word->punctword, 1,
      {}};
  // Operands lie behind the control word in this fixed order, one for each bit set, so the order
  // of these lines is the record format. With just the tokflags and toktype bits, tokflags is
  // operand 0 and toktype operand 1.
  if ((first & pars::tokflagsOperation) != 0) settings.tokflags = *operand++;
  if ((first & pars::numflagsOperation) != 0) settings.numflags = *operand++;
  if ((first & pars::inmodeOperation) != 0) settings.inmode = *operand++;
  if ((first & pars::toktypeAssign) != 0) settings.toktype = *operand++;
  if ((first & pars::punctwordAssign) != 0) settings.punctword = *operand++;
  if ((first & pars::zeroGroupBit) != 0) settings.zeroGroup = static_cast<int32_t>(*operand++);
  const uint32_t templateBits[] = {pars::templateBit, pars::capitalTemplateBit, pars::insertBeforeBit,
                                   pars::insertAfterBit};
  for (int t = 0; t < 4; ++t)
    if ((first & templateBits[t]) != 0) settings.templates[t] = dataField->pool.data() + *operand++;

  if ((first & pars::deleteBit) != 0) {
    // Marking instead of unlinking keeps the word usable for the records and entries still to run
    // on it; the rest of this record is ignored.
    word->numflags |= removeWordFlag;
    return;
  }
  engfecds& stores = frontEndField.stores;
  aCDSWord* newWord = nullptr;
  if ((first & (pars::newWordBit | pars::newEscapeBit | pars::insertBeforeBit | pars::insertAfterBit)) != 0) {
    newWord = stores.newVedorWord();
    newWord->position = word->position;
    newWord->word_id = static_cast<char>(word->word_id & 0x1E);
    newWord->inmode = word->inmode;
    newWord->nummode = word->nummode;
    // Later stages read every word's text; a new word starts with an empty one.
    newWord->orthography = engctree::newString(stores, 0);
    const bool escape = (first & pars::newEscapeBit) != 0;
    newWord->toktype = escape ? S_ESCAPE : S_WORD;
    newWord->type = escape ? uint32_t{ESCAPE} : 0u;
    newWord->tokflags = escape ? ESCTOKEN : COMMON;
  }
  std::string text;
  if ((first & pars::templateBit) != 0) expandTemplate(word->orthography, settings.templates[0], text);
  if ((first & pars::capitalTemplateBit) != 0) {
    expandTemplate(word->orthography, settings.templates[1], text);
    // An empty expansion has no first letter to judge.
    if (!text.empty()) {
      if (HasLatin1Class(text[0], latin1UpperCaseClass)) {
        word->tokflags |= PROPER;
      } else if ((word->tokflags & (PROPER | CAPLET)) != 0) {
        word->tokflags = (word->tokflags & ~(PROPER | CAPLET)) | COMMON;
      }
    }
  }
  if ((first & (pars::insertBeforeBit | pars::insertAfterBit)) == 0) {
    if (newWord != nullptr) {
      // The contents are replaced but the links and the do list head are put back, so the
      // neighbours' pointers and the walk in applyDoList stay valid.
      aCDSWord* const rnext = word->rnext;
      aCDSWord* const rlast = word->rlast;
      aCDSWord* const next = word->next;
      aCDSWord* const last = word->last;
      const int16_t dlStart = word->dl_start;
      *word = *newWord;
      word->rnext = rnext;
      word->rlast = rlast;
      word->next = next;
      word->last = last;
      word->dl_start = dlStart;
    }
    // Without an insert bit the settings change the word itself; with one they go to the inserted
    // word.
    applyWordSettings(word, settings, text);
    if ((first & pars::capitalTemplateBit) != 0 && followingPeriod(word) != nullptr) word->numflags |= removeWordFlag;
  }
  if ((first & pars::insertBeforeBit) != 0) {
    expandTemplate(word->orthography, settings.templates[2], text);
    // matchLowerNode marks the first word of a group with bit 2 and the last with bit 4; code 0 is
    // a word matched on its own. A three-word group is coded 3, 1, 5, so an insertion in front of
    // it happens once, at the word coded 3.
    if ((positionCode == 0 || (positionCode & 0x2) != 0) &&
        !AlreadyWritten(Beside(word, true, &lexField.sentinel), text)) {
      lexField.insertWordBefore(newWord, word);
      applyWordSettings(newWord, settings, text);
    }
  }
  if ((first & pars::insertAfterBit) != 0) {
    expandTemplate(word->orthography, settings.templates[3], text);
    // A word after this one is left alone only when no rule changes it.
    const aCDSWord* after = Beside(word, false, &lexField.sentinel);
    // The word behind has not had its actions run yet, so its present text can be relied on just
    // when dl_start is 0.
    if ((positionCode == 0 || (positionCode & 0x4) != 0) &&
        !(after != nullptr && after->dl_start == 0 && AlreadyWritten(after, text))) {
      if (word->rnext != nullptr)
        lexField.insertWordBefore(newWord, word->rnext);
      else
        lexField.appendWord(newWord);
      applyWordSettings(newWord, settings, text);
    }
  }
  if ((first & pars::zeroGroupBit) != 0 && settings.zeroGroup < 1) checkZeroGroup(word);
}

void engpars::applyWordSettings(aCDSWord* word, const aSettings& settings, const std::string& text) {
  engfecds& stores = frontEndField.stores;
  const uint32_t first = settings.first;
  if (!text.empty()) {
    word->orthography = engctree::newString(stores, text.c_str(), 0);
    // The letters of "2x4" were set to be spelled; the word put in for them is not.
    if ((word->tokflags & ALPHANUM) != 0 && (first & pars::inmodeOperation) == 0) word->inmode &= ~spellInputMode;
  }
  if ((first & pars::tokflagsOperation) != 0) {
    // The ABBREVS bits are carried around the operation, so a record can neither set nor clear
    // them here.
    const uint32_t abbreviations = word->tokflags & ABBREVS;
    word->tokflags = (Operate(word->tokflags, first, 0x800, 0x400, settings.tokflags) & ~ABBREVS) | abbreviations;
    // Setting a capital flag also has to show in the spelling. With the AND bit 0x800 the operand
    // names flags to keep, so it is no request for a capital.
    if ((settings.tokflags & (PROPER | CAPLET)) != 0 && (first & 0x800) == 0) {
      const char* current = word->orthography != nullptr ? word->orthography : "";
      if (HasLatin1Class(current[0], latin1LowerCaseClass) && (word->tokflags & PHONETIC) == 0) {
        char* copy = engctree::newString(stores, current, 0);
        copy[0] = Latin1UpperCase(copy[0]);
        word->orthography = copy;
      }
      word->fpart = static_cast<aPartOfSpeechTag>(4);
      if (std::strlen(word->orthography != nullptr ? word->orthography : "") > 1) word->numword = 1;
    }
  }
  if ((first & pars::numflagsOperation) != 0)
    word->numflags = Operate(word->numflags, first, 0x8000, 0x4000, settings.numflags);
  if ((first & pars::inmodeOperation) != 0)
    word->inmode = Operate(word->inmode, first, 0x80000, 0x40000, settings.inmode);
  if ((first & pars::toktypeAssign) != 0) word->toktype = static_cast<int32_t>(settings.toktype);
  if ((first & pars::punctwordAssign) != 0) word->punctword = static_cast<uint8_t>(settings.punctword & 0xFF);
  // These tests read the token flags left by the operation above, so they have to follow it. Type
  // bits are added here but not taken away when a flag is cleared.
  if ((word->tokflags & PUNCT) != 0) word->type |= PUNCTUATION;
  if ((word->tokflags & whiteSpaceFlags) != 0) word->type |= WHITESPACE;
  if ((word->tokflags & ESCTOKEN) != 0) word->type |= ESCAPE;
}

// A part is "%start:count" with an optional closing "s"; a count of 0 or none means the rest of
// the source. From "2x4" the template "%0:1s by %2s" makes "2 by 4", and "%s" is the whole word.
// The result is added to what text already holds.
void engpars::expandTemplate(const char* source, const char* templateText, std::string& text) {
  if (source == nullptr || templateText == nullptr) return;
  const std::size_t length = std::strlen(source);
  for (const char* at = templateText; *at != '\0';) {
    if (*at == '\\') {
      // A backslash takes the next character as it stands, which is how a literal "%", or an "s"
      // right after a part, is written.
      if (*++at == '\0') break;
      text += *at++;
      continue;
    }
    if (*at != '%') {
      text += *at++;
      continue;
    }
    ++at;
    bool present = false;
    const std::size_t start = ReadNumber(at, present);
    std::size_t count = 0;
    if (*at == ':') {
      ++at;
      count = ReadNumber(at, present);
    }
    if (*at == 's') ++at;
    // A part from at or past the end of the source is empty.
    if (start >= length) continue;
    // Has to follow the start test: with start past the end, length - start would wrap to a huge
    // unsigned count.
    if (count == 0 || count > length - start) count = length - start;
    text.append(source + start, count);
  }
}

// Finds the period right after the word when it seems not to end a sentence. The answer is null
// when no white space follows, when the text ends there, or at a line break in line mode. After a
// gap wider than a lone SPACE, a following word flagged PROPER (COMMON when the input mode has
// 0x400) gives null too.
aCDSWord* engpars::followingPeriod(aCDSWord* word) const {
  aCDSWord* period = word->rnext;
  if (period == nullptr || (period->tokflags & PERIOD) == 0) return nullptr;
  uint32_t white = 0;
  aCDSWord* after = period->rnext;
  for (; after != nullptr && (after->tokflags & whiteSpaceFlags) != 0; after = after->rnext) white |= after->tokflags;
  if (white == 0 || after == nullptr) return nullptr;
  if (lexField.lineMode && (white & NEWLINE) != 0) return nullptr;
  if ((white & (SPACES | NEWLINE | MUCHOWHITE)) != 0) {
    const uint32_t capital = (word->inmode & 0x400) != 0 ? COMMON : PROPER;
    if ((after->tokflags & capital) != 0) return nullptr;
  }
  return period;
}

void engpars::checkZeroGroup(aCDSWord* word) {
  if ((word->tokflags & (SNUM | PNUM)) == 0) return;
  aCDSWord* before = word->rlast;
  while (before != nullptr && before != &lexField.sentinel && (before->tokflags & whiteSpaceFlags) != 0)
    before = before->rlast;
  if (before == nullptr || before == &lexField.sentinel || (before->tokflags & (SNUM | PNUM)) == 0) return;
  // When ReadsAsOneNumber accepts the two texts, the token right behind the earlier number, the
  // first of any white space between them, is handed to makeCommaWord.
  if (before->orthography != nullptr && word->orthography != nullptr &&
      ReadsAsOneNumber(before->orthography, word->orthography) && before->rnext != nullptr)
    lexField.makeCommaWord(before->rnext);
}
