#pragma once
// The syllable parser's grammar, its pattern matcher and the working copies
// and backtracking stack of one parse. Everything is fixed in size: a parse
// runs many times per word and allocates nothing.

#include <cstdint>
#include <span>
#include <string_view>

#include "engfe/morphology/morphological_pronouncer.h"

namespace syllableParser {

// Operations of the grammar's nodes.
enum anOperation : char {
  enterGroup = 'G',   // arg: the group's first node; returns to next
  openGroup = '(',    // starts counting repetitions
  closeGroup = ')',
  alternative = '|',  // next, else alt
  optional = '?',     // next, else alt
  repeat = '*',       // next again, else alt
  atMost = '#',       // next again while fewer than arg repetitions, else alt
  letterEnd = '$',    // the letter cursor stands on the blank after the letters
  giveBack = '>',     // return from the group
  terminal = 'T',     // arg: the terminal's number
};

struct aNode {
  char operation;
  int8_t next;
  int8_t alt;
  int8_t arg;
};

constexpr int none = -1;

// The grammar: node 0 enters WRD.
const aNode& Node(int node);
int NodeCount();
// "WRD" and "SYL" for the nodes that enter them, a terminal's name for a
// terminal, "(null)" for the rest.
const char* NodeName(int node);

// A text being matched: its characters followed by two blanks.
struct aMatchedText {
  const char* text;
  int count;  // characters before the blanks
};

// A terminal's pattern ready for matching: its letters and phonemes, and
// the letter and phoneme it must begin with (0 when it need not).
struct aPattern {
  std::string_view letters;
  std::string_view phonemes;
  char firstLetter;
  char firstPhoneme;
  bool nameOnly;  // written with a leading "_"
};
// The patterns of terminal 0 to 10, in list order.
std::span<const aPattern> Patterns(int terminal);

// Whether the pattern can match where both cursors stand, at a glance.
inline bool MayMatch(const aPattern& p, char letter, char phoneme) {
  return (p.firstLetter == 0 || p.firstLetter == letter) && (p.firstPhoneme == 0 || p.firstPhoneme == phoneme);
}
// Matches the pattern at the letter and phoneme cursors; on success the
// cursors move to the ends of what the pattern consumes.
bool MatchParsePattern(const aPattern& pattern, aMatchedText letters, int& letter, aMatchedText phonemes,
                       int& phoneme);

}  // namespace syllableParser

// One parse: the working copies of the letters and the pronunciation and the
// backtracking stack.
struct aMorphologicalPronouncer::aParseRun {
  static constexpr int stackLimit = 71;
  // The interpreter's state; an entry keeps it as it was before the entry.
  struct aState {
    int8_t node = 0;
    uint8_t letter = 0;
    uint8_t phoneme = 0;
    uint8_t calls = 0;         // open groups
    int8_t returns[2] = {};    // where each open group returns
    uint8_t repetitions = 0;
  };
  struct anEntry {
    aState before;
    int8_t node = 0;           // the choice or terminal node
    int8_t skip = syllableParser::none;  // a terminal's optional: where to go when its patterns run out
    int16_t pattern = -1;      // a terminal's matched pattern; -1 for a choice
    uint8_t letterEnd = 0;
    uint8_t phonemeEnd = 0;
  };

  char letters[pronouncer::wordSize + 3] = {};
  int letterCount = 0;
  char text[pronouncer::candidateTextSize + 4] = {};
  int textCount = 0;
  int firstLetter = 0;   // index in the word of letters[0]
  int textStart = 0;     // index in the candidate text of text[offset]
  int offset = 0;        // 1 when a "-" was put in front
  aState state;
  anEntry stack[stackLimit];
  int depth = 0;
  int furthest = 0;      // the furthest letter cursor reached
  int32_t budget = 0;    // pattern trials left
};
