// Reading tokens into word records, the read-ahead queue and its look-ahead,
// keeping the queue across sentences, and the token traces.

#include <cstdio>
#include <cstring>
#include <iostream>

#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "engfe/text/englex.h"
#include "common/frontend/latin1_character_classes.h"
#include "engfe/module/english_front_end.h"
#include "engfe/text/english_lexer_token.h"
#include "text/english_scanner.h"

namespace {

// Supplies word records, either from the scanner or from a queue of words already read ahead.
// getNextToken drains the queue first unless told to scan; the peek methods and nextLookAheadWord
// add to its tail without taking words out, and keep their places in two separate cursors. Across
// sentences, saveReadAheadWords moves the queue into memory that englex owns, while
// releaseReadAheadWords drops it. Input and number modes are stamped on a word when it is scanned,
// so a later mode change does not reach words already queued.
constexpr const char* tokenFlagNames[32] = {
    "IGNORE_TOKEN", "PHONETIC", "HYPHEN",   "SNUM",      "PNUM",      "ALPHANUM",   "PROPER",
    "COMMON",       "CAPLET",   "VEDOR_EXPANDED", "NUMERIC", "ROMAN",  "ACRONYM",    "COMMA",
    "ABBREVS",      "CACHE_HIT", "F_SPLIT", "F_SPELLED", "PERIOD",    "SPACE",      "SPACES",
    "NEWLINE",      "PUNCT",    "???",      "ESCTOKEN",  "MUCHOWHITE", "COLON",     "QUESTION",
    "EXCLAM",       "END_DOT",  "TITLE",    "TRANSPUNCT"};

// The name's index is the bit number, and the highest set bit wins: flags 0x00402000 have bits 22
// and 13 set and give "PUNCT", not "COMMA".
const char* HighestFlagName(uint32_t flags) {
  for (int bit = 31; bit >= 0; --bit)
    if (flags & (1u << bit)) return tokenFlagNames[bit];
  return "NONE";
}

}  // namespace

englex::englex(anEnglishFrontEnd& frontEnd, const aString& ftspecBFile, const aString& disambComFile,
               const aString& comNGramFile, const aString& disambUncFile, const aString& endingsFile,
               anInputMode inputMode, bool interactiveMode)
    : patternRules(frontEnd, *this, ftspecBFile),
      tagger(frontEnd.stores, frontEnd.messageListField, frontEnd.debugFlags, disambComFile, comNGramFile,
             endingsFile, disambUncFile),
      defaultInputMode(inputMode),
      inputMode(inputMode),
      lineMode(interactiveMode),
      frontEndField(frontEnd),
      stores(frontEnd.stores),
      numberReader(frontEnd.EnglishVariant),
      scanner(std::make_unique<anEnglishLexer>(frontEnd, *this)) {
  sentinel.orthography = const_cast<char*>("");
  // The sentinel points back to itself, so a backward walk does not end in null there; it has to
  // test for &sentinel.
  sentinel.last = sentinel.rlast = &sentinel;
}

englex::~englex() { releaseReadAheadWords(); }

// Writes no terminator itself: code that reads the copy as a C string depends on newString for it.
char* englex::copyText(const char* text, uint32_t length) {
  char* copy = engctree::newString(stores, static_cast<int32_t>(length));
  std::memcpy(copy, text, length);
  return copy;
}

// With fromScanner set the queue is passed by and the new word is not added to it; that is left to
// the caller, as peekWord does.
aCDSWord* englex::getNextToken(bool fromScanner) {
  const bool trace = frontEndField.debugTextLexerField;
  if (!fromScanner && readAheadHead != nullptr) {
    aCDSWord* word = readAheadHead;
    readAheadHead = word->next;
    if (readAheadHead == nullptr) readAheadTail = nullptr;
    // A cursor left on the word handed out would follow its cleared link, or later the links of
    // the sentence it joins.
    if (peekCursor == word) peekCursor = readAheadHead;
    if (nextLookAheadCursor == word) nextLookAheadCursor = readAheadHead;
    word->next = word->rnext = nullptr;
    word->fpart = 0;
    if (trace) {
      std::cerr << "[englex.getNextToken] Read-ahead queue token returned:\n";
      printToken(word);
      std::cerr << "#####################" << std::endl;
    }
    return word;
  }

  // One record serves the whole loop, since a token that is skipped leaves nothing in it that the
  // next one does not overwrite.
  aCDSWord* word = stores.newVedorWord();
  for (;;) {
    const int kind = scanner->yylex();
    const char* text = scanner->YYText();
    uint32_t length = kind == S_ALLDONE ? 0 : static_cast<uint32_t>(scanner->YYLeng());
    word->position = tokenPosition;
    if (kind == S_ALLDONE) {
      word->orthography = copyText("", 0);
      word->toktype = S_ALLDONE;
      if (trace) printToken(word);
      return word;
    }
    // Writer-tagged words lose "$" and the tag character.
    const uint32_t kept = kind == S_UPARSED ? length - 2 : length;
    bool anyLetter = kind == S_ESCAPE;
    // Any character but "_" counts as a letter here. A token of underscores alone is dropped and
    // the next one read; an escape is kept whatever its text.
    for (uint32_t i = 0; i < kept && !anyLetter; ++i) anyLetter = text[i] != '_';
    if (!anyLetter) continue;

    // Read before the length is cut, which could lose the tag character.
    const char tagCharacter = text[length - 1];
    if (length > maximumTokenLength) {
      if (frontEndField.messageListField != nullptr)
        frontEndField.messageListField->addMessage(aMessage(
            37801, warningSeverity,
            "[englex.getNextToken] The token \"%(1)\" has a length of %(2) characters; it has been "
            "truncated to the maximum length allowed, %(3) characters.",
            TTS_HERE, std::string(text, length), UnsignedImage(length), "189"));
      length = maximumTokenLength;
    }
    word->ident2 = 0;
    word->parts[0] = 0;
    word->numword = 0;
    // A digit as tag goes to numword, so "7" gives numword 7 and leaves parts[0] at 0; other tags
    // set parts[0], with K_NP for "C" in place of the class's own tag.
    if (kind == S_UPARSED) {
      word->ident2 = PartOfSpeechTagFromClass(tagCharacter);
      if (tagCharacter >= '0' && tagCharacter <= '9')
        word->numword = static_cast<uint8_t>(tagCharacter - '0');
      else
        word->parts[0] = static_cast<uint8_t>(tagCharacter == 'C' ? int32_t{K_NP} : word->ident2);
      // The cut above may already have taken the ending. A token one character over the maximum
      // has lost its tag by now and loses the "$" here.
      if (length > kept) length = kept;
    }
    char* copy = copyText(text, length);
    // Names joined by "_" ("retry_count", "MAX_RETRIES") are their words:
    // one "_" is kept between letters and the word split at it later;
    // "_" at either end ("__init__") and elsewhere is not said.
    const bool joinsWords = kind == S_WORD || kind == S_ACRONYM;
    bool joined = false;
    if (kind != S_ESCAPE) {
      uint32_t lastLetter = length;
      while (lastLetter > 0 && copy[lastLetter - 1] == '_') --lastLetter;
      // Squeezed in place: out never runs ahead of i, so no character is overwritten before it is
      // read. In a word or acronym "a__b" becomes "a_b", as a second "_" in a row is dropped.
      char* out = copy;
      for (uint32_t i = 0; i < length; ++i) {
        if (copy[i] != '_') {
          *out++ = copy[i];
        } else if (joinsWords && out != copy && out[-1] != '_' && i < lastLetter) {
          *out++ = '_';
          joined = true;
        }
      }
      *out = '\0';
    }
    word->orthography = copy;

    uint32_t flags = tokenFlags;
    int32_t type = kind;
    // Capitals carry no meaning in this mode, so an acronym turns into a plain S_WORD and later
    // passes no longer see it as S_ACRONYM. ALPHANUM and ROMAN stay set.
    if ((inputMode & caseNotSignificantInputMode) &&
        (flags & (ALPHANUM | PROPER | COMMON | CAPLET | ROMAN | ACRONYM))) {
      for (char* c = copy; *c != '\0'; ++c) *c = Latin1LowerCase(*c);
      flags = (flags & ~(PROPER | CAPLET | ACRONYM)) | COMMON;
      if (type == S_ACRONYM || type == S_CAPLET) type = S_WORD;
    }
    // The flag waits for a word: the white after its escape does not take it.
    if ((inputMode & properNameInputFlag) && (flags & (ALPHANUM | PROPER | COMMON | CAPLET | ROMAN | ACRONYM))) {
      copy[0] = Latin1UpperCase(copy[0]);
      flags |= PROPER;
      word->parts[0] = K_NP;
      inputMode &= ~properNameInputFlag;
    }
    word->toktype = type;
    word->tokflags = flags;
    // The flag makes firstRepairPass split the word at its "_".
    word->inmode = joined ? inputMode | severalWordsInputFlag : inputMode;
    word->nummode = numberMode;
    word->type = (flags & PUNCT) ? uint32_t{PUNCTUATION} : 0u;
    if (trace) printToken(word);
    return word;
  }
}

// Does not move the cursor, so repeated calls return the same word. With a null cursor a new token
// is scanned and linked at the tail.
aCDSWord* englex::peekWord() {
  if (peekCursor == nullptr) {
    aCDSWord* word = getNextToken(true);
    word->next = nullptr;
    if (readAheadTail != nullptr)
      readAheadTail->next = word;
    else
      readAheadHead = word;
    readAheadTail = word;
    peekCursor = word;
  }
  return peekCursor;
}

// Moves past the word only on a match. After a null result the cursor stays on the refused word,
// so the caller can try another test on it; escapes skipped on the way stay skipped. The words
// themselves remain queued for getNextToken.
aCDSWord* englex::peekFlags(uint32_t mask) {
  aCDSWord* word = peekWord();
  while (word->toktype == S_ESCAPE) {
    peekCursor = word->next;
    word = peekWord();
  }
  if ((word->tokflags & mask) == 0) return nullptr;
  peekCursor = word->next;
  return word;
}

aCDSWord* englex::peekKind(int32_t kind) {
  aCDSWord* word = peekWord();
  while (word->toktype == S_ESCAPE) {
    peekCursor = word->next;
    word = peekWord();
  }
  if (word->toktype != kind) return nullptr;
  peekCursor = word->next;
  return word;
}

// Skips escapes and one white after them: escape, white, word gives the word, but a white with no
// escape before it is returned. Once the end is found, endWord answers further calls and the
// scanner is not asked again.
aCDSWord* englex::nextLookAheadWord() {
  if (endWord != nullptr) return endWord;
  // Shares the queue-filling of peekWord through its own cursor.
  aCDSWord* const savedPeek = peekCursor;
  bool afterEscape = false;
  aCDSWord* word = nullptr;
  for (;;) {
    // peekWord works on peekCursor alone, so the look-ahead cursor is lent to it and the old value
    // put back after the loop.
    peekCursor = nextLookAheadCursor;
    word = peekWord();
    nextLookAheadCursor = word->next;
    if (word->toktype == S_ESCAPE) {
      afterEscape = true;
      continue;
    }
    if (afterEscape && word->toktype == S_WHITE) {
      afterEscape = false;
      continue;
    }
    break;
  }
  peekCursor = savedPeek;
  if (word->toktype == S_ALLDONE) endWord = word;
  return word;
}

// Copies held-back and queued words into one block of records and one of texts. Held-back words go
// first, as they come from the sentence before the queue. The first pass counts, with one
// character more per text for its terminator, and the second fills.
void englex::saveReadAheadWords() {
  if (readAheadHead == nullptr && heldBack == nullptr) {
    releaseReadAheadWords();
    return;
  }
  std::size_t count = 0, characters = 0;
  for (aCDSWord* chain : {heldBack, readAheadHead})
    for (aCDSWord* w = chain; w != nullptr; w = w->next) {
      ++count;
      characters += std::strlen(w->orthography) + 1;
    }
  auto records = std::make_unique<aCDSWord[]>(count);
  auto texts = std::make_unique<char[]>(characters);
  std::size_t index = 0, offset = 0;
  for (aCDSWord* chain : {heldBack, readAheadHead})
    for (aCDSWord* w = chain; w != nullptr; w = w->next) {
      aCDSWord& copy = records[index];
      copy = *w;
      const std::size_t size = std::strlen(w->orthography) + 1;
      std::memcpy(texts.get() + offset, w->orthography, size);
      copy.orthography = texts.get() + offset;
      // Links by index, which also ties the last held-back word to the first queued one.
      copy.next = index + 1 < count ? &records[index + 1] : nullptr;
      copy.last = copy.rnext = copy.rlast = nullptr;
      ++index;
      offset += size;
    }
  // The words just copied may lie in the old arrays, so these can be replaced only after the loop.
  // Cursors and endWord still point at old records and are cleared below.
  savedRecords = std::move(records);
  savedTexts = std::move(texts);
  readAheadHead = &savedRecords[0];
  readAheadTail = &savedRecords[count - 1];
  heldBack = nullptr;
  peekCursor = nextLookAheadCursor = nullptr;
  endWord = nullptr;
}

// The pointers are cleared along with the arrays, since they may lead into them.
void englex::releaseReadAheadWords() {
  savedRecords.reset();
  savedTexts.reset();
  heldBack = nullptr;
  readAheadHead = readAheadTail = nullptr;
  peekCursor = nextLookAheadCursor = nullptr;
  endWord = nullptr;
}

// Tells whether anything but white is still to come. While the queue ends in white it scans on,
// leaving what it reads in the queue; an empty queue gives false without scanning. In line mode a
// newline at the tail counts as input, which avoids waiting for another token.
bool englex::readAheadHoldsInput() {
  if (heldBack != nullptr) return true;
  for (aCDSWord* word = readAheadHead; word != nullptr; word = word->next) {
    if (word->next != nullptr) {
      if (word->toktype != S_WHITE) return true;
      continue;
    }
    if (word->toktype == S_ALLDONE) return false;
    if (word->toktype != S_WHITE) return true;
    if ((word->tokflags & NEWLINE) && lineMode) return true;
    aCDSWord* more = getNextToken(true);
    more->next = nullptr;
    word->next = more;
    readAheadTail = more;
  }
  return false;
}

// The text is streamed apart from the fixed buffer, so a long word is not cut short.
void englex::printToken(const aCDSWord* word) const {
  char line[128];
  std::snprintf(line, sizeof line, "type=0x%06x %-10s [%-10s (0x%08x)] numflags: 0x%04x fpart: %-7s   ",
                static_cast<unsigned>(word->type), EnglishLexerTokenImage(word->toktype).c_str(),
                HighestFlagName(word->tokflags), static_cast<unsigned>(word->tokflags),
                static_cast<unsigned>(word->numflags), PartOfSpeechTagImage(word->fpart));
  std::cerr << line << word->orthography << '\n';
}

void englex::printWordList(const aCDSWord* word) const {
  for (; word != nullptr; word = word->next) printToken(word);
  std::cerr << std::flush;
}

void englex::traceList(const char* message) const {
  if (!frontEndField.debugTextLexerField) return;
  std::cerr << "[englex.getSentence] ***********************************************************\n"
            << message << '\n';
  // An empty list has the sentinel as firstWord, which must not be printed as a token.
  printWordList(firstWord == &sentinel ? nullptr : firstWord);
  std::cerr << std::string(81, '*') << std::endl;
}

void englex::resetModesForCall() {
  numberMode = defaultNumberMode;
  // Persistent bits come from the current mode and the rest from the default. With a persistent
  // mask of 0x0F, a default of 0x31 and a current mode of 0x4A the result is 0x3A.
  inputMode = (defaultInputMode & ~persistentInputModes) | (inputMode & persistentInputModes);
}

void englex::resetModes() {
  numberMode = defaultNumberMode;
  inputMode = defaultInputMode;
}

void englex::resetScanner() { scanner->reset(); }
