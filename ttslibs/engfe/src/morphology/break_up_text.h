#pragma once
// Reading a dictionary line's entries and writing consonant clusters, as
// the build from a dictionary line needs them.

#include <cstdint>

#include "engfe/pronounce/dictionary_line.h"

namespace breakUpText {

constexpr uint32_t trace = 0x40000;

// A blank, a "/" or the end of the line ends a tag group; "!", a carriage
// return or a line end ends the line.
inline bool EndsLine(char c) { return IsLineEnd(c) || c == '\r' || c == '!'; }
inline bool EndsEntry(char c) { return EndsLine(c) || c == ' '; }
inline bool EndsGroup(char c) { return EndsEntry(c) || c == '/'; }

// The entry after the one at p (its pronunciation and tag group), or null
// when p's entry is the line's last.
const char* NextEntry(const char* p);
// The tag group of the entry at p (after its "/"), null when it has none.
const char* GroupOf(const char* p);
// Whether tag c occurs in the group at g.
bool GroupHas(const char* g, char c);

// Writes the phonemes of the consonant letters[0, count) into out (room
// for count + 1 characters and a terminating zero): digraphs as one sound,
// a doubled letter once, "c" and "q" as "k", "x" as "z", "j" as "J", a "u"
// after "q" as "w". Returns the number of phonemes.
int ClusterPhonemes(const char* letters, int count, char* out);

}  // namespace breakUpText
