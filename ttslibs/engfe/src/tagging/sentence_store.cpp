/*
 * Hands out the records and characters a sentence is built from, out of fixed stores inside
 * engfecds. Allocation only moves a counter forward, nothing is released singly, and reset winds
 * all the counters back at once. A full store raises a capacity error that names the store and the
 * operation, so callers need no null test. Separate from this, the last two functions map a
 * character to a number and the number to the words for it.
 */
#include "engfe/tagging/sentence_store.h"

#include <cstring>
#include <string>

#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "common/frontend/latin1_character_classes.h"

namespace {

[[noreturn]] void RaiseFull(uint16_t Number, const char *Operation, const char *Store, uint32_t Capacity) {
  anException(capacityError,
              aMessage(Number, fatalErrorSeverity,
                       std::string("[") + Operation + "]  The English front end has already allocated all of the %(1) elements in " +
                           Store + ".",
                       TTS_HERE, UnsignedImage(Capacity)))
      .raise();
}

template <typename aRecord, uint32_t Capacity>
aRecord *Allocate(aCDSStore<aRecord, Capacity> &Store, uint16_t Number, const char *Operation, const char *Name) {
  if (Store.count == Capacity) RaiseFull(Number, Operation, Name, Capacity);
  // The slot may still hold a record from before the last reset, so it is cleared before use.
  // ident is the slot's index, counted from 0.
  aRecord *record = &Store.records[Store.count];
  *record = aRecord{};
  record->ident = static_cast<int32_t>(Store.count++);
  return record;
}

aCDSWord *AllocateWord(engfecds &Stores, uint16_t Number, const char *Operation) {
  aCDSWord *word = Allocate(Stores.wordStore, Number, Operation, "wordStore");
  // Set only after Allocate, whose clearing would wipe these values out.
  word->emphasis = -1;
  word->pscale = -1;
  return word;
}

// Room for Needed characters (terminators included) or 37303/37307/37308.
char *Reserve(engfecds &Stores, int64_t Needed, uint16_t Number) {
  // A Needed below 1 comes from a negative length and is refused like a full store. The
  // subtraction cannot wrap, as characterCount grows only by amounts that were found to fit.
  if (Needed < 1 || Needed > static_cast<int64_t>(engfecds::characterCapacity - Stores.characterCount))
    RaiseFull(Number, "engctree.newString", "characterStore", engfecds::characterCapacity);
  char *text = Stores.characterStore + Stores.characterCount;
  Stores.characterCount += static_cast<uint32_t>(Needed);
  return text;
}

// A text's position is its Actualization value, and CharacterActualization returns these positions
// as bare numbers, so a text inserted in the middle would shift them. "pound sign" stands here
// twice on purpose of position: 39 is reached from '#', 59 from 0xA3.
constexpr const char *ActualizationTexts[ActualizationCount] = {
    "exclamation", "double quote", "sharp", "dollar", "percent", "ampersand", "and", "single quote",
    "left parenthesis", "right parenthesis", "star", "times", "plus", "comma", "dash", "minus", "period",
    "dot", "point", "slash", "divided by", "colon", "semicolon", "less than", "equals", "greater than",
    "question mark", "at sign", "left square bracket", "backslash", "right square bracket", "caret",
    "underscore", "backquote", "left curly bracket", "bar", "right curly bracket", "tilde",
    "exclamation point", "pound sign", "dollar sign", "percent sign", "circumflex", "asterisk",
    "open paren", "close paren", "plus sign", "equal sign", "open brace", "close brace", "open bracket",
    "close bracket", "vertical bar", "less than sign", "greater than sign", "apostrophe", "number", "to",
    "cent sign", "pound sign", "currency sign", "yen sign", "broken bar", "section", "copyright mark",
    "registered mark", "degree sign", "plus minus sign", "superscript two", "superscript three",
    "paragraph", "superscript one"};

} // namespace

engfecds::engfecds() { reset(); }

// Old records and characters stay in memory until overwritten, but pointers handed out earlier
// must be dropped: the next allocations reuse the same places.
void engfecds::reset() {
  accentStore.count = 0;
  majorStore.count = 0;
  minorStore.count = 0;
  phonemeStore.count = 0;
  syllableStore.count = 0;
  wordStore.count = 0;
  firstWord = nullptr;
  characterCount = 0;
}

aCDSAccent *engfecds::newAccent() { return Allocate(accentStore, 37301, "engfecds.newAccent", "accentStore"); }
aCDSMajorPhrase *engfecds::newMajor() { return Allocate(majorStore, 37304, "engfecds.newMajor", "majorStore"); }
aCDSMinorPhrase *engfecds::newMinor() { return Allocate(minorStore, 37305, "engfecds.newMinor", "minorStore"); }

aCDSPhoneme *engfecds::newPhoneme() {
  aCDSPhoneme *phoneme = Allocate(phonemeStore, 37306, "engfecds.newPhoneme", "phonemeStore");
  phoneme->dur = -1;
  return phoneme;
}

aCDSSyllable *engfecds::newSyllable() {
  return Allocate(syllableStore, 37309, "engfecds.newSyllable", "syllableStore");
}

aCDSWord *engfecds::newVedorWord() { return AllocateWord(*this, 37302, "engfecds.newVedorWord"); }

aCDSWord *engfecds::newWord() {
  aCDSWord *word = AllocateWord(*this, 37310, "engfecds.newWord");
  // ident is 0 only for the first word since a reset. newVedorWord takes slots from the same store
  // but leaves firstWord alone.
  if (word->ident == 0) firstWord = word;
  return word;
}

char *engctree::newString(engfecds &Stores, const char *Text, bool &AllUpper) {
  const size_t length = std::strlen(Text);
  char *copy = Reserve(Stores, static_cast<int64_t>(length) + 1, 37303);
  // "USA" gives "usa" with AllUpper true; "U2" gives "u2" with false, because a digit is not an
  // upper-case letter. An empty text gives false.
  AllUpper = length != 0;
  for (size_t i = 0; i < length; ++i) {
    if (IsLatin1UpperCase(Text[i])) {
      copy[i] = Latin1LowerCase(Text[i]);
    } else {
      copy[i] = Text[i];
      AllUpper = false;
    }
  }
  copy[length] = '\0';
  return copy;
}

char *engctree::newString(engfecds &Stores, const char *Text, int32_t Extra) {
  const size_t length = std::strlen(Text);
  // The Extra characters lie behind the terminator for the caller to grow into, as the lemmatizer
  // does; their contents are not set here.
  char *copy = Reserve(Stores, static_cast<int64_t>(length) + Extra + 1, 37307);
  std::memcpy(copy, Text, length + 1);
  return copy;
}

char *engctree::newString(engfecds &Stores, int32_t Length) {
  // A negative Length becomes a request for 0 characters, which Reserve refuses by raising, so the
  // write to text[Length] is not reached. Apart from the terminator, the buffer is left for the
  // caller to fill.
  char *text = Reserve(Stores, Length < 0 ? 0 : static_cast<int64_t>(Length) + 1, 37308);
  text[Length] = '\0';
  return text;
}

const char *ActualizationImage(Actualization Value) {
  return Value < ActualizationCount ? ActualizationTexts[Value] : "??? Actualization ???";
}

unsigned char CharacterActualization(char Character) {
  // The cast lets bytes from 0x80 up match the labels below even where char is signed. '/' gives
  // 19, which is "slash"; characters without a label, letters and digits among them, give
  // NoActualization.
  switch (static_cast<unsigned char>(Character)) {
  case '#': return 39;
  case '$': return 40;
  case '%': return 41;
  case '&': return 5;
  case '*': return 43;
  case '+': return 46;
  case '.': return 16;
  case '/': return 19;
  case ':': return 21;
  case '<': return 53;
  case '=': return 47;
  case '>': return 54;
  case '@': return 27;
  case '[': return 50;
  case '\\': return 29;
  case ']': return 51;
  case '^': return 42;
  case '_': return 32;
  case '`': return 33;
  case '{': return 48;
  case '|': return 52;
  case '}': return 49;
  case '~': return 37;
  case 0xA2: return 58;
  case 0xA3: return 59;
  case 0xA4: return 60;
  case 0xA5: return 61;
  case 0xA6: return 62;
  case 0xA7: return 63;
  case 0xA9: return 64;
  case 0xAE: return 65;
  case 0xB0: return 66;
  case 0xB1: return 67;
  case 0xB2: return 68;
  case 0xB3: return 69;
  case 0xB6: return 70;
  case 0xB9: return 71;
  case 0xD7: return 11;
  case 0xF7: return 20;
  default: return NoActualization;
  }
}
