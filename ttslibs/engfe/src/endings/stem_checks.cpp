// The checks that decide whether a found dictionary line can serve as the
// stem of the current part: alone (breakWord) or before one of the word's
// endings (qend), and the requests that build the stem from the line.
#include "endings/stem_checks.h"

#include <algorithm>

#include "engfe/endings/endings_table.h"
#include "engfe/pronounce/dictionary_line.h"

using namespace stemChecks;

namespace {

// Counting the carriage return as an end keeps it out of copied tags and out of the entry count.
bool EndsLine(char c) { return IsLineEnd(c) || c == '\r'; }

// The pronunciation entries of a line: the blank-separated runs after its
// spelling.
int CountEntries(const char* line) {
  if (line == nullptr) return 0;
  const char* p = line;
  while (!EndsLine(*p) && *p != ' ') ++p;
  int entries = 0;
  for (;;) {
    while (*p == ' ') ++p;
    // Tested after the blanks are skipped, so trailing blanks add no entry: "abc X Y " has two.
    if (EndsLine(*p)) return entries;
    ++entries;
    while (!EndsLine(*p) && *p != ' ') ++p;
  }
}

// Copies tags up to a blank or the line end, bounded by the filter's size.
void CopyTags(const char* from, char (&to)[pronouncer::tagFilterSize]) {
  // Tags too long for the filter are cut off; the last place is kept for the NUL.
  int n = 0;
  while (n < pronouncer::tagFilterSize - 1 && !EndsLine(from[n]) && from[n] != ' ') {
    to[n] = from[n];
    ++n;
  }
  to[n] = '\0';
}

// Puts the candidate back as it was when the check began.
void RestoreCheckStart(aMorphologicalPronouncer& p) {
  // Moving the end of the text back is enough, as requestEntry starts each build at startLength.
  // The candidate flags are not restored here; the callers see to them.
  aPronunciationCandidate& c = *p.pronunciationPointer;
  c.length = p.stemCheck.startLength;
  c.text[c.length] = '\0';
  c.parts = p.stemCheck.startParts;
  p.word.penaltyTotal = p.stemCheck.startPenalty;
}

bool ValidSlot(const aMorphologicalPronouncer& p, int slot) {
  return slot >= 0 && slot < pronouncer::foundLineCount && p.found[static_cast<size_t>(slot)].line != nullptr;
}

}  // namespace

// Starts a fresh record, clearing any refusal or build penalty of an earlier check, and notes the
// candidate's state. It must run before the first requestEntry, which rewinds to that state.
void aMorphologicalPronouncer::beginStemCheck(int slot, const anEnding& ending) {
  aStemCheck& c = stemCheck;
  c = aStemCheck();
  c.slot = slot;
  c.ending = &ending;
  c.start = word.currentEndingStart;
  int n = 0;
  for (const char s : ending.spelling) {
    if (s == '\\') continue;  // number-only entries
    // Takes the letters from the word, not from the spelling, so a digit that stands for a class
    // of letters is replaced by the letter actually there.
    const char letter = stemChecks::Letter(word, c.start + n);
    if (letter == '\0' || n == pronouncer::wordSize) break;
    c.spelled[n++] = letter;
  }
  // The blank lets a list alternative such as "er " match only the whole ending. With n at most
  // wordSize, the array must hold wordSize + 2 characters.
  c.spelled[n] = ' ';
  c.spelled[n + 1] = '\0';
  n = 0;
  // Keeps the tags up to the first blank, without "{" and, unless the word is capitalised, without
  // "C": "C{-" becomes "-" in a plain word and "C-" in a name.
  for (const char t : ending.tags.substr(0, ending.tags.find(' ')))
    if (t != '{' && (t != 'C' || word.capitalised) && n < pronouncer::tagFilterSize - 1) c.wanted[n++] = t;
  c.wanted[n] = '\0';
  c.endingClass = EndingClassOf(ending.pronunciation);
  if (word.capitalised && c.endingClass == 0 && (ending.flags & endingFlag::nameClassThree) != 0) c.endingClass = 3;
  c.stressMoving = c.endingClass != 0 || ending.pronunciation.starts_with('"');
  c.entries = CountEntries(ValidSlot(*this, slot) ? found[static_cast<size_t>(slot)].line : nullptr);
  const aPronunciationCandidate& P = *pronunciationPointer;
  // Clamped so that the NUL written at this length stays inside the text.
  c.startLength = std::clamp(P.length, 0, pronouncer::candidateTextSize - 1);
  c.startParts = P.parts;
  c.startPenalty = word.penaltyTotal;
}

// Builds the stem from one entry of the line, replacing whatever an earlier request built. Checks
// may therefore ask again with other tags, but anything they read from the old build is then out
// of date.
bool aMorphologicalPronouncer::requestEntry(int slot, const char* wantedTags) {
  if (!ValidSlot(*this, slot)) {
    // The refusal stays on record until the next beginStemCheck, even if a later request succeeds;
    // buildEndedStem uses it to give up early on a line with a single entry.
    stemCheck.refused = true;
    return false;
  }
  aPronunciationCandidate& P = *pronunciationPointer;
  P.length = stemCheck.startLength;
  P.text[P.length] = '\0';
  P.parts = stemCheck.startParts;
  // Takes back only what the previous build cost, not what checks have added since. If a build
  // cost 5 and a check added 20 to a start of 10, the total of 35 drops to 30 before the new
  // build.
  word.penaltyTotal -= stemCheck.buildPenalty;
  const int32_t before = word.penaltyTotal;
  const aFoundLine& line = found[static_cast<size_t>(slot)];
  const bool built = breakUp(wantedTags, line.line, slot, line.ending, 0, -1);
  stemCheck.buildPenalty = word.penaltyTotal - before;
  if (!built) stemCheck.refused = true;
  return built;
}

// Tries the line as a stem with no ending, using the blank ending 0.
bool aMorphologicalPronouncer::breakWord(int slot) {
  word.currentEnding = 0;
  word.currentEndingStart = 0;
  join.endingClass = 0;
  join.stressedEnding = false;
  // Comes before the slot is tested, because fail restores the values recorded here.
  beginStemCheck(slot, EndingsTable::Entry(0));
  const auto fail = [this](const char* text) {
    if (text != nullptr) Trace(*this, "breakWord", text);
    RestoreCheckStart(*this);
    restoreCandidateState();
    return false;
  };
  if (!ValidSlot(*this, slot)) return fail(nullptr);

  bool needRequest = true;
  if ((word.candidateFlags & needsSuffix) != 0) {
    if (requestEntry(slotD, "-")) {
      const char* root = RootTags(word);
      const bool suffixable = (attempt.lineFlags & morphGroup) != 0 || attempt.tagCount('{') > 0 || root[0] == '\0' ||
                              InSet("-\".", root[0]);
      if (!suffixable) return fail("Reject:  must have suffix here.");
      // The entry just built is kept; a second request would replace it.
      needRequest = false;
    } else {
      // Still wanting a suffix, the stem goes on with nothing built.
      needRequest = (word.candidateFlags & needsSuffix) == 0;
    }
  }
  if (needRequest && !requestEntry(slot, attempt.tagFilter)) return fail(nullptr);

  if (!settleWordStem()) return fail(nullptr);
  return true;
}

// Decides whether the entry already built may stand or another must be requested. A line of one or
// two letters needs the second request unless its tags include "<", they include "-" in a later
// part, or it runs past the stem: from letter 4, 5 letters end at 8, beyond a stemLength of 7.
bool aMorphologicalPronouncer::settleWordStem() {
  if (!ValidSlot(*this, stemCheck.slot)) return false;
  const aFoundLine& line = found[static_cast<size_t>(stemCheck.slot)];
  const int first = word.partLetterStart;
  const bool asBuilt = (line.length > 2 && (attempt.doubleHashCount == 0 || first == 1)) || attempt.tagCount('<') > 0 ||
                       (attempt.tagCount('-') > 0 && first > 1) || first + line.length - 1 > word.stemLength;
  if (asBuilt) {
    if (attempt.tagCount('-') > 0 && first == 1 && !HasTag(RootTags(word), 'W'))
      return Refuse(*this, "breakWord", "Word rejected; no right-bound at beginning");
  } else {
    Trace(*this, "breakWord", "Try for pronunciation without /##");
    if (!requestEntry(stemCheck.slot, "!##")) return false;
    // Tested again because the request may have built a different entry.
    if (attempt.doubleHashCount > 0 && attempt.tagCount('<') == 0)
      return Refuse(*this, "breakWord", "Word rejected; /##");
  }
  if (first > 1 && HasTag(RootTags(word), '[')) penalize("breakWord", 30, ":  Word tagged '['");
  return true;
}

// Both currentEnding and currentEndingStart must be set beforehand: the first picks the row, the
// second is where beginStemCheck starts reading the ending's letters.
bool aMorphologicalPronouncer::qend(int slot) {
  const anEnding& ending = EndingsTable::Entry(word.currentEnding);
  if (traces(pronouncerTrace))
    std::cerr << "[engartic.qend] " << ending.spelling << ' ' << ending.pronunciation << std::endl;
  beginStemCheck(slot, ending);
  return runStemChecks();
}

// The order matters: checkRootMarks can request another entry and so replace the pronunciation
// that checkStemJoin examines. A stem answered with joinChecks skips the root marks. The first
// failure ends the chain.
bool aMorphologicalPronouncer::runStemChecks() {
  bool accepted = false;
  switch (buildEndedStem()) {
    case aStemBuild::refused: break;
    case aStemBuild::built: accepted = checkRootMarks() && checkStemJoin() && checkWordMarks() && joinCheckedEnding(); break;
    case aStemBuild::joinChecks: accepted = checkStemJoin() && checkWordMarks() && joinCheckedEnding(); break;
  }
  // Undoes the build and its penalties, so the next line or ending tried starts from the same
  // state.
  if (!accepted) {
    RestoreCheckStart(*this);
    word.candidateFlags = attempt.savedCandidateFlags;
  }
  return accepted;
}

aMorphologicalPronouncer::aStemBuild aMorphologicalPronouncer::buildEndedStem() {
  const aStemCheck& c = stemCheck;
  const int slot = c.slot;
  const auto refuse = [this](const char* text) {
    if (text != nullptr) Trace(*this, "qend", text);
    return aStemBuild::refused;
  };
  if (!ValidSlot(*this, slot)) return refuse(nullptr);

  // 1. A part that must have a suffix takes only a morph entry.
  if ((word.candidateFlags & needsSuffix) != 0) {
    if (!requestEntry(slot, "-")) return refuse("QEND: Needs suffix");
    if ((attempt.lineFlags & morphGroup) != 0) return aStemBuild::joinChecks;
    return refuse("QEND: Only suffix after wd. tagged /]");
  }

  // 2. A Greek ending wants a Greek morph.
  const char root = RootTags(word)[0];
  // The root tags are read before this check builds anything. Empty tags pass, and so does an
  // ending whose wanted tags do not begin with "-".
  if ((c.ending->flags & greekEnding) != 0 && root != '\0' && !InSet("+-\".", root) && c.wanted[0] == '-')
    return refuse("QEND: Eiu_ = '-';  wd must be Greek morph");

  // 3. A stress-moving ending after a later part's stem: a morph entry first.
  if (c.stressMoving && word.partLetterStart > 1 && !EndingBegins(c, weakAfterPart)) {
    const char* line = found[static_cast<size_t>(slot)].line;
    // Tries each mark found in a "/" group, asking for the tags from that mark to the next blank:
    // in "/C-x" the mark "-" asks for "-x". The first request that builds wins.
    const auto fromGroups = [&](std::string_view marks) {
      for (const char* p = line; !EndsLine(*p); ++p) {
        if (*p != '/') continue;
        for (const char* q = p + 1; !EndsLine(*q) && *q != ' '; ++q) {
          if (!InSet(marks, *q)) continue;
          char wanted[pronouncer::tagFilterSize];
          CopyTags(q, wanted);
          if (requestEntry(slot, wanted)) return true;
        }
      }
      return false;
    };
    if (fromGroups("-\"") || fromGroups("&")) return aStemBuild::joinChecks;
  }

  // 4. The entry the ending's tags ask for.
  if (c.refused && c.entries <= 1) return refuse(nullptr);
  // An ending whose tags open with a quote mark does not use its own tags; the attempt's filter
  // stands in.
  const char* wanted = c.ending->tags.starts_with('"') ? attempt.tagFilter : c.wanted;
  if (!requestEntry(slot, wanted)) return refuse(nullptr);
  return aStemBuild::built;
}

bool aMorphologicalPronouncer::checkRootMarks() {
  const aStemCheck& c = stemCheck;
  const anEnding& e = *c.ending;
  const bool name = word.capitalised;
  // Evaluated anew at each use, since every request can change the counts.
  const auto hashes = [this] { return attempt.tagCount('#') > 0 || attempt.doubleHashCount > 0; };

  if (hashes()) {
    // Only a line with several entries offers an alternative. A plain word tries "&", then "!#C",
    // and finally returns to the ending's own tags; a request that fails refuses the stem.
    if (c.entries > 1) {
      if (name) {
        if (!requestEntry(c.slot, "!#")) return false;
      } else {
        if (!requestEntry(c.slot, "&")) return false;
        if ((hashes() || attempt.tagCount('C') > 0) && !requestEntry(c.slot, "!#C")) return false;
        if (hashes() && !requestEntry(c.slot, c.wanted)) return false;
      }
    }
    const char* root = RootTags(word);
    if (attempt.doubleHashCount > 0) {
      // The common endings; "y" stays common although it moves stress.
      const bool common = EndingBegins(c, "ed|er|ing|y") && (!c.stressMoving || EndingBegins(c, "er|y ")) &&
                          std::strncmp(root, "###", 3) != 0 && std::strncmp(root, "C###", 4) != 0;
      if (!common) return Refuse(*this, "qend", "QEND: wd tagged /## - no endg allowed");
      penalize("qend", 20, ":  Wd tagged ## + common endng");
    }
    // This charge comes on top of the one for "##": a plain "ed" that is not quiet and moves no
    // stress costs 20 + 6 = 26.
    if (hashes()) {
      const bool quiet = (e.flags & quietEnding) != 0;
      const bool usual = (word.partLetterStart > 1 && EndingBegins(c, weakAfterPart)) ||
                         EndingBegins(c, "abl|er|ie|al") || quiet || (name && HasTag(e.tags, 'C'));
      if (c.stressMoving && !usual)
        penalize("qend", 30, ":  wd tag /# + exotic endg");
      else if (!quiet)
        penalize("qend", 6, ":  wd tag /#");
    }
  }

  // Germanic "a" and "bi" prefixes seldom take a stress-moving ending.
  const aPronunciationCandidate& P = *pronunciationPointer;
  // Guards the reads of P.text[1] below, which need at least two characters.
  const bool secondIs = P.length > 1;
  const bool germanicA = word.partLetterStart == 2 && secondIs && P.text[1] == '&' &&
                         !StartsWithAny("abey|alumi|aquar|astigm", word.letters, 0);
  const bool germanicBi = word.partLetterStart == 3 && std::strncmp(word.letters, "be", 2) == 0 && secondIs &&
                          P.text[1] == 'i';
  if (c.stressMoving && (germanicA || germanicBi) && !EndingBegins(c, "er |y |ie |al "))
    penalize("qend", 20, ":  Exotic end with Germanic a+ or bi+");

  // A prefix entry takes only some endings; otherwise another entry.
  if ((attempt.lineFlags & prefixTag) != 0 && c.entries > 1) {
    // With several entries, a name ending outside this list, or an ending that moves no stress, is
    // not Greek and is not listed below, needs an entry other than the prefix. The stem is refused
    // only if that request fails.
    const bool nameEnding = name && !EndingBegins(c, "ia|on|apolis|opolis|polis");
    const bool plainEnding = !c.stressMoving && (e.flags & greekEnding) == 0 &&
                             !EndingBegins(c, "ose|an|bin|icant|fi|fy|in");
    if ((nameEnding || plainEnding) && !requestEntry(c.slot, "!+"))
      return Refuse(*this, "qend", "QEND: This End can't go on prefix");
  }
  return true;
}
