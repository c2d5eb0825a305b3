// Building from a dictionary line: which of the line's pronunciations
// serves, copying it into the candidate, and reading its tag group.
#include <cstring>
#include <iostream>

#include "engfe/morphology/morph_lists.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "engfe/pronounce/talvobet.h"
#include "morphology/break_up_text.h"

using namespace breakUpText;

namespace {

// Line flag bits and counted tags of a tag group.
struct aTagEffect {
  char tag;
  uint32_t flags;
  // A counted tag also raises attempt.tagCounts, so repeated tags can be told from single ones.
  bool counted;
};
// The braces carry the bit of the matching angle bracket besides their own. A tag not listed here
// sets no flag and raises no count through this table.
constexpr aTagEffect tagEffects[] = {
    {'#', 0x1002, true}, {'%', 0x200, true},  {'&', 0x4, true},     {'+', 0x400, true}, {'-', 0x800, true},
    {'<', 0x20, true},   {'>', 0x40, true},   {'C', 0x1, true},     {'L', 0x80000, false}, {'S', 0, true},
    {'W', 0x10000, false}, {'[', 0x8, true},  {']', 0x10, true},    {'c', 0x8000, true},
    {'{', 0x80 | 0x20, true}, {'}', 0x100 | 0x40, true},
};

}  // namespace

namespace breakUpText {

// Only a blank leads on to another pronunciation. Blanks at the end of the line give null too, so
// loops over the entries stop there.
const char* NextEntry(const char* p) {
  while (!EndsEntry(*p)) ++p;
  if (*p != ' ') return nullptr;
  while (*p == ' ') ++p;
  return EndsLine(*p) ? nullptr : p;
}

// The tags start behind the first "/": "kat/v" gives the text from "v" on, and an entry without a
// slash gives null.
const char* GroupOf(const char* p) {
  while (!EndsGroup(*p)) ++p;
  return *p == '/' ? p + 1 : nullptr;
}

// A null group counts as one without tags.
bool GroupHas(const char* g, char c) {
  for (; g != nullptr && !EndsGroup(*g); ++g)
    if (*g == c) return true;
  return false;
}

}  // namespace breakUpText

// Rates one pronunciation against the wanted tags, with number counting the line's entries from 1.
// Negative values mark a poor fit but do not bar it, since breakUpChoose still takes the best of
// what there is.
int aMorphologicalPronouncer::breakUpScore(const char* entry, int number, bool hasEnding) const {
  const aBreakUpCall& b = breakUpCall;
  const char* wanted = b.wanted;
  // A wanted digit picks by position: "2" gives the second entry a lead of 10.
  int score = wanted[0] - '0' == number ? 10 : 0;
  const char* g = GroupOf(entry);
  // For a name, an entry without tags loses a point, as does one below whose tags lack "C".
  if (g == nullptr) return b.name ? score - 1 : score;
  // What the wanted tags ask for.
  int vWanted = 0, njWanted = 0;
  for (const char* w = wanted; *w != '\0' && *w != ' '; ++w) {
    vWanted += *w == 'v';
    njWanted += *w == 'n' || *w == 'j';
  }
  const bool onlyV = vWanted > 0 && njWanted == 0;
  const bool onlyNJ = njWanted > 0 && vWanted == 0;
  const bool laterPart = word.partLetterStart > 1;

  const char first = EndsGroup(g[0]) ? '\0' : g[0];
  if (first == 'C' && !b.name) return -1;
  // An opening mark that was not asked for is refused at the start of the word. A later part
  // accepts it if the group also has "W", or has "C" for a name.
  if (first != '\0' && InSet("-+\".", first) && first != wanted[0]) {
    if (!laterPart) return -1;
    if (!GroupHas(g, 'W') && !(b.name && GroupHas(g, 'C'))) return -1;
  }
  if (wanted[0] == '-' && InSet("-\".", first)) ++score;
  // "!" and one or two tag letters ask for a reading without them ("!##":
  // without a doubled "#"), as the stem checks' traces say.
  if (wanted[0] == '!' && wanted[1] != '\0' && wanted[1] != ' ') {
    // "!#" refuses any group with a "#", while "!##" refuses only one with two in a row.
    const bool two = wanted[2] != '\0' && wanted[2] != ' ';
    for (const char* t = g; !EndsGroup(*t); ++t)
      if (*t == wanted[1] && (!two || t[1] == wanted[2])) return -2;
  }

  bool seenC = false;
  for (const char* t = g; !EndsGroup(*t); ++t) {
    const char c = *t;
    // Digits and "!" are instructions in the wanted text, not tags, so they earn nothing. With
    // "vJ" wanted, a group "vJ" scores 3: one for each letter and one more for "J" beside a wanted
    // "v".
    if (!(c >= '0' && c <= '9') && c != '!' && std::strchr(wanted, c) != nullptr) ++score;
    const auto vFollows = [&] { return GroupHas(t + 1, 'v'); };
    switch (c) {
      case '#': if (hasEnding) return -2; break;
      case '&': if (hasEnding) ++score; break;
      case 'C':
        seenC = true;
        if (!b.name && t > g && (t[-1] == 'C' || InSet("-+\"._/", t[-1]))) return -2;
        break;
      case 'J': if (vWanted > 0) ++score; break;
      case '[': if (laterPart) return -2; break;
      case 'c': if (b.name) return -2; break;
      // Where only "v" is wanted, "j" or "n" rules the entry out unless a "v" comes later in the
      // group.
      case 'j': case 'n': if (onlyV && !vFollows()) return -2; break;
      case 'r': if (b.rhyming) return -2; break;
      case 'v': if (onlyNJ && !vFollows()) return -2; break;
      default: break;
    }
  }
  if (b.name && !seenC) --score;
  return score;
}

// The first entry is taken whatever its score, and a later one must beat it, so ties keep the
// earlier: scores -2, 3, 3 choose the second. Given entries, the result is not null.
const char* aMorphologicalPronouncer::breakUpChoose(const char* entries, bool hasEnding) {
  const char* chosen = nullptr;
  int best = 0, number = 0;
  for (const char* e = entries; e != nullptr; e = NextEntry(e)) {
    const int score = breakUpScore(e, ++number, hasEnding);
    if (chosen == nullptr || score > best) chosen = e, best = score;
  }
  attempt.entryCount = number;
  return chosen;
}

// Appends the entry's symbols to the candidate up to its tags. False means the text is full, with
// what was copied so far left in it.
bool aMorphologicalPronouncer::breakUpCopy(const char* entry) {
  aBreakUpCall& b = breakUpCall;
  aPronunciationCandidate& P = *pronunciationPointer;
  int& end = P.length;
  const auto put = [&](char c) {
    // Keeps the last byte free for the closing zero.
    if (end >= pronouncer::candidateTextSize - 1) return false;
    P.text[end++] = c;
    P.text[end] = '\0';
    return true;
  };
  const char* e = entry;
  // A "-" of the line's own is remembered, because breakUpClose may turn only an added one into a
  // primary stress.
  if (*e == '-') b.morphMark = true;
  else if (!IsTalvoBoundary(*e) && !put('-')) return false;
  for (; !EndsGroup(*e); ++e) {
    const char c = *e;
    // An unknown symbol ends the copy without failing it.
    if (!IsTalvoBoundary(c) && TalvobetSymbol(c) == nullptr) break;
    if (c == '"') b.primary = true;
    if (!put(c)) return false;
  }
  return true;
}

// Turns the chosen group into part kind, flags and counts. The first tag sets the kind, and tags
// met in the loop below may change it again.
void aMorphologicalPronouncer::breakUpReadTags(int padCount) {
  aBreakUpCall& b = breakUpCall;
  aPronunciationCandidate& P = *pronunciationPointer;
  aCandidatePart& part = P.part[static_cast<size_t>(P.parts)];
  const char* g = b.group;
  const char first = g != nullptr && !EndsGroup(g[0]) ? g[0] : '\0';
  const bool padding = padCount >= 0;
  bool vnjWanted = false;
  for (const char* w = b.wanted; *w != '\0'; ++w) vnjWanted = vnjWanted || InSet("vnj", *w);

  if (first == '"' && P.parts > 1) P.part[static_cast<size_t>(P.parts) - 1].c = 'S';
  if (first == '+') {
    part.t = 6;
    part.c = 'p';
    if (word.partLetterStart == 1 && !vnjWanted && GroupHas(g, 'W')) part.c = 'W';
  }
  if (first == '-' || first == '_') part.c = GroupHas(g, 'W') ? 'W' : 'I';
  if (first == 'C' && !padding) part.c = 'C';

  int kept = 0;
  for (const char* t = g; t != nullptr && !EndsGroup(*t); ++t) {
    const char c = *t;
    // Tags beyond the buffer are not kept, but still set flags and raise counts.
    if (kept < pronouncer::tagSize - 1) attempt.rootTags[kept++] = c;
    if (c >= '0' && c <= '7') attempt.syllableHint = c - '0';
    for (const aTagEffect& effect : tagEffects) {
      if (effect.tag != c) continue;
      attempt.lineFlags |= effect.flags;
      // Tested before the count goes up, so a single "#" is not double; "##" gives a count of 2
      // and one double.
      if (c == '#' && attempt.tagCounts['#'] > 0) ++attempt.doubleHashCount;
      if (effect.counted) ++attempt.tagCounts[static_cast<uint8_t>(c)];
    }
    switch (c) {
      // A brace counts as its angle bracket as well, in line with its flags in the table.
      case '{': ++attempt.tagCounts['<']; break;
      case '}': ++attempt.tagCounts['>']; break;
      case 'J': if (b.wanted[0] == 'v') ++attempt.tagCounts['J']; break;
      case 'C':
        if (b.name && !(b.wanted[0] == '+' && part.c == 'p') && !padding) part.c = 'C';
        break;
      case 'W': if (word.partLetterStart == 1) part.c = 'W'; break;
      case 'c': if (b.name) penalize("breakUp", 40, ": /c entry when want /C"); break;
      default: break;
    }
  }
  attempt.rootTags[kept] = '\0';
  word.rootTags = attempt.rootTags;
  // A digit after the group (".../2") hints at the syllable count.
  if (g != nullptr) {
    const char* t = g;
    while (!EndsGroup(*t)) ++t;
    // This digit is read last and wins over one inside the group: "v3/2" leaves 2.
    if (*t == '/' && t[1] >= '0' && t[1] <= '7') attempt.syllableHint = t[1] - '0';
  }
  if (first == 'C') attempt.lineFlags |= 0x40000;
  if (first == '+' || first == '"' || first == '.') {
    ++attempt.changeCounter;
    attempt.lineFlags |= 0x2000;
  }
}
