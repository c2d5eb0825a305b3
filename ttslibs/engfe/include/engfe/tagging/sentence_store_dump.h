// The diagnostic dump of the sentence stores, and the flag printers that the
// front end's traces share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "cppbase/images.h"
#include "engfe/tagging/sentence_store.h"

struct aFlagName {
  uint32_t bit;
  const char *name;
};

// The names of the set bits in table order, each followed by "|" while set
// bits remain after it; "0" when no bit is set.
std::string printFlagNames(uint32_t Flags, const aFlagName *Names, size_t Count);

// A record's ident as an unsigned number, or "NULL".
template <typename aRecord> std::string IdentImage(const aRecord *Record) {
  return Record == nullptr ? std::string("NULL") : UnsignedImage(static_cast<uint32_t>(Record->ident));
}

namespace engctree {
std::string printType(uint32_t Flags);
std::string printFate(uint8_t Flags);
std::string printSyntax(uint8_t Flags);
std::string printTokflags(uint32_t Flags);
std::string printPhraseType(uint32_t Flags);
std::string printPhonemeType(uint32_t Flags);
std::string printAccentInfo(const anAccentInfo &Info);

// One record: "begin: <kind>", a line per field indented by Indent, "end: <kind>".
void printMajor(std::ostream &Stream, const aCDSMajorPhrase &Major, uint8_t Indent);
void printMinor(std::ostream &Stream, const aCDSMinorPhrase &Minor, uint8_t Indent);
// A word whose fpart is not a tag nor K_UNSET throws 16361 (valueError).
void printWord(std::ostream &Stream, const aCDSWord &Word, uint8_t Indent);
void printSyllable(std::ostream &Stream, const aCDSSyllable &Syllable, uint8_t Indent);
void printPhoneme(std::ostream &Stream, const aCDSPhoneme &Phoneme, uint8_t Indent);
void printAccent(std::ostream &Stream, const aCDSAccent &Accent, uint8_t Indent);

// The whole sentence: phrases, then each word with its syllables, phonemes
// and accents, then "endsentence"; nothing at all without a first word.
void printStructures(std::ostream &Stream, const engfecds &Stores);
} // namespace engctree
