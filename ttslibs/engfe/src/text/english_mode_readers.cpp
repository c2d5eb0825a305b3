// The readers of Raw, Spell, Proof and Math mode: words for what the
// listener should hear instead of a token.

#include <array>
#include <cstring>
#include <string>

#include "engfe/text/englex.h"
#include "common/frontend/latin1_character_classes.h"
#include "engfe/module/english_front_end.h"
#include "engfe/text/english_lexer_token.h"

namespace {

// The tag given to the words made by modeWord and to a word that proof mode passes whole.
constexpr aPartOfSpeechTag spokenTag = 110;

// Latin-1 letters with a mark: the letter and the mark, lower-case forms.
constexpr const char* markedLetters[64] = {
    "a grave", "a acute", "a circumflex", "a tilde", "a diaeresis", "a ring above", "a e", "c cedilla",
    "e grave", "e acute", "e circumflex", "e diaeresis", "i grave", "i acute", "i circumflex",
    "i diaeresis", "eth", "n tilde", "o grave", "o acute", "o circumflex", "o tilde", "o diaeresis",
    "multiplication sign", "o stroke", "u grave", "u acute", "u circumflex", "u diaeresis", "y acute",
    "thorn", "sharp s",
    "a grave", "a acute", "a circumflex", "a tilde", "a diaeresis", "a ring above", "a e", "c cedilla",
    "e grave", "e acute", "e circumflex", "e diaeresis", "i grave", "i acute", "i circumflex",
    "i diaeresis", "eth", "n tilde", "o grave", "o acute", "o circumflex", "o tilde", "o diaeresis",
    "division sign", "o stroke", "u grave", "u acute", "u circumflex", "u diaeresis", "y acute",
    "thorn", "y diaeresis"};

// Found by position from 0xA0, so the order is fixed: "cent sign" at index 2 is the name of 0xA2.
constexpr const char* latinSigns[32] = {
    "no break space", "inverted exclamation point", "cent sign", "pound sign", "currency sign",
    "yen sign", "broken bar", "section sign", "diaeresis", "copyright sign", "feminine ordinal",
    "left angle quote", "not sign", "soft hyphen", "registered sign", "macron", "degree sign",
    "plus minus sign", "superscript 2", "superscript 3", "acute accent", "micro sign", "pilcrow sign",
    "middle dot", "cedilla", "superscript one", "masculine ordinal", "right angle quote",
    "fraction one quarter", "fraction one half", "fraction three quarters", "inverted question mark"};

struct aNamedCharacter {
  unsigned char code;
  const char* name;
};

// The ASCII letters are the only codes below 0x80 left out. Their null entry in the finished table
// tells spellToken to say the character itself.
constexpr aNamedCharacter asciiNames[] = {
    {0x00, "null"}, {0x01, "soh"}, {0x02, "stx"}, {0x03, "etx"}, {0x04, "eot"}, {0x05, "enq"},
    {0x06, "ack"}, {0x07, "bell"}, {0x08, "backspace"}, {0x09, "tab"}, {0x0A, "newline"}, {0x0B, "vt"},
    {0x0C, "np"}, {0x0D, "carriage return"}, {0x0E, "so"}, {0x0F, "si"}, {0x10, "dle"}, {0x11, "dc1"},
    {0x12, "dc2"}, {0x13, "dc3"}, {0x14, "dc4"}, {0x15, "nak"}, {0x16, "syn"}, {0x17, "etb"},
    {0x18, "can"}, {0x19, "em"}, {0x1A, "sub"}, {0x1B, "escape"}, {0x1C, "fs"}, {0x1D, "gs"},
    {0x1E, "rs"}, {0x1F, "us"}, {' ', "space"}, {'!', "exclamation point"}, {'"', "double quote"},
    {'#', "pound sign"}, {'$', "dollar sign"}, {'%', "percent sign"}, {'&', "ampersand"},
    {'\'', "single quote"}, {'(', "open paren"}, {')', "close paren"}, {'*', "asterisk"},
    {'+', "plus sign"}, {',', "comma"}, {'-', "dash"}, {'.', "period"}, {'/', "slash"}, {'0', "zero"},
    {'1', "one"}, {'2', "two"}, {'3', "three"}, {'4', "four"}, {'5', "five"}, {'6', "six"},
    {'7', "seven"}, {'8', "eight"}, {'9', "nine"}, {':', "colon"}, {';', "semicolon"},
    {'<', "less than sign"}, {'=', "equal sign"}, {'>', "greater than sign"}, {'?', "question mark"},
    {'@', "at sign"}, {'[', "open bracket"}, {'\\', "backslash"}, {']', "close bracket"},
    {'^', "circumflex"}, {'_', "underscore"}, {'`', "backquote"}, {'{', "open brace"},
    {'|', "vertical bar"}, {'}', "close brace"}, {'~', "tilde"}, {0x7F, "delete"}};

// Found by position from 0x80, like the Latin-1 signs from 0xA0.
constexpr const char* c1Names[32] = {
    "reserved 128", "reserved 129", "control b p h", "control n b h", "control i n d", "control n e l",
    "control s s a", "control e s a", "control h t s", "control h t j", "control v t s",
    "control p l d", "control p l u", "control r i", "control s s 2", "control s s 3", "control d c s",
    "control p u 1", "control p u 2", "control s t s", "control c c h", "control m w", "control s p a",
    "control e p a", "control s o s", "reserved 153", "control s c i", "control c s i", "control s t",
    "control o s c", "control p m", "control a p c"};

// Letters, digits and the blank have no entry, and the empty name they leave is what ends the run
// in speakMathSymbols.
constexpr aNamedCharacter mathNames[] = {
    {'!', "exclamation"}, {'"', "double quote"}, {'#', "sharp"}, {'$', "dollar"}, {'%', "percent"},
    {'&', "ampersand"}, {'\'', "single quote"}, {'(', "left parenthesis"}, {')', "right parenthesis"},
    {'*', "star"}, {'+', "plus"}, {',', "comma"}, {'-', "minus"}, {'.', "point"}, {'/', "divided by"},
    {':', "colon"}, {';', "semicolon"}, {'<', "less than"}, {'=', "equals"}, {'>', "greater than"},
    {'?', "question mark"}, {'@', "at sign"}, {'[', "left square bracket"}, {'\\', "backslash"},
    {']', "right square bracket"}, {'^', "caret"}, {'_', "underscore"}, {'`', "backquote"},
    {'{', "left curly bracket"}, {'|', "bar"}, {'}', "right curly bracket"}, {'~', "tilde"}};

// The math reading of a marked letter puts "with" between letter and mark.
std::string WithMark(const char* name) {
  static constexpr const char* marks[] = {"grave", "acute", "circumflex", "tilde", "diaeresis",
                                          "ring above", "cedilla", "stroke"};
  const char* space = std::strchr(name, ' ');
  // Only a one-letter start can take "with": "e acute" becomes "e with acute", while "sharp s"
  // stays. "a e" gets past this test but stays too, since "e" is not among the marks.
  if (space == nullptr || space - name != 1) return name;
  for (const char* mark : marks)
    if (std::strcmp(space + 1, mark) == 0) return std::string(name, 2) + "with " + mark;
  return name;
}

// Two tables indexed by the unsigned character code: characters for spelling, where null means no
// name, and math, where an empty string means none.
struct aNameTables {
  std::array<const char*, 256> characters{};
  std::array<std::string, 256> math;
  aNameTables() {
    for (const aNamedCharacter& n : asciiNames) characters[n.code] = n.name;
    for (unsigned i = 0; i < 32; ++i) characters[0x80 + i] = c1Names[i];
    for (unsigned i = 0; i < 32; ++i) characters[0xA0 + i] = latinSigns[i];
    for (unsigned i = 0; i < 64; ++i) characters[0xC0 + i] = markedLetters[i];
    for (const aNamedCharacter& n : mathNames) math[n.code] = n.name;
    // This has to follow the loops that fill characters, because a std::string cannot be made from
    // a null name. Codes 0x80 to 0x9F keep an empty math name.
    for (unsigned i = 0xA0; i < 0x100; ++i) math[i] = WithMark(characters[i]);
    // Changes the spelling name of 0xCF alone; 0xEF keeps "i diaeresis".
    characters[0xCF] = "i with diaeresis";
  }
};

const aNameTables& NameTables() {
  // Built on the first call and shared afterwards, so the name pointers handed out stay valid
  // between calls.
  static const aNameTables tables;
  return tables;
}

bool IsSpellingBlank(char c) { return HasLatin1Class(c, latin1SpaceClass); }

}  // namespace

// Position and modes come from the lexer's current state, not from a token. A caller making a word
// on behalf of an earlier token must overwrite them, as modeWord does with the position. The word
// is not linked into the sentence; the caller does that.
aCDSWord* englex::makeWord(const char* text, int32_t kind, uint32_t flags, uint32_t type) {
  aCDSWord* word = stores.newVedorWord();
  word->orthography = engctree::newString(stores, text, 0);
  word->toktype = kind;
  word->tokflags = flags;
  word->type = type;
  word->position = tokenPosition;
  word->inmode = inputMode;
  word->nummode = numberMode;
  return word;
}

aCDSWord* englex::modeWord(const aCDSWord* token, const char* text) {
  aCDSWord* word = makeWord(text, S_WORD, COMMON, 0);
  word->fpart = spokenTag;
  // The flag is set even for a one-word name such as "comma"; others, like "open paren", put
  // several words into this one record.
  word->inmode = inputMode | severalWordsInputFlag;
  word->position = token->position;
  return word;
}

// Chooses the reader by the token's own mode, raw before spell and spell before proof. With
// treatNormally the token has not been used up and is still the caller's to handle; the other
// answers say whether to end the sentence or fetch another token.
englex::aReaderAnswer englex::readInMode(aCDSWord* word) {
  const anInputMode mode = word->inmode;
  // Raw mode comes before the printable test because it speaks white space too, which spell and
  // proof modes leave to normal treatment.
  if (mode & rawInputMode) return spellToken(word, false);
  const bool printable = word->toktype != S_WHITE && word->toktype != S_UNPRINT &&
                         word->toktype != S_ALLDONE && word->toktype != S_STOP;
  // Taken before anything is appended: an escape that comes first lets reading go on, while one
  // that follows words ends the sentence.
  const bool wordsBefore = firstRWord != &sentinel;
  if (mode & (spellInputMode | proofInputMode)) {
    if (!printable) return treatNormally;
    if (word->toktype == S_ESCAPE) {
      word->type = ESCAPE;
      appendWord(word);
      return wordsBefore ? endSentence : nextToken;
    }
    // Proof mode alone keeps a word whole unless it is marked CAPLET. Other printable tokens are
    // spelled, so "Hello," gives "Hello" and then "comma".
    if ((mode & spellInputMode) == 0 && word->toktype == S_WORD && (word->tokflags & CAPLET) == 0) {
      word->fpart = spokenTag;
      appendWord(word);
      return endSentence;
    }
    return spellToken(word, (mode & spellInputMode) != 0);
  }
  return treatNormally;
}

englex::aReaderAnswer englex::spellToken(aCDSWord* word, bool spellMode) {
  if (word->toktype == S_ALLDONE || word->toktype == S_STOP) return treatNormally;
  const aNameTables& names = NameTables();
  if (word->toktype == S_WHITE) {
    // Each blank gets its own name, with no commas between: a space and a tab give "space" and
    // "tab".
    for (const char* c = word->orthography; IsSpellingBlank(*c); ++c) {
      const char* name = names.characters[static_cast<unsigned char>(*c)];
      appendWord(modeWord(word, name));
    }
    return endSentence;
  }
  appendWord(makeWord("\\!r1.5", S_ESCAPE, 0, ESCAPE));
  // Three records at most per character; the rest of a long token waits for
  // the next sentence rather than exhausting the store.
  const char* c = word->orthography;
  for (; *c != '\0'; ++c) {
    // Tested before a character's first record, so "cap", the name and the comma are never parted,
    // and the reserved records remain free.
    if (stores.wordStore.count + 3 + reservedWordRecords > stores.wordStore.capacity) break;
    const unsigned char code = static_cast<unsigned char>(*c);
    // Spell mode gives "cap" and then "A"; raw and proof modes give only "A".
    if (spellMode && IsLatin1UpperCase(*c)) appendWord(modeWord(word, "cap"));
    if (names.characters[code] != nullptr) {
      appendWord(modeWord(word, names.characters[code]));
    } else {
      const char letter[2] = {*c, '\0'};
      aCDSWord* spelled = modeWord(word, letter);
      spelled->tokflags |= F_SPELLED;
      appendWord(spelled);
    }
    // The comma follows the last character as well: "ab" becomes "a", ",", "b", ",".
    appendWord(makeWord(",", S_COMMA, PUNCT | COMMA, PUNCTUATION));
  }
  if (*c != '\0') {
    // The unspelled rest goes back in front of the queue.
    aCDSWord* rest = stores.newVedorWord();
    *rest = *word;
    // The copy keeps the token's kind and modes, so the rest can be read in the same way; only the
    // text and the link change. If "ABCDE" stops after two characters, the rest is "CDE".
    rest->orthography = engctree::newString(stores, c, 0);
    rest->next = nullptr;
    heldBack = rest;
    return endSentence;
  }
  // readInMode sends an escape here only in raw mode. It is spelled and then also appended as a
  // control.
  if (word->toktype == S_ESCAPE) {
    word->type = ESCAPE;
    appendWord(word);
  }
  return firstRWord != &sentinel ? endSentence : treatNormally;
}

// Speaks a run of symbols, fetching tokens as it goes. Since word is a reference, the caller gets
// back the first token not spoken and must go on with that one.
englex::aReaderAnswer englex::speakMathSymbols(aCDSWord*& word) {
  const aNameTables& names = NameTables();
  while (word->inmode & mathInputMode) {
    // Only the first character is looked up, so "12" ends the run at once because '1' has no math
    // name; so does empty text.
    const std::string& name = names.math[static_cast<unsigned char>(word->orthography[0])];
    // The kinds are tested besides the name because an escape begins with a backslash and a stop
    // may be a period, both of which have math names.
    if (name.empty() || word->toktype == S_ESCAPE || word->toktype == S_STOP ||
        word->toktype == S_ALLDONE) {
      // In math mode a token that carries a line end and is not spoken becomes a stop.
      if (word->tokflags & NEWLINE) word->toktype = S_STOP;
      return treatNormally;
    }
    appendWord(modeWord(word, name.c_str()));
    // The loop then tests the new token's own mode, so the run also ends where math mode does.
    word = getNextToken(false);
  }
  return treatNormally;
}
